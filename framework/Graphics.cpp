/*
 * Wraps GDI fonts, brushes, pens, a drawing canvas and bitmaps. TFont, TBrush and TPen hold plain
 * attributes and make their GDI object lazily in Handle(); a change that alters that object drops
 * it and fires OnChange, while a change the object does not carry (font colour, pen mode) only
 * fires OnChange. TCanvas listens to its own three objects and takes a changed one out of its DC
 * at once. Drawing calls select the objects they need through Require, and Deselect puts back what
 * the DC held before. TBitmap owns an HBITMAP and a memory DC, and its canvas draws into that DC
 * with the bitmap selected; every path that replaces or hands out the bitmap deselects it first.
 */
#include "framework/Graphics.h"

#include <utility>

// A negative colour names a system colour: its low byte is the COLOR_ index given to GetSysColor.
// Non-negative colours are returned unchanged.
TColor ColorToRGB(TColor Color)
{
    if (Color < 0)
        return static_cast<TColor>(::GetSysColor(Color & 0xFF));
    return Color;
}

int ScreenPixelsPerInch()
{
    // Measured once, on the first call; falls back to 96 when no screen DC can be had or it
    // reports no value.
    static const int ppi = [] {
        vcl::WindowDc screen(nullptr);
        int value = screen.get() ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
        return value > 0 ? value : 96;
    }();
    return ppi;
}

// --- TGraphicsObject, TFont, TBrush, TPen ----------------------------------------------------

void TGraphicsObject::Changed()
{
    if (OnChange)
        OnChange(this);
}

// A negative height asks for a character height in pixels: at 96 ppi, MulDiv(8, 96, 72) rounds
// 10.67 to 11, so FHeight is -11.
TFont::TFont() : FName("MS Sans Serif"), FHeight(-::MulDiv(8, ScreenPixelsPerInch(), 72))
{
}

void TFont::Changed()
{
    // The old font lives until every listener (a canvas that selected it, a control that
    // was given it) has let go of it or taken the new one.
    vcl::FontHandle old = std::move(FHandle);
    // Listeners run while `old` still owns the previous HFONT; it is destroyed on return, and the
    // next Handle() call builds a new one.
    TGraphicsObject::Changed();
}

void TFont::SetName(const AnsiString &Value)
{
    // An empty name is ignored, so the font always keeps a face name.
    if (Value.empty() || Value == FName)
        return;
    FName = Value;
    Changed();
}

int TFont::Size() const
{
    // The inverse of SetSize: at 96 ppi, FHeight -11 gives -MulDiv(-11, 72, 96), which rounds
    // -8.25 to -8, so Size is 8. A positive (cell) height gives a negative size.
    return -::MulDiv(FHeight, 72, ScreenPixelsPerInch());
}

void TFont::SetSize(int Value)
{
    // Goes through SetHeight, so a size that maps to the current height fires nothing.
    SetHeight(-::MulDiv(Value, ScreenPixelsPerInch(), 72));
}

void TFont::SetHeight(int Value)
{
    if (Value == FHeight)
        return;
    FHeight = Value;
    Changed();
}

void TFont::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    TGraphicsObject::Changed(); // the HFONT has no colour: keep it
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

void TFont::SetCharset(BYTE Value)
{
    if (Value == FCharset)
        return;
    FCharset = Value;
    Changed();
}

bool TFont::SameAs(const TFont &Other) const
{
    return FName == Other.FName && FHeight == Other.FHeight && FColor == Other.FColor &&
           FStyle == Other.FStyle && FCharset == Other.FCharset;
}

void TFont::Assign(const TFont *Source)
{
    if (!Source || Source == this || SameAs(*Source))
        return;
    // SameAs has already failed, so when these four match only the colour differs and the HFONT
    // can stay.
    bool sameShape = FName == Source->FName && FHeight == Source->FHeight &&
                     FStyle == Source->FStyle && FCharset == Source->FCharset;
    FName = Source->FName;
    FHeight = Source->FHeight;
    FColor = Source->FColor;
    FStyle = Source->FStyle;
    FCharset = Source->FCharset;
    if (sameShape)
        TGraphicsObject::Changed();
    else
        Changed();
}

