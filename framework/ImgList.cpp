#include "framework/ImgList.h"

namespace
{
void InitImageListControls()
{
    static const bool done = [] {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
        return ::InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)done;
}

COLORREF ImageListColor(TColor Color)
{
    if (Color == clNone)
        return CLR_NONE;
    if (Color == clDefault)
        return CLR_DEFAULT;
    return static_cast<COLORREF>(ColorToRGB(Color));
}

TColor FromImageListColor(COLORREF Color)
{
    if (Color == CLR_NONE)
        return clNone;
    if (Color == CLR_DEFAULT)
        return clDefault;
    return static_cast<TColor>(Color);
}

// A private copy of a bitmap, for the calls that write into the bitmap they are given.
vcl::BitmapHandle CopyOf(TBitmap *Source)
{
    TBitmap copy;
    copy.Assign(Source);
    return vcl::BitmapHandle(copy.ReleaseHandle());
}

// Raster operation "pattern where the source is white, destination elsewhere".
constexpr DWORD ROP_DSPDxax = 0x00E20746;
} // namespace

TImageList::TImageList(TComponent *AOwner) : TComponent(AOwner)
{
    InitImageListControls();
}

TImageList::~TImageList() = default; // FOwned frees the list only when it is ours

void TImageList::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TImageList::FreeHandle()
{
    FOwned.reset();
    FHandle = nullptr;
}

HIMAGELIST TImageList::Handle()
{
    if (!FHandle)
    {
        UINT flags = ILC_COLOR24 | (FMasked ? ILC_MASK : 0);
        FOwned.reset(::ImageList_Create(FWidth, FHeight, flags, 4, 4));
        FHandle = FOwned.get();
        if (FHandle)
            ::ImageList_SetBkColor(FHandle, ImageListColor(FBkColor));
        if (FShareImages)
            FOwned.release(); // whoever made us share gets to free it
    }
    return FHandle;
}

void TImageList::SetHandle(HIMAGELIST Value)
{
    if (Value == FHandle)
        return;
    FreeHandle();
    FHandle = Value;
    if (Value)
    {
        if (!FShareImages)
            FOwned.reset(Value);
        int cx = 0, cy = 0;
        if (::ImageList_GetIconSize(Value, &cx, &cy))
        {
            FWidth = cx;
            FHeight = cy;
        }
        FBkColor = FromImageListColor(::ImageList_GetBkColor(Value));
    }
    Changed();
}

void TImageList::SetShareImages(bool Value)
{
    if (Value == FShareImages)
        return;
    FShareImages = Value;
    if (Value)
        FOwned.release();
    else if (FHandle)
        FOwned.reset(FHandle);
}

void TImageList::SetSize(int AWidth, int AHeight)
{
    if (AWidth <= 0 || AHeight <= 0 || (AWidth == FWidth && AHeight == FHeight))
        return;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FHandle)
    {
        FreeHandle();
        Changed();
    }
}

void TImageList::SetMasked(bool Value)
{
    if (Value == FMasked)
        return;
    FMasked = Value;
    if (FHandle)
    {
        FreeHandle();
        Changed();
    }
}

void TImageList::SetBkColor(TColor Value)
{
    if (Value == FBkColor)
        return;
    FBkColor = Value;
    if (FHandle)
        ::ImageList_SetBkColor(FHandle, ImageListColor(Value));
    Changed();
}

int TImageList::Count() const
{
    return FHandle ? ::ImageList_GetImageCount(FHandle) : 0;
}

int TImageList::Add(TBitmap *Image, TBitmap *Mask)
{
    if (!Image || Image->Empty() || !Handle())
        return -1;
    HBITMAP mask = Mask && !Mask->Empty() ? Mask->Handle() : nullptr;
    int index = ::ImageList_Add(FHandle, Image->Handle(), mask);
    if (index >= 0)
        Changed();
    return index;
}

int TImageList::AddMasked(TBitmap *Image, TColor MaskColor)
{
    if (!Image || Image->Empty() || !Handle())
        return -1;
    // ImageList_AddMasked blackens the masked pixels of the bitmap it is given.
    vcl::BitmapHandle copy = CopyOf(Image);
    if (!copy)
        return -1;
    int index =
        ::ImageList_AddMasked(FHandle, copy.get(), static_cast<COLORREF>(ColorToRGB(MaskColor)));
    if (index >= 0)
        Changed();
    return index;
}

int TImageList::AddIcon(HICON Icon)
{
    if (!Icon || !Handle())
        return -1;
    int index = ::ImageList_ReplaceIcon(FHandle, -1, Icon);
    if (index >= 0)
        Changed();
    return index;
}

void TImageList::Delete(int Index)
{
    if (FHandle && Index >= 0 && Index < Count() && ::ImageList_Remove(FHandle, Index))
        Changed();
}

void TImageList::Clear()
{
    if (FHandle && Count() > 0 && ::ImageList_Remove(FHandle, -1))
        Changed();
}

void TImageList::Draw(TCanvas *Canvas, int X, int Y, int Index, bool Enabled)
{
    if (!Canvas || !FHandle || Index < 0 || Index >= Count())
        return;
    HDC dc = Canvas->Handle();
    if (!dc)
        return;
    if (Enabled)
        ::ImageList_Draw(FHandle, Index, dc, X, Y, ILD_NORMAL);
    else
        DrawDisabled(dc, X, Y, Index);
}

// The image's shape (every pixel that is drawn and not white) in a monochrome bitmap, painted
// once in the highlight colour one pixel down and right, then in the shadow colour on top.
void TImageList::DrawDisabled(HDC Dc, int X, int Y, int Index)
{
    vcl::BitmapHandle mono(::CreateBitmap(FWidth, FHeight, 1, 1, nullptr));
    vcl::MemoryDcHandle monoDc(::CreateCompatibleDC(nullptr));
    if (!mono || !monoDc)
        return;
    HGDIOBJ oldMono = ::SelectObject(monoDc.get(), mono.get());
    ::PatBlt(monoDc.get(), 0, 0, FWidth, FHeight, WHITENESS);
    ::ImageList_DrawEx(FHandle, Index, monoDc.get(), 0, 0, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_NORMAL);

    // A monochrome source turns 0 into the text colour and 1 into the background colour:
    // white text makes the shape the "source is white" part of the raster operation.
    COLORREF oldText = ::SetTextColor(Dc, RGB(255, 255, 255));
    COLORREF oldBk = ::SetBkColor(Dc, RGB(0, 0, 0));
    vcl::BrushHandle highlight(::CreateSolidBrush(::GetSysColor(COLOR_BTNHIGHLIGHT)));
    vcl::BrushHandle shadow(::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW)));
    HGDIOBJ oldBrush = ::SelectObject(Dc, highlight.get());
    ::BitBlt(Dc, X + 1, Y + 1, FWidth, FHeight, monoDc.get(), 0, 0, ROP_DSPDxax);
    ::SelectObject(Dc, shadow.get());
    ::BitBlt(Dc, X, Y, FWidth, FHeight, monoDc.get(), 0, 0, ROP_DSPDxax);
    ::SelectObject(Dc, oldBrush);
    ::SetTextColor(Dc, oldText);
    ::SetBkColor(Dc, oldBk);
    ::SelectObject(monoDc.get(), oldMono);
}
