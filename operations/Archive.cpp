/*
 * Keeps an archive's member list as two keyed lists, files and folders, each entry pointing to its
 * parent folder by position. List derives the folders that member paths imply, sorts them, links
 * every parent and builds an index (folder key hash and per-folder child lists) that any later add
 * drops again. FillFiles and ChangeFolder browse that tree through CurrentFolder, using the index
 * when it is built and a scan of Parent otherwise. Around this sit helpers for cleaning stored
 * member paths, converting times, making folders and temporary files, moving extracted files into
 * place, running an external archiver and loading archive libraries; ArchivePasswordPrompt,
 * ArchiverRun and ArchiveLibraryLoader are replaceable globals that the helpers call through.
 */
#include "operations/Archive.h"

#include "controls/Files.h"
#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Fileutil.h"
#include "services/Folderwalk.h"
#include "services/Localtime.h"
#include "services/Shellutil.h"

#include <algorithm>
#include <cstring>

// The prompt is a function-local static, built on the first call, so code in other files can reach
// it through this function even before the global reference below is bound.
TArchivePasswordPrompt &ArchivePasswordPromptSlot()
{
    static TArchivePasswordPrompt prompt;
    return prompt;
}
TArchivePasswordPrompt &ArchivePasswordPrompt = ArchivePasswordPromptSlot();

namespace
{

// The key of the folder lookup: the path in upper case (the code page's rules).
std::string UpperKey(const AnsiString &Key)
{
    // A copy: the stored key keeps its own case, only the lookup key is upper-cased.
    std::string upper = Key;
    if (!upper.empty())
        CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    return upper;
}

} // namespace

void SetEntryName(TArchiveEntry &Entry, const AnsiString &Value)
{
    // The name is cut to fit the fixed array with room for the terminator; an over-long value
    // keeps only its first sizeof Entry.Name - 1 bytes.
    size_t n = std::min(Value.size(), sizeof Entry.Name - 1);
    std::memcpy(Entry.Name, Value.data(), n);
    Entry.Name[n] = '\0';
}

// --- TArchiveEntries -------------------------------------------------------------------------

int TArchiveEntries::Add(const AnsiString &Key, std::unique_ptr<TArchiveEntry> Entry, bool Derived)
{
    // An unsorted list appends; a sorted one inserts after every equal key, so duplicates keep
    // their order of arrival. The returned position shifts every later item by one.
    auto at = FItems.end();
    if (FSorted)
        at = std::upper_bound(
            FItems.begin(), FItems.end(), Key,
            [](const AnsiString &k, const Item &item) { return AnsiCompareText(k, item.Key) < 0; });
    at = FItems.insert(at, Item{Key, std::move(Entry), Derived});
    return static_cast<int>(at - FItems.begin());
}

int TArchiveEntries::IndexOf(const AnsiString &Key) const
{
    // A linear, case-insensitive scan that returns the first match, so it works whether or not the
    // list is sorted.
    for (int i = 0; i < Count(); ++i)
        if (AnsiCompareText(FItems[static_cast<size_t>(i)].Key, Key) == 0)
            return i;
    return -1;
}

void TArchiveEntries::SetSorted(bool Value)
{
    // The stable sort keeps equal keys in arrival order; switching sorting off does not reorder
    // anything.
    if (Value && !FSorted)
        std::stable_sort(FItems.begin(), FItems.end(), [](const Item &a, const Item &b) {
            return AnsiCompareText(a.Key, b.Key) < 0;
        });
    FSorted = Value;
}

