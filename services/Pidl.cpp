/*
 * Helpers for shell item-ID lists: the byte lists are walked, copied, joined and cut in blocks of
 * the shell allocator, and the shell is asked about an item's attributes, icon and names. Every
 * list operation goes through Walk, which bounds its scan by a byte limit; new lists are built by
 * FromParts on a CreatePIDL block and released with DisposePIDL through the same allocator.
 * TShellFolder keeps a chain of parents: its absolute list is the parent's absolute list followed
 * by its own relative list, and each question about the item goes to the parent's IShellFolder, or
 * to the desktop at the top of the chain.
 */
#include "services/Pidl.h"
#include "framework/Handles.h"

#include "framework/Forms.h"
#include "framework/SysUtils.h"

#include <cstring>

namespace Pidl
{

namespace
{

// Each item opens with its size as a USHORT, and a size of 0 is the terminator, so two bytes is
// also the smallest list.
constexpr std::size_t kCountSize = sizeof(USHORT);

// Items may sit at odd addresses (a list made by joining others), so the count is copied out.
USHORT ItemSize(const void *Item)
{
    USHORT cb;
    std::memcpy(&cb, Item, kCountSize);
    return cb;
}

const BYTE *Bytes(LPCITEMIDLIST List)
{
    return reinterpret_cast<const BYTE *>(List);
}

// The one walk every helper uses. Fills the offset of the terminator (= the size without it),
// the offset of the last item and the number of items; false for null, for a count below 2,
// and when the terminator is not found within Limit bytes.
struct TWalk
{
    std::size_t TerminatorAt = 0;
    std::size_t LastItemAt = 0;
    int Count = 0;
};

// Each step needs the two count bytes within Limit and advances by the count. For example, items
// of 10 and 6 bytes give Count 2, LastItemAt 10 and TerminatorAt 16, so GetPIDLSize returns 18. A
// count of 1 would never move the offset past its own bytes, and the cb < kCountSize check refuses
// it.
bool Walk(LPCITEMIDLIST List, std::size_t Limit, TWalk &Result)
{
    // Cleared first, so a false return leaves nothing from an earlier walk in Result.
    Result = TWalk{};
    if (!List)
        return false;
    const BYTE *p = Bytes(List);
    std::size_t offset = 0;
    for (;;)
    {
        if (offset + kCountSize > Limit)
            return false;
        USHORT cb = ItemSize(p + offset);
        if (cb == 0)
        {
            Result.TerminatorAt = offset;
            return true;
        }
        if (cb < kCountSize)
            return false;
        Result.LastItemAt = offset;
        ++Result.Count;
        offset += cb;
    }
}

// An empty pointer when SHGetMalloc fails; callers test it before use.
vcl::ComPtr<IMalloc> ShellAllocator()
{
    vcl::ComPtr<IMalloc> malloc;
    if (FAILED(SHGetMalloc(malloc.put())))
        malloc.reset();
    return malloc;
}

// Blocks of the shell allocator are filled by copying parts of other lists and closing the
// result with a terminator.
LPITEMIDLIST FromParts(const BYTE *First, std::size_t FirstSize, const BYTE *Second,
                       std::size_t SecondSize)
{
    // The block holds both parts plus a terminator: 16 + 0 + 2 = 18 bytes for a copy of a 16-byte
    // list.
    LPITEMIDLIST list = CreatePIDL(FirstSize + SecondSize + kCountSize);
    if (!list)
        return nullptr;
    BYTE *p = reinterpret_cast<BYTE *>(list);
    // Guarded by size because either part may be a null pointer with size 0, and memcpy must not
    // be given a null pointer.
    if (FirstSize)
        std::memcpy(p, First, FirstSize);
    if (SecondSize)
        std::memcpy(p + FirstSize, Second, SecondSize);
    std::memset(p + FirstSize + SecondSize, 0, kCountSize);
    return list;
}

// Asked goes in and out: GetAttributesOf reads the asked bits and writes back the answer. It
// returns 0 for null input or failure, so every bit test on the result reads false.
ULONG AttributesOf(IShellFolder *Folder, LPCITEMIDLIST Relative, ULONG Asked)
{
    if (!Folder || !Relative)
        return 0;
    ULONG attributes = Asked;
    if (FAILED(Folder->GetAttributesOf(1, &Relative, &attributes)))
        return 0;
    return attributes;
}

} // namespace

// ---- Lists -----------------------------------------------------------------------------------

LPITEMIDLIST CreatePIDL(std::size_t Size)
{
    // Below two bytes a block cannot even hold a terminator.
    if (Size < kCountSize)
        return nullptr;
    vcl::ComPtr<IMalloc> malloc = ShellAllocator();
    if (!malloc)
        return nullptr;
    auto *list = static_cast<BYTE *>(malloc->Alloc(static_cast<ULONG>(Size)));
    // The first count is zeroed, so a fresh block reads as an empty list.
    if (list)
        std::memset(list, 0, Size < 4 ? Size : 4);
    return reinterpret_cast<LPITEMIDLIST>(list);
}

// It steps over the first item only; the terminator or a count of 1 gives null.
LPITEMIDLIST NextPIDL(LPCITEMIDLIST List)
{
    if (!List)
        return nullptr;
    USHORT cb = ItemSize(List);
    if (cb < kCountSize)
        return nullptr;
    return reinterpret_cast<LPITEMIDLIST>(const_cast<BYTE *>(Bytes(List)) + cb);
}

// The last item's count is overwritten with 0, so the list loses that item in place while the
// block keeps its size. An empty or unreadable list is left alone.
void StripLastID(LPITEMIDLIST List, std::size_t Limit)
{
    TWalk walk;
    if (!Walk(List, Limit, walk) || walk.Count == 0)
        return;
    std::memset(reinterpret_cast<BYTE *>(List) + walk.LastItemAt, 0, kCountSize);
}

int GetItemCount(LPCITEMIDLIST List, std::size_t Limit)
{
    TWalk walk;
    return Walk(List, Limit, walk) ? walk.Count : 0;
}

// The size includes the terminator; the 0 returned for an unreadable list can never be a real
// size, which is at least 2.
std::size_t GetPIDLSize(LPCITEMIDLIST List, std::size_t Limit)
{
    TWalk walk;
    return Walk(List, Limit, walk) ? walk.TerminatorAt + kCountSize : 0;
}

LPITEMIDLIST CopyPIDL(LPCITEMIDLIST List)
{
    TWalk walk;
    if (!Walk(List, kMaxPIDLSize, walk))
        return nullptr;
    return FromParts(Bytes(List), walk.TerminatorAt, nullptr, 0);
}

// A null side is never walked, so its TWalk stays zero and it adds no bytes. For example, a
// 16-byte First and an 8-byte Second make a 16 + 8 + 2 = 26-byte block.
LPITEMIDLIST ConcatPIDLs(LPCITEMIDLIST First, LPCITEMIDLIST Second)
{
    TWalk first, second;
    if ((First && !Walk(First, kMaxPIDLSize, first)) ||
        (Second && !Walk(Second, kMaxPIDLSize, second)))
        return nullptr;
    return FromParts(Bytes(First), first.TerminatorAt, Bytes(Second), second.TerminatorAt);
}

// A null list gives S_OK. Otherwise the result of SHGetMalloc is returned, and the block is freed
// only when that call succeeded.
HRESULT DisposePIDL(LPITEMIDLIST List)
{
    if (!List)
        return S_OK;
    vcl::ComPtr<IMalloc> malloc;
    HRESULT hr = SHGetMalloc(malloc.put());
    if (SUCCEEDED(hr))
        malloc->Free(List);
    return hr;
}

// Only the last item is copied: for items of 10 and 6 bytes, bytes 10 to 15 plus a terminator, 8
// bytes in all. An empty list gives a new empty list.
LPITEMIDLIST RelativeFromAbsolute(LPCITEMIDLIST List)
{
    TWalk walk;
    if (!Walk(List, kMaxPIDLSize, walk))
        return nullptr;
    if (walk.Count == 0)
        return FromParts(nullptr, 0, nullptr, 0);
    return FromParts(Bytes(List) + walk.LastItemAt, walk.TerminatorAt - walk.LastItemAt, nullptr,
                     0);
}

// The caller always gets a TList to pass to DestroyPIDLList, empty when the walk fails or an
// allocation fails (what was built is freed first). The entries are the ancestors only: items of
// 10 and 6 bytes give lists of 0 and 10 bytes, the first being the desktop's empty list.
TList *CreatePIDLList(LPCITEMIDLIST List)
{
    auto *result = new TList;
    TWalk walk;
    if (!Walk(List, kMaxPIDLSize, walk))
        return result;
    // Each ancestor is the first n items of the list, for n = 0 .. Count-1.
    std::size_t end = 0;
    for (int n = 0; n < walk.Count; ++n)
    {
        LPITEMIDLIST ancestor = FromParts(Bytes(List), end, nullptr, 0);
        if (!ancestor)
        {
            DestroyPIDLList(result);
            return new TList;
        }
        result->Add(ancestor);
        // Advanced after the copy, so entry n holds exactly n items.
        end += ItemSize(Bytes(List) + end);
    }
    return result;
}

void DestroyPIDLList(TList *List)
{
    if (!List)
        return;
    for (int i = 0; i < List->Count(); ++i)
        DisposePIDL(static_cast<LPITEMIDLIST>(List->Items(i)));
    delete List;
}

// ---- Questions to the shell ------------------------------------------------------------------

int GetShellImage(LPCITEMIDLIST List, bool Large, bool Open)
{
    // The result is an index into the system image list, or -1 for null input or failure.
    if (!List)
        return -1;
    SHFILEINFOA info{};
    UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX;
    if (Open)
        flags |= SHGFI_OPENICON;
    if (!Large)
        flags |= SHGFI_SMALLICON;
    // With SHGFI_PIDL the first argument is the list itself, passed through the string parameter.
    if (!SHGetFileInfoA(reinterpret_cast<LPCSTR>(List), 0, &info, sizeof info, flags))
        return -1;
    return info.iIcon;
}

// Each reported SFGAO capability bit becomes one member of the set; a null folder or a failed
// query gives an empty set.
TFolderCapabilities SHGetFolderCapabilities(IShellFolder *Folder, LPCITEMIDLIST Relative)
{
    static const struct
    {
        TFolderCapability Member;
        ULONG Bit;
    } bits[] = {{fcCanCopy, SFGAO_CANCOPY},          {fcCanDelete, SFGAO_CANDELETE},
                {fcCanLink, SFGAO_CANLINK},          {fcCanMove, SFGAO_CANMOVE},
                {fcCanRename, SFGAO_CANRENAME},      {fcDropTarget, SFGAO_DROPTARGET},
                {fcHasPropSheet, SFGAO_HASPROPSHEET}};
    ULONG attributes = AttributesOf(Folder, Relative, 0x177);
    TFolderCapabilities result;
    for (const auto &b : bits)
        if (attributes & b.Bit)
            result.Include(b.Member);
    return result;
}

// It makes two queries: the display attributes are asked for and mapped, then a second query asks
// for no bits, and the bits it reports are mapped to the remaining members.
TFolderProperties SHGetFolderProperties(IShellFolder *Folder, LPCITEMIDLIST Relative)
{
    static const struct
    {
        TFolderProperty Member;
        ULONG Bit;
    } display[] = {{fpIsGhosted, SFGAO_GHOSTED},
                   {fpIsLink, SFGAO_LINK},
                   {fpIsReadOnly, SFGAO_READONLY},
                   {fpIsShared, SFGAO_SHARE}},
      unasked[] = {{fpBit40, 0x40}, {fpBit10, 0x10}, {fpBit02, 0x2}, {fpBit01, 0x1}};
    TFolderProperties result;
    if (!Folder)
        return result;
    ULONG attributes = AttributesOf(Folder, Relative, SFGAO_DISPLAYATTRMASK);
    for (const auto &b : display)
        if (attributes & b.Bit)
            result.Include(b.Member);
    attributes = AttributesOf(Folder, Relative, 0);
    for (const auto &b : unasked)
        if (attributes & b.Bit)
            result.Include(b.Member);
    return result;
}

bool IsFolder(IShellFolder *Folder, LPCITEMIDLIST Relative)
{
    return (AttributesOf(Folder, Relative, SFGAO_FOLDER) & SFGAO_FOLDER) != 0;
}

bool HasSubFolders(IShellFolder *Folder, LPCITEMIDLIST Relative)
{
    return (AttributesOf(Folder, Relative, SFGAO_HASSUBFOLDER) & SFGAO_HASSUBFOLDER) != 0;
}

// The answer is true when the enumeration yields at least one item; a failed call or S_FALSE
// counts as none.
bool HasSubItems(IShellFolder *Folder, DWORD Flags)
{
    if (!Folder)
        return false;
    vcl::ErrorModeScope errorMode;
    vcl::ComPtr<IEnumIDList> items;
    // S_FALSE means "nothing to enumerate" and leaves no enumerator.
    if (Folder->EnumObjects(nullptr, Flags, items.put()) != S_OK || !items)
        return false;
    // One item is enough to answer; TPIDLOwner holds the fetched item.
    TPIDLOwner first;
    ULONG fetched = 0;
    return items->Next(1, first.put(), &fetched) == S_OK && fetched == 1;
}

AnsiString GetDisplayName(IShellFolder *Folder, LPCITEMIDLIST Relative, bool ForParsing)
{
    if (!Folder || !Relative)
        return AnsiString();
    STRRET name{};
    if (FAILED(Folder->GetDisplayNameOf(Relative, ForParsing ? SHGDN_FORPARSING : SHGDN_INFOLDER,
                                        &name)))
        return AnsiString();
    switch (name.uType)
    {
    case STRRET_WSTR: {
        AnsiString result;
        if (name.pOleStr)
        {
            // The first call measures the text with its terminator, so n > 1 means a non-empty
            // name. For example, "abc" gives n 4: the string is sized 4 for the conversion, then
            // cut to 3.
            int n = WideCharToMultiByte(CP_ACP, 0, name.pOleStr, -1, nullptr, 0, nullptr, nullptr);
            if (n > 1)
            {
                result.resize(static_cast<std::size_t>(n));
                WideCharToMultiByte(CP_ACP, 0, name.pOleStr, -1, result.data(), n, nullptr,
                                    nullptr);
                result.resize(static_cast<std::size_t>(n - 1));
            }
            // The shell's wide string is freed here whether or not it was converted.
            CoTaskMemFree(name.pOleStr);
        }
        return result;
    }
    case STRRET_OFFSET: {
        // The name lies inside the item; it may not run past the item's own bytes.
        std::size_t size = GetPIDLSize(Relative);
        if (name.uOffset >= size)
            return AnsiString();
        const char *text = reinterpret_cast<const char *>(Relative) + name.uOffset;
        return AnsiString(text, strnlen(text, size - name.uOffset));
    }
    case STRRET_CSTR:
        // cStr may fill its whole array without a terminator, so strnlen bounds the read.
        return AnsiString(name.cStr, strnlen(name.cStr, sizeof name.cStr));
    default:
        return AnsiString();
    }
}

// An empty set gives 0.
DWORD ObjectFlags(TShellObjectTypes Types)
{
    DWORD flags = 0;
    if (Types.Contains(otFolders))
        flags |= SHCONTF_FOLDERS;
    if (Types.Contains(otNonFolders))
        flags |= SHCONTF_NONFOLDERS;
    if (Types.Contains(otHidden))
        flags |= SHCONTF_INCLUDEHIDDEN;
    return flags;
}

// The caller owns the returned list and frees it with DisposePIDL.
LPITEMIDLIST GetPIDLFromPath(const AnsiString &Path)
{
    // Paths handed to the system live in 256-character buffers; a longer one is refused
    // rather than cut, since a cut path names a different item.
    if (Path.empty() || Path.size() > 255)
        return nullptr;
    // The path is parsed as given. Joining the shell's display name to the folder instead
    // would lose the extension whenever the shell hides known extensions ("a.txt" shows as
    // "a"), and would then name another item or none.
    wchar_t wide[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, Path.c_str(), -1, wide, MAX_PATH))
        return nullptr;
    vcl::ComPtr<IShellFolder> desktop = DesktopFolder();
    if (!desktop)
        return nullptr;
    // This is the owner window for any prompt the parse may show; it is null when there is no
    // Application.
    HWND owner = Application ? Application->Handle() : nullptr;
    TPIDLOwner list;
    ULONG eaten = 0;
    if (FAILED(desktop->ParseDisplayName(owner, nullptr, wide, &eaten, list.put(), nullptr)))
        return nullptr;
    return list.release();
}

