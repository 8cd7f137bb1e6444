// TXPEdit: an edit box with a flat one-pixel frame in BorderColor instead of the sunken border.
// The frame lives in a two-pixel non-client margin that the control paints itself.
#pragma once

#include "framework/StdCtrls.h"

class TXPEdit : public TCustomEdit
{
  public:
    explicit TXPEdit(TComponent *AOwner);

    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);

  protected:
    void WndProc(TMessage &Message) override;
    void Loaded() override;
    // With AutoSize: the font's text height plus the frame.
    void AdjustHeight() override;
    // The frame: BorderColor around the window, then a line in Color inside it.
    void PaintBorder(HDC DC);

  private:
    void RedrawBorder();

    TColor FBorderColor;
};
