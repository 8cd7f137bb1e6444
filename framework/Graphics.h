// Painting objects: colours, fonts, brushes, pens, the canvas over a device context, and
// off-screen bitmaps.
//
// Lifetime rule: a TFont, TBrush or TPen owns its GDI object and makes it on first use of
// Handle(); a change of any property drops the object (after OnChange has run, so that every
// canvas holding it has deselected it) and the next Handle() makes a fresh one. A TCanvas never
// owns the DC it draws on unless a derived class says so; it selects its font, brush and pen
// only when a drawing call needs them and puts the DC's own objects back before the DC is
// replaced or released (SetHandle, Refresh, destruction). A TBitmap owns its bitmap, a memory DC
// holding it and the canvas on that DC.
#pragma once

#include "framework/Classes.h"
#include "framework/Handles.h"

#include <initializer_list>
#include <memory>

// windows.h maps these names to their ...A forms; the canvas has methods of the same names.
// The program calls the ANSI forms explicitly (DrawTextA, TextOutA).
#undef DrawText
#undef TextOut

// Geometry is plain Win32: a TRect is a RECT (right and bottom exclusive).
using TRect = RECT;
using TPoint = POINT;
using TSize = SIZE;

inline TRect Rect(int Left, int Top, int Right, int Bottom)
{
    return TRect{Left, Top, Right, Bottom};
}
inline TRect Bounds(int Left, int Top, int Width, int Height)
{
    return TRect{Left, Top, Left + Width, Top + Height};
}
inline TPoint Point(int X, int Y)
{
    return TPoint{X, Y};
}

// --- Colours ---------------------------------------------------------------------------------

// 0x00BBGGRR (red in the low byte), or a system colour: 0x80000000 | COLOR_xxx index.
using TColor = int32_t;

