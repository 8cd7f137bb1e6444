// TCSpinEdit: an edit for whole numbers with up and down arrows at its right. The arrows and
// the Up/Down keys step Value by Increment within MinValue..MaxValue (no limits when both are
// 0); typed text that is not a number, or is out of range, is clamped when the edit is left or
// Value is read.
#pragma once

#include "framework/StdCtrls.h"

class TCSpinEdit : public TCustomEdit
{
  public:
    explicit TCSpinEdit(TComponent *AOwner);

    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    int Value();
    void SetValue(int Value);
    // The arrow buttons' window (a system up-down control inside the edit).
    HWND ButtonHandle() const { return FButton.get(); }

  protected:
    void CreateParams(TCreateParams &Params) override;
    void HandleCreated() override;
    void DestroyWnd() override;
    void WndProc(TMessage &Message) override;
    void KeyDown(WORD &Key, TShiftState Shift) override;
    void KeyPress(char &Key) override;

  private:
    int Clamp(long long Value) const;
    void Step(int Direction);
    void PlaceButton();

    int FMinValue = 0;
    int FMaxValue = 100;
    int FIncrement = 1;
    vcl::WindowHandle FButton;
};
