/*
 * Implements the drawing and property logic of the panel, bevel, shape, image and notebook
 * controls. Setters return early on an unchanged value and otherwise repaint. The panel's setters
 * also realign, because `AdjustClientRect` insets children by the same bevel and border widths
 * that `Paint` draws with `Frame3D`. The notebook keeps its pages in `FPages` and the shown one in
 * `FPageIndex`. `TPageStrings` exposes them as a string list whose `Insert` and `Delete` create
 * and free pages while keeping the index on a valid page. `SetPageIndex` is the one place that
 * changes which page is visible.
 */
#include "framework/ExtCtrls.h"
#include "framework/SysUtils.h"

#include <algorithm>

void Frame3D(TCanvas *Canvas, TRect &Rect, TColor TopColor, TColor BottomColor, int Width)
{
    // The rectangle's right and bottom are exclusive, so the frame is drawn on the last pixel
    // inside and the edges are restored afterwards. (0,0,10,10) with `Width` 2 draws rings at 9
    // and 8 and returns (2,2,8,8).
    Rect.right -= 1;
    Rect.bottom -= 1;
    TPen *pen = Canvas->Pen();
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
    for (int i = 0; i < Width; ++i)
    {
        pen->SetColor(TopColor);
        Canvas->Polyline({Point(Rect.left, Rect.bottom), Point(Rect.left, Rect.top),
                          Point(Rect.right, Rect.top)});
        pen->SetColor(BottomColor);
        // `Polyline` leaves out its last point, so the bottom line ends at `left - 1` to reach the
        // left column.
        Canvas->Polyline({Point(Rect.right, Rect.top), Point(Rect.right, Rect.bottom),
                          Point(Rect.left - 1, Rect.bottom)});
        // Each pass draws one pixel-wide ring, then moves one pixel inwards for the next.
        InflateRect(&Rect, -1, -1);
    }
    Rect.right += 1;
    Rect.bottom += 1;
}

// --- TCustomPanel -----------------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent *AOwner) : TCustomControl(AOwner)
{
    ControlStyle =
        TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::SetBevelOuter(TBevelCut Value)
{
    if (Value == FBevelOuter)
        return;
    FBevelOuter = Value;
    // `AdjustClientRect` depends on the bevels, so aligned children must be laid out again, not
    // just repainted.
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value)
{
    if (Value == FBevelInner)
        return;
    FBevelInner = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int Value)
{
    // Bevel widths below 1 and negative border widths are ignored rather than clamped.
    if (Value == FBevelWidth || Value < 1)
        return;
    FBevelWidth = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(int Value)
{
    if (Value == FBorderWidth || Value < 0)
        return;
    FBorderWidth = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect &Rect)
{
    // BorderWidth 2 with a raised outer bevel, a lowered inner bevel and `BevelWidth` 1 gives an
    // inset of 4 on every side.
    int inset = FBorderWidth;
    if (FBevelOuter != bvNone)
        inset += FBevelWidth;
    if (FBevelInner != bvNone)
        inset += FBevelWidth;
    InflateRect(&Rect, -inset, -inset);
}

void TCustomPanel::Paint()
{
    TCanvas *canvas = Canvas();
    TRect r = ClientRect();
    // Each `Frame3D` call shrinks `r`, so the outer bevel, border and inner bevel nest inward. The
    // fill and caption then use only what is left, the same area `AdjustClientRect` gives to
    // children.
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
        // A space bevel takes up its width but draws in the panel's own colour.
        if (cut == bvSpace)
            top = bottom = Color();
        Frame3D(canvas, r, top, bottom, FBevelWidth);
    };
    bevel(FBevelOuter);
    Frame3D(canvas, r, Color(), Color(), FBorderWidth);
    bevel(FBevelInner);
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
    AnsiString text = Caption();
    if (text.empty())
        return;
    // A clear brush keeps `DrawText` from painting a box behind the caption.
    canvas->Brush()->SetStyle(bsClear);
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    UINT align = FAlignment == taCenter         ? DT_CENTER
                 : FAlignment == taRightJustify ? DT_RIGHT
                                                : DT_LEFT;
    canvas->DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | align);
}

void TCustomPanel::WndProc(TMessage &Message)
{
    // A caption change only needs a repaint; this message ends here and does not reach the base
    // class.
    if (Message.Msg == CM_TEXTCHANGED)
    {
        Invalidate();
        return;
    }
    TCustomControl::WndProc(Message);
}

// --- TBevel -----------------------------------------------------------------------------------

TBevel::TBevel(TComponent *AOwner) : TGraphicControl(AOwner)
{
    ControlStyle = TControlStyle{};
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape Value)
{
    if (Value == FShape)
        return;
    FShape = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Invalidate();
}