void TFont::AssignLogFont(const LOGFONTA &Font)
{
    // One longer than LF_FACESIZE, so the copy stays terminated even when lfFaceName fills all of
    // its characters with no terminator.
    char face[LF_FACESIZE + 1] = {};
    for (int i = 0; i < LF_FACESIZE && Font.lfFaceName[i]; ++i)
        face[i] = Font.lfFaceName[i];
    TFontStyles style;
    // Weights of FW_BOLD and above count as bold; FW_SEMIBOLD (600) becomes normal. LOGFONT has no
    // colour, so FColor is left as it is.
    if (Font.lfWeight >= FW_BOLD)
        style << fsBold;
    if (Font.lfItalic)
        style << fsItalic;
    if (Font.lfUnderline)
        style << fsUnderline;
    if (Font.lfStrikeOut)
        style << fsStrikeOut;
    // An empty face is ignored, and an unchanged shape fires nothing.
    if (face[0] == 0 || (FName == face && FHeight == Font.lfHeight && FStyle == style &&
                         FCharset == Font.lfCharSet))
        return;
    FName = face;
    FHeight = Font.lfHeight;
    FStyle = style;
    FCharset = Font.lfCharSet;
    Changed();
}

HFONT TFont::Handle()
{
    // Built on first use and kept until a shape change drops it in Changed.
    if (!FHandle)
    {
        LOGFONTA lf = {};
        lf.lfHeight = FHeight;
        // Only two weights come out, so a weight read in by AssignLogFont is rounded to normal or
        // bold here.
        lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = FStyle.Contains(fsItalic);
        lf.lfUnderline = FStyle.Contains(fsUnderline);
        lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
        lf.lfCharSet = FCharset;
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = DEFAULT_PITCH;
        FName.copy(lf.lfFaceName, LF_FACESIZE - 1); // longer names are cut; the rest stays 0
        FHandle.reset(::CreateFontIndirectA(&lf));
    }
    return FHandle.get();
}

void TBrush::Changed()
{
    vcl::BrushHandle old = std::move(FHandle);
    TGraphicsObject::Changed();
}

void TBrush::SetColor(TColor Value)
{
    // The same colour on a clear brush still goes on, so that the brush turns solid.
    if (Value == FColor && FStyle != bsClear)
        return;
    FColor = Value;
    // Giving a clear brush a colour means painting with it: the brush becomes solid.
    if (FStyle == bsClear)
        FStyle = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

void TBrush::Assign(const TBrush *Source)
{
    // Equal when colour and style match; nothing is fired then.
    if (!Source || Source == this || (Source->FColor == FColor && Source->FStyle == FStyle))
        return;
    FColor = Source->FColor;
    FStyle = Source->FStyle;
    Changed();
}

HBRUSH TBrush::Handle()
{
    if (!FHandle)
    {
        LOGBRUSH lb = {};
        // System colours are resolved when the handle is made, and the cached brush keeps that
        // value.
        lb.lbColor = static_cast<COLORREF>(ColorToRGB(FColor));
        switch (FStyle)
        {
        case bsSolid:
            lb.lbStyle = BS_SOLID;
            break;
        case bsClear:
            lb.lbStyle = BS_NULL;
            break;
        default:
            lb.lbStyle = BS_HATCHED;
            // Maps bsHorizontal to HS_HORIZONTAL and each later hatch style to the next HS_ value,
            // so these TBrushStyle members must keep the HS_ order.
            lb.lbHatch = HS_HORIZONTAL + (FStyle - bsHorizontal);
            break;
        }
        FHandle.reset(::CreateBrushIndirect(&lb));
    }
    return FHandle.get();
}

void TPen::Changed()
{
    vcl::PenHandle old = std::move(FHandle);
    TGraphicsObject::Changed();
}

void TPen::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Changed();
}

