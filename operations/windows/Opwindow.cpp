/*
 * Holds the parts shared by the operation windows. EllipsizeMiddle shortens a text by a binary
 * search on how many characters it keeps, and TEllipsisLabel paints its caption through it in the
 * canvas font. TWrapLabel paints with DrawFlags, which TextHeight reuses so a measured height
 * matches the drawing. TOwnerLock disables an owner form and later enables only the form it
 * disabled itself.
 */
#include "operations/windows/Opwindow.h"

#include "framework/Handles.h"

AnsiString EllipsizeMiddle(const AnsiString &Text, int MaxWidth,
                           const std::function<int(const AnsiString &)> &Width)
{
    if (Width(Text) <= MaxWidth)
        return Text;
    // Of Kept characters the head takes the larger half: with "abcdefgh" and Kept 5, head is 3 and
    // the result is "abc...gh".
    auto shortened = [&Text](std::size_t Kept) {
        std::size_t head = (Kept + 1) / 2;
        return Text.substr(0, head) + "..." + Text.substr(Text.size() - (Kept - head));
    };
    // The widest text that fits: the width grows with the characters kept.
    std::size_t low = 0, high = Text.size() - 1;
    while (low < high)
    {
        // Rounding up keeps middle above low, so low = middle always narrows the range; rounding
        // down would loop forever once high is low + 1.
        std::size_t middle = (low + high + 1) / 2;
        if (Width(shortened(middle)) <= MaxWidth)
            low = middle;
        else
            high = middle - 1;
    }
    // When not even "..." alone fits, low stays 0 and "..." is returned anyway.
    return shortened(low);
}

TEllipsisLabel::TEllipsisLabel(TComponent *AOwner) : TCustomLabel(AOwner)
{
    SetAutoSize(false);
    SetShowAccelChar(false);
}

void TEllipsisLabel::Paint()
{
    TCanvas *canvas = Canvas();
    TRect r = ClientRect();
    if (!Transparent())
    {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(r);
    }
    canvas->Brush()->SetStyle(bsClear);
    UINT flags = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
    if (Alignment() == taRightJustify)
        flags |= DT_RIGHT;
    else if (Alignment() == taCenter)
        flags |= DT_CENTER;
    // The canvas font must match the label's before measuring, or the widths EllipsizeMiddle tests
    // would differ from the drawn text.
    canvas->Font()->Assign(Font());
    AnsiString text = EllipsizeMiddle(Caption(), r.right - r.left, [canvas](const AnsiString &S) {
        return canvas->TextWidth(S);
    });
    canvas->DrawText(text, r, flags);
}

TWrapLabel::TWrapLabel(TComponent *AOwner) : TCustomLabel(AOwner)
{
    SetAutoSize(false);
    SetWordWrap(true);
    SetShowAccelChar(false);
}

int TWrapLabel::TextHeight(TFont *Font, const AnsiString &Text, int Width)
{
    if (Text.empty())
        return 0;
    TBitmap measure;
    measure.SetSize(1, 1);
    measure.Canvas()->SetFont(Font);
    TRect r = Rect(0, 0, Width, 0);
    // With DT_CALCRECT, DrawText only measures: it returns the height of the text wrapped at
    // Width, and the 1x1 bitmap only supplies a canvas in Font.
    return measure.Canvas()->DrawText(Text, r, DrawFlags | DT_CALCRECT);
}

void TWrapLabel::Paint()
{
    TCanvas *canvas = Canvas();
    TRect r = ClientRect();
    if (!Transparent())
    {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(r);
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->DrawText(Caption(), r, DrawFlags);
}

TOwnerLock::~TOwnerLock()
{
    if (FLocked)
        FLocked->RemoveFreeNotification(this);
}

void TOwnerLock::Lock(TCustomForm *Owner)
{
    // Releasing first means one lock holds at most one form.
    Unlock();
    // A window that is already disabled is not taken, so Unlock never enables a window that was
    // disabled elsewhere.
    if (!Owner || !Owner->HandleAllocated() || !IsWindowEnabled(Owner->Handle()))
        return;
    EnableWindow(Owner->Handle(), FALSE);
    FLocked = Owner;
    Owner->FreeNotification(this);
}

void TOwnerLock::Unlock()
{
    TCustomForm *owner = FLocked;
    if (!owner)
        return;
    // Cleared before anything else, so a second Unlock returns at once.
    FLocked = nullptr;
    owner->RemoveFreeNotification(this);
    if (owner->HandleAllocated())
        EnableWindow(owner->Handle(), TRUE);
}

void TOwnerLock::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The freed form is forgotten, so a later Unlock or the destructor does not touch it.
    if (Operation == opRemove && AComponent == FLocked)
        FLocked = nullptr;
}

void LoadSystemIcon(TBitmap *Picture, LPCSTR Icon, TColor Background)
{
    int size = GetSystemMetrics(SM_CXICON);
    Picture->SetSize(size, size);
    TCanvas *canvas = Picture->Canvas();
    canvas->Brush()->SetColor(Background);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(Rect(0, 0, size, size));
    // Shared system icons are not destroyed by their user.
    if (HICON icon = LoadIconA(nullptr, Icon))
        DrawIcon(canvas->Handle(), 0, 0, icon);
}

HWND WindowOfForm(TCustomForm *Form)
{
    return Form ? Form->Handle() : nullptr;
}

TCustomForm *FormOfWindow(HWND Window)
{
    return Window ? dynamic_cast<TCustomForm *>(TWinControl::FromHandle(Window)) : nullptr;
}