constexpr TColor SystemColor(int Index)
{
    return static_cast<TColor>(0x80000000u | static_cast<unsigned>(Index));
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;
// "No colour" (transparent background of an image list) and "the control's default colour".
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR);
constexpr TColor clBackground = SystemColor(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SystemColor(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = SystemColor(COLOR_MENU);
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = SystemColor(COLOR_MENUTEXT);
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = SystemColor(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = SystemColor(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = SystemColor(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = SystemColor(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = SystemColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);
constexpr TColor clInfoText = SystemColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);

// The RGB value of a colour: system colours through GetSysColor, others unchanged.
TColor ColorToRGB(TColor Color);

// Dots per inch of the screen in y (LOGPIXELSY), read once.
int ScreenPixelsPerInch();

// --- Fonts, brushes, pens --------------------------------------------------------------------

class TGraphicsObject : public TObject
{
  public:
    TNotifyEvent OnChange;

  protected:
    // Calls OnChange; derived classes drop their GDI object around it (see the lifetime rule).
    virtual void Changed();
};

enum TFontStyle
{
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut
};
using TFontStyles = TSet<TFontStyle>;

class TFont : public TGraphicsObject
{
  public:
    TFont(); // "MS Sans Serif", 8 points, clWindowText, no style, DEFAULT_CHARSET

    AnsiString Name() const { return FName; }
    void SetName(const AnsiString &Value);
    // Size in points; kept as a (negative) character height in pixels of the screen.
    int Size() const;
    void SetSize(int Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value); // the colour is not part of the HFONT: the handle stays
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    BYTE Charset() const { return FCharset; }
    void SetCharset(BYTE Value);

    // Copies name, height, colour, style and charset; nothing happens when they are equal.
    void Assign(const TFont *Source);
    // Takes name, height, style and charset from a LOGFONTA (the system's message font, say).
    void AssignLogFont(const LOGFONTA &Font);
    bool SameAs(const TFont &Other) const;

    // The font, made now when needed. Valid until the next change or the font's end.
    HFONT Handle();
    bool HandleAllocated() const { return FHandle.valid(); }

  protected:
    void Changed() override;

  private:
    AnsiString FName;
    int FHeight;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    BYTE FCharset = DEFAULT_CHARSET;
    vcl::FontHandle FHandle;
};

enum TBrushStyle
{
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TBrush : public TGraphicsObject
{
  public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value); // a bsClear brush becomes bsSolid
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    void Assign(const TBrush *Source);

    HBRUSH Handle();
    bool HandleAllocated() const { return FHandle.valid(); }

  protected:
    void Changed() override;

  private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    vcl::BrushHandle FHandle;
};

enum TPenStyle
{
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};
// Raster operations of the pen (SetROP2).
enum TPenMode
{
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

class TPen : public TGraphicsObject
{
  public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    // The mode is applied by the canvas when it selects the pen; it is not part of the HPEN.
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value);
    void Assign(const TPen *Source);

    HPEN Handle();
    bool HandleAllocated() const { return FHandle.valid(); }

  protected:
    void Changed() override;

  private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
    vcl::PenHandle FHandle;
};

// --- Canvas ----------------------------------------------------------------------------------

class TBitmap;

class TCanvas : public TObject
{
  public:
    TCanvas();
    ~TCanvas() override; // deselects what it selected; never frees the DC

    // The DC drawn on; when none is set, CreateHandle is asked for one (nullptr if it gives none).
    HDC Handle();
    // Puts the old DC's own objects back, then draws on Value (nullptr: no DC). Not owned.
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != nullptr; }
    // Puts the DC's own font, brush and pen back; the canvas selects its own again when needed.
    void Refresh();

    TFont *Font() { return &FFont; }
    TBrush *Brush() { return &FBrush; }
    TPen *Pen() { return &FPen; }
    void SetFont(const TFont *Value) { FFont.Assign(Value); }
    void SetBrush(const TBrush *Value) { FBrush.Assign(Value); }
    void SetPen(const TPen *Value) { FPen.Assign(Value); }
    // Raster operation of Draw (opaque bitmaps), StretchDraw and CopyRect; SRCCOPY by default.
    DWORD CopyMode() const { return FCopyMode; }
    void SetCopyMode(DWORD Value) { FCopyMode = Value; }

    // Shapes: the outline in the pen, the inside in the brush.
    void FillRect(const TRect &R);
    void FrameRect(const TRect &R); // a one-pixel frame in the brush
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect &R) { Rectangle(R.left, R.top, R.right, R.bottom); }
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect &R) { Ellipse(R.left, R.top, R.right, R.bottom); }
    void Polygon(const TPoint *Points, int Count);
    void Polygon(std::initializer_list<TPoint> Points);
    void Polyline(const TPoint *Points, int Count);
    void Polyline(std::initializer_list<TPoint> Points);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y); // excludes the end point, as LineTo does
    TPoint PenPos();
    void SetPenPos(const TPoint &Value) { MoveTo(Value.x, Value.y); }
    void DrawFocusRect(const TRect &R);

    // The pixel's colour; -1 outside the DC's area.
    TColor Pixels(int X, int Y);
    void SetPixels(int X, int Y, TColor Value);
    void SetPixel(int X, int Y, TColor Value) { SetPixels(X, Y, Value); }

    // Text in the font; its background is the brush colour, or left alone when the brush is
    // bsClear.
    void TextOut(int X, int Y, const AnsiString &Text);
    // Text at (X, Y) clipped to R; an opaque brush fills the whole of R first.
    void TextRect(const TRect &R, int X, int Y, const AnsiString &Text);
    TSize TextExtent(const AnsiString &Text);
    int TextWidth(const AnsiString &Text) { return TextExtent(Text).cx; }
    int TextHeight(const AnsiString &Text) { return TextExtent(Text).cy; }
    // DrawTextA with these DT_ flags (DT_CALCRECT updates R); returns the text's height.
    int DrawText(const AnsiString &Text, TRect &R, UINT Flags);

    // The bitmap at (X, Y); a Transparent bitmap leaves the destination where it has its
    // transparent colour.
    void Draw(int X, int Y, TBitmap *Graphic);
    void StretchDraw(const TRect &R, TBitmap *Graphic);
    void CopyRect(const TRect &Dest, TCanvas *Source, const TRect &SourceRect);

    // The part of the DC that drawing can reach (GetClipBox).
    TRect ClipRect();

  protected:
    // Called by Handle() while no DC is set; a derived canvas gets one and calls SetHandle.
    virtual void CreateHandle() {}

  private:
    enum : unsigned
    {
        stFont = 1,
        stBrush = 2,
        stPen = 4
    };
    // Selects what a drawing call needs; false when there is no DC.
    bool Require(unsigned Parts);
    void Deselect(unsigned Parts);
    void PrepareText(); // text colour and background mode for the current font and brush

    HDC FHandle = nullptr;
    TFont FFont;
    TBrush FBrush;
    TPen FPen;
    unsigned FSelected = 0;
    HGDIOBJ FOldFont = nullptr;
    HGDIOBJ FOldBrush = nullptr;
    HGDIOBJ FOldPen = nullptr;
    int FOldRop2 = 0;
    DWORD FCopyMode = SRCCOPY;
};