void TPen::SetWidth(int Value)
{
    // A negative width is ignored and keeps the current pen.
    if (Value < 0 || Value == FWidth)
        return;
    FWidth = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

void TPen::SetMode(TPenMode Value)
{
    if (Value == FMode)
        return;
    FMode = Value;
    TGraphicsObject::Changed(); // the mode is the DC's, not the HPEN's
}

void TPen::Assign(const TPen *Source)
{
    if (!Source || Source == this)
        return;
    // When only the mode differs the HPEN is kept; SetMode fires nothing when the mode is equal
    // too.
    if (Source->FColor == FColor && Source->FWidth == FWidth && Source->FStyle == FStyle)
    {
        SetMode(Source->FMode);
        return;
    }
    FColor = Source->FColor;
    FWidth = Source->FWidth;
    FStyle = Source->FStyle;
    FMode = Source->FMode;
    Changed();
}

HPEN TPen::Handle()
{
    if (!FHandle)
    {
        // TPenStyle follows the order of the PS_ styles.
        FHandle.reset(::CreatePen(static_cast<int>(FStyle), FWidth,
                                  static_cast<COLORREF>(ColorToRGB(FColor))));
    }
    return FHandle.get();
}

// --- TCanvas ---------------------------------------------------------------------------------

namespace
{
// Require indexes this by the pen's Mode(), so entry n is the ROP2 code for the nth TPenMode
// value.
const int PenModeRop2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                           R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                           R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                           R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};

int Length(const AnsiString &Text)
{
    return static_cast<int>(Text.size());
}
} // namespace

TCanvas::TCanvas()
{
    // A changed object is taken out of the DC at once, before its old GDI object is freed.
    FFont.OnChange = [this](TObject *) { Deselect(stFont); };
    FBrush.OnChange = [this](TObject *) { Deselect(stBrush); };
    FPen.OnChange = [this](TObject *) { Deselect(stPen); };
}

TCanvas::~TCanvas()
{
    // Puts the DC's original objects back so none of this canvas's GDI objects stay selected after
    // they are destroyed.
    Deselect(stFont | stBrush | stPen);
}

HDC TCanvas::Handle()
{
    // The DC is made on demand by the virtual CreateHandle; TBitmapCanvas supplies its bitmap's
    // memory DC there.
    if (!FHandle)
        CreateHandle();
    return FHandle;
}

void TCanvas::SetHandle(HDC Value)
{
    if (Value == FHandle)
        return;
    // The saved old objects belong to the current DC, so they are restored there before switching.
    Deselect(stFont | stBrush | stPen);
    FHandle = Value;
}

// Drops all selections; the next drawing call selects the current font, brush and pen again.
void TCanvas::Refresh()
{
    Deselect(stFont | stBrush | stPen);
}

bool TCanvas::Require(unsigned Parts)
{
    if (!Handle())
        return false;
    // FSelected is a bit set of stFont, stBrush and stPen; only the missing parts are selected. A
    // failed SelectObject leaves its bit clear so the next call tries again, yet the result is
    // still true while there is a DC.
    unsigned missing = Parts & ~FSelected;
    if (missing & stFont)
    {
        HGDIOBJ old = ::SelectObject(FHandle, FFont.Handle());
        if (old && old != HGDI_ERROR)
        {
            FOldFont = old;
            FSelected |= stFont;
        }
    }
    if (missing & stBrush)
    {
        HGDIOBJ old = ::SelectObject(FHandle, FBrush.Handle());
        if (old && old != HGDI_ERROR)
        {
            FOldBrush = old;
            FSelected |= stBrush;
        }
    }
    if (missing & stPen)
    {
        HGDIOBJ old = ::SelectObject(FHandle, FPen.Handle());
        if (old && old != HGDI_ERROR)
        {
            FOldPen = old;
            // The DC's previous ROP2 is saved with the pen and restored with it; a SetMode call
            // deselects the pen, so the new mode takes effect on the next Require.
            FOldRop2 = ::SetROP2(FHandle, PenModeRop2[FPen.Mode()]);
            FSelected |= stPen;
        }
    }
    return true;
}

