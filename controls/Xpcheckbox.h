// TXPCheckBox: a check box drawn entirely by the program: a 13 x 13 box from the "CHECKBTN"
// picture and the caption beside it (in FocusedColor while focused, grey while disabled).
// TXPCheckControl holds what it shares with TXPRadioButton (Xpradiobutton.h): the mouse and
// keyboard handling and the painting; the two differ in what a click or a key does.
#pragma once

#include "framework/Controls.h"

class TXPCheckControl : public TCustomControl
{
  public:
    explicit TXPCheckControl(TComponent *AOwner);

    bool Checked() const { return FChecked; }
    virtual void SetChecked(bool Value) = 0;
    TColor FocusedColor() const { return FFocusedColor; }
    void SetFocusedColor(TColor Value);
    // True between a left press on the control and its release.
    bool Pressed() const { return FPressed; }

  protected:
    void WndProc(TMessage &Message) override;
    void Paint() override;
    // The left button came up over the control after a press on it.
    virtual void Clicked() = 0;
    // The caption's accelerator was pressed (the control can take the focus).
    virtual void AcceleratorPressed() = 0;
    // Space was pressed while the control has the focus.
    virtual void SpacePressed() {}
    // Draws the cell of the current state at Dest.
    virtual void DrawCell(TCanvas *Canvas, const TRect &Dest) = 0;
    // The caption's colour in the current state.
    virtual TColor CaptionColor();
    void KeyPress(char &Key) override;
    // Ends a press without a click (capture lost, disabled, hidden).
    void CancelPress();

    bool FChecked = false;

  private:
    void HandleButtonDown();
    void HandleButtonUp(TMessage &Message);

    TColor FFocusedColor;
    bool FPressed = false;
};

class TXPCheckBox : public TXPCheckControl
{
  public:
    explicit TXPCheckBox(TComponent *AOwner);

    // A change stores the state, repaints and fires OnClick, whether the user or code made it.
    void SetChecked(bool Value) override;

  protected:
    void Clicked() override;
    void AcceleratorPressed() override;
    void SpacePressed() override;
    void DrawCell(TCanvas *Canvas, const TRect &Dest) override;
};