void TBevel::Paint()
{
    TCanvas *canvas = Canvas();
    // A raised bevel swaps the two colours, so the top and left edges come out light.
    TColor dark = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor light = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    int w = Width(), h = Height();
    auto line = [canvas](TColor color, int x1, int y1, int x2, int y2) {
        canvas->Pen()->SetColor(color);
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
    };
    // The dark colour on the top and left edges, the light one on the bottom and right.
    auto box = [&](TColor topLeft, TColor bottomRight, TRect r) {
        canvas->Pen()->SetColor(topLeft);
        canvas->Polyline({Point(r.left, r.bottom), Point(r.left, r.top), Point(r.right, r.top)});
        canvas->Pen()->SetColor(bottomRight);
        canvas->Polyline(
            {Point(r.right, r.top), Point(r.right, r.bottom), Point(r.left, r.bottom)});
    };
    canvas->Pen()->SetWidth(1);
    switch (FShape)
    {
    case bsBox:
        // `w - 1` and `h - 1` are the last pixel column and row, because the box draws on its
        // right and bottom coordinates.
        box(dark, light, Rect(0, 0, w - 1, h - 1));
        break;
    case bsFrame:
        // A light box one pixel down and right under a dark box one pixel smaller gives the etched
        // two-line frame.
        box(light, light, Rect(1, 1, w - 1, h - 1));
        box(dark, dark, Rect(0, 0, w - 2, h - 2));
        break;
    case bsTopLine:
        // `LineTo` leaves out its end point, so ending at `w` reaches the last column.
        line(dark, 0, 0, w, 0);
        line(light, 0, 1, w, 1);
        break;
    case bsBottomLine:
        line(dark, 0, h - 2, w, h - 2);
        line(light, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        line(dark, 0, 0, 0, h);
        line(light, 1, 0, 1, h);
        break;
    case bsRightLine:
        line(dark, w - 2, 0, w - 2, h);
        line(light, w - 1, 0, w - 1, h);
        break;
    case bsSpacer:
        break;
    }
}

// --- TShape -----------------------------------------------------------------------------------

TShape::TShape(TComponent *AOwner) : TGraphicControl(AOwner)
{
    ControlStyle << csOpaque;
    SetBounds(0, 0, 65, 65);
    FPen.OnChange = [this](TObject *) { Invalidate(); };
    FBrush.OnChange = [this](TObject *) { Invalidate(); };
}

void TShape::SetShape(TShapeType Value)
{
    if (Value == FShape)
        return;
    FShape = Value;
    Invalidate();
}

void TShape::Paint()
{
    TCanvas *canvas = Canvas();
    canvas->SetPen(&FPen);
    canvas->SetBrush(&FBrush);
    int pw = FPen.Width();
    // The outline is centred on the figure's edge, so the figure is inset by half the pen width.
    // With pen width 3 and `Width` 65: x = 1 and w = 63.
    int x = pw / 2, y = pw / 2;
    int w = Width() - pw + 1, h = Height() - pw + 1;
    if (pw == 0)
    {
        --w;
        --h;
    }
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle)
    {
        // Square kinds use the smaller side and centre it. A box of w 80 and h 50 gives side 50
        // and moves x right by 15.
        int side = std::min(w, h);
        x += (w - side) / 2;
        y += (h - side) / 2;
        w = h = side;
    }
    switch (FShape)
    {
    case stRectangle:
    case stSquare:
        canvas->Rectangle(x, y, x + w, y + h);
        break;
    case stRoundRect:
    case stRoundSquare: {
        // Corners are a quarter of the smaller side: 60 by 40 gives corners of 10.
        int corner = std::min(w, h) / 4;
        canvas->RoundRect(x, y, x + w, y + h, corner, corner);
        break;
    }
    case stEllipse:
    case stCircle:
        canvas->Ellipse(x, y, x + w, y + h);
        break;
    }
}

// --- TImage -----------------------------------------------------------------------------------

TImage::TImage(TComponent *AOwner) : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 105, 105);
    FPicture.OnChange = [this](TObject *) { PictureChanged(); };
}

void TImage::PictureChanged()
{
    // An empty picture never resizes the control, even with `AutoSize` on.
    if (FAutoSize && !FPicture.Empty())
        SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
    Invalidate();
}

void TImage::SetStretch(bool Value)
{
    if (Value == FStretch)
        return;
    FStretch = Value;
    Invalidate();
}

void TImage::SetCenter(bool Value)
{
    if (Value == FCenter)
        return;
    FCenter = Value;
    Invalidate();
}

void TImage::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    FPicture.SetTransparent(Value);
    Invalidate();
}

void TImage::SetAutoSize(bool Value)
{
    // Turning `AutoSize` on fits the control at once; turning it off keeps the current size.
    FAutoSize = Value;
    if (Value)
        PictureChanged();
}

