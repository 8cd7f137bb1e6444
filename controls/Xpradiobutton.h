// TXPRadioButton: a radio button drawn by the program from the "RADIOBTN" picture, the round
// cell's corners left transparent. Checking it unchecks the other TXPRadioButtons of its
// parent that have the same GroupIndex; it is a tab stop only while checked, and reaching it
// with the keyboard checks it.
#pragma once

#include "controls/Xpcheckbox.h"

class TXPRadioButton : public TXPCheckControl
{
  public:
    explicit TXPRadioButton(TComponent *AOwner);

    // Checking fires OnClick (after the others of the group are unchecked); unchecking is
    // silent.
    void SetChecked(bool Value) override;
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }

  protected:
    void WndProc(TMessage &Message) override;
    void Clicked() override;
    void AcceleratorPressed() override;
    void DrawCell(TCanvas *Canvas, const TRect &Dest) override;
    // FocusedColor while focused, else the font's colour, enabled or not.
    TColor CaptionColor() override;

  private:
    int FGroupIndex = 0;
};
