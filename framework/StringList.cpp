/*
 * Implements the shared string-list behaviour on top of a few virtual primitives: Get, GetCount,
 * Insert, Delete, Clear, GetItemObject, PutItemObject and SetUpdateState. Everything else is built
 * from those: adding with objects, exchanging, name=value lookup, comma and line text conversion,
 * and file loading and saving. The list-box and combo-box string classes override these
 * primitives. TStringList keeps string/object pairs in a vector and adds sorting with binary
 * search, duplicate rules and OnChanging/OnChange events. Edits made of several steps hold a
 * TStringsUpdate for their whole span, and a counter lets BeginUpdate/EndUpdate nest. SaveToFile
 * writes a temporary file and renames it over the target.
 */
#include "framework/StringList.h"

#include "framework/Handles.h"

#include <windows.h>
#include <algorithm>
#include <atomic>

// ---------------------------------------------------------------------------------------------
// TStrings

void TStrings::CheckIndex(int Index) const
{
    // Valid indexes run from 0 to Count-1, so with three entries Index 3 throws EListError naming
    // the index.
    if (Index < 0 || Index >= GetCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
}

// The base class has no storage for objects, so after checking the index it reports none.
TObject *TStrings::GetItemObject(int Index) const
{
    CheckIndex(Index);
    return nullptr;
}

void TStrings::Put(int Index, const AnsiString &S)
{
    // The object is read before Delete, because afterwards Index holds the following entry;
    // replacing by delete-plus-insert lets a descendant supply only Insert and Delete.
    TObject *object = GetItemObject(Index);
    TStringsUpdate update(*this);
    Delete(Index);
    InsertObject(Index, S, object);
}

void TStrings::PutItemObject(int Index, TObject *)
{
    // Without storage for objects, the value is dropped once the index has been checked.
    CheckIndex(Index);
}

// Does nothing by default; TStringList uses it to send the OnChange it held back.
void TStrings::SetUpdateState(bool)
{
}

int TStrings::CompareStrings(const AnsiString &S1, const AnsiString &S2) const
{
    // The base compares without regard to case; TStringList switches to AnsiCompareStr when its
    // CaseSensitive flag is set.
    return AnsiCompareText(S1, S2);
}

int TStrings::Add(const AnsiString &S)
{
    // Appends through Insert and returns the new position; TStringList overrides Add to find a
    // place in sorted order.
    int index = GetCount();
    Insert(index, S);
    return index;
}

int TStrings::AddObject(const AnsiString &S, TObject *AObject)
{
    // The add and the object store share one update, so a list that batches notifications sees
    // them as one change.
    TStringsUpdate update(*this);
    int index = Add(S);
    PutItemObject(index, AObject);
    return index;
}

void TStrings::InsertObject(int Index, const AnsiString &S, TObject *AObject)
{
    TStringsUpdate update(*this);
    Insert(Index, S);
    PutItemObject(Index, AObject);
}

// Both indexes are checked before anything moves. s1 and o1 are saved first because the Put at
// Index1 overwrites them.
void TStrings::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    TStringsUpdate update(*this);
    AnsiString s1 = Get(Index1);
    TObject *o1 = GetItemObject(Index1);
    Put(Index1, Get(Index2));
    PutItemObject(Index1, GetItemObject(Index2));
    Put(Index2, s1);
    PutItemObject(Index2, o1);
}

