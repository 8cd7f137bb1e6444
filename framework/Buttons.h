// TSpeedButton: a windowless tool button with a glyph and a caption. Buttons of one parent with
// the same non-zero GroupIndex work as a group: pressing one lets the others up.
#pragma once

#include "framework/Controls.h"

enum TButtonLayout
{
    blGlyphLeft,
    blGlyphRight,
    blGlyphTop,
    blGlyphBottom
};
enum TButtonState
{
    bsUp,
    bsDisabled,
    bsDown,
    bsExclusive
};

class TSpeedButton : public TGraphicControl
{
  public:
    explicit TSpeedButton(TComponent *AOwner);

    // A flat button shows its frame only while the mouse is over it or it is down.
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    // Only a grouped button stays down; with AllowAllUp a down button goes up when pressed.
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    // The glyph: NumGlyphs cells side by side (up, disabled, pressed, down); its bottom-left
    // pixel is the transparent colour.
    TBitmap *Glyph() { return &FGlyph; }
    void SetGlyph(TBitmap *Value) { FGlyph.Assign(Value); }
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    // Pixels between the glyph and the caption.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    TButtonState State() const { return FState; }
    bool MouseInControl() const { return FMouseInControl; }

    void Click() override;

  protected:
    void Paint() override;
    void WndProc(TMessage &Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  private:
    void UpdateExclusive();
    void DrawGlyphAndCaption(TCanvas *Canvas, TRect Client, int Offset);

    bool FFlat = false;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    TBitmap FGlyph;
    int FNumGlyphs = 1;
    TButtonLayout FLayout = blGlyphLeft;
    int FSpacing = 4;
    TButtonState FState = bsUp;
    bool FMouseInControl = false;
    bool FDragging = false;
};
