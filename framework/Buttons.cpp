/*
 * Implements a windowless button that is painted on its parent's canvas. The mouse handlers move
 * FState between up, pressed and exclusive, and each visible change repaints through Invalidate.
 * Buttons with the same non-zero group index work together by broadcasting CM_BUTTONPRESSED to the
 * parent's children. A receiver in that group lets itself up when the sender is down, and copies
 * the sender's AllowAllUp so the group shares one setting. Paint draws either a system push frame
 * or a flat face, then lays out one cell of the glyph strip and the caption around the centre.
 */
#include "framework/Buttons.h"

#include <algorithm>

TSpeedButton::TSpeedButton(TComponent *AOwner) : TGraphicControl(AOwner)
{
    // Capturing the mouse keeps MouseMove and MouseUp coming to this button after the pointer
    // leaves it, which the drag tracking in those handlers relies on.
    ControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
    SetBounds(0, 0, 23, 22);
    // Any change to the glyph bitmap, such as loading a new image into it, repaints the button.
    FGlyph.OnChange = [this](TObject *) { Invalidate(); };
}

void TSpeedButton::SetFlat(bool Value)
{
    if (Value == FFlat)
        return;
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int Value)
{
    if (Value == FGroupIndex)
        return;
    FGroupIndex = Value;
    // A button that joins a group tells its new group. Receivers copy its AllowAllUp setting even
    // while it is up.
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value)
{
    // An ungrouped button can never stay down: every request is turned into false before the
    // checks below.
    if (FGroupIndex == 0)
        Value = false;
    if (Value == FDown)
        return;
    // Without AllowAllUp, a down button cannot be let up here. It only goes up when another button
    // of its group is pressed, which WndProc handles.
    if (FDown && !FAllowAllUp)
        return;
    FDown = Value;
    // bsExclusive is the resting look of a down button. Only after going down does the group hear
    // of it, so the other buttons let themselves up.
    FState = Value ? bsExclusive : bsUp;
    Invalidate();
    if (Value)
        UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value)
{
    if (Value == FAllowAllUp)
        return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TSpeedButton::SetNumGlyphs(int Value)
{
    // Values outside 1..4 are pulled into range, since the glyph strip has at most four cells: 0
    // becomes 1 and 7 becomes 4.
    Value = std::clamp(Value, 1, 4);
    if (Value == FNumGlyphs)
        return;
    FNumGlyphs = Value;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value)
{
    if (Value == FLayout)
        return;
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int Value)
{
    if (Value == FSpacing)
        return;
    FSpacing = Value;
    Invalidate();
}

void TSpeedButton::UpdateExclusive()
{
    // An ungrouped or parentless button has no one to tell.
    if (FGroupIndex == 0 || !Parent())
        return;
    // WParam carries the group and LParam the sender, so receivers can ignore other groups and
    // themselves.
    TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex),
                     reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(message);
}

void TSpeedButton::Click()
{
    TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled())
        return;
    // A down button keeps its exclusive look while pressed; only an up button shows the pressed
    // face.
    if (!FDown)
    {
        FState = bsDown;
        Invalidate();
    }
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FDragging)
        return;
    TRect r = ClientRect();
    TPoint p{X, Y};
    // Outside the client area the button shows its resting state; inside, it shows pressed unless
    // it is already down.
    TButtonState state = FDown ? bsExclusive : bsUp;
    if (PtInRect(&r, p))
        state = FDown ? bsExclusive : bsDown;
    if (state != FState)
    {
        FState = state;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging || Button != mbLeft)
        return;
    FDragging = false;
    TRect r = ClientRect();
    TPoint p{X, Y};
    bool inside = PtInRect(&r, p) != FALSE;
    // An ungrouped button always returns to up. A grouped button released inside toggles through
    // SetDown. A down button released outside keeps its exclusive look. Click fires only for a
    // release inside.
    if (FGroupIndex == 0)
    {
        FState = bsUp;
    }
    else if (inside)
    {
        // SetDown may refuse to let a down button up when AllowAllUp is off. FState then keeps the
        // bsExclusive that MouseMove set while the pointer was inside.
        SetDown(!FDown);
    }
    else if (FDown)
    {
        FState = bsExclusive;
    }
    Invalidate();
    if (inside)
        Click();
}

void TSpeedButton::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    case CM_MOUSEENTER:
        FMouseInControl = true;
        // Only the flat look depends on hover, so a framed button skips the repaint.
        if (FFlat && Enabled())
            Invalidate();
        break;
    case CM_MOUSELEAVE:
        FMouseInControl = false;
        if (FFlat && Enabled())
            Invalidate();
        break;
    case CM_BUTTONPRESSED: {
        // A receiver lets itself up only when the sender is now down. The message is consumed here
        // and never reaches the base WndProc.
        auto *sender = reinterpret_cast<TSpeedButton *>(Message.LParam);
        if (static_cast<int>(Message.WParam) == FGroupIndex && sender != this)
        {
            if (sender->Down() && FDown)
            {
                FDown = false;
                FState = bsUp;
                Invalidate();
            }
            FAllowAllUp = sender->AllowAllUp();
        }
        return;
    }
    case CM_DIALOGCHAR:
        // A matching accelerator in the caption clicks the button; Result 1 tells the sender the
        // key was used.
        if (IsAccel(static_cast<char>(Message.WParam)) && Enabled() && Showing())
        {
            Click();
            Message.Result = 1;
        }
        return;
    }
    TGraphicControl::WndProc(Message);
}