vcl::ComPtr<IShellFolder> DesktopFolder()
{
    vcl::ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(desktop.put())))
        desktop.reset();
    return desktop;
}

// Null for a null list or a failed bind. An empty list is the desktop, which is returned as it is
// rather than bound to.
vcl::ComPtr<IShellFolder> BindToFolder(LPCITEMIDLIST Absolute)
{
    vcl::ComPtr<IShellFolder> desktop = DesktopFolder();
    if (!desktop || !Absolute)
        return vcl::ComPtr<IShellFolder>();
    if (GetItemCount(Absolute) == 0)
        return desktop;
    vcl::ComPtr<IShellFolder> folder;
    if (FAILED(desktop->BindToObject(Absolute, nullptr, IID_IShellFolder, folder.put_void())))
        folder.reset();
    return folder;
}

// ---- TShellFolder ----------------------------------------------------------------------------

TShellFolder::TShellFolder(TShellFolder *AParent, LPCITEMIDLIST Relative)
    : FParent(AParent), FDesktop(DesktopFolder()), FRelative(CopyPIDL(Relative))
{
    // The absolute list is the parent's absolute list plus this relative list; without a parent it
    // is a copy of the relative list. The depth is one more than the parent's.
    FAbsolute.reset(ConcatPIDLs(FParent ? FParent->AbsolutePIDL() : nullptr, FRelative.get()));
    FDepth = FParent ? FParent->Depth() + 1 : 0;
    BindOwnFolder();
}

