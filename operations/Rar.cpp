#include "operations/Rar.h"

#include "controls/Files.h"
#include "framework/Forms.h" // TScreenCursor
#include "services/Fileutil.h"
#include "standins/UnrarParams.h"

#include <cstring>

namespace
{

using TRAROpenArchive = HANDLE(WINAPI *)(RAROpenArchiveData *);
using TRARCloseArchive = int(WINAPI *)(HANDLE);
using TRARReadHeader = int(WINAPI *)(HANDLE, RARHeaderData *);
using TRARProcessFile = int(WINAPI *)(HANDLE, int, char *, char *);
using TRARSetChangeVolProc = void(WINAPI *)(HANDLE, RarChangeVolProc);
using TRARSetProcessDataProc = void(WINAPI *)(HANDLE, RarProcessDataProc);
using TRARSetPassword = void(WINAPI *)(HANDLE, char *);

// The library while one listing or extraction runs; freed at the end of it.
struct TUnrar
{
    vcl::LibraryHandle Module;
    TRAROpenArchive Open = nullptr;
    TRARCloseArchive Close = nullptr;
    TRARReadHeader ReadHeader = nullptr;
    TRARProcessFile ProcessFile = nullptr;
    TRARSetChangeVolProc SetChangeVolProc = nullptr;
    TRARSetProcessDataProc SetProcessDataProc = nullptr;
    TRARSetPassword SetPassword = nullptr;

    template <class F> void Get(F &Func, const char *Name)
    {
        Func = reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(Module.get(), Name)));
    }
    bool Load(bool ForExtract)
    {
        Module.reset(ArchiveLibraryLoader("UnRAR.dll"));
        if (!Module)
            return false;
        Get(Open, "RAROpenArchive");
        Get(Close, "RARCloseArchive");
        Get(ReadHeader, "RARReadHeader");
        Get(ProcessFile, "RARProcessFile");
        Get(SetChangeVolProc, "RARSetChangeVolProc");
        Get(SetProcessDataProc, "RARSetProcessDataProc");
        Get(SetPassword, "RARSetPassword");
        return Open && Close && ReadHeader && ProcessFile && SetChangeVolProc &&
               (!ForExtract || (SetProcessDataProc && SetPassword));
    }
};

// The callbacks get no user data: they reach the extracting archive through this.
TRar *ExtractingRar = nullptr;

int CALLBACK RefuseVolume(char *, int)
{
    return 0; // a listing never moves on to the next volume
}

int CALLBACK ChangeVolume(char *ArcName, int Mode)
{
    int mode = Mode;
    if (ExtractingRar && ExtractingRar->OnChangeVolume)
        ExtractingRar->OnChangeVolume(ArcName, &mode);
    return mode;
}

int CALLBACK ProcessData(unsigned char *, int Size)
{
    if (!ExtractingRar)
        return 1;
    if (ExtractingRar->OnProgress)
        ExtractingRar->OnProgress(ExtractingRar, pkBlock, Size, "");
    return ExtractingRar->Cancel ? 0 : 1;
}

AnsiString HeaderName(const RARHeaderData &Header)
{
    return AnsiString(Header.FileName, strnlen(Header.FileName, sizeof Header.FileName));
}

bool IsFolderHeader(const RARHeaderData &Header)
{
    return (Header.FileAttr & FILE_ATTRIBUTE_DIRECTORY) ||
           (Header.Flags & RarFlagDirectory) == RarFlagDirectory;
}

} // namespace

AnsiString RarErrorText(int Code, bool Password)
{
    switch (Code)
    {
    case RarNoMemory:
        return LoadStr(30101);
    case RarBadData:
        return LoadStr(Password ? 30303 : 30102);
    case RarBadArchive:
        return Format(LoadStr(30104).c_str(), "RAR");
    case RarUnknownFormat:
        return LoadStr(30103);
    case RarOpenError:
        return LoadStr(30201);
    case RarCreateError:
        return LoadStr(30202);
    case RarCloseError:
        return LoadStr(30203);
    case RarReadError:
        return LoadStr(30204);
    case RarWriteError:
        return LoadStr(30205);
    case RarSmallBuffer:
        return LoadStr(30300);
    case rarLibraryMissing:
        return Format(LoadStr(30302).c_str(), "UNRAR.DLL");
    default:
        return LoadStr(30301);
    }
}