// A linear search that returns the first entry equal under CompareStrings, or -1.
int TStrings::IndexOf(const AnsiString &S) const
{
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (CompareStrings(Get(i), S) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfObject(TObject *AObject) const
{
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (GetItemObject(i) == AObject)
            return i;
    return -1;
}

// Returns the text before the first '=', so "a=b=c" gives "a" while ValueFromIndex gives "b=c"; an
// entry with no '=' gives an empty string.
AnsiString TStrings::Names(int Index) const
{
    AnsiString s = Get(Index);
    size_t eq = s.find('=');
    return eq == AnsiString::npos ? AnsiString() : s.substr(0, eq);
}

AnsiString TStrings::ValueFromIndex(int Index) const
{
    AnsiString s = Get(Index);
    size_t eq = s.find('=');
    return eq == AnsiString::npos ? AnsiString() : s.substr(eq + 1);
}

// Entries without an '=' never match, even when their whole text equals Name.
int TStrings::IndexOfName(const AnsiString &Name) const
{
    for (int i = 0, n = GetCount(); i < n; ++i)
    {
        AnsiString s = Get(i);
        size_t eq = s.find('=');
        if (eq != AnsiString::npos && CompareStrings(s.substr(0, eq), Name) == 0)
            return i;
    }
    return -1;
}

AnsiString TStrings::Values(const AnsiString &Name) const
{
    int i = IndexOfName(Name);
    return i < 0 ? AnsiString() : ValueFromIndex(i);
}

// An empty Value removes the entry; a new name appends "Name=Value"; an existing one is replaced
// in place through Put, which keeps the entry's object.
void TStrings::SetValues(const AnsiString &Name, const AnsiString &Value)
{
    int i = IndexOfName(Name);
    if (Value.empty())
    {
        if (i >= 0)
            Delete(i);
    }
    else if (i < 0)
    {
        Add(Name + "=" + Value);
    }
    else
    {
        Put(i, Name + "=" + Value);
    }
}

namespace
{
bool IsBlank(char c)
{
    // Any byte up to and including the space counts as blank. The unsigned cast keeps bytes above
    // 127 from counting as blank.
    return static_cast<unsigned char>(c) <= ' ';
}

bool NeedsQuotes(const AnsiString &S)
{
    // An empty entry is quoted so that it comes back as "" instead of vanishing between two
    // commas.
    if (S.empty())
        return true;
    for (char c : S)
        if (IsBlank(c) || c == ',' || c == '"')
            return true;
    return false;
}
} // namespace

// Entries are joined by commas, and only those that need it are quoted, with inner quotes doubled:
// a, b c and say "hi" give a,"b c","say ""hi""".
AnsiString TStrings::CommaText() const
{
    AnsiString result;
    for (int i = 0, n = GetCount(); i < n; ++i)
    {
        if (i != 0)
            result += ',';
        AnsiString s = Get(i);
        if (!NeedsQuotes(s))
        {
            result += s;
            continue;
        }
        result += '"';
        for (char c : s)
        {
            if (c == '"')
                result += '"';
            result += c;
        }
        result += '"';
    }
    return result;
}

// The inverse of CommaText, except that unquoted blanks also end an item. For example, a b,"c d"
// gives three items: a, b and c d.
void TStrings::SetCommaText(const AnsiString &Value)
{
    TStringsUpdate update(*this);
    Clear();
    size_t i = 0, n = Value.size();
    auto skipBlanks = [&] {
        while (i < n && IsBlank(Value[i]))
            ++i;
    };
    skipBlanks();
    // An empty or all-blank value leaves the list empty instead of holding one empty item.
    if (i == n)
        return;
    for (;;)
    {
        // One item: quoted and unquoted pieces up to an unquoted comma or blank.
        AnsiString item;
        while (i < n && Value[i] != ',' && !IsBlank(Value[i]))
        {
            if (Value[i] != '"')
            {
                item += Value[i++];
                continue;
            }
            // The opening quote is dropped; inside the quotes a doubled quote gives one literal
            // quote, and a quote with no closing partner takes the rest of the value. Pieces join
            // into one item, so ab"c d"e gives abc de.
            ++i;
            while (i < n)
            {
                if (Value[i] == '"')
                {
                    if (i + 1 < n && Value[i + 1] == '"')
                    {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += Value[i++];
            }
        }
        Add(item);
        skipBlanks();
        if (i < n && Value[i] == ',')
        {
            ++i;
            skipBlanks();
            continue; // a comma always starts another item, even an empty last one
        }
        if (i == n)
            return;
    }
}

AnsiString TStrings::Text() const
{
    // Every entry, the last included, ends in CRLF; an empty list gives an empty string.
    AnsiString result;
    for (int i = 0, n = GetCount(); i < n; ++i)
    {
        result += Get(i);
        result += "\r\n";
    }
    return result;
}

// Splits at CR, LF or a CRLF pair, which counts as one break. So a CRLF CRLF b gives a, an empty
// line and b. A break at the very end adds no empty last line, so Text output reads back
// unchanged.
void TStrings::SetText(const AnsiString &Value)
{
    TStringsUpdate update(*this);
    Clear();
    size_t start = 0, n = Value.size();
    while (start < n)
    {
        size_t end = Value.find_first_of("\r\n", start);
        if (end == AnsiString::npos)
        {
            Add(Value.substr(start));
            break;
        }
        Add(Value.substr(start, end - start));
        start = end + (Value[end] == '\r' && end + 1 < n && Value[end + 1] == '\n' ? 2 : 1);
    }
}

void TStrings::Assign(const TStrings *Source)
{
    // Assigning a list to itself would clear the source before copying it, so that case returns at
    // once; a null source just clears.
    if (Source == this)
        return;
    TStringsUpdate update(*this);
    Clear();
    if (Source != nullptr)
        AddStrings(Source);
}

void TStrings::AddStrings(const TStrings *Source)
{
    if (Source == nullptr)
        return;
    TStringsUpdate update(*this);
    // Counted first: adding a list to itself doubles it once.
    for (int i = 0, n = Source->GetCount(); i < n; ++i)
        AddObject(Source->Get(i), Source->GetItemObject(i));
}

void TStrings::BeginUpdate()
{
    // Only the outermost BeginUpdate and its matching EndUpdate reach SetUpdateState. An EndUpdate
    // with the count already at zero is ignored.
    if (FUpdateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        SetUpdateState(false);
}

namespace
{
AnsiString FileError(const char *What, const AnsiString &FileName, DWORD Error)
{
    // Builds a message of the form: What "FileName". followed by the system text for Error.
    return AnsiString(What) + " \"" + FileName + "\". " + SysErrorMessage(Error);
}
} // namespace

void TStrings::LoadFromFile(const AnsiString &FileName)
{
    // Shared read and write access lets a file that another process still has open for writing be
    // read.
    vcl::KernelHandle file(CreateFileA(FileName.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        throw EFOpenError(FileError("Cannot open file", FileName, GetLastError()));
    // Read everything before touching the list, so a failed read leaves it as it was.
    AnsiString content;
    char chunk[65536];
    // Reads 64 KiB chunks until ReadFile reports zero bytes, which marks end of file.
    for (;;)
    {
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr))
            throw EFOpenError(FileError("Cannot read file", FileName, GetLastError()));
        if (got == 0)
            break;
        content.append(chunk, got);
    }
    // The bytes go to SetText unchanged; only the line breaks are interpreted.
    SetText(content);
}

void TStrings::SaveToFile(const AnsiString &FileName) const
{
    // A directory or read-only target is refused before any temporary file exists. A missing file,
    // which gives INVALID_FILE_ATTRIBUTES, is allowed.
    DWORD oldAttributes = GetFileAttributesA(FileName.c_str());
    if (oldAttributes != INVALID_FILE_ATTRIBUTES &&
        (oldAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        throw EFCreateError(FileError("Cannot create file", FileName, ERROR_ACCESS_DENIED));

    // The new content goes to a file of its own beside the old one; only a complete copy
    // replaces it.
    static std::atomic<unsigned> serial{0};
    AnsiString tempName;
    vcl::KernelHandle temp;
    // The name joins the process id and a per-process counter in hex, for example
    // data.txt.1A2C-0.tmp. CREATE_NEW fails on an existing name, and only that failure tries the
    // next serial, up to 100 times.
    for (int attempt = 0; attempt < 100 && !temp; ++attempt)
    {
        tempName = FileName + "." + IntToHex(GetCurrentProcessId(), 1) + "-" +
                   IntToHex(static_cast<unsigned>(serial++), 1) + ".tmp";
        temp.reset(CreateFileA(tempName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!temp && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    // The error reported is the one from the last CreateFileA attempt.
    if (!temp)
        throw EFCreateError(FileError("Cannot create file", FileName, GetLastError()));

    AnsiString content = Text();
    size_t done = 0;
    DWORD error = 0;
    while (done < content.size())
    {
        // Writes at most 1 MiB per call so the size fits a DWORD. A write of zero bytes counts as
        // failure so the loop cannot spin. An empty list writes an empty file.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(temp.get(), content.data() + done, chunk, &written, nullptr) || written == 0)
        {
            error = GetLastError();
            break;
        }
        done += written;
    }
    // Flushes before the rename so the file that replaces the old one already holds its data on
    // disk.
    if (error == 0 && !FlushFileBuffers(temp.get()))
        error = GetLastError();
    // The handle was opened with no sharing, so it is closed before MoveFileExA renames the file.
    temp.reset();
    if (error == 0 && !MoveFileExA(tempName.c_str(), FileName.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    // On any failure the temporary file is removed and the original file is left untouched.
    if (error != 0)
    {
        DeleteFileA(tempName.c_str());
        throw EFCreateError(FileError("Cannot create file", FileName, error));
    }
    // The new file starts with default attributes, so a hidden or system flag of the old file is
    // set again, together with its archive bit.
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & kept) != 0)
        SetFileAttributesA(FileName.c_str(), oldAttributes & (kept | FILE_ATTRIBUTE_ARCHIVE));
}

// ---------------------------------------------------------------------------------------------
// TStringList

void TStringList::Changing()
{
    // Within an update only the first change fires OnChanging, and FPendingChange records that one
    // OnChange is owed. Outside an update every change fires both events.
    if (FPendingChange)
        return;
    if (OnChanging)
        OnChanging(this);
    if (UpdateCount() > 0)
        FPendingChange = true;
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::SetUpdateState(bool Updating)
{
    // At the outermost EndUpdate, the owed OnChange fires once; three Adds between BeginUpdate and
    // EndUpdate give one OnChanging and one OnChange.
    if (!Updating && FPendingChange)
    {
        FPendingChange = false;
        if (OnChange)
            OnChange(this);
    }
}

int TStringList::CompareStrings(const AnsiString &S1, const AnsiString &S2) const
{
    return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

void TStringList::CheckNotSorted() const
{
    if (FSorted)
        throw EListError("Operation not allowed on sorted list");
}

AnsiString TStringList::Get(int Index) const
{
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].S;
}

int TStringList::GetCount() const
{
    return static_cast<int>(FList.size());
}

TObject *TStringList::GetItemObject(int Index) const
{
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].Obj;
}

// No bounds check here: callers pass either a position from Find or an index InsertObject has
// already checked.
void TStringList::InsertItem(int Index, const AnsiString &S, TObject *AObject)
{
    Changing();
    FList.insert(FList.begin() + Index, Item{S, AObject});
    Changed();
}

int TStringList::Add(const AnsiString &S)
{
    return AddObject(S, nullptr);
}

int TStringList::AddObject(const AnsiString &S, TObject *AObject)
{
    // An unsorted list always appends, because Find is not reached. A sorted list takes Find's
    // lower bound, for example b in a,b,b,c is found at 1.
    int index = Count();
    if (FSorted && Find(S, index))
    {
        switch (FDuplicates)
        {
        // The existing index is returned, and AObject is not stored.
        case dupIgnore:
            return index;
        case dupError:
            throw EListError("String list does not allow duplicates: \"" + S + "\"");
        case dupAccept:
            // After the equal ones, so that equal strings stay in the order they came.
            while (index < Count() && CompareStrings(FList[static_cast<size_t>(index)].S, S) == 0)
                ++index;
            break;
        }
    }
    InsertItem(index, S, AObject);
    return index;
}

void TStringList::Insert(int Index, const AnsiString &S)
{
    InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(int Index, const AnsiString &S, TObject *AObject)
{
    // An explicit position could break a sorted order, so sorted lists refuse it.
    CheckNotSorted();
    if (Index < 0 || Index > Count()) // Count() itself appends
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    InsertItem(Index, S, AObject);
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list fires no events.
    if (FList.empty())
        return;
    Changing();
    FList.clear();
    Changed();
}

void TStringList::Put(int Index, const AnsiString &S)
{
    CheckIndex(Index);
    if (!FSorted)
    {
        // The object at Index stays with the new string.
        Changing();
        FList[static_cast<size_t>(Index)].S = S;
        Changed();
        return;
    }
    // A sorted list takes the new string at its own place. Duplicates are checked before
    // anything changes, so a refused string loses nothing.
    int found;
    bool exists = Find(S, found);
    // The duplicate check ignores a match with the string being replaced itself, so putting b over
    // b, or B over b without case sensitivity, is allowed.
    if (exists && FDuplicates == dupError &&
        CompareStrings(FList[static_cast<size_t>(Index)].S, S) != 0)
        throw EListError("String list does not allow duplicates: \"" + S + "\"");
    TStringsUpdate update(*this);
    TObject *object = FList[static_cast<size_t>(Index)].Obj;
    // The entry is removed and then added back at its sorted place with the same object. With
    // dupIgnore and an equal string still present, it is not added back, so the list ends one
    // entry shorter.
    Delete(Index);
    if (!Find(S, found) || FDuplicates != dupIgnore)
        AddObject(S, object);
}

void TStringList::PutItemObject(int Index, TObject *AObject)
{
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].Obj = AObject;
    Changed();
}

void TStringList::ExchangeItems(int Index1, int Index2)
{
    // Swaps without checks or events; Exchange and QuickSort wrap it.
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
}

void TStringList::Exchange(int Index1, int Index2)
{
    CheckNotSorted();
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    ExchangeItems(Index1, Index2);
    Changed();
}

bool TStringList::Find(const AnsiString &S, int &Index) const
{
    // An unsorted list falls back to a linear search, and on a miss Index is Count, the place to
    // append.
    if (!FSorted)
    {
        Index = IndexOf(S);
        if (Index >= 0)
            return true;
        Index = Count();
        return false;
    }
    // Lower bound: the first string not before S.
    int low = 0, high = Count();
    // Finding d in a,c,e: mid 1 gives c, which is before d, so low becomes 2. mid 2 gives e, so
    // high becomes 2. The result is Index 2 and false.
    while (low < high)
    {
        int mid = low + (high - low) / 2;
        if (CompareStrings(FList[static_cast<size_t>(mid)].S, S) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    Index = low;
    return low < Count() && CompareStrings(FList[static_cast<size_t>(low)].S, S) == 0;
}

int TStringList::IndexOf(const AnsiString &S) const
{
    if (!FSorted)
        return TStrings::IndexOf(S);
    int index;
    return Find(S, index) ? index : -1;
}

void TStringList::SetSorted(bool Value)
{
    if (Value == FSorted)
        return;
    // The list is sorted before the flag is set; switching the flag off keeps the current order.
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (Value == FCaseSensitive)
        return;
    FCaseSensitive = Value;
    // A new comparison can order the entries differently, so a sorted list is sorted again.
    if (FSorted)
        Sort();
}

void TStringList::Sort()
{
    if (FList.size() < 2)
        return;
    Changing();
    // A stable sort keeps equal strings in their existing order, matching how dupAccept appends
    // after equal strings.
    std::stable_sort(FList.begin(), FList.end(),
                     [this](const Item &a, const Item &b) { return CompareStrings(a.S, b.S) < 0; });
    Changed();
}

void TStringList::CustomSort(const TStringListSortCompare &Compare)
{
    // Compare receives the list and two indexes; a sorted list keeps its own order and refuses.
    CheckNotSorted();
    if (FList.size() < 2)
        return;
    Changing();
    QuickSort(0, Count() - 1, Compare);
    Changed();
}

void TStringList::QuickSort(int L, int R, const TStringListSortCompare &Compare)
{
    // The compare function reads the list by index, so the sort works in place and follows the
    // pivot's index as items move. The bounds in the scans keep a compare function that is not
    // consistent from running off the range.
    while (L < R)
    {
        int i = L, j = R, pivot = L + (R - L) / 2;
        while (i <= j)
        {
            while (i < R && Compare(this, i, pivot) < 0)
                ++i;
            while (j > L && Compare(this, j, pivot) > 0)
                --j;
            if (i <= j)
            {
                // When the scans meet on one entry (i == j), nothing is swapped, but both indexes
                // still step past it, so the loop ends.
                if (i != j)
                {
                    ExchangeItems(i, j);
                    if (pivot == i)
                        pivot = j;
                    else if (pivot == j)
                        pivot = i;
                }
                ++i;
                --j;
            }
        }
        // Recurse into the smaller part, loop over the larger: the stack stays shallow.
        if (j - L < R - i)
        {
            if (L < j)
                QuickSort(L, j, Compare);
            L = i;
        }
        else
        {
            if (i < R)
                QuickSort(i, R, Compare);
            R = j;
        }
    }
}