// The special folder's location becomes a parentless TShellFolder owned by this one, at depth 1.
// When the lookup fails there is no parent, and the absolute list is just the relative one.
TShellFolder::TShellFolder(int SpecialFolder, LPCITEMIDLIST Relative)
    : FDesktop(DesktopFolder()), FRelative(CopyPIDL(Relative))
{
    LPITEMIDLIST location = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, SpecialFolder, &location)))
    {
        FOwnedParent.reset(new TShellFolder(location));
        FParent = FOwnedParent.get();
        FDepth = 1;
    }
    FAbsolute.reset(ConcatPIDLs(FParent ? FParent->AbsolutePIDL() : nullptr, FRelative.get()));
    BindOwnFolder();
}

// Absolute is kept as the relative list, with a copy as the absolute list: with no parent,
// ParentFolder is the desktop, to which an absolute list is relative.
TShellFolder::TShellFolder(LPITEMIDLIST Absolute)
    : FDesktop(DesktopFolder()), FRelative(Absolute), FAbsolute(CopyPIDL(Absolute))
{
    BindOwnFolder();
}

TShellFolder::~TShellFolder() = default;

IShellFolder *TShellFolder::ParentFolder() const
{
    return FParent ? FParent->ShellFolder() : FDesktop.get();
}

// The display name is always read; the IShellFolder is bound only for the desktop (empty list) or
// for an item the parent reports as a folder, and it stays empty otherwise.
void TShellFolder::BindOwnFolder()
{
    IShellFolder *parent = ParentFolder();
    if (!parent || !FRelative.get())
        return;
    FDisplayName = GetDisplayName(parent, FRelative.get(), false);
    if (GetItemCount(FRelative.get()) == 0)
    {
        // The empty list is the desktop itself.
        if (FDesktop)
            FShellFolder = BindToFolder(FRelative.get());
        return;
    }
    if (!Pidl::IsFolder(parent, FRelative.get()))
        return;
    if (FAILED(parent->BindToObject(FRelative.get(), nullptr, IID_IShellFolder,
                                    FShellFolder.put_void())))
        FShellFolder.reset();
}