void TImage::Paint()
{
    if (FPicture.Empty())
        return;
    TCanvas *canvas = Canvas();
    // `Stretch` wins over `Center`.
    if (FStretch)
    {
        canvas->StretchDraw(ClientRect(), &FPicture);
    }
    else if (FCenter)
    {
        // A picture larger than the control gives negative offsets, cropping it equally on both
        // sides. A 200-wide picture in 100 pixels starts at -50.
        canvas->Draw((Width() - FPicture.Width()) / 2, (Height() - FPicture.Height()) / 2,
                     &FPicture);
    }
    else
    {
        canvas->Draw(0, 0, &FPicture);
    }
}

// --- TNotebook --------------------------------------------------------------------------------

TPage::TPage(TComponent *AOwner) : TCustomControl(AOwner)
{
    // Pages start hidden and fill the notebook; only `SetPageIndex` shows one.
    ControlStyle = TControlStyle{csAcceptsControls};
    TControl::SetVisible(false);
    SetAlign(alClient);
}

// The page names; adding a name makes a page, deleting one frees the page and its controls.
class TNotebook::TPageStrings : public TStrings
{
  public:
    explicit TPageStrings(TNotebook *Notebook) : FNotebook(Notebook) {}
    void Insert(int Index, const AnsiString &S) override
    {
        // `Index` may equal `Count()`, which appends.
        if (Index < 0 || Index > Count())
            throw EListError(Format("List index out of bounds (%d)", Index));
        auto *page = new TPage(FNotebook);
        page->Name = S;
        page->SetParent(FNotebook);
        FNotebook->FPages.insert(FNotebook->FPages.begin() + Index, page);
        // Inserting at or before the current page shifts it, and the index follows so the same
        // page stays shown. Inserting at 1 while page 2 is shown makes the index 3.
        if (FNotebook->FPageIndex >= Index && FNotebook->FPageIndex >= 0)
            ++FNotebook->FPageIndex;
        // The first page added to an empty notebook becomes the shown page.
        if (FNotebook->FPageIndex < 0)
            FNotebook->SetPageIndex(0);
    }
    void Delete(int Index) override
    {
        CheckIndex(Index);
        TPage *page = FNotebook->FPages[static_cast<size_t>(Index)];
        FNotebook->FPages.erase(FNotebook->FPages.begin() + Index);
        delete page;
        int current = FNotebook->FPageIndex;
        // The index is cleared first so the equality check in `SetPageIndex` cannot skip showing
        // the page. Deleting index 1 while 1 of 3 is shown shows the new page 1. Deleting the only
        // page leaves -1.
        FNotebook->FPageIndex = -1;
        if (!FNotebook->FPages.empty())
            FNotebook->SetPageIndex(
                std::min(current > Index ? current - 1 : current, FNotebook->PageCount() - 1));
    }
    void Clear() override
    {
        // Deleting from the end means no other page changes position before its turn.
        while (Count() > 0)
            Delete(Count() - 1);
    }

  protected:
    AnsiString Get(int Index) const override
    {
        CheckIndex(Index);
        return FNotebook->FPages[static_cast<size_t>(Index)]->Name;
    }
    void Put(int Index, const AnsiString &S) override
    {
        CheckIndex(Index);
        FNotebook->FPages[static_cast<size_t>(Index)]->Name = S;
    }
    int GetCount() const override { return FNotebook->PageCount(); }

  private:
    TNotebook *FNotebook;
};

TNotebook::TNotebook(TComponent *AOwner)
    : TCustomControl(AOwner), FPageNames(std::make_unique<TPageStrings>(this))
{
    ControlStyle = TControlStyle{csAcceptsControls};
    SetBounds(0, 0, 150, 150);
}

TNotebook::~TNotebook() = default;

TStrings *TNotebook::Pages()
{
    return FPageNames.get();
}

TPage *TNotebook::PageByName(const AnsiString &Name) const
{
    // The first page whose name matches by `CompareText` wins; with no match the result is
    // nullptr.
    for (TPage *page : FPages)
        if (CompareText(page->Name, Name) == 0)
            return page;
    return nullptr;
}

AnsiString TNotebook::ActivePage() const
{
    return FPageIndex >= 0 ? FPages[static_cast<size_t>(FPageIndex)]->Name : AnsiString();
}

void TNotebook::SetActivePage(const AnsiString &Name)
{
    for (size_t i = 0; i < FPages.size(); ++i)
        if (CompareText(FPages[i]->Name, Name) == 0)
        {
            SetPageIndex(static_cast<int>(i));
            return;
        }
}

void TNotebook::SetPageIndex(int Value)
{
    // Out-of-range values and the current index change nothing and do not fire `OnPageChanged`.
    if (Value < 0 || Value >= PageCount() || Value == FPageIndex)
        return;
    FPageIndex = Value;
    // Every other page is hidden before the chosen one is shown and brought to the front.
    for (size_t i = 0; i < FPages.size(); ++i)
        if (static_cast<int>(i) != Value)
            FPages[i]->SetVisible(false);
    FPages[static_cast<size_t>(Value)]->SetVisible(true);
    FPages[static_cast<size_t>(Value)]->BringToFront();
    Realign();
    if (OnPageChanged)
        OnPageChanged(this);
}