void TCanvas::Deselect(unsigned Parts)
{
    unsigned selected = Parts & FSelected;
    // The bits are cleared even when there is no DC, so nothing counts as selected afterwards.
    FSelected &= ~Parts;
    if (!FHandle)
        return;
    if (selected & stFont)
        ::SelectObject(FHandle, std::exchange(FOldFont, nullptr));
    if (selected & stBrush)
        ::SelectObject(FHandle, std::exchange(FOldBrush, nullptr));
    if (selected & stPen)
    {
        ::SelectObject(FHandle, std::exchange(FOldPen, nullptr));
        // SetROP2 returns 0 on failure, and 0 means there is no earlier mode to restore.
        if (FOldRop2)
            ::SetROP2(FHandle, FOldRop2);
    }
}

// Uses FHandle directly; every caller has called Require first, which only passes with a DC.
void TCanvas::PrepareText()
{
    ::SetTextColor(FHandle, static_cast<COLORREF>(ColorToRGB(FFont.Color())));
    if (FBrush.Style() == bsClear)
    {
        ::SetBkMode(FHandle, TRANSPARENT);
    }
    else
    {
        ::SetBkMode(FHandle, OPAQUE);
        ::SetBkColor(FHandle, static_cast<COLORREF>(ColorToRGB(FBrush.Color())));
    }
}

void TCanvas::FillRect(const TRect &R)
{
    // FillRect and FrameRect take the brush as an argument, so it need not be selected into the
    // DC.
    if (Handle())
        ::FillRect(FHandle, &R, FBrush.Handle());
}

void TCanvas::FrameRect(const TRect &R)
{
    if (Handle())
        ::FrameRect(FHandle, &R, FBrush.Handle());
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    // Shapes draw their outline with the pen and fill with the brush, so both must be selected.
    if (Require(stPen | stBrush))
        ::Rectangle(FHandle, X1, Y1, X2, Y2);
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    if (Require(stPen | stBrush))
        ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    if (Require(stPen | stBrush))
        ::Ellipse(FHandle, X1, Y1, X2, Y2);
}

void TCanvas::Polygon(const TPoint *Points, int Count)
{
    // A null or empty point list draws nothing.
    if (Points && Count > 0 && Require(stPen | stBrush))
        ::Polygon(FHandle, Points, Count);
}

void TCanvas::Polygon(std::initializer_list<TPoint> Points)
{
    Polygon(Points.begin(), static_cast<int>(Points.size()));
}

void TCanvas::Polyline(const TPoint *Points, int Count)
{
    if (Points && Count > 0 && Require(stPen))
        ::Polyline(FHandle, Points, Count);
}

void TCanvas::Polyline(std::initializer_list<TPoint> Points)
{
    Polyline(Points.begin(), static_cast<int>(Points.size()));
}

void TCanvas::MoveTo(int X, int Y)
{
    if (Handle())
        ::MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y)
{
    if (Require(stPen))
        ::LineTo(FHandle, X, Y);
}

TPoint TCanvas::PenPos()
{
    TPoint p = {0, 0};
    if (Handle())
        ::GetCurrentPositionEx(FHandle, &p);
    return p;
}

void TCanvas::DrawFocusRect(const TRect &R)
{
    if (Handle())
        ::DrawFocusRect(FHandle, &R);
}

// -1 when there is no DC or the point lies outside the clip region (GetPixel gives CLR_INVALID).
TColor TCanvas::Pixels(int X, int Y)
{
    if (!Handle())
        return -1;
    COLORREF c = ::GetPixel(FHandle, X, Y);
    return c == CLR_INVALID ? -1 : static_cast<TColor>(c);
}

void TCanvas::SetPixels(int X, int Y, TColor Value)
{
    if (Handle())
        ::SetPixel(FHandle, X, Y, static_cast<COLORREF>(ColorToRGB(Value)));
}

void TCanvas::TextOut(int X, int Y, const AnsiString &Text)
{
    if (!Require(stFont))
        return;
    PrepareText();
    ::TextOutA(FHandle, X, Y, Text.data(), Length(Text));
}