// A canvas on a DC it is given for its lifetime (a draw-item, paint or window DC owned by
// someone else): it deselects what it selected before that owner releases the DC.
class TDcCanvas : public TCanvas
{
  public:
    explicit TDcCanvas(HDC DC) { SetHandle(DC); }
    ~TDcCanvas() override { SetHandle(nullptr); }
    TDcCanvas(const TDcCanvas &) = delete;
    TDcCanvas &operator=(const TDcCanvas &) = delete;
};

// Lends a DC owned by someone else to a canvas for one drawing call (a draw-item, custom-draw
// or paint DC): the canvas deselects what it selected before the owner gets the DC back, on
// every path. With RestoreDcState the DC's own state (clipping, origin, selected objects) is
// saved first and restored after the canvas has let go, for a caller that changes it.
class TCanvasDcScope
{
  public:
    enum TDcState
    {
        KeepDcState,
        RestoreDcState
    };
    TCanvasDcScope(TCanvas &Canvas, HDC DC, TDcState State = KeepDcState)
        : FCanvas(Canvas), FDc(DC), FSaved(State == RestoreDcState ? ::SaveDC(DC) : 0)
    {
        FCanvas.SetHandle(DC);
    }
    ~TCanvasDcScope()
    {
        FCanvas.SetHandle(nullptr);
        if (FSaved)
            ::RestoreDC(FDc, FSaved);
    }
    TCanvasDcScope(const TCanvasDcScope &) = delete;
    TCanvasDcScope &operator=(const TCanvasDcScope &) = delete;

  private:
    TCanvas &FCanvas;
    HDC FDc;
    int FSaved;
};

// --- Bitmap ----------------------------------------------------------------------------------

enum TTransparentMode
{
    tmAuto,
    tmFixed
};

class TBitmapCanvas;

// A device-compatible bitmap with a canvas on a memory DC that holds it.
class TBitmap : public TObject
{
  public:
    TBitmap();
    ~TBitmap() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetWidth(int Value) { SetSize(Value, FHeight); }
    void SetHeight(int Value) { SetSize(FWidth, Value); }
    // Keeps the top-left part of the picture; new area is white. Same size: nothing happens,
    // so an off-screen bitmap can be sized on every paint for free.
    void SetSize(int AWidth, int AHeight);
    bool Empty() const { return FWidth == 0 || FHeight == 0; }

    // The canvas on the bitmap; drawing on it changes the bitmap.
    TCanvas *Canvas();

    // Loads a bitmap resource (a name, or MAKEINTRESOURCEA of an id through the other form);
    // false when the module has no such bitmap (the picture is then unchanged).
    bool LoadFromResourceName(HINSTANCE Instance, const AnsiString &Name);
    bool LoadFromResourceID(HINSTANCE Instance, int Id);

    // With Transparent, Draw leaves the destination alone where the bitmap has its
    // TransparentColor: the bottom-left pixel (tmAuto) or the colour set (tmFixed).
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TColor TransparentColor();
    void SetTransparentColor(TColor Value); // also makes the mode tmFixed
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);

    // The bitmap, taken out of the canvas's DC so that it can be handed to other calls (an
    // image list, a blit from another DC); the canvas selects it again on its next use.
    HBITMAP Handle();
    // Adopts Value (may be nullptr: the bitmap becomes empty).
    void SetHandle(HBITMAP Value);
    // Gives the bitmap up to the caller; this object becomes empty.
    HBITMAP ReleaseHandle();
    bool HandleAllocated() const { return FHandle.valid(); }

    // A copy of the picture and the transparency settings; nullptr empties this bitmap.
    void Assign(TBitmap *Source);

    TNotifyEvent OnChange;

  private:
    friend class TBitmapCanvas;
    // The memory DC with the bitmap selected, for the canvas.
    HDC SelectIntoDc();
    // Takes the bitmap out of the memory DC (the canvas lets go of the DC first).
    void Deselect();
    void Adopt(HBITMAP Value);
    void Changed();

    vcl::BitmapHandle FHandle;
    int FWidth = 0;
    int FHeight = 0;
    bool FTransparent = false;
    TTransparentMode FTransparentMode = tmAuto;
    TColor FTransparentColor = clDefault;
    vcl::MemoryDcHandle FDc;
    HGDIOBJ FOldBitmap = nullptr; // the DC's own bitmap while ours is selected
    std::unique_ptr<TBitmapCanvas> FCanvas;
};
