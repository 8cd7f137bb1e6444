#include "operations/Zip.h"

#include "controls/Files.h"
#include "framework/Handles.h"
#include "operations/Filesource.h"
#include "services/Fileutil.h"
#include "services/Treewalk.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

AnsiString ZipMessageText(int Id)
{
    AnsiString text = LoadStr(Id);
    return text.empty() ? "Error String ID is: " + IntToStr(Id) : text;
}

// --- Loading the libraries -------------------------------------------------------------------

int LoadZipLibrary(const char *Library, const char *Entry, vcl::LibraryHandle &Module,
                   TZipLibraryEntry &Exec)
{
    Exec = nullptr;
    char folder[MAX_PATH + 1] = {};
    const AnsiString candidates[2] = {
        ExtractFilePath(AnsiString(folder, GetModuleFileNameA(nullptr, folder, MAX_PATH))),
        AnsiString(folder, GetSystemDirectoryA(folder, MAX_PATH))};
    // No critical-error or fault boxes while a library is looked for.
    {
        vcl::ErrorModeScope quiet(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
        for (const AnsiString &place : candidates)
        {
            if (place.empty())
                continue;
            Module.reset(LoadLibraryA(Fileutil::AddToPath(place, Library).c_str()));
            if (Module)
                break;
        }
    }
    if (!Module)
        return 1;
    Exec = reinterpret_cast<TZipLibraryEntry>(
        reinterpret_cast<void *>(GetProcAddress(Module.get(), Entry)));
    return Exec ? 0 : 2;
}

TZipLibraryLoader ZipLibraryLoader = LoadZipLibrary;

namespace
{

// Text copies that live as long as a parameter block.
class TTextCopies
{
  public:
    char *Add(const AnsiString &Text, size_t MaxLength = AnsiString::npos)
    {
        FTexts.push_back(std::make_unique<std::string>(Text.substr(0, MaxLength)));
        return FTexts.back()->data();
    }

  private:
    std::vector<std::unique_ptr<std::string>> FTexts;
};

int __stdcall ZipCallback(TZipCallbackRecord *Record)
{
    return static_cast<TZip *>(Record->Caller)->HandleCallback(Record);
}

// The message codes with which the extract library passes a member over.
constexpr int LibraryDamagedArchive = 2;
constexpr int LibraryUnsafeName = 3;
constexpr int LibraryBadCrc = 4;
constexpr int LibraryUnsupported = 6;
constexpr int LibraryNoPassword = 7;
// No member matched the names given: nothing failed.
constexpr int LibraryNothingToDo = 10;

// Why the extract library passed a member over, from its message code; its own words for a code
// without a text of ours.
AnsiString LibraryFailureReason(int Code, const AnsiString &Words)
{
    switch (Code)
    {
    case LibraryDamagedArchive:
        return LoadStr(IDS_MEMBER_DAMAGED);
    case LibraryUnsafeName:
        return LoadStr(IDS_MEMBER_UNSAFE_NAME);
    case LibraryBadCrc:
        return LoadStr(IDS_MEMBER_BAD_CRC);
    case LibraryUnsupported:
        return LoadStr(IDS_MEMBER_UNSUPPORTED);
    case LibraryNoPassword:
        return LoadStr(IDS_MEMBER_WRONG_PASSWORD);
    default:
        return Words;
    }
}

bool Bit(uint8_t Flags, int Index)
{
    return (Flags >> Index) & 1;
}

} // namespace

// --- TZip ------------------------------------------------------------------------------------

TZip::TZip(TOperationSink &ASink) : TArchive(ASink)
{
}

void TZip::ShowMessageId(int Id, const AnsiString &Extra)
{
    AnsiString text = ZipMessageText(Id) + Extra;
    ErrCode = Id;
    ErrMessage = text;
    Sink().ShowMessage(text);
    if (OnMessage)
        OnMessage(this, 0, text);
}

namespace
{

// Raw (in the code page From) in the ANSI code page. Characters the ANSI code page cannot hold
// become '?', which no file name may hold, so such a member is listed but never written under a
// wrong name. Bytes that are not valid in From stay as they are.
AnsiString NameInAnsi(const AnsiString &Raw, UINT From)
{
    if (Raw.empty())
        return Raw;
    int wide = MultiByteToWideChar(From, MB_ERR_INVALID_CHARS, Raw.data(),
                                   static_cast<int>(Raw.size()), nullptr, 0);
    if (wide <= 0)
        return Raw;
    std::wstring w(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(From, 0, Raw.data(), static_cast<int>(Raw.size()), w.data(), wide);
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), wide, nullptr, 0, nullptr,
                                nullptr);
    AnsiString out(static_cast<size_t>(std::max(n, 0)), '\0');
    BOOL lost = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), wide, out.data(), n, "?", &lost);
    // A character that fits only by a look-alike would give a wrong name: mark it as well.
    std::wstring back(static_cast<size_t>(wide), L'\0');
    if (!lost && MultiByteToWideChar(CP_ACP, 0, out.data(), n, back.data(), wide) == wide &&
        back == w)
        return out;
    for (size_t i = 0, k = 0; i < w.size() && k < out.size(); ++i, ++k)
    {
        char one[8];
        BOOL miss = FALSE;
        int m = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &w[i], 1, one, sizeof one, "?",
                                    &miss);
        if (miss)
            out[k] = '?';
        k += static_cast<size_t>(std::max(m, 1)) - 1;
    }
    return out;
}

} // namespace