void TCanvas::TextRect(const TRect &R, int X, int Y, const AnsiString &Text)
{
    if (!Require(stFont))
        return;
    PrepareText();
    // The text is clipped to R; with a non-clear brush, ETO_OPAQUE also fills R with the
    // background colour set by PrepareText.
    UINT options = ETO_CLIPPED;
    if (FBrush.Style() != bsClear)
        options |= ETO_OPAQUE;
    ::ExtTextOutA(FHandle, X, Y, options, &R, Text.data(), static_cast<UINT>(Text.size()), nullptr);
}

TSize TCanvas::TextExtent(const AnsiString &Text)
{
    TSize size = {0, 0};
    // {0, 0} when there is no DC.
    if (Require(stFont))
        ::GetTextExtentPoint32A(FHandle, Text.data(), Length(Text), &size);
    return size;
}

int TCanvas::DrawText(const AnsiString &Text, TRect &R, UINT Flags)
{
    if (!Require(stFont))
        return 0;
    PrepareText();
    // DT_MODIFYSTRING would write past the end of a string we only lend.
    Flags &= ~static_cast<UINT>(DT_MODIFYSTRING);
    return ::DrawTextA(FHandle, Text.data(), Length(Text), &R, Flags);
}

void TCanvas::Draw(int X, int Y, TBitmap *Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    // Drawn at the bitmap's own size; StretchDraw then finds equal sizes and uses a plain BitBlt.
    StretchDraw(Bounds(X, Y, Graphic->Width(), Graphic->Height()), Graphic);
}

void TCanvas::StretchDraw(const TRect &R, TBitmap *Graphic)
{
    if (!Graphic || Graphic->Empty() || !Handle())
        return;
    int w = Graphic->Width(), h = Graphic->Height();
    int dw = R.right - R.left, dh = R.bottom - R.top;
    // TransparentBlt stretches by itself and skips pixels of the key colour; FCopyMode plays no
    // part on this path.
    if (Graphic->Transparent())
    {
        COLORREF key = static_cast<COLORREF>(ColorToRGB(Graphic->TransparentColor()));
        HDC src = Graphic->Canvas()->Handle();
        if (src)
            ::TransparentBlt(FHandle, R.left, R.top, dw, dh, src, 0, 0, w, h, key);
        return;
    }
    HDC src = Graphic->Canvas()->Handle();
    if (!src)
        return;
    if (dw == w && dh == h)
    {
        ::BitBlt(FHandle, R.left, R.top, w, h, src, 0, 0, FCopyMode);
    }
    else
    {
        // COLORONCOLOR drops rows and columns instead of blending them; the DC's previous mode is
        // restored afterwards.
        int oldMode = ::SetStretchBltMode(FHandle, COLORONCOLOR);
        ::StretchBlt(FHandle, R.left, R.top, dw, dh, src, 0, 0, w, h, FCopyMode);
        ::SetStretchBltMode(FHandle, oldMode);
    }
}

void TCanvas::CopyRect(const TRect &Dest, TCanvas *Source, const TRect &SourceRect)
{
    if (!Source || !Handle())
        return;
    HDC src = Source->Handle();
    if (!src)
        return;
    int dw = Dest.right - Dest.left, dh = Dest.bottom - Dest.top;
    int sw = SourceRect.right - SourceRect.left, sh = SourceRect.bottom - SourceRect.top;
    // A straight copy when both rectangles have the same size, otherwise a stretch with the same
    // mode handling as StretchDraw.
    if (dw == sw && dh == sh)
    {
        ::BitBlt(FHandle, Dest.left, Dest.top, dw, dh, src, SourceRect.left, SourceRect.top,
                 FCopyMode);
    }
    else
    {
        int oldMode = ::SetStretchBltMode(FHandle, COLORONCOLOR);
        ::StretchBlt(FHandle, Dest.left, Dest.top, dw, dh, src, SourceRect.left, SourceRect.top, sw,
                     sh, FCopyMode);
        ::SetStretchBltMode(FHandle, oldMode);
    }
}