void TRar::ShowError(int Code)
{
    Sink().ShowArchiveError("UnRAR", RarErrorText(Code, !Password.empty()));
}

bool TRar::IsSelected(const AnsiString &Path) const
{
    return IsSelectedPath(Names, Path);
}

int TRar::GetSelectedTotal(uint64_t &Total) const
{
    int count = 0;
    Total = 0;
    for (int i = 0; i < Files.Count(); ++i)
        if (IsSelected(Files.Strings(i)))
        {
            ++count;
            Total += Files.Entries(i)->OriginalSize;
        }
    return count;
}

void TRar::List()
{
    ClearEntries();
    TScreenCursor hourglass;
    TUnrar lib;
    if (!lib.Load(false))
    {
        ListFailed = true;
        ShowError(rarLibraryMissing);
        TArchive::List();
        return;
    }
    RAROpenArchiveData open{};
    open.ArcName = FileName.c_str();
    open.OpenMode = RarOmList;
    HANDLE archive = lib.Open(&open);
    if (!archive || open.OpenResult != 0)
    {
        if (archive)
            lib.Close(archive);
        ListFailed = true;
        ShowError(open.OpenResult != 0 ? static_cast<int>(open.OpenResult) : RarOpenError);
        TArchive::List();
        return;
    }
    lib.SetChangeVolProc(archive, RefuseVolume);
    RARHeaderData header{};
    int read;
    while ((read = lib.ReadHeader(archive, &header)) == 0)
    {
        bool safe = true;
        const AnsiString key = SafeMemberPath(HeaderName(header), safe);
        auto entry = std::make_unique<TArchiveEntry>(); // zero-filled
        SetEntryName(*entry, MemberName(key));
        entry->OriginalSize = header.UnpSize;
        entry->PackedSize = header.PackSize;
        entry->Attributes = header.FileAttr & 0xFF;
        const bool folder = IsFolderHeader(header);
        if (folder)
            entry->Attributes |= FILE_ATTRIBUTE_DIRECTORY;
        if (!DosDateTimeToFileTime(HIWORD(header.FileTime), LOWORD(header.FileTime), &entry->Time))
            entry->Time = FILETIME{0, 0};
        AddMember(key, std::move(entry), folder);
        const int skipped = lib.ProcessFile(archive, RarSkip, nullptr, nullptr);
        std::memset(&header, 0, sizeof header);
        if (skipped == 0 || skipped == RarBadData || skipped == RarCreateError)
            continue;
        if (skipped == RarOpenError)
            break;
        if (!Cancel)
        {
            ListFailed = true;
            Sink().ShowMessage(IntToStr(skipped));
            break;
        }
    }
    if (read != RarEndArchive)
    {
        ListFailed = true;
        ShowError(read);
    }
    lib.Close(archive);
    TArchive::List();
}

