#include "controls/Sysimagelist.h"

#include "framework/SysUtils.h"

#include <commctrl.h>

namespace
{

constexpr COLORREF OwnMaskColor = RGB(255, 0, 255);
constexpr DWORD LinkAttribute = 0x10000;  // SFGAO_LINK
constexpr DWORD ShareAttribute = 0x20000; // SFGAO_SHARE

// Files whose icon is inside the file itself: two files of one of these extensions may well
// look different, so they are never cached.
bool HasOwnIcon(const AnsiString &UpperExt)
{
    for (const char *ext : {".EXE", ".LNK", ".ICO", ".CUR", ".ANI", ".SCR"})
        if (UpperExt == ext)
            return true;
    return false;
}

} // namespace

TSysImageList::TSysImageList(bool Large) : FLarge(Large)
{
    const int size = ImageSize();
    FOwn.reset(::ImageList_Create(size, size, ILC_COLOR16 | ILC_MASK, 4, 4));
    if (FOwn)
    {
        vcl::BitmapHandle picture(::LoadBitmapA(::GetModuleHandleA(nullptr), Large ? "LUP" : "UP"));
        if (picture)
            ::ImageList_AddMasked(FOwn.get(), picture.get(), OwnMaskColor);
        ::ImageList_SetBkColor(FOwn.get(), CLR_NONE);
    }

    // The shell hands out its one system list; we only borrow it.
    SHFILEINFOA info{};
    const auto system = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoA("", 0, &info, sizeof info,
                         SHGFI_SYSICONINDEX | (Large ? SHGFI_LARGEICON : SHGFI_SMALLICON)));
    FSystem.SetShareImages(true);
    if (system)
    {
        FSystem.SetHandle(system);
        FSystem.SetBkColor(clNone);
        ::ImageList_SetBkColor(system, CLR_NONE);
    }
}

TSysImageList::~TSysImageList()
{
    if (FOwn)
        ::ImageList_RemoveAll(FOwn.get());
}

DWORD_PTR TSysImageList::ShellFileInfo(const char *Path, DWORD Attributes, SHFILEINFOA &Info,
                                       UINT Flags)
{
    return ::SHGetFileInfoA(Path, Attributes, &Info, sizeof Info, Flags);
}

int TSysImageList::QueryIndex(const AnsiString &Path, DWORD Attributes, UINT Flags)
{
    SHFILEINFOA info{};
    const UINT sizeFlag = FLarge ? SHGFI_LARGEICON : SHGFI_SMALLICON;
    if (!ShellFileInfo(Path.c_str(), Attributes, info, Flags | SHGFI_SYSICONINDEX | sizeFlag))
        return -1;
    // An index in the own range would be taken for an own image; no system list is that big.
    return info.iIcon >= 0 && info.iIcon < OwnImageBase ? info.iIcon : -1;
}

int TSysImageList::GetIconIndex(const AnsiString &Path, bool FolderStyle, bool RealFile)
{
    if (FolderStyle)
    {
        if (RealFile)
            return QueryIndex(Path, 0, 0);
        return QueryIndex(Path, FILE_ATTRIBUTE_DIRECTORY, SHGFI_USEFILEATTRIBUTES);
    }
    // The extension of the name part only: a dot in a folder name is no extension.
    const AnsiString ext = UpperCase(ExtractFileExt(Path));
    if (RealFile && HasOwnIcon(ext))
        return QueryIndex(Path, 0, 0);
    if (const auto found = FCache.find(ext); found != FCache.end())
        return found->second;
    const int index = QueryIndex(Path, 0, SHGFI_USEFILEATTRIBUTES);
    // A failed lookup is not remembered: the next paint asks again.
    if (index >= 0)
        FCache.emplace(ext, index);
    return index;
}

void TSysImageList::Draw(HDC Dc, const TFile &Item, bool Focused, int X, int Y)
{
    const int size = ImageSize();
    const UINT style = Focused ? ILD_SELECTED : ILD_NORMAL;
    const bool faded = Item.Dimmed || (Item.Attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    if (IsOwnImage(Item.ImageIndex))
    {
        const int number = 0x7FFFFFFF - Item.ImageIndex;
        if (!FOwn || number >= ::ImageList_GetImageCount(FOwn.get()))
            return;
        if (faded)
            ::ImageList_DrawEx(FOwn.get(), number, Dc, X, Y, size, size, CLR_NONE,
                               RGB(255, 255, 255), ILD_BLEND50);
        else
            ::ImageList_Draw(FOwn.get(), number, Dc, X, Y, style);
        return;
    }

    // Handle() would make an empty list of our own when the shell gave none.
    if (!FSystem.HandleAllocated())
        return;
    const HIMAGELIST system = FSystem.Handle();
    if (Item.ImageIndex < 0 || Item.ImageIndex >= ::ImageList_GetImageCount(system))
        return;
    // A shortcut that is also shared shows only the arrow.
    UINT overlay = 0;
    if (Item.ShellAttributes & LinkAttribute)
        overlay = INDEXTOOVERLAYMASK(2);
    else if (Item.ShellAttributes & ShareAttribute)
        overlay = INDEXTOOVERLAYMASK(1);
    if (faded)
        ::ImageList_DrawEx(system, Item.ImageIndex, Dc, X, Y, size, size, CLR_NONE,
                           RGB(255, 255, 255), ILD_BLEND50 | overlay);
    else
        ::ImageList_Draw(system, Item.ImageIndex, Dc, X, Y, style | overlay);
}