TRect TCanvas::ClipRect()
{
    TRect r = {0, 0, 0, 0};
    if (Handle())
        ::GetClipBox(FHandle, &r);
    return r;
}

// --- TBitmap ---------------------------------------------------------------------------------

// The canvas of a bitmap: its DC is the bitmap's memory DC, with the bitmap selected.
class TBitmapCanvas : public TCanvas
{
  public:
    explicit TBitmapCanvas(TBitmap *Bitmap) : FBitmap(Bitmap) {}

  protected:
    // The DC is the bitmap's own FDc; the canvas only borrows it, and TBitmap::Deselect takes it
    // away again through SetHandle(nullptr).
    void CreateHandle() override { SetHandle(FBitmap->SelectIntoDc()); }

  private:
    TBitmap *FBitmap;
};

namespace
{
// A bitmap in the screen's format (a memory DC would give a monochrome one).
HBITMAP CreateScreenBitmap(int Width, int Height)
{
    vcl::WindowDc screen(nullptr);
    return ::CreateCompatibleBitmap(screen.get(), Width, Height);
}

// Runs Draw(dc) with Bitmap selected into a scratch memory DC.
template <class F> void WithBitmapDc(HBITMAP Bitmap, F Draw)
{
    // The scratch DC is deleted when dc goes out of scope; the original selection is put back
    // first, so Bitmap is free again.
    vcl::MemoryDcHandle dc(::CreateCompatibleDC(nullptr));
    if (!dc)
        return;
    HGDIOBJ old = ::SelectObject(dc.get(), Bitmap);
    Draw(dc.get());
    ::SelectObject(dc.get(), old);
}
} // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap()
{
    // Puts the memory DC's original bitmap back before the members holding the DC and bitmap are
    // destroyed.
    Deselect();
}

TCanvas *TBitmap::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(this);
    return FCanvas.get();
}

HDC TBitmap::SelectIntoDc()
{
    // The memory DC is made once and kept; a non-null FOldBitmap marks that the bitmap is
    // currently selected into it.
    if (!FDc)
        FDc.reset(::CreateCompatibleDC(nullptr));
    if (FDc && FHandle && !FOldBitmap)
        FOldBitmap = ::SelectObject(FDc.get(), FHandle.get());
    return FDc.get();
}

void TBitmap::Deselect()
{
    // The canvas restores its font, brush and pen and forgets the DC, so its next drawing call
    // selects the bitmap again through CreateHandle.
    if (FCanvas)
        FCanvas->SetHandle(nullptr);
    if (FOldBitmap)
        ::SelectObject(FDc.get(), std::exchange(FOldBitmap, nullptr));
}

void TBitmap::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TBitmap::SetSize(int AWidth, int AHeight)
{
    if (AWidth < 0)
        AWidth = 0;
    if (AHeight < 0)
        AHeight = 0;
    if (AWidth == FWidth && AHeight == FHeight)
        return;
    // The old bitmap is about to be selected into a scratch DC, which GDI refuses while it is
    // still selected in FDc.
    Deselect();
    vcl::BitmapHandle bitmap;
    if (AWidth > 0 && AHeight > 0)
    {
        bitmap.reset(CreateScreenBitmap(AWidth, AHeight));
        if (bitmap)
        {
            HBITMAP old = FHandle.get();
            // FWidth and FHeight still hold the old size here: growing 10x10 to 20x15 keeps the
            // old picture at the top left on a white ground, and shrinking crops it.
            WithBitmapDc(bitmap.get(), [&](HDC dst) {
                ::PatBlt(dst, 0, 0, AWidth, AHeight, WHITENESS);
                if (old)
                    WithBitmapDc(old, [&](HDC src) {
                        ::BitBlt(dst, 0, 0, FWidth, FHeight, src, 0, 0, SRCCOPY);
                    });
            });
        }
        else
        {
            AWidth = AHeight = 0; // out of GDI memory: an empty picture rather than a wrong one
        }
    }
    // Replacing FHandle destroys the old bitmap only after its pixels were copied; a zero size
    // leaves no bitmap at all.
    FHandle = std::move(bitmap);
    FWidth = AWidth;
    FHeight = AHeight;
    Changed();
}

