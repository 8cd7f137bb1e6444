// Pieces shared by the operation windows (progress, delete confirmation, name conflict): a label
// that shortens a long text with an ellipsis instead of running past its edge, the owner lock
// of the modeless progress windows, and the system icons the windows show.
#pragma once

#include "framework/Forms.h"
#include "framework/StdCtrls.h"

#include <functional>

// Text shortened to fit MaxWidth by replacing its middle with "...", keeping as many
// characters as fit, the beginning's half rounded up; Text itself when it fits. Width measures
// a text (in the label's font, or anything else for tests).
AnsiString EllipsizeMiddle(const AnsiString &Text, int MaxWidth,
                           const std::function<int(const AnsiString &)> &Width);

// A single-line label of fixed size. A text wider than the label is cut in the middle with
// "..." (EllipsizeMiddle), so both ends of a name or path stay readable. Caption keeps the
// whole text; only the drawing is shortened.
class TEllipsisLabel : public TCustomLabel
{
  public:
    explicit TEllipsisLabel(TComponent *AOwner);

  protected:
    void Paint() override;
};

// A label of fixed size that wraps its text at blanks and, where one word is wider than the
// label (a long file name), inside the word, so nothing runs past the right edge.
class TWrapLabel : public TCustomLabel
{
  public:
    explicit TWrapLabel(TComponent *AOwner);
    // The DT_ flags the label draws with, for measuring the same way.
    static constexpr UINT DrawFlags = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;
    // The height Text needs at Width pixels in Font.
    static int TextHeight(TFont *Font, const AnsiString &Text, int Width);

  protected:
    void Paint() override;
};

// Disables an owner form while a modeless window is up, and enables it again afterwards, but
// only when this lock disabled it: an owner that was already disabled (by a modal dialog, or
// by another operation) stays as it was. Freeing the owner meanwhile is noticed.
class TOwnerLock : public TComponent
{
  public:
    explicit TOwnerLock(TComponent *AOwner) : TComponent(AOwner) {}
    ~TOwnerLock() override;

    // Disables Owner's window when it is enabled (nullptr: nothing to lock).
    void Lock(TCustomForm *Owner);
    // Enables the window Lock disabled; nothing when it disabled none. Safe to call twice.
    void Unlock();
    // The form Lock disabled, or nullptr.
    TCustomForm *Locked() const { return FLocked; }

  protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;

  private:
    TCustomForm *FLocked = nullptr;
};

// The engines name their owner by its window handle; the windows work with its form. The handle
// of Form (nullptr for none), and the form of Window (nullptr for none, and for a window that is
// no form of this program's).
HWND WindowOfForm(TCustomForm *Form);
TCustomForm *FormOfWindow(HWND Window);

// Fills Picture with a system icon (IDI_WARNING, IDI_QUESTION...) on the colour Background.
void LoadSystemIcon(TBitmap *Picture, LPCSTR Icon, TColor Background);