// The parsing name is looked up with FindFirstFileA to fill attributes, size and last-write time.
// It returns false when the item has no parsing name or no file system entry is found.
bool TShellFolder::LoadData()
{
    IShellFolder *parent = ParentFolder();
    if (!parent || !FRelative.get())
        return false;
    FDisplayName = GetDisplayName(parent, FRelative.get(), false);
    AnsiString path = PathName();
    if (path.empty())
        return false;
    WIN32_FIND_DATAA data;
    vcl::FindHandle find(FindFirstFileA(path.c_str(), &data));
    if (!find)
        return false;
    FAttributes = data.dwFileAttributes;
    // For example, high 1 and low 0 give 4294967296 bytes.
    FSize = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    FLastWriteTime = data.ftLastWriteTime;
    return true;
}

TFolderProperties TShellFolder::Properties() const
{
    return SHGetFolderProperties(ParentFolder(), FRelative.get());
}

bool TShellFolder::IsFolder() const
{
    return Pidl::IsFolder(ParentFolder(), FRelative.get());
}

bool TShellFolder::HasSubFolders() const
{
    return Pidl::HasSubFolders(ParentFolder(), FRelative.get());
}

// SHGDN_FORPARSING gives the file system path for file items, which LoadData relies on.
AnsiString TShellFolder::PathName() const
{
    return GetDisplayName(ParentFolder(), FRelative.get(), true);
}

} // namespace Pidl