// Takes ownership of Value and reads its size from GDI; a null or unreadable handle gives 0x0.
// Fires nothing, so callers call Changed.
void TBitmap::Adopt(HBITMAP Value)
{
    Deselect();
    FHandle.reset(Value);
    BITMAP bm = {};
    if (Value && ::GetObjectA(Value, sizeof bm, &bm))
    {
        FWidth = bm.bmWidth;
        FHeight = bm.bmHeight;
    }
    else
    {
        FWidth = FHeight = 0;
    }
}

bool TBitmap::LoadFromResourceName(HINSTANCE Instance, const AnsiString &Name)
{
    // No LR_CREATEDIBSECTION: a device bitmap in the screen's format, so that drawing on a
    // 16-colour picture (greying it, say) is not held to its palette.
    HANDLE image = ::LoadImageA(Instance, Name.c_str(), IMAGE_BITMAP, 0, 0, 0);
    if (!image)
        return false;
    Adopt(static_cast<HBITMAP>(image));
    Changed();
    return true;
}

bool TBitmap::LoadFromResourceID(HINSTANCE Instance, int Id)
{
    HANDLE image = ::LoadImageA(Instance, MAKEINTRESOURCEA(Id), IMAGE_BITMAP, 0, 0, 0);
    if (!image)
        return false;
    Adopt(static_cast<HBITMAP>(image));
    Changed();
    return true;
}

void TBitmap::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    Changed();
}

TColor TBitmap::TransparentColor()
{
    // A fixed mode with no colour set falls through to the automatic choice.
    if (FTransparentMode == tmFixed && FTransparentColor != clDefault)
        return FTransparentColor;
    if (Empty())
        return clDefault;
    // Automatic mode uses the bottom-left pixel: in a 16x16 picture, the one at (0, 15).
    return Canvas()->Pixels(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor Value)
{
    FTransparentColor = Value;
    // clDefault means automatic mode again; any other colour fixes the mode.
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value)
{
    if (Value == FTransparentMode)
        return;
    // Switching to fixed keeps the colour that was in effect, including one picked automatically.
    if (Value == tmAuto)
        SetTransparentColor(clDefault);
    else
        SetTransparentColor(TransparentColor());
}

HBITMAP TBitmap::Handle()
{
    // Taken out of the memory DC so the caller can select it elsewhere; the canvas selects it
    // again when it next draws.
    Deselect();
    return FHandle.get();
}

void TBitmap::SetHandle(HBITMAP Value)
{
    // A null value is always adopted, which frees the current bitmap and empties the picture.
    if (Value && Value == FHandle.get())
        return;
    Adopt(Value);
    Changed();
}

HBITMAP TBitmap::ReleaseHandle()
{
    Deselect();
    FWidth = FHeight = 0;
    // The caller now owns the bitmap; this object is left empty with size 0x0.
    HBITMAP result = FHandle.release();
    Changed();
    return result;
}

void TBitmap::Assign(TBitmap *Source)
{
    // Copies the pixels into a new bitmap of the source's size; a null or empty Source leaves this
    // bitmap empty, and only a non-null Source passes on its transparency settings.
    if (Source == this)
        return;
    HBITMAP copy = nullptr;
    if (Source && !Source->Empty())
    {
        int w = Source->Width(), h = Source->Height();
        copy = CreateScreenBitmap(w, h);
        HDC src = Source->Canvas()->Handle();
        if (copy && src)
            WithBitmapDc(copy, [&](HDC dst) { ::BitBlt(dst, 0, 0, w, h, src, 0, 0, SRCCOPY); });
    }
    Adopt(copy);
    if (Source)
    {
        FTransparent = Source->FTransparent;
        FTransparentMode = Source->FTransparentMode;
        FTransparentColor = Source->FTransparentColor;
    }
    Changed();
}
