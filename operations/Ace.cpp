#include "operations/Ace.h"

#include "controls/Files.h"
#include "framework/Forms.h" // TScreenCursor
#include "services/Fileutil.h"
#include "standins/UnaceParams.h"

#include <cstring>

namespace
{

using TACEOpenArchive = HANDLE(WINAPI *)(ACEOpenArchiveData *);
using TACECloseArchive = int(WINAPI *)(HANDLE);
using TACEReadHeader = int(WINAPI *)(HANDLE, ACEHeaderData *);
using TACEProcessFile = int(WINAPI *)(HANDLE, int, char *);
using TACESetPassword = void(WINAPI *)(HANDLE, char *);

struct TUnace
{
    vcl::LibraryHandle Module;
    TACEOpenArchive Open = nullptr;
    TACECloseArchive Close = nullptr;
    TACEReadHeader ReadHeader = nullptr;
    TACEProcessFile ProcessFile = nullptr;
    TACESetPassword SetPassword = nullptr;

    template <class F> void Get(F &Func, const char *Name)
    {
        Func = reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(Module.get(), Name)));
    }
    bool Load(bool ForExtract)
    {
        Module.reset(ArchiveLibraryLoader("UnACE.dll"));
        if (!Module)
            return false;
        Get(Open, "ACEOpenArchive");
        Get(Close, "ACECloseArchive");
        Get(ReadHeader, "ACEReadHeader");
        Get(ProcessFile, "ACEProcessFile");
        Get(SetPassword, "ACESetPassword");
        return Open && Close && ReadHeader && ProcessFile && (!ForExtract || SetPassword);
    }
};

TAce *ExtractingAce = nullptr;

int CALLBACK ChangeVolume(char *ArcName, int Mode)
{
    int mode = Mode;
    if (ExtractingAce && ExtractingAce->OnChangeVolume)
        ExtractingAce->OnChangeVolume(ArcName, &mode);
    return mode;
}

int CALLBACK ProcessData(unsigned char *, int Size)
{
    if (!ExtractingAce)
        return 1;
    if (ExtractingAce->OnProgress)
        ExtractingAce->OnProgress(ExtractingAce, pkBlock, Size, "");
    return ExtractingAce->Cancel ? 0 : 1;
}

AnsiString HeaderName(const ACEHeaderData &Header)
{
    return AnsiString(Header.FileName, strnlen(Header.FileName, sizeof Header.FileName));
}

} // namespace

AnsiString AceErrorText(int Code, bool Password)
{
    switch (Code)
    {
    case AceNoMemory:
        return LoadStr(30101);
    case AceNoNextVolume:
        return Format(LoadStr(30304).c_str(), "");
    case AceDiskFull:
        return LoadStr(30305);
    case AceOpenError:
        return LoadStr(30201);
    case AceReadError:
        return LoadStr(30204);
    case AceWriteError:
        return LoadStr(30205);
    case AceBadData:
        return LoadStr(Password ? 30303 : 30102);
    case AceExists:
        return LoadStr(30306);
    case AceNotAce:
        return Format(LoadStr(30104).c_str(), "ACE");
    case AceBadPassword:
        return LoadStr(30303);
    case AceUnknownFormat:
        return LoadStr(30103);
    case aceLibraryMissing:
        return Format(LoadStr(30302).c_str(), "UNACE.DLL");
    default:
        return LoadStr(30301);
    }
}

void TAce::ShowError(int Code)
{
    Sink().ShowArchiveError("UnACE", AceErrorText(Code, !Password.empty()));
}

void TAce::List()
{
    ClearEntries();
    TScreenCursor hourglass;
    TUnace lib;
    if (!lib.Load(false))
    {
        ListFailed = true;
        ShowError(aceLibraryMissing);
        TArchive::List();
        return;
    }
    // Every field the library may read is defined: the record is zero-filled first.
    ACEOpenArchiveData open;
    std::memset(&open, 0, sizeof open);
    open.ArcName = FileName.c_str();
    open.OpenMode = AceOmList;
    HANDLE archive = lib.Open(&open);
    if (!archive || open.OpenResult != 0)
    {
        if (archive)
            lib.Close(archive);
        ListFailed = true;
        ShowError(open.OpenResult != 0 ? static_cast<int>(open.OpenResult) : AceOpenError);
        TArchive::List();
        return;
    }
    ACEHeaderData header;
    std::memset(&header, 0, sizeof header);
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
        const bool folder = (header.FileAttr & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!DosDateTimeToFileTime(HIWORD(header.FileTime), LOWORD(header.FileTime), &entry->Time))
            entry->Time = FILETIME{0, 0};
        AddMember(key, std::move(entry), folder);
        const int skipped = lib.ProcessFile(archive, AceSkip, nullptr);
        std::memset(&header, 0, sizeof header);
        if (skipped != 0)
        {
            ListFailed = true;
            Sink().ShowMessage(IntToStr(skipped));
            break;
        }
    }
    if (read == AceReadError || read == AceBadData)
    {
        ListFailed = true;
        ShowError(read);
    }
    else if (read != AceEndArchive && read != 0)
        ListFailed = true;
    lib.Close(archive);
    TArchive::List();
}