AnsiString ZipNameInAnsi(const AnsiString &Raw, uint16_t Flags, uint16_t VersionMadeBy)
{
    if (Flags & 0x800)
        return NameInAnsi(Raw, CP_UTF8);
    if (std::all_of(Raw.begin(), Raw.end(), [](char c) { return (c & 0x80) == 0; }))
        return Raw;
    switch (VersionMadeBy >> 8)
    {
    case 0:  // MS-DOS and Windows (FAT)
    case 6:  // OS/2 (HPFS)
    case 10: // Windows (NTFS)
    case 11: // NTFS, as some Windows writers number it
    case 14: // VFAT
        return NameInAnsi(Raw, CP_OEMCP);
    default: {
        // Other hosts (Unix above all) write their own encoding, which today is UTF-8.
        const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Raw.data(),
                                             static_cast<int>(Raw.size()), nullptr, 0);
        return wide > 0 ? NameInAnsi(Raw, CP_UTF8) : Raw;
    }
    }
}

void TZip::ReadDirectory(ZipDirectory::TByteSource &Source)
{
    ZipDirectory::TEndLocation end = ZipDirectory::FindEndRecord(Source);
    EndRecordOffset = end.EndRecordOffset;
    ArchiveEnd = end.ArchiveEnd;
    CentralDirOffset = ZipDirectory::CentralDirectoryStart(end);
    if (CentralDirOffset != end.Record.DirectoryOffset)
        ShowMessageId(zeStructureWarning);
    ZipDirectory::ReadCentralDirectory(
        Source, end, CentralDirOffset, [this](const ZipDirectory::TCentralHeader &h) {
            bool folder = (h.ExternalAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
                          (!h.Name.empty() && (h.Name.back() == '/' || h.Name.back() == '\\'));
            const AnsiString stored = ZipNameInAnsi(h.Name, h.Flags, h.VersionMadeBy);
            bool safe = true;
            AnsiString key = SafeMemberPath(stored, safe);
            AnsiString plain = stored;
            std::replace(plain.begin(), plain.end(), '/', '\\');
            if (!plain.empty() && plain.back() == '\\')
                plain.pop_back();
            auto entry = std::make_unique<TArchiveEntry>(); // zero-filled
            SetEntryName(*entry, MemberName(key));
            entry->OriginalSize = h.UncompressedSize;
            entry->PackedSize = h.CompressedSize;
            entry->Attributes =
                (h.ExternalAttributes & 0xFF) | (folder ? FILE_ATTRIBUTE_DIRECTORY : 0);
            if (!DosDateTimeToFileTime(h.DosDate, h.DosTime, &entry->Time))
                entry->Time = FILETIME{0, 0};
            // Nothing is left of a name such as "/" or "..": there is nothing to show. A path
            // too long to use is counted instead of listed.
            if (!AddMember(key, std::move(entry), folder))
                key.clear();
            FMembers.push_back(
                TMember{stored, key, safe && !key.empty(), safe && key == plain, folder});
        });
}

void TZip::List()
{
    CentralDirOffset = 0;
    ClearEntries();
    FMembers.clear();
    TBusyScope busy(Sink());
    // Errors of the reader and of the folder derivation end the listing with a message; the
    // entries read before an error stay listed with their folders.
    auto report = [this](auto Step) {
        try
        {
            Step();
            return true;
        }
        catch (const EZipBuilder &e)
        {
            if (e.Display)
                ShowMessageId(e.ErrorId);
            else
            {
                ErrCode = e.ErrorId;
                ErrMessage = e.Message();
                if (OnMessage)
                    OnMessage(this, 0, ErrMessage);
            }
        }
        catch (const std::bad_alloc &)
        {
            ShowMessageId(zeNoMemory);
        }
        catch (const std::exception &e)
        {
            ShowMessageId(zeListUnknown, "\n" + AnsiString(e.what()));
        }
        FileName.clear();
        ListFailed = true;
        return false;
    };
    report([this] {
        EndRecordOffset = 0;
        Handle.reset(CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!Handle)
            throw EZipBuilder(zeNoInputFile);
        ZipDirectory::TFileSource source(Handle.get());
        ReadDirectory(source);
    });
    Handle.reset();
    if (!report([this] { TArchive::List(); }))
    {
        ClearEntries();
        FMembers.clear();
        ListFailed = true;
    }
    if (OmittedCount != 0)
    {
        AnsiString text = Format(ZipMessageText(zeOmittedMembers).c_str(), OmittedCount);
        ErrCode = zeOmittedMembers;
        ErrMessage = text;
        Sink().ShowMessage(text);
    }
}

bool TZip::NeedsExplicitNames() const
{
    return std::any_of(FMembers.begin(), FMembers.end(),
                       [](const TMember &m) { return !m.Exact || m.Key.empty(); });
}

bool TZip::Chosen(const TMember &Member) const
{
    // A name chooses the member itself, or with "\*.*" every member below that folder.
    auto selects = [](const AnsiString &Name, const AnsiString &Key) {
        AnsiString n = Name;
        std::replace(n.begin(), n.end(), '/', '\\');
        if (n == "*.*" || n == "\\*.*")
            return true;
        if (n.size() > 3 && n.compare(n.size() - 4, 4, "\\*.*") == 0)
        {
            AnsiString prefix = n.substr(0, n.size() - 3);
            return Key.size() > prefix.size() &&
                   AnsiCompareText(Key.substr(0, prefix.size()), prefix) == 0;
        }
        return AnsiCompareText(n, Key) == 0;
    };
    if (Names.Count() == 0)
        return true;
    for (int i = 0; i < Names.Count(); ++i)
        if (selects(Names.Strings(i), Member.Key))
            return true;
    return false;
}

std::vector<AnsiString> TZip::ExplicitSelection()
{
    std::vector<AnsiString> chosen;
    for (const TMember &m : FMembers)
    {
        if (m.Folder || !Chosen(m))
            continue;
        if (m.Safe)
            chosen.push_back(m.Stored);
        else
            AddFailure(m.Key.empty() ? m.Stored : m.Key, LoadStr(IDS_MEMBER_UNSAFE_NAME));
    }
    return chosen;
}

namespace
{

std::string UpperText(const AnsiString &Text)
{
    std::string upper = Text;
    if (!upper.empty())
        CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    return upper;
}

} // namespace

void TZip::NameMembersNotStarted()
{
    // The library reports a member by the path it writes: without the stored folders that is
    // the name alone.
    const bool withPaths = Bit(ExtractFlags, 0);
    const AnsiString reason = LoadStr(IDS_MEMBER_CANCELLED);
    for (const TMember &m : FMembers)
    {
        if (m.Folder || !m.Safe || !Chosen(m))
            continue;
        if (FStarted.count(UpperText(withPaths ? m.Key : MemberName(m.Key))))
            continue;
        AddFailure(m.Key, reason);
    }
}

void TZip::Add()
{
    ErrCode = 0;
    SuccessCount = 0;
    ErrMessage.clear();
    if (ZipBusy)
        return;
    Cancel = false;
    vcl::LibraryHandle library;
    TZipLibraryEntry exec = nullptr;
    switch (ZipLibraryLoader("ZIPDLL.DLL", "ZipDllExec", library, exec))
    {
    case 0:
        break;
    case 2:
        ShowMessageId(zeZipExecMissing);
        return;
    default:
        ShowMessageId(zeZipDllMissing);
        return;
    }
    ZipBusy = true;
    // A name the system takes for a device or for another file ("aux.txt", "name.") or one the
    // code page cannot hold would be read wrongly, or waited on for ever: it stays out.
    for (int i = Names.Count() - 1; i >= 0; --i)
        if (Fileutil::IsUnreadableName(ExtractFileName(Names.Strings(i)).c_str()))
        {
            Sink().ShowMessage(
                Format(LoadStr(UnreadableNameText).c_str(), Names.Strings(i).c_str()));
            Names.Delete(i);
        }
    for (int i = 0; i < Names.Count(); ++i)
    {
        DWORD attributes = GetFileAttributesA(Names.Strings(i).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            Names.SetStrings(i, Names.Strings(i) + "\\*.*");
    }

    TTextCopies copies;
    std::vector<TZipAddEntry> entries(static_cast<size_t>(Names.Count()));
    for (int i = 0; i < Names.Count(); ++i)
    {
        entries[static_cast<size_t>(i)] = TZipAddEntry{};
        entries[static_cast<size_t>(i)].Name = copies.Add(Names.Strings(i));
    }
    TZipAddParams params{};
    params.Handle = Sink().MainWindow();
    params.Caller = static_cast<void *>(this);
    params.Version = ZipInterfaceVersion;
    params.Callback = ZipCallback;
    params.Password = copies.Add(Password);
    params.Encrypt = Password.empty() ? 0 : 1;
    params.IncludeSystem = 1;
    params.Quiet = 1;
    params.Level = Level == clBest ? 9 : Level == clFast ? 0 : 7;
    params.Recurse = (AddFlags & afRecurse) ? 1 : 0;
    params.Grow = 1;
    params.Move = (AddFlags & afMove) ? 1 : 0;
    params.Update = (AddFlags & afUpdate) ? 1 : 0;
    params.Freshen = (AddFlags & afFreshen) && !(AddFlags & afUpdate) ? 1 : 0;
    params.FileCount = Names.Count();
    params.ArchiveName = copies.Add(FileName);
    params.Files = entries.empty() ? nullptr : entries.data();
    params.Seven = ZipBlockSeven;

    ZipParams = &params;
    FCallbackFailed = false;
    SuccessCount = exec(&params);
    if (FCallbackFailed)
        ShowMessageId(zeZipDllFatal);
    ZipParams = nullptr;
    Names.Clear();
    Cancel = false;
    ZipBusy = false;
}

void TZip::Extract(const char *Target)
{
    ErrCode = 0;
    SuccessCount = 0;
    ErrMessage.clear();
    Cancel = false;
    if (UnzipBusy)
        return;
    vcl::LibraryHandle library;
    TZipLibraryEntry exec = nullptr;
    switch (ZipLibraryLoader("UNZDLL.DLL", "UnzDllExec", library, exec))
    {
    case 0:
        break;
    case 2:
        ShowMessageId(zeUnzExecMissing);
        return;
    default:
        ShowMessageId(zeUnzDllMissing);
        return;
    }
    // The library extracts into the current folder; the target is not in the block. A target
    // that does not exist is made first: extracting into whatever folder happens to be current
    // would scatter the files and still report success.
    vcl::CurrentDirectoryScope restore;
    if (Target && *Target)
    {
        if (!DirectoryExists(Target) && !ForceFolder(Target))
        {
            ShowMessageId(zeTargetNotCreated, Target);
            Names.Clear();
            return;
        }
        if (!SetCurrentDir(Target))
        {
            ShowMessageId(zeTargetNotCreated, Target);
            Names.Clear();
            return;
        }
    }
    AppendWildcardToFolders(&Names);
    UnzipBusy = true;
    Failures.clear();
    FCurrentMember.clear();
    FPasswordMember.clear();
    FStarted.clear();
    FPasswordStop = false;

    std::vector<AnsiString> names;
    bool call = true;
    if (NeedsExplicitNames())
    {
        // The library selects by the stored names, which it also reads as masks; where a
        // stored name differs from its key (a name made safe, "./a", a UTF-8 name, one too
        // long to list) it gets an explicit list of the stored names of the safe members.
        names = ExplicitSelection();
        call = !names.empty();
    }
    else
        for (int i = 0; i < Names.Count(); ++i)
            names.push_back(Names.Strings(i));

    if (call)
    {
        TTextCopies copies;
        std::vector<TUnzipEntry> entries(names.size());
        for (size_t i = 0; i < names.size(); ++i)
        {
            entries[i] = TUnzipEntry{};
            entries[i].Name = copies.Add(names[i]);
        }
        TUnzipParams params{};
        params.Handle = Sink().MainWindow();
        params.Caller = static_cast<void *>(this);
        params.Version = ZipInterfaceVersion;
        params.Callback = ZipCallback;
        params.Password = copies.Add(Password, 81);
        params.Test = Bit(ExtractFlags, 4);
        params.Quiet = 1;
        params.Update = Bit(ExtractFlags, 3);
        params.Freshen = Bit(ExtractFlags, 2) && !Bit(ExtractFlags, 3);
        params.WithPaths = Bit(ExtractFlags, 0);
        params.Overwrite = Bit(ExtractFlags, 1);
        params.FileCount = static_cast<int32_t>(names.size());
        params.ArchiveName = copies.Add(FileName);
        params.Files = entries.empty() ? nullptr : entries.data();
        params.PasswordTries = PasswordReqCount + 1;
        params.Seven = ZipBlockSeven;

        UnzipParams = &params;
        FCallbackFailed = false;
        SuccessCount = exec(&params);
        if (FCallbackFailed)
            ShowMessageId(zeUnzDllFatal);
        UnzipParams = nullptr;
        if (FPasswordStop)
            NameMembersNotStarted();
    }
    Names.Clear();
    Cancel = false;
    UnzipBusy = false;
}

AnsiString TZip::AskPassword(bool NewPassword, const AnsiString &Note)
{
    AnsiString first;
    // A cancelled prompt answers nothing, whatever was typed before Cancel.
    if (!Sink().AskPassword(first, Note))
        return AnsiString();
    if (!NewPassword || first.empty())
        return first;
    AnsiString second;
    if (!Sink().AskPassword(second, AnsiString()))
        return AnsiString();
    if (!second.empty() && second != first)
    {
        ShowMessageId(zeInvalidPassword);
        return AnsiString();
    }
    return second;
}

int TZip::HandleCallback(TZipCallbackRecord *Record)
{
    // An exception must not unwind through the library's frames: it ends the operation and is
    // reported when the library has returned.
    try
    {
        AnsiString t(Record->Text, strnlen(Record->Text, sizeof Record->Text));
        std::replace(t.begin(), t.end(), '/', '\\');
        t = TrimRight(t);
        if (!Cancel)
        {
            switch (Record->Action)
            {
            case 1:
                FCurrentMember = t;
                if (UnzipBusy)
                    FStarted.insert(UpperText(t));
                Progress(pkMemberStart, static_cast<uint32_t>(Record->Size), t.c_str());
                break;
            case 2:
                Progress(pkBlock, static_cast<uint32_t>(Record->Size));
                break;
            case 3:
                Progress(pkFinished, 0);
                break;
            case 5:
                Progress(pkCount, static_cast<uint32_t>(Record->Size));
                break;
            case 6:
                Progress(pkTotal, static_cast<uint32_t>(Record->Size));
                break;
            }
            switch (Record->Action)
            {
            case 4: {
                if (Record->Code != 0)
                    ErrCode = static_cast<int8_t>(Record->Code & 0xFF);
                ErrMessage = t;
                // A member the library passed over (a bad CRC, a method it lacks, no valid
                // password...) is named with the reason after the run, which goes on with the
                // next member. A refused name comes before the member starts: the message
                // names it after its last colon.
                const int code = Record->Code & 0xFF;
                if (UnzipBusy && code != 0 && code != LibraryNothingToDo)
                {
                    AnsiString member = FCurrentMember;
                    const size_t colon = t.rfind(": ");
                    if (code == LibraryUnsafeName && colon != AnsiString::npos)
                        member = t.substr(colon + 2);
                    else if (code == LibraryNoPassword && !FPasswordMember.empty())
                        member = FPasswordMember;
                    // A message outside any member (the archive cannot be read) names no
                    // member: it is the archive's failure.
                    AddFailure(member, LibraryFailureReason(code, t));
                    FCurrentMember.clear();
                    FPasswordMember.clear();
                }
                if (OnMessage)
                    OnMessage(this, Record->Code, t);
                break;
            }
            case 6:
                TotalSize = static_cast<uint32_t>(Record->Size);
                break;
            case 7:
                Record->Code = 0;
                break;
            case 8: {
                // The library counts its requests for one member down from PasswordReqCount + 1;
                // a request with 1 means the tries are used up. That, or a prompt answered with
                // nothing, stops the run: the member and those not started are named after it.
                FPasswordMember = t;
                const int32_t left = static_cast<int32_t>(Record->Size);
                AnsiString answer;
                if (left == 1)
                    Cancel = true;
                else if (left == PasswordReqCount + 1 && !Password.empty())
                    answer = Password;
                else
                {
                    // A later request for the same member comes after a wrong answer.
                    const bool again = UnzipBusy && left < PasswordReqCount + 1;
                    answer = AskPassword(Record->Code & 1, again ? WrongPasswordNote(t) : "");
                    if (answer.empty())
                        Cancel = true;
                    else
                        Password = answer;
                }
                if (Cancel)
                {
                    Record->Code = 0;
                    if (UnzipBusy)
                    {
                        AddFailure(t, LoadStr(IDS_MEMBER_WRONG_PASSWORD));
                        FPasswordStop = true;
                        FCurrentMember.clear();
                        FPasswordMember.clear();
                    }
                }
                else
                {
                    size_t n = std::min<size_t>(answer.size(), 81);
                    std::memcpy(Record->Text, answer.data(), n);
                    Record->Text[n] = '\0';
                    Record->Code = 1;
                }
                break;
            }
            case 9: {
                uint8_t answer = 1;
                if (OnQuestion)
                {
                    OnQuestion(this, t, Record->Code, static_cast<int32_t>(Record->Size), &answer);
                    Record->Code = answer;
                }
                else
                    Record->Code = 2;
                break;
            }
            case 10:
                if (OnFileExists)
                {
                    if (!((OverwriteFlags & feAll) && !(OverwriteFlags & feRename)))
                        OverwriteFlags = 0;
                    TFile member;
                    member.SetFileName(t);
                    bool safe = true;
                    int known = Files.IndexOf(SafeMemberPath(t, safe));
                    if (known != -1)
                    {
                        member.Size = Files.Entries(known)->OriginalSize;
                        member.Attributes = Files.Entries(known)->Attributes;
                        member.WriteTime = EntryTimeToUtc(Files.Entries(known)->Time);
                    }
                    char path[256];
                    lstrcpynA(path, t.c_str(), sizeof path);
                    OnFileExists(this, &member, &OverwriteFlags, path);
                    Record->Size = OverwriteFlags & feOverwrite;
                    Cancel = (OverwriteFlags & feCancel) != 0;
                }
                break;
            }
        }
        // At the end of the batch the progress window has closed and the main window takes
        // input again: pumping then would start the user's next command inside this one.
        if (Record->Action != 3)
            Sink().ProcessMessages();
        if (Cancel)
            Progress(pkFinished, 0);
    }
    catch (...)
    {
        FCallbackFailed = true;
        Cancel = true;
    }
    return Cancel ? 1 : 0;
}