void TSpeedButton::Paint()
{
    TCanvas *canvas = Canvas();
    TRect r = ClientRect();
    bool pushed = FState == bsDown || FState == bsExclusive;
    HDC dc = canvas->Handle();
    if (!FFlat)
    {
        TRect face = r;
        // DFCS_ADJUSTRECT shrinks face to the area inside the frame, so the exclusive fill below
        // leaves the border visible.
        DrawFrameControl(dc, &face, DFC_BUTTON,
                         DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pushed ? DFCS_PUSHED : 0));
        if (FState == bsExclusive)
        {
            canvas->Brush()->SetColor(cl3DLight);
            canvas->FillRect(face);
        }
    }
    else
    {
        canvas->Brush()->SetColor(FState == bsExclusive ? cl3DLight : Color());
        canvas->FillRect(r);
        TRect edge = r;
        if (pushed)
            DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
        else if (FMouseInControl && Enabled())
            DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
    }
    // A pushed button shifts its glyph and caption one pixel right and down.
    DrawGlyphAndCaption(canvas, r, pushed ? 1 : 0);
}

void TSpeedButton::DrawGlyphAndCaption(TCanvas *Canvas, TRect Client, int Offset)
{
    // Example: a 32-pixel strip with NumGlyphs 2 gives 16-pixel cells. With no caption on a 23x22
    // button, totalW and totalH are 16, so x = (23-16)/2 = 3 and y = (22-16)/2 = 3, or 4 and 4
    // when pushed.
    int gw = FGlyph.Empty() ? 0 : FGlyph.Width() / FNumGlyphs;
    int gh = FGlyph.Empty() ? 0 : FGlyph.Height();
    AnsiString text = Caption();
    TRect textRect = Rect(0, 0, 0, 0);
    // DT_CALCRECT measures without drawing, leaving the text's width in right and height in bottom
    // of the empty rectangle.
    if (!text.empty())
        Canvas->DrawText(text, textRect, DT_SINGLELINE | DT_CALCRECT);
    int tw = textRect.right, th = textRect.bottom;
    // Spacing applies only when both a glyph and a caption are present.
    int spacing = gw > 0 && tw > 0 ? FSpacing : 0;
    bool horizontal = FLayout == blGlyphLeft || FLayout == blGlyphRight;
    int cw = Client.right - Client.left, ch = Client.bottom - Client.top;
    int totalW = horizontal ? gw + spacing + tw : std::max(gw, tw);
    int totalH = horizontal ? std::max(gh, th) : gh + spacing + th;
    int x = Client.left + (cw - totalW) / 2 + Offset;
    int y = Client.top + (ch - totalH) / 2 + Offset;
    TPoint glyphAt{}, textAt{};
    switch (FLayout)
    {
    case blGlyphLeft:
        glyphAt = Point(x, y + (totalH - gh) / 2);
        textAt = Point(x + gw + spacing, y + (totalH - th) / 2);
        break;
    case blGlyphRight:
        textAt = Point(x, y + (totalH - th) / 2);
        glyphAt = Point(x + tw + spacing, y + (totalH - gh) / 2);
        break;
    case blGlyphTop:
        glyphAt = Point(x + (totalW - gw) / 2, y);
        textAt = Point(x + (totalW - tw) / 2, y + gh + spacing);
        break;
    case blGlyphBottom:
        textAt = Point(x + (totalW - tw) / 2, y);
        glyphAt = Point(x + (totalW - gw) / 2, y + th + spacing);
        break;
    }
    if (gw > 0)
    {
        int cell = 0;
        // The cell is chosen by state but falls back to cell 0 when the strip has too few cells: a
        // disabled button with NumGlyphs 1 still shows the up image.
        if (!Enabled() && FNumGlyphs > 1)
            cell = 1;
        else if (FState == bsDown && FNumGlyphs > 2)
            cell = 2;
        else if (FState == bsExclusive && FNumGlyphs > 3)
            cell = 3;
        TBitmap part;
        part.SetSize(gw, gh);
        part.Canvas()->CopyRect(Rect(0, 0, gw, gh), FGlyph.Canvas(), Bounds(cell * gw, 0, gw, gh));
        part.SetTransparent(true);
        Canvas->Draw(glyphAt.x, glyphAt.y, &part);
    }
    if (tw > 0)
    {
        Canvas->Brush()->SetStyle(bsClear);
        if (!Enabled())
            Canvas->Font()->SetColor(clGrayText);
        TRect tr = Bounds(textAt.x, textAt.y, tw, th);
        Canvas->DrawText(text, tr, DT_SINGLELINE);
    }
}
