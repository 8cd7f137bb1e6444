#include "controls/Files.h"

#include "framework/SysUtils.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace
{

const char *const IndexErrorText = "List index of bounds!";

// The write time as one number: FILETIME is an unsigned 64-bit count split in two halves, and
// comparing the joined value orders times as CompareFileTime does, without a call per compare.
uint64_t TimeValue(const FILETIME &Time)
{
    return (static_cast<uint64_t>(Time.dwHighDateTime) << 32) | Time.dwLowDateTime;
}

// Comparisons of two entries: < 0, 0 or > 0. Texts compare as the shell lists them
// (lstrcmpiA: case-insensitive, in the user's locale order).
int CompareByName(const TFile &A, const TFile &B)
{
    int Result = lstrcmpiA(A.Name().c_str(), B.Name().c_str());
    if (Result == 0)
        Result = lstrcmpiA(A.Ext().c_str(), B.Ext().c_str());
    return Result;
}

int CompareByExt(const TFile &A, const TFile &B)
{
    int Result = lstrcmpiA(A.Ext().c_str(), B.Ext().c_str());
    if (Result == 0)
        Result = lstrcmpiA(A.Name().c_str(), B.Name().c_str());
    return Result;
}

int CompareBySize(const TFile &A, const TFile &B)
{
    if (A.Size != B.Size)
        return A.Size < B.Size ? -1 : 1;
    return CompareByName(A, B);
}

int CompareByTime(const TFile &A, const TFile &B)
{
    const uint64_t TimeA = TimeValue(A.WriteTime);
    const uint64_t TimeB = TimeValue(B.WriteTime);
    if (TimeA != TimeB)
        return TimeA < TimeB ? -1 : 1;
    return CompareByName(A, B);
}

using TItems = std::vector<std::unique_ptr<TFile>>;

// std::sort keeps the worst case at O(n log n) (a plain quicksort does not). Descending swaps
// the operands, so ties on the first key reverse too.
template <class TItem, class TCompare>
void SortItems(typename std::vector<TItem>::iterator First,
               typename std::vector<TItem>::iterator Last, TCompare Compare, bool Descend)
{
    if (Descend)
        std::sort(First, Last,
                  [&Compare](const TItem &A, const TItem &B) { return Compare(B, A) < 0; });
    else
        std::sort(First, Last,
                  [&Compare](const TItem &A, const TItem &B) { return Compare(A, B) < 0; });
}

// Name and extension of one entry as sort keys, for the sorts by text.
//
// A sort key (LCMapStringA with LCMAP_SORTKEY | NORM_IGNORECASE) orders byte by byte exactly as
// lstrcmpiA orders the texts it was made from, but each lstrcmpiA call converts and collates both
// texts anew, and a 100,000-entry folder takes millions of comparisons. So the keys are made
// once per sort, into one shared buffer, and compared with memcmp.
struct TKeyed
{
    TFile *File;
    uint32_t Name, NameLength, Ext, ExtLength;
};

class TSortKeys
{
  public:
    // Keys for every entry of the range; false when the system cannot make one (the caller then
    // compares the texts directly).
    bool Build(TItems::iterator First, TItems::iterator Last)
    {
        size_t Room = 0;
        for (auto It = First; It != Last; ++It)
            Room += 4 * ((*It)->Name().size() + (*It)->Ext().size()) + 32;
        FKeys.reserve(Room);
        FItems.reserve(static_cast<size_t>(Last - First));
        // A folder holds few distinct extensions: each one's key is made once.
        std::unordered_map<AnsiString, std::pair<uint32_t, uint32_t>> ExtKeys;
        for (auto It = First; It != Last; ++It)
        {
            TKeyed Item{It->get(), 0, 0, 0, 0};
            if (!Append(Item.File->Name(), Item.Name, Item.NameLength))
                return false;
            const auto Known = ExtKeys.find(Item.File->Ext());
            if (Known != ExtKeys.end())
            {
                Item.Ext = Known->second.first;
                Item.ExtLength = Known->second.second;
            }
            else
            {
                if (!Append(Item.File->Ext(), Item.Ext, Item.ExtLength))
                    return false;
                ExtKeys.emplace(Item.File->Ext(), std::make_pair(Item.Ext, Item.ExtLength));
            }
            FItems.push_back(Item);
        }
        return true;
    }

    int CompareName(const TKeyed &A, const TKeyed &B) const
    {
        int Result = Compare(A.Name, A.NameLength, B.Name, B.NameLength);
        return Result != 0 ? Result : Compare(A.Ext, A.ExtLength, B.Ext, B.ExtLength);
    }
    int CompareExt(const TKeyed &A, const TKeyed &B) const
    {
        int Result = Compare(A.Ext, A.ExtLength, B.Ext, B.ExtLength);
        return Result != 0 ? Result : Compare(A.Name, A.NameLength, B.Name, B.NameLength);
    }

    std::vector<TKeyed> &Items() { return FItems; }

  private:
    bool Append(const AnsiString &Text, uint32_t &Offset, uint32_t &Length)
    {
        const DWORD Flags = LCMAP_SORTKEY | NORM_IGNORECASE;
        const size_t Start = FKeys.size();
        int Size = 4 * static_cast<int>(Text.size()) + 32;
        FKeys.resize(Start + Size);
        int Made = LCMapStringA(LOCALE_USER_DEFAULT, Flags, Text.c_str(), -1, &FKeys[Start], Size);
        if (Made == 0)
        {
            // The guess was too small: ask for the size, then make it again.
            Size = LCMapStringA(LOCALE_USER_DEFAULT, Flags, Text.c_str(), -1, nullptr, 0);
            if (Size > 0)
            {
                FKeys.resize(Start + Size);
                Made =
                    LCMapStringA(LOCALE_USER_DEFAULT, Flags, Text.c_str(), -1, &FKeys[Start], Size);
            }
        }
        FKeys.resize(Start + (Made > 0 ? Made : 0));
        Offset = static_cast<uint32_t>(Start);
        Length = static_cast<uint32_t>(Made);
        return Made > 0;
    }

    int Compare(uint32_t A, uint32_t ALength, uint32_t B, uint32_t BLength) const
    {
        int Result = std::memcmp(&FKeys[A], &FKeys[B], std::min(ALength, BLength));
        if (Result == 0 && ALength != BLength)
            Result = ALength < BLength ? -1 : 1;
        return Result;
    }

    std::vector<char> FKeys;
    std::vector<TKeyed> FItems;
};

// The order lstrcmpiA gives the plain characters: ASCII letters, digits, the blank and the
// punctuation a file name may hold, except the hyphen and the apostrophe (which the system's
// comparison passes over at first and weighs only on a tie). Between texts made of these alone
// lstrcmpiA decides at the first character of a different rank, or else by the length; so a
// range of entries whose names are all plain is sorted without sort keys from the system (a
// call per name, most of a large folder's sort). The ranks are taken from lstrcmpiA itself,
// once; 0 marks a character that is not plain.
class TPlainOrder
{
  public:
    static const TPlainOrder &Get()
    {
        static const TPlainOrder Order;
        return Order;
    }
    int Rank(char c) const { return FRank[static_cast<unsigned char>(c)]; }
    bool IsPlain(const AnsiString &Text) const
    {
        return std::all_of(Text.begin(), Text.end(), [this](char c) { return Rank(c) != 0; });
    }
    // The ranks of the first PrefixLength characters of a plain text, the first one highest,
    // 0 past its end: of two texts whose numbers differ, the smaller is first as Compare
    // orders them; equal numbers leave the order to the rest of the texts.
    uint64_t Prefix(const AnsiString &Text) const
    {
        uint64_t Value = 0;
        for (size_t i = 0; i < PrefixLength; ++i)
            Value =
                (Value << RankBits) | (i < Text.size() ? static_cast<uint64_t>(Rank(Text[i])) : 0);
        return Value;
    }
    // lstrcmpiA of two plain texts.
    int Compare(const AnsiString &A, const AnsiString &B) const
    {
        const size_t Length = std::min(A.size(), B.size());
        for (size_t i = 0; i < Length; ++i)
        {
            const int a = Rank(A[i]), b = Rank(B[i]);
            if (a != b)
                return a < b ? -1 : 1;
        }
        return A.size() == B.size() ? 0 : A.size() < B.size() ? -1 : 1;
    }

  private:
    TPlainOrder()
    {
        std::string Plain = " !#$%&(),.;@[]^_`{}~+=0123456789";
        for (char c = 'A'; c <= 'Z'; ++c)
        {
            Plain += c;
            Plain += static_cast<char>(c - 'A' + 'a');
        }
        auto Before = [](char A, char B) {
            const char a[2] = {A, 0}, b[2] = {B, 0};
            return lstrcmpiA(a, b);
        };
        std::sort(Plain.begin(), Plain.end(), [&](char A, char B) { return Before(A, B) < 0; });
        int Rank = 1;
        for (size_t i = 0; i < Plain.size(); ++i)
        {
            if (i > 0 && Before(Plain[i - 1], Plain[i]) != 0)
                ++Rank;
            FRank[static_cast<unsigned char>(Plain[i])] = Rank;
        }
        // The ranks must fit their bits in a prefix (the set has 58 of them, the cases of a
        // letter sharing one); a system that told more characters apart gets no plain sort.
        if (Rank >= (1 << RankBits))
            std::fill(std::begin(FRank), std::end(FRank), 0);
    }

    static constexpr int RankBits = 6;
    static constexpr size_t PrefixLength = 64 / RankBits;
    int FRank[256] = {};
};

bool HasPlainNames(TItems::const_iterator First, TItems::const_iterator Last)
{
    const TPlainOrder &Order = TPlainOrder::Get();
    return std::all_of(First, Last, [&Order](const std::unique_ptr<TFile> &Item) {
        return Order.IsPlain(Item->Name()) && Order.IsPlain(Item->Ext());
    });
}

// Sorts a range of plain names (see TPlainOrder) by name and extension, or by extension and
// name. Each entry goes with the first characters of its first key packed into one number, so
// that most comparisons are one of numbers in one array, not of texts in entries all over the
// heap; only equal numbers compare the texts.
void SortPlain(TItems::iterator First, TItems::iterator Last, bool ByExt, bool Descend)
{
    struct TPlainKeyed
    {
        uint64_t Prefix;
        TFile *File;
    };
    const TPlainOrder &Order = TPlainOrder::Get();
    std::vector<TPlainKeyed> Items;
    Items.reserve(static_cast<size_t>(Last - First));
    for (auto It = First; It != Last; ++It)
    {
        TFile *File = It->get();
        Items.push_back({Order.Prefix(ByExt ? File->Ext() : File->Name()), File});
    }
    SortItems<TPlainKeyed>(
        Items.begin(), Items.end(),
        [&Order, ByExt](const TPlainKeyed &A, const TPlainKeyed &B) {
            if (A.Prefix != B.Prefix)
                return A.Prefix < B.Prefix ? -1 : 1;
            const TFile &a = *A.File, &b = *B.File;
            const int Result =
                ByExt ? Order.Compare(a.Ext(), b.Ext()) : Order.Compare(a.Name(), b.Name());
            if (Result != 0)
                return Result;
            return ByExt ? Order.Compare(a.Name(), b.Name()) : Order.Compare(a.Ext(), b.Ext());
        },
        Descend);
    // The range holds the same entries in a new order: hand the ownership over without freeing.
    for (auto It = First; It != Last; ++It)
        It->release();
    for (size_t i = 0; i < Items.size(); ++i)
        First[i].reset(Items[i].File);
}

// Sorts one range of entries by the given key.
void SortRange(TItems::iterator First, TItems::iterator Last, TFileSortType SortType, bool Descend)
{
    using TPtr = std::unique_ptr<TFile>;
    switch (SortType)
    {
    case fstSize:
        // Texts decide only on ties here: comparing them directly is cheaper than making keys.
        SortItems<TPtr>(
            First, Last, [](const TPtr &A, const TPtr &B) { return CompareBySize(*A, *B); },
            Descend);
        return;
    case fstTime:
        SortItems<TPtr>(
            First, Last, [](const TPtr &A, const TPtr &B) { return CompareByTime(*A, *B); },
            Descend);
        return;
    default:
        break;
    }
    if (HasPlainNames(First, Last))
    {
        SortPlain(First, Last, SortType == fstExt, Descend);
        return;
    }
    TSortKeys Keys;
    if (!Keys.Build(First, Last))
    {
        auto Compare = SortType == fstExt ? CompareByExt : CompareByName;
        SortItems<TPtr>(
            First, Last, [Compare](const TPtr &A, const TPtr &B) { return Compare(*A, *B); },
            Descend);
        return;
    }
    std::vector<TKeyed> &Items = Keys.Items();
    if (SortType == fstExt)
        SortItems<TKeyed>(
            Items.begin(), Items.end(),
            [&Keys](const TKeyed &A, const TKeyed &B) { return Keys.CompareExt(A, B); }, Descend);
    else
        SortItems<TKeyed>(
            Items.begin(), Items.end(),
            [&Keys](const TKeyed &A, const TKeyed &B) { return Keys.CompareName(A, B); }, Descend);
    // The range holds the same entries in a new order: hand the ownership over without freeing.
    for (auto It = First; It != Last; ++It)
        It->release();
    for (size_t i = 0; i < Items.size(); ++i)
        First[i].reset(Items[i].File);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TFile

const AnsiString &TFile::NoText()
{
    static const AnsiString Empty;
    return Empty;
}

TFile::TExtras &TFile::Extras()
{
    if (!FExtras)
        FExtras = std::make_unique<TExtras>();
    return *FExtras;
}

void TFile::SetDescription(const AnsiString &Value)
{
    if (FExtras || !Value.empty())
        Extras().Description = Value;
}

void TFile::SetTypeName(const AnsiString &Value)
{
    if (FExtras || !Value.empty())
        Extras().TypeName = Value;
}

void TFile::GetFullName(AnsiString &Dest) const
{
    Dest = FName;
    switch (GetKind())
    {
    case fkDrive:
        Dest += ":\\";
        break;
    case fkFolder:
        break;
    case fkFile:
        if (!FExt.empty())
        {
            Dest += '.';
            Dest += FExt;
        }
        break;
    }
}

AnsiString TFile::GetFullName() const
{
    AnsiString Result;
    GetFullName(Result);
    return Result;
}

void TFile::SetFileName(const AnsiString &Path)
{
    switch (GetKind())
    {
    case fkDrive:
        return;
    case fkFolder:
        FName = Path;
        return;
    case fkFile:
        break;
    }
    const size_t Slash = Path.rfind('\\');
    const size_t Start = Slash == AnsiString::npos ? 0 : Slash + 1;
    const size_t Dot = Path.rfind('.');
    // A dot at the very end ("name.", made by another system) stays in the name: split off
    // with an empty extension it would come back as "name", another file.
    if (Dot == AnsiString::npos || Dot < Start || Dot + 1 == Path.size())
    {
        FName.assign(Path, Start, AnsiString::npos);
        FExt.clear();
    }
    else
    {
        FName.assign(Path, Start, Dot - Start);
        FExt.assign(Path, Dot + 1, AnsiString::npos);
    }
}

// ---------------------------------------------------------------------------------------------
// TFiles

void TFiles::SetCapacity(int Value)
{
    if (Value > Capacity())
        FItems.reserve(static_cast<size_t>(Value));
}

void TFiles::Grow()
{
    const int Cap = Capacity();
    int Delta = 4;
    if (Cap > 64)
        Delta = Cap / 4;
    else if (Cap > 8)
        Delta = 16;
    FItems.reserve(static_cast<size_t>(Cap) + Delta);
}

TFile *TFiles::Get(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw ERangeError(IndexErrorText);
    return FItems[Index].get();
}

void TFiles::Clear()
{
    TItems().swap(FItems);
}

int TFiles::AddObject(TFile *AFile)
{
    if (AFile == nullptr)
        throw std::invalid_argument("TFiles::AddObject: no entry given");
    std::unique_ptr<TFile> Item(AFile);
    if (FItems.size() == FItems.capacity())
        Grow();
    // Hosts do not promise to list ".." first, yet everything that walks the list (focus,
    // selection ranges, the sort) takes the parent entry at the top.
    int Position = Count();
    if (Item->IsParent() && (FItems.empty() || !FItems.front()->IsParent()))
    {
        Position = 0;
        FItems.insert(FItems.begin(), std::move(Item));
    }
    else
    {
        FItems.push_back(std::move(Item));
    }
    Changed();
    return Position;
}

TFile *TFiles::Add(const AnsiString &Name, const AnsiString &Ext, uint32_t Attributes,
                   const FILETIME &WriteTime, uint64_t Size)
{
    auto Item = std::make_unique<TFile>();
    Item->FName = Name;
    Item->FExt = Ext;
    Item->Attributes = Attributes;
    Item->WriteTime = WriteTime;
    Item->Size = Size;
    TFile *Result = Item.get();
    AddObject(Item.release());
    return Result;
}

TFile *TFiles::AddFile(const AnsiString &FileName, uint64_t Size, uint32_t Attributes,
                       const FILETIME &WriteTime)
{
    if (Attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Add(FileName, AnsiString(), Attributes, WriteTime, 0);
    const size_t Dot = FileName.rfind('.');
    // As in SetFileName: "name." keeps its dot in the name, or it would read back as "name".
    if (Dot == AnsiString::npos || Dot + 1 == FileName.size())
        return Add(FileName, AnsiString(), Attributes, WriteTime, Size);
    return Add(FileName.substr(0, Dot), FileName.substr(Dot + 1), Attributes, WriteTime, Size);
}

TFile *TFiles::AddDrive(const AnsiString &Name, const AnsiString &Label, uint64_t Size)
{
    auto Item = std::make_unique<TFile>();
    Item->FName = Name;
    Item->FExt = Label;
    Item->FDriveItem = true;
    Item->Size = Size;
    TFile *Result = Item.get();
    AddObject(Item.release());
    return Result;
}

void TFiles::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw ERangeError(IndexErrorText);
    FItems.erase(FItems.begin() + Index);
    Changed();
}

int TFiles::DeleteWhere(const std::function<bool(const TFile &Item)> &Remove)
{
    // The entries kept move up over the gaps; what is left at the end goes with the gaps.
    size_t kept = 0;
    for (size_t i = 0; i < FItems.size(); ++i)
    {
        if (Remove(*FItems[i]))
            continue;
        if (kept != i)
            FItems[kept] = std::move(FItems[i]);
        ++kept;
    }
    const int removed = static_cast<int>(FItems.size() - kept);
    FItems.erase(FItems.begin() + kept, FItems.end());
    if (removed > 0)
        Changed();
    return removed;
}

int TFiles::IndexOfName(const AnsiString &Name) const
{
    // One buffer for every candidate's full name: no allocation per entry.
    AnsiString FullName;
    for (size_t i = 0; i < FItems.size(); ++i)
    {
        FItems[i]->GetFullName(FullName);
        if (lstrcmpiA(FullName.c_str(), Name.c_str()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int TFiles::CountOf(TFileKind Kind) const
{
    int Result = 0;
    for (const auto &Item : FItems)
        if (Item->GetKind() == Kind)
            ++Result;
    return Result;
}

uint64_t TFiles::TotalFileSize() const
{
    uint64_t Result = 0;
    for (const auto &Item : FItems)
        if (Item->GetKind() == fkFile)
            Result += Item->Size;
    return Result;
}

void TFiles::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    Changed();
}

void TFiles::Changed()
{
    if (FUpdateCount > 0)
        return;
    for (size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->FIndex = static_cast<int>(i);
    if (OnChange)
        OnChange(this);
}

void TFiles::Group()
{
    // Group of each entry: 0 the first parent entry, 1 folders, 2 files, 3 drive items.
    const TFile *Parent = nullptr;
    for (const auto &Item : FItems)
        if (Item->IsParent())
        {
            Parent = Item.get();
            break;
        }
    auto GroupOf = [Parent](const TFile &Item) {
        if (&Item == Parent)
            return 0;
        switch (Item.GetKind())
        {
        case fkFolder:
            return 1;
        case fkFile:
            return 2;
        default:
            return 3;
        }
    };
    bool InShape = true;
    for (size_t i = 1; i < FItems.size() && InShape; ++i)
        InShape = GroupOf(*FItems[i - 1]) <= GroupOf(*FItems[i]);
    if (InShape)
        return;

    // A scan builds the list in this shape already; entries added or patched afterwards may not
    // be, and sorting ranges of mixed kinds would interleave folders with files.
    TItems Grouped;
    Grouped.reserve(FItems.capacity());
    for (int Group = 0; Group <= 3; ++Group)
        for (auto &Item : FItems)
            if (Item && GroupOf(*Item) == Group)
                Grouped.push_back(std::move(Item));
    FItems.swap(Grouped);
}

void TFiles::Sort(TFileSortType SortType, bool Descend)
{
    if (SortType != fstName && SortType != fstExt && SortType != fstSize && SortType != fstTime)
        return;
    Group();
    const int Folders = CountOf(fkFolder);
    const int Files = CountOf(fkFile);
    if (Folders > 1)
    {
        const int First = FItems.front()->IsParent() ? 1 : 0;
        // Folders have no extension or size of their own: by time, or else by name.
        const TFileSortType FolderKey = SortType == fstTime ? fstTime : fstName;
        SortRange(FItems.begin() + First, FItems.begin() + Folders, FolderKey, Descend);
    }
    if (Files > 1)
        SortRange(FItems.begin() + Folders, FItems.begin() + Folders + Files, SortType, Descend);
    Changed();
}