void TRar::Extract(const char *Target)
{
    struct TFinish
    {
        TRar *Self;
        ~TFinish()
        {
            ExtractingRar = nullptr;
            Self->Progress(pkFinished, 0);
        }
    } finish{this};

    Cancel = false;
    TUnrar lib;
    if (!lib.Load(true))
    {
        ShowError(rarLibraryMissing);
        return;
    }
    RAROpenArchiveData open{};
    open.ArcName = FileName.c_str();
    open.OpenMode = RarOmExtract;
    HANDLE archive = lib.Open(&open);
    if (!archive || open.OpenResult != 0)
    {
        if (archive)
            lib.Close(archive);
        ShowError(open.OpenResult != 0 ? static_cast<int>(open.OpenResult) : RarOpenError);
        return;
    }
    ExtractingRar = this;
    const AnsiString target = ExtractTargetFolder(Target);
    const bool withPaths = (ExtractFlags & efWithPaths) != 0;
    if (OnChangeVolume)
        lib.SetChangeVolProc(archive, ChangeVolume);
    else
        lib.SetChangeVolProc(archive, RefuseVolume);
    if (OnProgress)
    {
        lib.SetProcessDataProc(archive, ProcessData);
        uint64_t total = 0;
        const int count = GetSelectedTotal(total);
        Progress(pkCount, count);
        Progress(pkTotal, static_cast<int64_t>(total));
    }
    if (!Password.empty())
        lib.SetPassword(archive, Password.data());

    RARHeaderData header{};
    int read;
    int refused = 0;
    while ((read = lib.ReadHeader(archive, &header)) == 0)
    {
        if ((header.Flags & RarFlagEncrypted) && Password.empty())
        {
            AnsiString typed;
            if (Sink().AskPassword(typed) && !typed.empty())
            {
                Password = typed;
                lib.SetPassword(archive, Password.data());
            }
            else
                Password.clear();
        }
        if (Cancel)
            break;
        const AnsiString stored = HeaderName(header);
        bool safe = true;
        const AnsiString key = SafeMemberPath(stored, safe);
        const bool folder = IsFolderHeader(header);
        int result = 0;
        if (ExtractFlags & 0x10)
        {
            Progress(pkMemberStart, header.UnpSize, stored.c_str());
            result = lib.ProcessFile(archive, RarTest, nullptr, nullptr);
        }
        else if (!IsSelected(key))
            result = lib.ProcessFile(archive, RarSkip, nullptr, nullptr);
        else if (!safe || key.empty() || key.size() > MaxMemberPath)
        {
            ++refused;
            result = lib.ProcessFile(archive, RarSkip, nullptr, nullptr);
        }
        else if (folder)
        {
            if (withPaths)
                ForceFolder(target + key);
            result = lib.ProcessFile(archive, RarSkip, nullptr, nullptr);
        }
        else
        {
            Progress(pkMemberStart, header.UnpSize, stored.c_str());
            const AnsiString full = target + (withPaths ? key : MemberName(key));
            bool write = true;
            if (OnFileExists && GetFileAttributesA(full.c_str()) != INVALID_FILE_ATTRIBUTES)
            {
                if (!((OverwriteFlags & feAll) && !(OverwriteFlags & feRename)))
                    OverwriteFlags = 0;
                TFile member;
                member.SetFileName(key);
                member.Size = header.UnpSize;
                char path[FileExistsPathSize];
                lstrcpynA(path, full.c_str(), sizeof path);
                OnFileExists(this, &member, &OverwriteFlags, path);
                if (OverwriteFlags & feCancel)
                {
                    lib.ProcessFile(archive, RarSkip, nullptr, nullptr);
                    break;
                }
                write = (OverwriteFlags & feOverwrite) != 0;
            }
            if (!write)
                result = lib.ProcessFile(archive, RarSkip, nullptr, nullptr);
            else
            {
                // The member goes to a new file first; the old one is replaced only when the
                // library has written the whole member.
                AnsiString temp;
                if (ForceFolder(MemberFolder(full)))
                    temp = TempFileBeside(full);
                if (temp.empty())
                {
                    lib.ProcessFile(archive, RarSkip, nullptr, nullptr);
                    result = RarCreateError;
                }
                else
                {
                    result = lib.ProcessFile(archive, RarExtract, nullptr, temp.data());
                    if (result != 0)
                        DeleteFileA(temp.c_str());
                    else if (!ReplaceWithExtracted(temp, full))
                        result = RarCreateError;
                }
            }
        }
        std::memset(&header, 0, sizeof header);
        if (result != 0 && !Cancel)
        {
            ShowError(result);
            read = RarEndArchive;
            break;
        }
    }
    if (read == RarBadData)
        ShowError(RarBadData);
    if (refused != 0)
        Sink().ShowMessage(LoadStr(11038));
    lib.Close(archive);
}

void TRar::Add()
{
    const AnsiString listFile = Fileutil::GetTempDir() + "velmoraTempFile.$$$";
    AnsiString command;
    if (AddFlags & afMove)
        command = " m";
    else if (AddFlags & afFreshen)
        command = " f";
    else if (AddFlags & afUpdate)
        command = " u";
    else
        command = " a";
    if (AddFlags & afRecurse)
        command += " -r";
    if (VolumeSize != 0)
        command += " -v" + IntToStr(VolumeSize / 1000);
    // The password is quoted like the paths: a blank in it would end the switch.
    if (!Password.empty())
        command += " -p" + QuotedPath(Password);
    command += Level == clBest ? " -m5" : Level == clFast ? " -m0" : " -m3";
    if (!SaveNameList(Names, listFile))
        return;
    command += " " + QuotedPath(FileName) + " @" + ShortOrQuoted(listFile);
    LastCommand = command;
    ArchiverRun(ArchiverPath, command);
    DeleteFileA(listFile.c_str());
}
