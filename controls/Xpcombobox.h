// TXPComboBox: a combo box with a flat frame in BorderColor and a drop-down button drawn from
// the "COMBOBTN" picture (grey while the control is disabled). The system combo box paints its
// contents; the frame and the button are painted over its edges after it.
#pragma once

#include "framework/StdCtrls.h"

class TXPComboBox : public TCustomComboBox
{
  public:
    explicit TXPComboBox(TComponent *AOwner);

    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    // A 16 x 16 picture shown at the top-left corner while ViewIcon is set.
    TBitmap *Icon() { return &FIcon; }
    void SetIcon(TBitmap *Value);
    bool ViewIcon() const { return FViewIcon; }
    void SetViewIcon(bool Value);
    // True while the drop-down button is held down.
    bool ButtonPressed() const { return FPressed; }

  protected:
    void WndProc(TMessage &Message) override;
    // The frame, the drop-down button and the icon, on DC (the client area's).
    void PaintParts(HDC DC);

  private:
    void HandlePaint(TMessage &Message);
    void HandleDrawItem(TMessage &Message);
    void SetPressed(bool Value);
    void RedrawParts();

    TColor FBorderColor;
    TBitmap FIcon;
    bool FViewIcon = false;
    bool FPressed = false;
};