// A binary search that needs the list ordered by AnsiCompareText; it returns the lowest of equal
// keys, so with keys A, B, B, C a search for B gives 1.
int FindFolderIndex(const TArchiveEntries &List, const AnsiString &Key)
{
    int low = 0, high = List.Count();
    while (low < high)
    {
        int mid = low + (high - low) / 2;
        if (AnsiCompareText(List.Strings(mid), Key) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low < List.Count() && AnsiCompareText(List.Strings(low), Key) == 0 ? low : -1;
}

AnsiString MemberFolder(const AnsiString &Path)
{
    // Example: "a\b\c.txt" gives "a\b"; a path without a backslash is at the root and gives "".
    size_t slash = Path.rfind('\\');
    return slash == AnsiString::npos ? AnsiString() : Path.substr(0, slash);
}

AnsiString MemberName(const AnsiString &Path)
{
    // Example: "a\b\c.txt" gives "c.txt"; a path without a backslash is returned whole.
    size_t slash = Path.rfind('\\');
    return slash == AnsiString::npos ? Path : Path.substr(slash + 1);
}

FILETIME EntryTimeToUtc(const FILETIME &Local)
{
    FILETIME utc{0, 0};
    // An all-zero time means no time and stays zero; a failed conversion also gives zero.
    if ((Local.dwLowDateTime == 0 && Local.dwHighDateTime == 0) ||
        !Localtime::LocalToUtc(Local, utc))
        return FILETIME{0, 0};
    return utc;
}

FILETIME UnixTimeToEntryTime(uint32_t Seconds)
{
    // 100-nanosecond steps from 1601-01-01 to 1970-01-01.
    const uint64_t ticks = 116444736000000000ull + uint64_t(Seconds) * 10000000ull;
    const FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    FILETIME local{0, 0};
    if (!Localtime::UtcToLocal(utc, local))
        return FILETIME{0, 0};
    return local;
}

// Example: "C:/x/../a:b" becomes "C:\x\..\a:b", loses its drive and so the leading backslash (both
// unsafe), then keeps "x", drops "..", turns "a:b" into "a_b" and returns "x\a_b" with Unchanged
// false. A dropped ".." does not remove the part before it.
AnsiString SafeMemberPath(const AnsiString &Stored, bool &Unchanged)
{
    AnsiString plain = Stored;
    std::replace(plain.begin(), plain.end(), '/', '\\');
    if (!plain.empty() && plain.back() == '\\')
        plain.pop_back();

    bool safe = true;
    AnsiString rest = plain;
    // A drive prefix would make the path absolute ("C:\x") or drive-relative ("C:x").
    if (rest.size() >= 2 && rest[1] == ':' && IsCharAlphaA(rest[0]))
    {
        rest.erase(0, 2);
        safe = false;
    }
    if (!rest.empty() && rest[0] == '\\')
        safe = false;

    AnsiString result;
    size_t start = 0;
    // The loop runs while start <= size so the last part is read even without a trailing
    // backslash; an empty path yields an empty result with Unchanged true.
    while (start <= rest.size())
    {
        size_t end = rest.find('\\', start);
        if (end == AnsiString::npos)
            end = rest.size();
        AnsiString part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        // Windows drops trailing dots and blanks from a name, so ". ." and "..." act like "."
        // or ".." there: none of them is a name to keep.
        if (part.find_first_not_of(". ") == AnsiString::npos)
        {
            safe = false;
            continue;
        }
        // A colon inside a name would address an alternate data stream; '*' and '?' are
        // masks to the libraries (a member named "*" would select every member).
        for (char &c : part)
            if (c == ':' || c == '*' || c == '?')
            {
                c = '_';
                safe = false;
            }
        // Written under its own name, "aux.txt" would go to a device and "a." to the file "a":
        // such a member is listed but not extracted.
        if (Fileutil::IsReservedFileName(part))
            safe = false;
        if (!result.empty())
            result += '\\';
        result += part;
    }
    // Unchanged is false when any part was dropped or altered or a reserved name was met, even if
    // the result is not empty.
    Unchanged = safe;
    return result;
}

// An empty list selects everything. A name selects the same path or anything below it,
// case-insensitively: "a\b" selects "a\b" and "a\b\c" but not "a\bc".
bool IsSelectedPath(const TStringList &Names, const AnsiString &Path)
{
    if (Names.Count() == 0)
        return true;
    for (int i = 0; i < Names.Count(); ++i)
    {
        const AnsiString &name = Names.Strings(i);
        if (name.empty() || name.size() > Path.size())
            continue;
        if (name.size() < Path.size() && Path[name.size()] != '\\')
            continue;
        if (AnsiCompareText(Path.substr(0, name.size()), name) == 0)
            return true;
    }
    return false;
}

// --- TArchive --------------------------------------------------------------------------------

TArchive::TArchive(TOperationSink &ASink) : FSink(&ASink)
{
}

TArchive::~TArchive()
{
    FreeEntries();
}

void TArchive::FreeEntries()
{
    Files.Clear();
    Folders.Clear();
    DropIndex();
}

void TArchive::ClearEntries()
{
    // Unlike FreeEntries, this also resets the listing's counters, failure flag and current
    // folder.
    FreeEntries();
    OmittedCount = 0;
    ListFailed = false;
    CurrentFolder.clear();
}

void TArchive::Open(const char *Path)
{
    FileName = Path;
    // Only an existing file is listed, so a name that does not exist yet starts with no members.
    if (FileExists(FileName))
        List();
}

void TArchive::AddFileEntry(const AnsiString &Path, std::unique_ptr<TArchiveEntry> Entry)
{
    // Any new entry makes the index stale, since its child lists hold positions.
    DropIndex();
    Files.Add(Path, std::move(Entry));
}

void TArchive::AddFolderEntry(const AnsiString &Path, std::unique_ptr<TArchiveEntry> Entry)
{
    DropIndex();
    Folders.Add(Path, std::move(Entry));
}

bool TArchive::AddMember(const AnsiString &Key, std::unique_ptr<TArchiveEntry> Entry, bool Folder)
{
    // An empty key is refused without being counted; a key longer than MaxMemberPath is counted in
    // OmittedCount. Parent is reset because List works out every parent afresh.
    if (Key.empty())
        return false;
    if (Key.size() > MaxMemberPath)
    {
        ++OmittedCount;
        return false;
    }
    Entry->Parent = -1;
    if (Folder)
        AddFolderEntry(Key, std::move(Entry));
    else
        AddFileEntry(Key, std::move(Entry));
    return true;
}

void TArchive::DropIndex()
{
    if (!FIndexed)
        return;
    FIndexed = false;
    FFolderIndex.clear();
    FChildFolders.clear();
    FChildFiles.clear();
}

// Slot 0 of the child lists is the root (Parent -1) and slot i + 1 belongs to folder i; an entry
// whose Parent lies outside that range is left out of every list.
void TArchive::BuildIndex()
{
    FFolderIndex.clear();
    FFolderIndex.reserve(static_cast<size_t>(Folders.Count()));
    for (int i = 0; i < Folders.Count(); ++i)
        FFolderIndex.emplace(UpperKey(Folders.Strings(i)), i); // the first of equal keys
    FChildFolders.assign(static_cast<size_t>(Folders.Count()) + 1, {});
    FChildFiles.assign(static_cast<size_t>(Folders.Count()) + 1, {});
    for (int i = 0; i < Folders.Count(); ++i)
    {
        int parent = Folders.Entries(i)->Parent;
        if (parent >= -1 && parent < Folders.Count())
            FChildFolders[static_cast<size_t>(parent + 1)].push_back(i);
    }
    for (int i = 0; i < Files.Count(); ++i)
    {
        int parent = Files.Entries(i)->Parent;
        if (parent >= -1 && parent < Folders.Count())
            FChildFiles[static_cast<size_t>(parent + 1)].push_back(i);
    }
    FIndexed = true;
}

int TArchive::FolderIndex(const AnsiString &Key) const
{
    // Without the index the linear lookup is used, with the same first-of-equal-keys rule.
    if (!FIndexed)
        return Folders.IndexOf(Key);
    auto found = FFolderIndex.find(UpperKey(Key));
    return found == FFolderIndex.end() ? -1 : found->second;
}

void TArchive::List()
{
    // Folders are looked up by a hash of their upper-case keys while they are derived and
    // sorted once at the end: the cost grows with the members and their path lengths, never
    // with members x folders or the square of a path's depth.
    DropIndex();
    Folders.SetSorted(false);
    std::unordered_map<std::string, int> known;
    known.reserve(static_cast<size_t>(Folders.Count()) * 2 + 16);
    for (int i = 0; i < Folders.Count(); ++i)
        known.emplace(UpperKey(Folders.Strings(i)), i);
    // complete[i]: every ancestor of folder i exists, so a walk upward can stop there.
    std::vector<bool> complete(static_cast<size_t>(Folders.Count()), false);

    // Walks from a folder up to the root, adding every missing ancestor with the given time, and
    // stops at the first folder already marked complete.
    auto ensure = [&](AnsiString d, const FILETIME &Time) {
        while (!d.empty())
        {
            std::string upper = UpperKey(d);
            auto found = known.find(upper);
            if (found != known.end())
            {
                // A complete folder already has all its ancestors, so the walk ends here; a folder
                // listed by the archive is marked and the walk goes on to its parents.
                if (complete[static_cast<size_t>(found->second)])
                    return;
                complete[static_cast<size_t>(found->second)] = true;
            }
            else
            {
                auto folder = std::make_unique<TArchiveEntry>(); // zero-filled
                SetEntryName(*folder, MemberName(d));
                folder->Attributes = FILE_ATTRIBUTE_DIRECTORY;
                folder->Time = Time;
                // Marked as derived; it is marked complete at once because this same walk goes on
                // to create its ancestors before returning.
                Folders.Add(d, std::move(folder), true);
                known.emplace(std::move(upper), Folders.Count() - 1);
                complete.push_back(true);
            }
            d = MemberFolder(d);
        }
    };

    // Folders the archive lists itself imply their parents just as file paths do.
    const int listed = Folders.Count();
    for (int i = 0; i < listed; ++i)
        ensure(MemberFolder(Folders.Strings(i)), Folders.Entries(i)->Time);
    std::vector<AnsiString> dirs;
    dirs.reserve(static_cast<size_t>(Files.Count()));
    AnsiString previous;
    bool first = true;
    for (int i = 0; i < Files.Count(); ++i)
    {
        dirs.push_back(MemberFolder(Files.Strings(i)));
        // Only consecutive files in the same folder skip the walk. Example: "a\b\c.txt" adds "a\b"
        // and "a"; "a\b\d.txt" is skipped; "a\e.txt" finds "a" complete and stops.
        if (!first && dirs.back() == previous)
            continue;
        first = false;
        previous = dirs.back();
        ensure(previous, Files.Entries(i)->Time);
    }

    // Sorting moves the folders, so the key index is rebuilt for the new positions before any
    // Parent is set; the files' folders were kept in dirs beforehand.
    Folders.SetSorted(true);
    FFolderIndex.clear();
    for (int i = 0; i < Folders.Count(); ++i)
        FFolderIndex.emplace(UpperKey(Folders.Strings(i)), i);
    auto indexOf = [this](const AnsiString &Key) {
        if (Key.empty())
            return -1;
        auto found = FFolderIndex.find(UpperKey(Key));
        return found == FFolderIndex.end() ? -1 : found->second;
    };
    for (int i = 0; i < Folders.Count(); ++i)
        Folders.Entries(i)->Parent = indexOf(MemberFolder(Folders.Strings(i)));
    for (int i = 0; i < Files.Count(); ++i)
        Files.Entries(i)->Parent = indexOf(dirs[static_cast<size_t>(i)]);
    // Switching sorting off does not reorder; it only lets later folder adds append instead of
    // insert.
    Folders.SetSorted(false);
    BuildIndex();
}

void TArchive::FillFiles(TFiles *Target) const
{
    // -1 stands for the root; a CurrentFolder that no longer exists fills nothing.
    int current = -1;
    if (!CurrentFolder.empty())
    {
        current = FolderIndex(CurrentFolder);
        if (current == -1)
            return;
    }
    // The names come from the keys: a record's Name is cut at 255 bytes, and a cut name could
    // not be entered or extracted again.
    auto add = [Target](const AnsiString &Key, const TArchiveEntry *e) {
        Target->AddFile(MemberName(Key), e->OriginalSize, e->Attributes, EntryTimeToUtc(e->Time));
    };
    if (FIndexed)
    {
        for (int i : FChildFolders[static_cast<size_t>(current + 1)])
            add(Folders.Strings(i), Folders.Entries(i));
        for (int i : FChildFiles[static_cast<size_t>(current + 1)])
            add(Files.Strings(i), Files.Entries(i));
        return;
    }
    // Without the index, every folder and then every file is checked for a Parent equal to the
    // current folder.
    for (const TArchiveEntries *list : {&Folders, &Files})
        for (int i = 0; i < list->Count(); ++i)
        {
            const TArchiveEntry *e = list->Entries(i);
            if (e->Parent == current)
                add(list->Strings(i), e);
        }
}

bool TArchive::ChangeFolder(const char *Name)
{
    const AnsiString old = CurrentFolder;
    const AnsiString name = Name ? Name : "";
    AnsiString folder;
    // Example: CurrentFolder "a" with Name "b\" gives "a\b"; "\x" starts from the root (capped at
    // 255 characters); ".." at the root stays at the root.
    if (name.empty() || name == "\\")
        folder.clear();
    else if (name == "..")
        folder = MemberFolder(old);
    else if (name[0] == '\\')
        folder = name.substr(1, 255);
    else
        folder = old.empty() ? name : old + "\\" + name;
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    // An unknown folder is refused and CurrentFolder keeps its old value.
    if (!folder.empty() && FolderIndex(folder) == -1)
        return false;
    CurrentFolder = folder;
    return true;
}

int TArchive::GetCount() const
{
    return Files.Count() + Folders.Count();
}

uint64_t TArchive::GetOriginalSize() const
{
    uint64_t sum = 0;
    for (int i = 0; i < Files.Count(); ++i)
        sum += Files.Entries(i)->OriginalSize;
    return sum;
}

uint64_t TArchive::GetPackedSize() const
{
    uint64_t sum = 0;
    for (int i = 0; i < Files.Count(); ++i)
        sum += Files.Entries(i)->PackedSize;
    return sum;
}

int TArchive::GetRatio() const
{
    uint64_t original = GetOriginalSize();
    if (original == 0)
        return 0;
    // Rounded up: packed 1 of original 3 gives (100 + 2) / 3 = 34; it exceeds 100 when the packed
    // data is larger.
    return static_cast<int>((GetPackedSize() * 100 + original - 1) / original);
}

void TArchive::AddFailure(const AnsiString &Member, const AnsiString &Reason)
{
    Failures.push_back(TExtractFailure{Member, Reason});
}

void TArchive::Progress(uint8_t Kind, int64_t Value, const char *Name)
{
    // Nothing happens when no progress handler is set.
    if (OnProgress)
        OnProgress(this, Kind, Value, Name);
}

bool ForceFolder(const AnsiString &Folder)
{
    AnsiString f = Folder;
    // Trailing backslashes go but at least three characters stay, so "C:\" keeps its backslash.
    while (f.size() > 3 && f.back() == '\\')
        f.pop_back();
    if (f.empty())
        return false;
    if (DirectoryExists(f))
        return true;
    const AnsiString up = MemberFolder(f);
    // Stop at a drive ("C:") or a server share's root, which cannot be made.
    if (!up.empty() && up != f && !(up.size() == 2 && up[1] == ':') && !DirectoryExists(up) &&
        !ForceFolder(up))
        return false;
    // A failed create still succeeds if the folder exists by then.
    return CreateDirectoryA(f.c_str(), nullptr) || DirectoryExists(f);
}

void AppendWildcardToFolders(TStringList *Names)
{
    for (int i = 0; i < Names->Count(); ++i)
    {
        // Only items whose object is a folder get "\*.*", so the name selects the folder's
        // contents; other items are left as they are.
        auto *file = dynamic_cast<TFile *>(Names->Objects(i));
        if (file && file->GetKind() == fkFolder)
            Names->SetStrings(i, Names->Strings(i) + "\\*.*");
    }
}

bool AskArchivePassword(AnsiString &Out, const AnsiString &Note)
{
    // Out is cleared first, so a refusal or an unset prompt leaves it empty; with no prompt the
    // answer is false.
    Out.clear();
    return ArchivePasswordPrompt ? ArchivePasswordPrompt(Out, Note) : false;
}

AnsiString WrongPasswordNote(const AnsiString &Member)
{
    return Format(LoadStr(IDS_PASSWORD_WRONG).c_str(), MemberName(Member).c_str());
}

// --- Archiver programs and libraries ---------------------------------------------------------

TArchiverOutcome RunArchiverProgram(const AnsiString &Program, const AnsiString &Parameters)
{
    TArchiverOutcome outcome;
    ::SetLastError(ERROR_SUCCESS);
    outcome.Started =
        Fileutil::ExecuteFile(Program, Parameters, AnsiString(), true, &outcome.ExitCode);
    if (!outcome.Started)
    {
        // The launcher refuses an empty or too long name before asking the shell.
        outcome.Error = ::GetLastError();
        if (outcome.Error == ERROR_SUCCESS)
            outcome.Error = ERROR_FILE_NOT_FOUND;
    }
    return outcome;
}

bool IsCommandLinePassword(const AnsiString &Password)
{
    return Password.find('"') == AnsiString::npos;
}

AnsiString ArchiverPasswordRefusal(uint8_t Kind, const AnsiString &Password)
{
    // Only kinds 1 to 3 with a non-empty password are checked; a double quote is refused for each
    // of them, and kind 2 also refuses exactly "?", "+" or "-".
    if (Kind < 1 || Kind > 3 || Password.empty())
        return AnsiString();
    if (!IsCommandLinePassword(Password))
        return LoadStr(IDS_ARCHIVER_PASSWORD_QUOTE);
    if (Kind == 2 && (Password == "?" || Password == "+" || Password == "-"))
        return Format(LoadStr(IDS_ARJ_PASSWORD_SWITCH).c_str(), Password.c_str());
    return AnsiString();
}

AnsiString ArchiverVolumeRefusal(uint8_t Kind, int VolumeSize)
{
    // Only kind 3 with a non-zero volume size is refused.
    return Kind == 3 && VolumeSize != 0 ? LoadStr(IDS_ACE_NO_VOLUMES) : AnsiString();
}

void TArchive::ArchiverNotStarted(unsigned long Error)
{
    if (Error == ERROR_SUCCESS) // a short write of a list file leaves no code
        Error = ERROR_WRITE_FAULT;
    Sink().ShowMessage(Format(LoadStr(IDS_ARCHIVER_NOT_STARTED).c_str(), ArchiverPath.c_str(),
                              SysErrorMessage(Error).c_str()));
    // ArchiverFailed is set in every case that shows this message.
    ArchiverFailed = true;
}

bool TArchive::RunArchiver(const AnsiString &Parameters)
{
    // The program runs through the ArchiverRun hook; a non-zero exit code counts as a failure with
    // its own message.
    const TArchiverOutcome outcome = ArchiverRun(ArchiverPath, Parameters);
    if (!outcome.Started)
    {
        ArchiverNotStarted(outcome.Error);
        return false;
    }
    if (outcome.ExitCode != 0)
    {
        Sink().ShowMessage(Format(LoadStr(IDS_ARCHIVER_FAILED).c_str(),
                                  static_cast<int>(outcome.ExitCode), ArchiverPath.c_str()));
        ArchiverFailed = true;
        return false;
    }
    return true;
}

// The default hook; it can be reassigned to another function of the same type.
TArchiverRun ArchiverRun = RunArchiverProgram;

AnsiString QuotedPath(const AnsiString &Path)
{
    size_t slashes = 0;
    while (slashes < Path.size() && Path[Path.size() - 1 - slashes] == '\\')
        ++slashes;
    return "\"" + Path + AnsiString(slashes, '\\') + "\"";
}

AnsiString ShortOrQuoted(const AnsiString &Path)
{
    char buffer[MAX_PATH];
    DWORD n = GetShortPathNameA(Path.c_str(), buffer, sizeof buffer);
    // 0 means the short form could not be found; n >= the buffer size means it did not fit. Either
    // way the long path is quoted.
    if (n == 0 || n >= sizeof buffer)
        return QuotedPath(Path);
    AnsiString shortPath(buffer, n);
    // A short form with a blank (some file systems keep the long name) needs quotes as well.
    return shortPath.find(' ') == AnsiString::npos ? shortPath : QuotedPath(shortPath);
}

bool SaveNameList(const TStringList &Names, const AnsiString &Path)
{
    AnsiString text;
    // Each name ends with CRLF, the last one too; an empty list writes an empty file.
    for (int i = 0; i < Names.Count(); ++i)
        text += Names.Strings(i) + "\r\n";
    vcl::KernelHandle file(CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD written = 0;
    // A short write counts as a failure, like a failed write.
    return WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

AnsiString ExtractTargetFolder(const char *Target)
{
    // A null or empty target means the current folder; the result always ends with a backslash.
    AnsiString folder = Target && *Target ? AnsiString(Target) : GetCurrentDir();
    return IncludeTrailingBackslash(folder);
}

AnsiString TempFileBeside(const AnsiString &Path)
{
    char buffer[MAX_PATH];
    AnsiString folder = MemberFolder(Path);
    // A path with no folder part gives an empty result; with a unique value of 0, GetTempFileNameA
    // creates the file, so the name stays taken.
    if (folder.empty() || !GetTempFileNameA(folder.c_str(), "vlm", 0, buffer))
        return AnsiString();
    return buffer;
}

bool ReplaceWithExtracted(const AnsiString &Temp, const AnsiString &Path)
{
    const DWORD old = GetFileAttributesA(Path.c_str());
    // A folder in the way is never replaced: the extracted file is deleted and the move fails.
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY))
    {
        DeleteFileA(Temp.c_str());
        return false;
    }
    if (old != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (MoveFileExA(Temp.c_str(), Path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    if (old != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesA(Path.c_str(), old);
    // On failure the extracted file is always deleted.
    DeleteFileA(Temp.c_str());
    return false;
}

HMODULE LoadArchiveLibrary(const char *Name)
{
    char folder[MAX_PATH + 1] = {};
    // Candidates in order: the program's own folder, then the system folder; a call that returns
    // length 0 gives an empty candidate, which is skipped.
    const AnsiString candidates[2] = {
        ExtractFilePath(AnsiString(folder, GetModuleFileNameA(nullptr, folder, MAX_PATH))),
        AnsiString(folder, GetSystemDirectoryA(folder, MAX_PATH))};
    // Critical-error and fault boxes are suppressed while libraries load.
    vcl::ErrorModeScope quiet(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    HMODULE module = nullptr;
    for (const AnsiString &place : candidates)
        if (!place.empty() && !module)
            module = LoadLibraryA(Fileutil::AddToPath(place, Name).c_str());
    return module;
}

// The default loader; it can be reassigned to another function of the same type.
TArchiveLibraryLoader ArchiveLibraryLoader = LoadArchiveLibrary;

AnsiString TempFolderIn(const AnsiString &Folder)
{
    char buffer[MAX_PATH];
    // Each attempt asks for a new name; if another process takes it between the delete and the
    // create, the loop tries again, up to 100 times.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        if (!GetTempFileNameA(Folder.c_str(), "vlm", 0, buffer))
            return AnsiString();
        // The name is reserved by the file just made; the folder takes its place.
        DeleteFileA(buffer);
        if (CreateDirectoryA(buffer, nullptr))
            return IncludeTrailingBackslash(buffer);
    }
    return AnsiString();
}