void TAce::Extract(const char *Target)
{
    struct TFinish
    {
        TAce *Self;
        ~TFinish()
        {
            ExtractingAce = nullptr;
            Self->Progress(pkFinished, 0);
        }
    } finish{this};

    Cancel = false;
    TUnace lib;
    if (!lib.Load(true))
    {
        ShowError(aceLibraryMissing);
        return;
    }
    // The library reads the callback fields at every ACEProcessFile: the record lives until
    // the archive is closed.
    ACEOpenArchiveData open;
    std::memset(&open, 0, sizeof open);
    open.ArcName = FileName.c_str();
    open.OpenMode = AceOmExtract;
    HANDLE archive = lib.Open(&open);
    if (!archive || open.OpenResult != 0)
    {
        if (archive)
            lib.Close(archive);
        ShowError(open.OpenResult != 0 ? static_cast<int>(open.OpenResult) : AceOpenError);
        return;
    }
    ExtractingAce = this;
    if (OnChangeVolume)
        open.ChangeVolProc = ChangeVolume;
    if (OnProgress)
        open.ProcessDataProc = ProcessData;
    const AnsiString target = ExtractTargetFolder(Target);
    const bool withPaths = (ExtractFlags & efWithPaths) != 0;

    ACEHeaderData header;
    std::memset(&header, 0, sizeof header);
    int read;
    int refused = 0;
    while ((read = lib.ReadHeader(archive, &header)) == 0)
    {
        if (header.Flags & AceFlagEncrypted)
        {
            AnsiString typed;
            if (Sink().AskPassword(typed))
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
        const bool folder = (header.FileAttr & FILE_ATTRIBUTE_DIRECTORY) != 0;
        int result = 0;
        if (ExtractFlags & 0x10)
        {
            Progress(pkMemberStart, header.UnpSize, stored.c_str());
            result = lib.ProcessFile(archive, AceTest, nullptr);
        }
        else if (!IsSelected(key))
            result = lib.ProcessFile(archive, AceSkip, nullptr);
        else if (!safe || key.empty() || key.size() > MaxMemberPath)
        {
            ++refused;
            result = lib.ProcessFile(archive, AceSkip, nullptr);
        }
        else
        {
            Progress(pkMemberStart, header.UnpSize, stored.c_str());
            const AnsiString full = target + (withPaths ? key : MemberName(key));
            bool write = true;
            if (folder)
            {
                if (withPaths)
                    ForceFolder(full);
                write = false;
            }
            else if (OnFileExists && GetFileAttributesA(full.c_str()) != INVALID_FILE_ATTRIBUTES)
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
                    lib.ProcessFile(archive, AceSkip, nullptr);
                    break;
                }
                write = (OverwriteFlags & feOverwrite) != 0;
            }
            if (!write)
                result = lib.ProcessFile(archive, AceSkip, nullptr);
            else
            {
                // Into a folder of its own first, then into place once complete.
                AnsiString work;
                if (ForceFolder(MemberFolder(full)))
                    work = TempFolderIn(MemberFolder(full));
                if (work.empty())
                {
                    lib.ProcessFile(archive, AceSkip, nullptr);
                    result = AceWriteError;
                }
                else
                {
                    result = lib.ProcessFile(archive, AceExtract, work.data());
                    if (result == 0 && !ReplaceWithExtracted(work + key, full))
                        result = AceWriteError;
                    RemoveFolderTree(work);
                }
            }
        }
        std::memset(&header, 0, sizeof header);
        if (result != 0 && !Cancel)
        {
            ShowError(result);
            read = AceEndArchive;
            break;
        }
    }
    if (read == AceReadError || read == AceBadData)
        ShowError(read);
    if (refused != 0)
        Sink().ShowMessage(LoadStr(11038));
    lib.Close(archive);
}

void TAce::Add()
{
    const AnsiString listFile = Fileutil::GetTempDir() + "velmoraTempFile.$$$";
    AnsiString command;
    if (AddFlags & afMove)
        command = " m -y";
    else if (AddFlags & afFreshen)
        command = " f -y";
    else if (AddFlags & afUpdate)
        command = " u -y";
    else
        command = " a -y";
    if (AddFlags & afRecurse)
        command += " -r";
    if (VolumeSize != 0)
        command += " -v" + IntToStr(VolumeSize / 1000);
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
