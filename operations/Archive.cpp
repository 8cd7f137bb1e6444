#include "operations/Archive.h"

#include "controls/Files.h"
#include "framework/SysUtils.h"

#include <algorithm>
#include <cstring>

TArchivePasswordPrompt ArchivePasswordPrompt;

void SetEntryName(TArchiveEntry &Entry, const AnsiString &Value)
{
    size_t n = std::min(Value.size(), sizeof Entry.Name - 1);
    std::memcpy(Entry.Name, Value.data(), n);
    Entry.Name[n] = '\0';
}

// --- TArchiveEntries -------------------------------------------------------------------------

int TArchiveEntries::Add(const AnsiString &Key, std::unique_ptr<TArchiveEntry> Entry)
{
    auto at = FItems.end();
    if (FSorted)
        at = std::upper_bound(
            FItems.begin(), FItems.end(), Key,
            [](const AnsiString &k, const Item &item) { return AnsiCompareText(k, item.Key) < 0; });
    at = FItems.insert(at, Item{Key, std::move(Entry)});
    return static_cast<int>(at - FItems.begin());
}

int TArchiveEntries::IndexOf(const AnsiString &Key) const
{
    for (int i = 0; i < Count(); ++i)
        if (AnsiCompareText(FItems[static_cast<size_t>(i)].Key, Key) == 0)
            return i;
    return -1;
}

void TArchiveEntries::SetSorted(bool Value)
{
    if (Value && !FSorted)
        std::stable_sort(FItems.begin(), FItems.end(), [](const Item &a, const Item &b) {
            return AnsiCompareText(a.Key, b.Key) < 0;
        });
    FSorted = Value;
}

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
    size_t slash = Path.rfind('\\');
    return slash == AnsiString::npos ? AnsiString() : Path.substr(0, slash);
}

AnsiString MemberName(const AnsiString &Path)
{
    size_t slash = Path.rfind('\\');
    return slash == AnsiString::npos ? Path : Path.substr(slash + 1);
}

AnsiString SafeMemberPath(const AnsiString &Stored, bool &Unchanged)
{
    AnsiString plain = Stored;
    std::replace(plain.begin(), plain.end(), '/', '\\');
    if (!plain.empty() && plain.back() == '\\')
        plain.pop_back();

    AnsiString rest = plain;
    // A drive prefix would make the path absolute ("C:\x") or drive-relative ("C:x").
    if (rest.size() >= 2 && rest[1] == ':' && IsCharAlphaA(rest[0]))
        rest.erase(0, 2);

    AnsiString result;
    size_t start = 0;
    while (start <= rest.size())
    {
        size_t end = rest.find('\\', start);
        if (end == AnsiString::npos)
            end = rest.size();
        AnsiString part = rest.substr(start, end - start);
        start = end + 1;
        // Windows drops trailing dots and blanks from a name, so ". ." and "..." act like "."
        // or ".." there: none of them is a name to keep.
        if (part.find_first_not_of(". ") == AnsiString::npos)
            continue;
        // A colon inside a name would address an alternate data stream.
        std::replace(part.begin(), part.end(), ':', '_');
        if (!result.empty())
            result += '\\';
        result += part;
    }
    Unchanged = result == plain;
    return result;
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
}

void TArchive::Open(const char *Path)
{
    FileName = Path;
    if (FileExists(FileName))
        List();
}

void TArchive::AddFileEntry(const AnsiString &Path, std::unique_ptr<TArchiveEntry> Entry)
{
    Files.Add(Path, std::move(Entry));
}

void TArchive::AddFolderEntry(const AnsiString &Path, std::unique_ptr<TArchiveEntry> Entry)
{
    Folders.Add(Path, std::move(Entry));
}

void TArchive::List()
{
    Folders.SetSorted(true);
    std::vector<AnsiString> dirs;
    dirs.reserve(static_cast<size_t>(Files.Count()));
    AnsiString previous;
    for (int i = 0; i < Files.Count(); ++i)
    {
        AnsiString d = MemberFolder(Files.Strings(i));
        dirs.push_back(d);
        if (d == previous)
            continue;
        previous = d;
        const FILETIME time = Files.Entries(i)->Time;
        for (; !d.empty(); d = MemberFolder(d))
        {
            if (FindFolderIndex(Folders, d) != -1)
                continue;
            auto folder = std::make_unique<TArchiveEntry>(); // zero-filled
            SetEntryName(*folder, MemberName(d));
            folder->Attributes = FILE_ATTRIBUTE_DIRECTORY;
            folder->Time = time;
            AddFolderEntry(d, std::move(folder));
        }
    }
    for (int i = 0; i < Folders.Count(); ++i)
    {
        AnsiString up = MemberFolder(Folders.Strings(i));
        Folders.Entries(i)->Parent = up.empty() ? -1 : FindFolderIndex(Folders, up);
    }
    for (int i = 0; i < Files.Count(); ++i)
    {
        const AnsiString &d = dirs[static_cast<size_t>(i)];
        Files.Entries(i)->Parent = d.empty() ? -1 : FindFolderIndex(Folders, d);
    }
    Folders.SetSorted(false);
}

void TArchive::FillFiles(TFiles *Target) const
{
    int current = -1;
    if (!CurrentFolder.empty())
    {
        current = Folders.IndexOf(CurrentFolder);
        if (current == -1)
            return;
    }
    for (const TArchiveEntries *list : {&Folders, &Files})
        for (int i = 0; i < list->Count(); ++i)
        {
            const TArchiveEntry *e = list->Entries(i);
            if (e->Parent == current)
                Target->AddFile(e->Name, e->OriginalSize, e->Attributes, e->Time);
        }
}

bool TArchive::ChangeFolder(const char *Name)
{
    const AnsiString old = CurrentFolder;
    const AnsiString name = Name ? Name : "";
    AnsiString folder;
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
    if (!folder.empty() && Folders.IndexOf(folder) == -1)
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
    return static_cast<int>((GetPackedSize() * 100 + original - 1) / original);
}

void TArchive::Progress(uint8_t Kind, int64_t Value, const char *Name)
{
    if (OnProgress)
        OnProgress(this, Kind, Value, Name);
}

void AppendWildcardToFolders(TStringList *Names)
{
    for (int i = 0; i < Names->Count(); ++i)
    {
        auto *file = dynamic_cast<TFile *>(Names->Objects(i));
        if (file && file->GetKind() == fkFolder)
            Names->SetStrings(i, Names->Strings(i) + "\\*.*");
    }
}

bool AskArchivePassword(AnsiString &Out)
{
    Out.clear();
    return ArchivePasswordPrompt ? ArchivePasswordPrompt(Out) : false;
}
