// TXPButton: a push button drawn flat and rounded in the program's own colours. The system
// button still does the work (focus, Space, clicks); the button is owner-drawn and paints
// itself when its parent's draw notification comes back to it.
#pragma once

#include "framework/StdCtrls.h"

class TXPButton : public TButton
{
  public:
    explicit TXPButton(TComponent *AOwner);

    // Whether the button is drawn as the dialog's default one (the form decides).
    bool IsDefaultLook() const { return FDefaultLook; }

  protected:
    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    // Stores the default look and repaints; an owner-drawn button keeps its style.
    void SetButtonStyle(bool ADefault) override;
    // Draws the button on DC over R in the given state.
    void DrawButton(HDC DC, const TRect &R, bool Pressed, bool Focused);

  private:
    bool FDefaultLook = false;
};
