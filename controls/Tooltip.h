// TToolTip: the small window that shows the whole name of the file list's focused entry when
// painting had to cut it. It lies exactly over the entry's text, stays for DisplayTime
// milliseconds and goes at the first sign of activity (IsHideMessage lists the messages that
// end it; the file list and the main window test theirs against it).
//
// Window: an unowned pop-up with a thin border, topmost, never activated, transparent to the
// mouse (hit testing answers HTTRANSPARENT, so clicks reach the list below). The window is
// destroyed when the tip hides and made again when it next shows.
//
// Lifetime: as every control, the object owns its window, and it owns its hide timer.
#pragma once

#include "framework/Controls.h"

#include <memory>

class TTimer;

class TToolTip : public TCustomControl
{
  public:
    explicit TToolTip(TComponent *AOwner);
    ~TToolTip() override;

    // The text and the place (screen coordinates) ShowTip uses.
    const AnsiString &TipText() const { return FTipText; }
    void SetTipText(const AnsiString &Value) { FTipText = Value; }
    const TRect &TipRect() const { return FTipRect; }
    void SetTipRect(const TRect &Value) { FTipRect = Value; }
    // How long a tip stays (ms).
    int DisplayTime() const { return FDisplayTime; }
    void SetDisplayTime(int Value) { FDisplayTime = Value; }

    // Shows TipText at TipRect; nothing when the text is empty or the rectangle all zero.
    void ShowTip();
    // Shows Text over R (4 pixels taller, kept on the desktop), topmost, without activating
    // it, and starts the hide timer.
    void ShowAt(const AnsiString &Text, const TRect &R);
    // Destroys the window and stops the hide timer.
    void HideTip();
    // The tip is on the screen.
    bool TipShown();

    // Messages that end a tip: focus loss, moves and sizes, commands, the wheel, activation
    // changes and keys or system commands the application took.
    static bool IsHideMessage(UINT Msg);

  protected:
    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    void Paint() override;

  private:
    AnsiString FTipText;
    TRect FTipRect{0, 0, 0, 0};
    int FDisplayTime = 5000;
    std::unique_ptr<TTimer> FHideTimer;
};
