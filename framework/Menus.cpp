/*
 * Builds system menus from a tree of TMenuItem objects and routes the system's menu messages back
 * to them. Each item owns its children, gets a command id from one shared pool and creates its
 * menu handle only when first asked, then refills it from its visible children whenever something
 * changes. Every entry carries its item's pointer as item data, so drawing and measuring messages
 * find their item directly, while commands, shortcuts and sub-menu handles are found by a
 * depth-first FindItem. TMenu holds the root item. Each TPopupMenu joins one process-wide list
 * whose single hidden window receives the messages of tracked pop-ups and offers each to every
 * live pop-up.
 */
#include "framework/Menus.h"

#include "framework/Forms.h"
#include "framework/SysUtils.h"
#include "framework/Threads.h"

#include <algorithm>
#include <set>
#include <vector>

namespace
{

// --- Shortcut texts ---------------------------------------------------------------------------

struct KeyName
{
    WORD Key;
    const char *Name;
};

// Names for the keys outside the letter, digit, function and numpad ranges of KeyText.
// TextToShortCut reads these same names back and takes the first key that matches, so a duplicate
// name would leave the later key unreachable from text.
const KeyName KeyNames[] = {
    {VK_BACK, "BkSp"},    {VK_TAB, "Tab"},        {VK_RETURN, "Enter"},  {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"},  {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},     {VK_END, "End"},
    {VK_HOME, "Home"},    {VK_LEFT, "Left"},      {VK_UP, "Up"},         {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},    {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},    {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},    {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num ."}, {VK_DIVIDE, "Num /"},
    {VK_OEM_1, ";"},      {VK_OEM_PLUS, "="},     {VK_OEM_COMMA, ","},   {VK_OEM_MINUS, "-"},
    {VK_OEM_PERIOD, "."}, {VK_OEM_2, "/"},        {VK_OEM_3, "`"},       {VK_OEM_4, "["},
    {VK_OEM_5, "\\"},     {VK_OEM_6, "]"},        {VK_OEM_7, "'"},       {VK_APPS, "Apps"},
};

// Letters and digits are their own virtual-key codes, so 'K' gives "K"; VK_F1 + 4 gives "F5" and
// VK_NUMPAD0 + 3 gives "Num 3". An unknown key gives "", which ShortCutToText turns into no text
// at all.
AnsiString KeyText(WORD Key)
{
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
        return AnsiString(1, static_cast<char>(Key));
    if (Key >= VK_F1 && Key <= VK_F24)
        return "F" + IntToStr(Key - VK_F1 + 1);
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9)
        return "Num " + IntToStr(Key - VK_NUMPAD0);
    for (const KeyName &k : KeyNames)
        if (k.Key == Key)
            return k.Name;
    return "";
}

// Command ids of menu items: WM_COMMAND carries 16 bits; ids in use are skipped.
std::set<UINT> &UsedCommands()
{
    static std::set<UINT> used;
    return used;
}

// Ids run from 0x100 to 0xEFFF and then wrap to 0x100, skipping any id still in the set. The id
// handed out is not stepped past here; the next call finds it in the set and moves on. 0 is never
// given out, which PopupChoice relies on to tell a cancelled menu apart.
UINT AllocateCommand()
{
    static UINT next = 0x100;
    auto &used = UsedCommands();
    while (used.count(next) || next == 0)
        next = next >= 0xEFFF ? 0x100 : next + 1;
    used.insert(next);
    return next;
}

// Takes every entry out of a menu without destroying the sub-menus (their items own them).
void DetachEntries(HMENU Menu)
{
    // RemoveMenu, unlike DeleteMenu, leaves a sub-menu's handle alive, so each child item keeps
    // the handle it owns. Position 0 is taken out until the count reaches 0.
    while (GetMenuItemCount(Menu) > 0)
        RemoveMenu(Menu, 0, MF_BYPOSITION);
}

// The system's menu font, for measuring and drawing owner-drawn items.
void AssignMenuFont(TFont *Font)
{
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof(ncm);
    // When the metrics cannot be read, the font keeps its current face and only the colour below
    // is set.
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        Font->AssignLogFont(ncm.lfMenuFont);
    Font->SetColor(clMenuText);
}

// Splits "Caption\tRight" into the two parts; without a tab the right part is the shortcut's.
void SplitCaption(const TMenuItem *Item, AnsiString &Left, AnsiString &Right)
{
    // "Open\tCtrl+O" splits into "Open" and "Ctrl+O"; "Open" with the shortcut Ctrl+O gives the
    // same pair. A tab in the caption wins over the shortcut.
    AnsiString caption = Item->Caption();
    size_t tab = caption.find('\t');
    if (tab != AnsiString::npos)
    {
        Left = caption.substr(0, tab);
        Right = caption.substr(tab + 1);
    }
    else
    {
        Left = caption;
        Right = ShortCutToText(Item->ShortCut());
    }
}

// Used only for measuring: each "&" with a character after it is dropped and that character kept,
// so "&File" gives "File" and "A&&B" gives "A&B". A trailing "&" stays.
AnsiString StripHotkey(const AnsiString &Text)
{
    AnsiString s;
    for (size_t i = 0; i < Text.size(); ++i)
    {
        if (Text[i] == '&' && i + 1 < Text.size())
            ++i;
        s += Text[i];
    }
    return s;
}

// The caption as shown ("&&" as "&", the "&" of the hot key left out) and the position of the hot
// key's letter in it (-1 without one).
AnsiString ShownCaption(const AnsiString &Text, int &Mnemonic)
{
    // For "Save &As" the shown text is "Save As" and Mnemonic is 5, a byte offset into the shown
    // text. Only the first single "&" sets it, and "A&&B" gives "A&B" with -1.
    AnsiString shown;
    Mnemonic = -1;
    for (size_t i = 0; i < Text.size(); ++i)
    {
        if (Text[i] == '&' && i + 1 < Text.size())
        {
            ++i;
            if (Text[i] != '&' && Mnemonic < 0)
                Mnemonic = static_cast<int>(shown.size());
        }
        shown += Text[i];
    }
    return shown;
}

// Readies a canvas lent a menu's DC: the menu font on the menu colour.
void PrepareMenuCanvas(TCanvas &Canvas)
{
    AssignMenuFont(Canvas.Font());
    Canvas.Brush()->SetColor(clMenu);
}

// --- The pop-up owner window ------------------------------------------------------------------

// The live pop-up menus and the one hidden window that owns them while they are tracked.
class TPopupList
{
  public:
    // Created on first use and kept to the end of the program, so the window procedure's captured
    // pointer stays valid.
    static TPopupList &Instance()
    {
        static TPopupList list;
        return list;
    }
    void Add(TPopupMenu *Menu) { FMenus.push_back(Menu); }
    void Remove(TPopupMenu *Menu)
    {
        FMenus.erase(std::remove(FMenus.begin(), FMenus.end(), Menu), FMenus.end());
    }
    HWND Window()
    {
        // The hidden window is made on the first pop-up that is tracked and is never destroyed.
        if (!FWindow)
            FWindow = AllocateHWnd([this](UINT Msg, WPARAM wParam, LPARAM lParam) {
                return WndMethod(Msg, wParam, lParam);
            });
        return FWindow;
    }

  private:
    LRESULT WndMethod(UINT Msg, WPARAM wParam, LPARAM lParam)
    {
        TMessage message{Msg, wParam, lParam, 0};
        // A copy is walked because a handler such as an OnClick may create or destroy pop-ups and
        // so change FMenus. Each menu is checked against the live list again, so one destroyed
        // during an earlier dispatch is skipped.
        for (TPopupMenu *menu : std::vector<TPopupMenu *>(FMenus))
            if (std::find(FMenus.begin(), FMenus.end(), menu) != FMenus.end() &&
                menu->DispatchMenuMessage(message))
                return message.Result;
        // A selection that no pop-up claimed, such as the menu closing, clears the hint.
        if (Msg == WM_MENUSELECT && Application)
            Application->SetHint("");
        return DefWindowProcA(FWindow, Msg, wParam, lParam);
    }

    std::vector<TPopupMenu *> FMenus;
    HWND FWindow = nullptr;
};

bool PopupHookInstalled = false;

// The hook is set once, on the first TPopupMenu. It returns false, leaving the request to the
// caller, for any component that is not a pop-up or whose AutoPopup is off.
void InstallPopupHook()
{
    if (PopupHookInstalled)
        return;
    PopupHookInstalled = true;
    SetPopupMenuHook([](TComponent *Menu, TControl *Control, TPoint Screen) {
        auto *popup = dynamic_cast<TPopupMenu *>(Menu);
        if (!popup || !popup->AutoPopup())
            return false;
        popup->SetPopupComponent(Control);
        popup->Popup(Screen.x, Screen.y);
        return true;
    });
}

} // namespace

// --- Shortcuts --------------------------------------------------------------------------------

TShortCut ShortCut(WORD Key, TShiftState Shift)
{
    // The key has to fit in the low byte; a code above 0xFF gives scNone. The modifiers are bits
    // above it, so Ctrl+'S' is 'S' | scCtrl.
    if (Key & 0xFF00)
        return scNone;
    TShortCut s = Key;
    if (Shift.Contains(ssShift))
        s |= scShift;
    if (Shift.Contains(ssCtrl))
        s |= scCtrl;
    if (Shift.Contains(ssAlt))
        s |= scAlt;
    return s;
}

void ShortCutToKey(TShortCut ShortCut, WORD &Key, TShiftState &Shift)
{
    // The inverse of ShortCut: the low byte is the key and each modifier bit adds its shift state.
    Key = ShortCut & 0xFF;
    Shift = TShiftState();
    if (ShortCut & scShift)
        Shift << ssShift;
    if (ShortCut & scCtrl)
        Shift << ssCtrl;
    if (ShortCut & scAlt)
        Shift << ssAlt;
}

// The modifiers are always written in the order Ctrl, Shift, Alt, so Ctrl+Shift+'S' gives
// "Ctrl+Shift+S". A key with no name gives "" even when modifiers are set.
AnsiString ShortCutToText(TShortCut ShortCut)
{
    AnsiString key = KeyText(ShortCut & 0xFF);
    if (key.empty())
        return "";
    AnsiString s;
    if (ShortCut & scCtrl)
        s += "Ctrl+";
    if (ShortCut & scShift)
        s += "Shift+";
    if (ShortCut & scAlt)
        s += "Alt+";
    return s + key;
}

TShortCut TextToShortCut(const AnsiString &Text)
{
    AnsiString rest = Text;
    TShortCut mods = 0;
    // Prefixes are peeled again and again, in any order and without case, so "shift+ctrl+s"
    // parses. "rest.size() > len" demands something after the prefix, so "Ctrl+" alone stays as
    // the key name and then matches nothing.
    for (;;)
    {
        bool found = false;
        for (auto [prefix, bit] : {std::pair<const char *, TShortCut>{"Ctrl+", scCtrl},
                                   {"Shift+", scShift},
                                   {"Alt+", scAlt}})
        {
            size_t len = strlen(prefix);
            if (rest.size() > len && CompareText(rest.substr(0, len), prefix) == 0)
            {
                mods |= bit;
                rest = rest.substr(len);
                found = true;
            }
        }
        if (!found)
            break;
    }
    // Every code is run through KeyText, so exactly the names that ShortCutToText writes are
    // accepted, "Num +" giving VK_ADD for example. Text that names no key gives scNone.
    for (int key = 1; key < 256; ++key)
    {
        AnsiString name = KeyText(static_cast<WORD>(key));
        if (!name.empty() && CompareText(name, rest) == 0)
            return static_cast<TShortCut>(key | mods);
    }
    return scNone;
}

// --- TMenuItem --------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent *AOwner) : TComponent(AOwner), FCommand(AllocateCommand())
{
}

TMenuItem::~TMenuItem()
{
    // Each child is unhooked (FParent cleared) before it is deleted, so its destructor does not
    // call back into this item's Remove and rebuild a half-destroyed menu. Children go from the
    // back.
    Destroying_();
    if (FParent)
        FParent->Remove(this);
    while (!FItems.empty())
    {
        TMenuItem *item = FItems.back();
        FItems.pop_back();
        item->FParent = nullptr;
        delete item;
    }
    // The entries are detached before FHandle is released, so no entry still refers to the
    // sub-menu handles of children that are already gone.
    if (FHandle.valid())
        DetachEntries(FHandle.get());
    // The id goes back to the pool for AllocateCommand to reuse.
    UsedCommands().erase(FCommand);
}

TMenu *TMenuItem::GetParentMenu() const
{
    // Only the topmost item's FMenu is read, so an item in a tree that no TMenu roots gives
    // nullptr, and owner drawing and images are then off for it.
    const TMenuItem *item = this;
    while (item->FParent)
        item = item->FParent;
    return item->FMenu;
}

bool TMenuItem::TopLevel() const
{
    // True for the entries shown in a menu bar itself: direct children of a bar's root item.
    return FParent && FParent->FMenu && FParent->FMenu->IsMenuBar();
}

TMenuItem *TMenuItem::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    return FItems[static_cast<size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem *Item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem *Item)
{
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem *Item)
{
    // An item has one parent at most; null is refused with the same error. Index may equal
    // Count(), which appends.
    if (!Item || Item->FParent)
        throw EMenuError("Menu item is already in a menu");
    if (Index < 0 || Index > Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    // A checked radio item that comes in unchecks the checked radio items of its group, so the
    // newest one wins.
    if (Item->FChecked && Item->FRadioItem)
        Item->UncheckGroup();
    Changed();
}

void TMenuItem::Delete(int Index)
{
    // Items() throws EListError on a bad index before anything changes. Unlike Remove, Delete also
    // frees the item.
    TMenuItem *item = Items(Index);
    Remove(item);
    delete item;
}

void TMenuItem::Remove(TMenuItem *Item)
{
    // An item that is not a child is ignored. While this item is being destroyed there is no
    // rebuild, only the entries are detached.
    int index = IndexOf(Item);
    if (index < 0)
        return;
    FItems.erase(FItems.begin() + index);
    Item->FParent = nullptr;
    if (!Destroying())
        Changed();
    else if (FHandle.valid())
        DetachEntries(FHandle.get());
}

void TMenuItem::Clear()
{
    // Deleting from the end keeps the remaining indexes valid; every child is freed.
    while (!FItems.empty())
        Delete(Count() - 1);
}

HMENU TMenuItem::Handle()
{
    if (!FHandle.valid())
    {
        // Only a menu bar's root gets a bar handle; every other level is a pop-up. The handle is
        // filled from the children at once, and a failed creation throws with the system's error
        // text.
        bool bar = FMenu && FMenu->IsMenuBar();
        FHandle = vcl::MenuHandle(bar ? CreateMenu() : CreatePopupMenu());
        if (!FHandle.valid())
            throw EMenuError(SysErrorMessage(GetLastError()));
        RebuildHandle();
    }
    return FHandle.get();
}

void TMenuItem::FillItemInfo(MENUITEMINFOA &Info, AnsiString &Text)
{
    // Text is an out parameter because dwTypeData points into it: the caller must keep it alive
    // until InsertMenuItemA has copied it. dwItemData carries this item, which is how WM_DRAWITEM
    // and WM_MEASUREITEM find it and ContainsItem checks it.
    TMenu *menu = GetParentMenu();
    bool ownerDraw = menu && menu->OwnerDraw();
    Info.cbSize = sizeof(Info);
    Info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    Info.fType = 0;
    if (ownerDraw)
        Info.fType |= MFT_OWNERDRAW;
    if (IsLine())
        Info.fType |= MFT_SEPARATOR;
    if (FRadioItem)
        Info.fType |= MFT_RADIOCHECK;
    Info.fState =
        (FChecked ? MFS_CHECKED : 0) | (FEnabled ? 0 : MFS_GRAYED) | (FDefault ? MFS_DEFAULT : 0);
    Info.wID = FCommand;
    // Asking a child with children for its handle creates and fills its sub-menu, so a whole tree
    // of handles is built level by level.
    Info.hSubMenu = FItems.empty() ? nullptr : Handle();
    Info.dwItemData = reinterpret_cast<ULONG_PTR>(this);
    if (!ownerDraw && !IsLine())
    {
        AnsiString left, right;
        SplitCaption(this, left, right);
        // The right part follows a tab, so the system aligns it on the right, as in
        // "Open\tCtrl+O".
        Text = right.empty() ? left : left + "\t" + right;
        Info.fMask |= MIIM_STRING;
        Info.dwTypeData = Text.data();
        Info.cch = static_cast<UINT>(Text.size());
        if (HasBitmap())
        {
            Info.fMask |= MIIM_BITMAP;
            Info.hbmpItem = FBitmap->Handle();
        }
    }
}

void TMenuItem::RebuildHandle()
{
    // Nothing happens until the handle exists; Handle() fills it when it is made.
    if (!FHandle.valid())
        return;
    HMENU menu = FHandle.get();
    DetachEntries(menu);
    UINT pos = 0;
    for (TMenuItem *item : FItems)
    {
        // Hidden items get no entry, so menu positions count visible items only and can differ
        // from FItems indexes, which WM_MENUCHAR has to follow.
        if (!item->FVisible)
            continue;
        MENUITEMINFOA info{};
        AnsiString text;
        item->FillItemInfo(info, text);
        InsertMenuItemA(menu, pos++, TRUE, &info);
    }
    // Only the root tells its menu, which redraws a bar.
    if (TMenu *owner = GetParentMenu(); owner && !FParent)
        owner->MenuChanged();
}

void TMenuItem::Changed(bool Rebuild)
{
    // A setter that changes only this item's own look passes false: its entry lives in the
    // parent's menu, so only the parent is rebuilt. true also refills this item's own sub-menu
    // after its children changed.
    if (Rebuild)
        RebuildHandle();
    if (FParent)
        FParent->RebuildHandle();
    // The menu bar shows top-level changes only after it is drawn again.
    if (TMenu *menu = GetParentMenu(); menu && menu->IsMenuBar() && menu->WindowHandle())
        DrawMenuBar(menu->WindowHandle());
}

void TMenuItem::SetCaption(const AnsiString &Value)
{
    // Each setter returns early on an unchanged value and so rebuilds nothing.
    if (Value == FCaption)
        return;
    FCaption = Value;
    Changed(false);
}

void TMenuItem::SetShortCut(TShortCut Value)
{
    if (Value == FShortCut)
        return;
    FShortCut = Value;
    Changed(false);
}

void TMenuItem::UncheckGroup()
{
    if (!FParent)
        return;
    // Only siblings with the radio flag and the same group index are cleared. FChecked is set
    // directly, without a rebuild each; the caller's Changed rebuilds the parent and so refreshes
    // every sibling's entry.
    for (TMenuItem *item : FParent->FItems)
        if (item != this && item->FRadioItem && item->FGroupIndex == FGroupIndex && item->FChecked)
            item->FChecked = false;
}

void TMenuItem::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    if (Value && FRadioItem)
        UncheckGroup();
    Changed(false);
}

void TMenuItem::SetRadioItem(bool Value)
{
    if (Value == FRadioItem)
        return;
    FRadioItem = Value;
    if (FChecked && Value)
        UncheckGroup();
    Changed(false);
}

void TMenuItem::SetGroupIndex(int Value)
{
    if (Value == FGroupIndex)
        return;
    FGroupIndex = Value;
    // A checked radio item moved into another group unchecks the checked radio items already
    // there.
    if (FChecked && FRadioItem)
        UncheckGroup();
    Changed(false);
}

void TMenuItem::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Changed(false);
}

void TMenuItem::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    Changed(false);
}

void TMenuItem::SetDefault(bool Value)
{
    if (Value == FDefault)
        return;
    FDefault = Value;
    Changed(false);
}

void TMenuItem::SetImageIndex(int Value)
{
    if (Value == FImageIndex)
        return;
    FImageIndex = Value;
    Changed(false);
}

TBitmap *TMenuItem::Bitmap()
{
    // Created on first access. Its OnChange rebuilds the parent so the entry takes up the changed
    // bitmap.
    if (!FBitmap)
    {
        FBitmap = std::make_unique<TBitmap>();
        FBitmap->OnChange = [this](TObject *) { Changed(false); };
    }
    return FBitmap.get();
}

void TMenuItem::Click()
{
    // Without a handler a click does nothing.
    if (OnClick)
        OnClick(this);
}

void TMenuItem::DrawItem(TCanvas *ACanvas, TRect ARect, bool Selected)
{
    if (OnDrawItem)
        OnDrawItem(this, ACanvas, ARect, Selected);
    else
        DefaultDraw(ACanvas, ARect, Selected);
}

void TMenuItem::DefaultDraw(TCanvas *ACanvas, TRect ARect, bool Selected)
{
    ACanvas->Brush()->SetColor(Selected ? clHighlight : clMenu);
    ACanvas->FillRect(ARect);
    if (IsLine())
    {
        // A separator is a line across the middle of its rectangle, 2 pixels in from each side.
        int y = (ARect.top + ARect.bottom) / 2;
        ACanvas->Pen()->SetColor(clBtnShadow);
        ACanvas->MoveTo(ARect.left + 2, y);
        ACanvas->LineTo(ARect.right - 2, y);
        return;
    }
    // Disabled text is grey whether selected or not.
    ACanvas->Font()->SetColor(!FEnabled ? clGrayText : Selected ? clHighlightText : clMenuText);
    ACanvas->Brush()->SetStyle(bsClear);
    AnsiString left, right;
    SplitCaption(this, left, right);
    // A bar entry shows only its caption, centred, with no image column or right-hand text.
    if (TopLevel())
    {
        DrawMenuCaption(ACanvas, left, ARect, DT_CENTER);
        return;
    }
    TMenu *menu = GetParentMenu();
    // Centres a 16-pixel image: in a 20-pixel rectangle it starts 2 pixels below the top.
    int imageTop = ARect.top + (ARect.bottom - ARect.top - 16) / 2;
    // The check mark, drawn as a letter in a 12 by 12 box, takes the image column before an image
    // or bitmap.
    if (FChecked)
    {
        TRect check = Rect(ARect.left + 4, imageTop + 2, ARect.left + 16, imageTop + 14);
        ACanvas->DrawText(FRadioItem ? "o" : "v", check, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    else if (menu && menu->Images() && FImageIndex >= 0)
        menu->Images()->Draw(ACanvas, ARect.left + 2, imageTop, FImageIndex, FEnabled);
    else if (HasBitmap())
        ACanvas->Draw(ARect.left + 2, imageTop, FBitmap.get());
    TRect text = ARect;
    // The 24-pixel image column matches the width MeasureItem allows for it.
    text.left += 24;
    DrawMenuCaption(ACanvas, left, text, DT_LEFT);
    if (!right.empty())
    {
        text.right -= 8;
        ACanvas->DrawText(right, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    ACanvas->Brush()->SetStyle(bsSolid);
}

void TMenuItem::MeasureItem(TCanvas *ACanvas, int &Width, int &Height)
{
    // The default: room for an image column, the caption and the right-hand text.
    AnsiString left, right;
    SplitCaption(this, left, right);
    // The widths match DefaultDraw: 24 for the image column, 8 of padding, and four spaces plus 8
    // before the right-hand text. OnMeasureItem runs last and can change any of them.
    if (IsLine())
    {
        Width = 10;
        Height = GetSystemMetrics(SM_CYMENUSIZE) / 2;
    }
    else if (TopLevel())
    {
        Width = ACanvas->TextWidth(StripHotkey(left)) + 8;
        Height = GetSystemMetrics(SM_CYMENU);
    }
    else
    {
        Width = 24 + ACanvas->TextWidth(StripHotkey(left)) + 8;
        if (!right.empty())
            Width += ACanvas->TextWidth("    " + right) + 8;
        // At least 20 pixels, so a 16-pixel image fits with room.
        Height = std::max(ACanvas->TextHeight("Wg") + 6, 20);
    }
    if (OnMeasureItem)
        OnMeasureItem(this, ACanvas, Width, Height);
}

// --- Drawing captions -------------------------------------------------------------------------

void DrawMenuCaption(TCanvas *Canvas, const AnsiString &Caption, const TRect &R, UINT Align)
{
    int mnemonic = -1;
    const AnsiString shown = ShownCaption(Caption, mnemonic);
    // Nothing is drawn without a DC or with an empty caption.
    if (shown.empty() || !Canvas->Handle())
        return;
    // The byte offsets where the letters begin (a double-byte character is one letter), and where
    // each begins and the last one ends by the font's measures.
    std::vector<size_t> starts;
    // CharNextA steps over a double-byte character as one letter. For "Save As", starts runs 0 to
    // 7, and the final entry is the end of the text.
    for (const char *c = shown.c_str(); *c; c = ::CharNextA(c))
        starts.push_back(static_cast<size_t>(c - shown.c_str()));
    starts.push_back(shown.size());
    std::vector<int> at(starts.size(), 0);
    // at[i] is the width of the text up to starts[i], so at[0] is 0 and at.back() is the whole
    // width. Each letter is drawn at its own measured offset, so the underline lands exactly under
    // its letter.
    for (size_t i = 1; i < starts.size(); ++i)
        at[i] = Canvas->TextWidth(shown.substr(0, starts[i]));
    const int width = at.back();
    int x = R.left;
    if (Align & DT_CENTER)
        x = R.left + (R.right - R.left - width) / 2;
    else if (Align & DT_RIGHT)
        x = R.right - width;
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(Canvas->Handle(), &metrics);
    // Centres the text by the font's full height.
    const int y = R.top + (R.bottom - R.top - metrics.tmHeight) / 2;
    for (size_t i = 0; i + 1 < starts.size(); ++i)
        Canvas->TextOut(x + at[i], y, shown.substr(starts[i], starts[i + 1] - starts[i]));
    if (mnemonic < 0)
        return;
    // The mnemonic is a byte offset; if it does not begin a letter, as with the second byte of a
    // double-byte character, no underline is drawn.
    const auto letter = std::find(starts.begin(), starts.end(), static_cast<size_t>(mnemonic));
    if (letter == starts.end() || letter + 1 == starts.end())
        return;
    const size_t index = static_cast<size_t>(letter - starts.begin());
    const TColor pen = Canvas->Pen()->Color();
    Canvas->Pen()->SetColor(Canvas->Font()->Color());
    // The underline lies one pixel below the baseline, from the letter's start to the next
    // letter's start, in the font colour; the pen colour is put back afterwards.
    const int line = y + metrics.tmAscent + 1;
    Canvas->MoveTo(x + at[index], line);
    Canvas->LineTo(x + at[index + 1], line);
    Canvas->Pen()->SetColor(pen);
}

// --- TMenu ------------------------------------------------------------------------------------

TMenu::TMenu(TComponent *AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr))
{
    // The root item has no owner and is held by this menu; setting its FMenu lets GetParentMenu of
    // every descendant find this menu.
    FItems->FMenu = this;
}

TMenu::~TMenu()
{
    Destroying_();
    // A window destroys the menu bar it shows: the bar is taken off first.
    if (FWindowHandle && IsWindow(FWindowHandle) && FItems->FHandle.valid() &&
        GetMenu(FWindowHandle) == FItems->FHandle.get())
        ::SetMenu(FWindowHandle, nullptr);
    FItems.reset();
}

void TMenu::SetImages(TImageList *Value)
{
    if (Value == FImages)
        return;
    // Free notification makes a destroyed image list clear FImages through Notification.
    if (FImages)
        RemoveFreeNotification(FImages);
    FImages = Value;
    if (FImages)
        FreeNotification(FImages);
    FItems->RebuildHandle();
}

void TMenu::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages)
        FImages = nullptr;
}

void TMenu::SetOwnerDraw(bool Value)
{
    if (Value == FOwnerDraw)
        return;
    FOwnerDraw = Value;
    // Every level changes its item types.
    std::function<void(TMenuItem *)> rebuild = [&](TMenuItem *item) {
        for (TMenuItem *child : item->FItems)
            rebuild(child);
        item->RebuildHandle();
    };
    rebuild(FItems.get());
}

void TMenu::MenuChanged()
{
    if (IsMenuBar() && FWindowHandle)
        DrawMenuBar(FWindowHandle);
}

TMenuItem *TMenu::FindItem(UINT Value, TFindItemKind Kind)
{
    // Depth-first: each child is tested before its own subtree, so the first match in that order
    // wins. The root is matched only by handle. fkShortCut skips scNone, so items without a
    // shortcut never match.
    std::function<TMenuItem *(TMenuItem *)> find = [&](TMenuItem *item) -> TMenuItem * {
        for (TMenuItem *child : item->FItems)
        {
            bool match = false;
            switch (Kind)
            {
            case fkCommand:
                match = child->FCommand == Value;
                break;
            case fkHandle:
                match =
                    child->FHandle.valid() &&
                    child->FHandle.get() == reinterpret_cast<HMENU>(static_cast<UINT_PTR>(Value));
                break;
            case fkShortCut:
                match = child->FShortCut != scNone && child->FShortCut == Value;
                break;
            }
            if (match)
                return child;
            if (TMenuItem *found = find(child))
                return found;
        }
        return nullptr;
    };
    if (Kind == fkHandle && FItems->FHandle.valid() &&
        FItems->FHandle.get() == reinterpret_cast<HMENU>(static_cast<UINT_PTR>(Value)))
        return FItems.get();
    return find(FItems.get());
}

bool TMenu::ContainsItem(const TMenuItem *Item) const
{
    for (const TMenuItem *i = Item; i; i = i->FParent)
        if (i == FItems.get())
            return true;
    return false;
}

bool TMenu::IsShortCut(const TWMKey &Key)
{
    // The item and every ancestor below the root must be enabled, so a disabled sub-menu blocks
    // the shortcuts of its items. True means the key was used and the item clicked.
    TShortCut shortCut = ::ShortCut(Key.CharCode, KeyDataToShiftState(Key.KeyData));
    if (shortCut == scNone)
        return false;
    TMenuItem *item = FindItem(shortCut, fkShortCut);
    if (!item)
        return false;
    for (TMenuItem *i = item; i && i != FItems.get(); i = i->FParent)
        if (!i->FEnabled)
            return false;
    item->Click();
    return true;
}

bool TMenu::DispatchMenuMessage(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_COMMAND: {
        // A non-zero LParam marks a control's notification; a high word of 0 comes from a menu, 1
        // from an accelerator, and anything else is refused.
        if (Message.LParam != 0 || HIWORD(Message.WParam) > 1)
            return false;
        TMenuItem *item = FindItem(LOWORD(Message.WParam), fkCommand);
        if (!item)
            return false;
        item->Click();
        return true;
    }
    case WM_DRAWITEM: {
        auto *dis = reinterpret_cast<DRAWITEMSTRUCT *>(Message.LParam);
        // Only entries from this menu's tree are handled, so other menus whose messages reach the
        // same window get theirs.
        if (dis->CtlType != ODT_MENU || !ContainsItem(reinterpret_cast<TMenuItem *>(dis->itemData)))
            return false;
        HandleDrawItem(Message);
        return true;
    }
    case WM_MEASUREITEM: {
        auto *mis = reinterpret_cast<MEASUREITEMSTRUCT *>(Message.LParam);
        if (mis->CtlType != ODT_MENU || !ContainsItem(reinterpret_cast<TMenuItem *>(mis->itemData)))
            return false;
        HandleMeasureItem(Message);
        return true;
    }
    case WM_MENUCHAR: {
        // The system finds no mnemonics in owner-drawn entries: the entries whose captions
        // have the typed character after their "&" are found here. A letter that one enabled
        // entry has runs it. A letter that several entries share moves the highlight on to the
        // next of them (after the highlighted one, round to the first) and runs none: Enter
        // runs the one it is on, as with the mnemonics the system finds itself. A disabled
        // entry's letter highlights it and never runs it.
        auto menu = reinterpret_cast<HMENU>(Message.LParam);
        TMenuItem *parent =
            menu == FItems->Handle()
                ? FItems.get()
                : FindItem(static_cast<UINT>(reinterpret_cast<UINT_PTR>(menu)), fkHandle);
        if (!parent)
            return false;
        const char key = static_cast<char>(LOWORD(Message.WParam));
        std::vector<int> matches;
        bool enabled = false;
        int highlighted = -1;
        int position = 0;
        // Positions count visible items only, matching the entries that RebuildHandle made.
        // enabled reflects the last match and is used only when there is one.
        for (TMenuItem *item : parent->FItems)
        {
            if (!item->Visible())
                continue;
            if (!item->IsLine() && ::IsAccel(key, item->Caption()))
            {
                matches.push_back(position);
                enabled = item->Enabled();
            }
            if (::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_HILITE)
                highlighted = position;
            ++position;
        }
        if (matches.empty())
            return false;
        if (matches.size() == 1 && enabled)
        {
            Message.Result = MAKELRESULT(matches.front(), MNC_EXECUTE);
            return true;
        }
        // With matches at positions 1, 4 and 6 and the highlight on 4, the highlight moves to 6;
        // from 6 it wraps to 1; with none highlighted (-1) it goes to 1.
        const auto next = std::upper_bound(matches.begin(), matches.end(), highlighted);
        const int chosen = next == matches.end() ? matches.front() : *next;
        // Wine's menu loop takes MNC_SELECT for "no such letter" and moves nothing; the
        // highlight set here moves in both, and Enter runs the entry it is on.
        ::HiliteMenuItem(IsMenuBar() ? FWindowHandle : TPopupMenu::PopupWindow(), menu,
                         static_cast<UINT>(chosen), MF_BYPOSITION | MF_HILITE);
        Message.Result = MAKELRESULT(chosen, MNC_SELECT);
        return true;
    }
    case WM_INITMENUPOPUP: {
        // WParam holds the handle of the sub-menu being opened. The root opening is claimed but
        // clicks nothing.
        TMenuItem *item = FindItem(static_cast<UINT>(Message.WParam), fkHandle);
        if (!item)
            return false;
        // A sub-menu's own OnClick runs as it opens, so it can fill itself.
        if (item != FItems.get())
            item->Click();
        return true;
    }
    case WM_MENUSELECT: {
        HMENU menu = reinterpret_cast<HMENU>(Message.LParam);
        UINT flags = HIWORD(Message.WParam);
        // A null menu or flags of 0xFFFF mean the menu is closing; the message is left unclaimed.
        if (!menu || (flags == 0xFFFF))
            return false;
        TMenuItem *item = nullptr;
        if (flags & MF_POPUP)
        {
            // For a sub-menu entry the low word is its position, not a command id, so the item is
            // found by the sub-menu's handle.
            HMENU sub = GetSubMenu(menu, LOWORD(Message.WParam));
            item = sub ? FindItem(static_cast<UINT>(reinterpret_cast<UINT_PTR>(sub)), fkHandle)
                       : nullptr;
        }
        else
            item = FindItem(LOWORD(Message.WParam), fkCommand);
        if (!item)
            return false;
        if (Application)
            Application->SetHint(item->Hint());
        return true;
    }
    }
    return false;
}

void TMenu::HandleDrawItem(TMessage &Message)
{
    auto *dis = reinterpret_cast<DRAWITEMSTRUCT *>(Message.LParam);
    auto *item = reinterpret_cast<TMenuItem *>(dis->itemData);
    TCanvas canvas;
    // The canvas borrows the system's DC for this entry only; the DC state is restored when the
    // scope ends.
    TCanvasDcScope scope(canvas, dis->hDC, TCanvasDcScope::RestoreDcState);
    PrepareMenuCanvas(canvas);
    bool selected = (dis->itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    item->DrawItem(&canvas, dis->rcItem, selected);
    Message.Result = 1;
}

void TMenu::HandleMeasureItem(TMessage &Message)
{
    auto *mis = reinterpret_cast<MEASUREITEMSTRUCT *>(Message.LParam);
    auto *item = reinterpret_cast<TMenuItem *>(mis->itemData);
    // No DC comes with WM_MEASUREITEM, so a screen DC is used, with the same font as drawing.
    vcl::WindowDc dc(nullptr);
    TCanvas canvas;
    TCanvasDcScope scope(canvas, dc.get(), TCanvasDcScope::RestoreDcState);
    PrepareMenuCanvas(canvas);
    int width = 0, height = 0;
    item->MeasureItem(&canvas, width, height);
    // Negative sizes from OnMeasureItem become 0.
    mis->itemWidth = static_cast<UINT>(std::max(width, 0));
    mis->itemHeight = static_cast<UINT>(std::max(height, 0));
    Message.Result = 1;
}

// --- TPopupMenu -------------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent *AOwner) : TMenu(AOwner)
{
    InstallPopupHook();
    // Joining the list lets the hidden window pass this pop-up its messages; the destructor takes
    // it out again.
    TPopupList::Instance().Add(this);
}

TPopupMenu::~TPopupMenu()
{
    TPopupList::Instance().Remove(this);
}

HWND TPopupMenu::PopupWindow()
{
    return TPopupList::Instance().Window();
}

void TPopupMenu::Notification(TComponent *AComponent, TOperation Operation)
{
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent)
        FPopupComponent = nullptr;
}

void TPopupMenu::SetPopupComponent(TComponent *Value)
{
    if (Value == FPopupComponent)
        return;
    if (FPopupComponent)
        RemoveFreeNotification(FPopupComponent);
    FPopupComponent = Value;
    if (Value)
        FreeNotification(Value);
}

UINT TPopupMenu::TrackFlags() const
{
    // TPM_RIGHTBUTTON lets either mouse button choose an entry; the alignment places the menu
    // against X.
    UINT flags = TPM_RIGHTBUTTON;
    switch (FAlignment)
    {
    case paLeft:
        flags |= TPM_LEFTALIGN;
        break;
    case paRight:
        flags |= TPM_RIGHTALIGN;
        break;
    case paCenter:
        flags |= TPM_CENTERALIGN;
        break;
    }
    return flags;
}

void TPopupMenu::Popup(int X, int Y)
{
    // OnPopup runs before Handle() is asked for and the menu is shown, so it can still change the
    // items. The chosen command arrives later as WM_COMMAND at the hidden window.
    if (OnPopup)
        OnPopup(this);
    TrackPopupMenu(Handle(), TrackFlags(), X, Y, 0, PopupWindow(), nullptr);
}

TMenuItem *TPopupMenu::PopupChoice(int X, int Y)
{
    if (OnPopup)
        OnPopup(this);
    // With TPM_RETURNCMD the command comes back here instead of as a posted WM_COMMAND.
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(Handle(), TrackFlags() | TPM_RETURNCMD, X, Y, 0, PopupWindow(), nullptr));
    // 0 means the menu was closed without a choice.
    return command != 0 ? FindItem(command, fkCommand) : nullptr;
}

// --- Building helpers -------------------------------------------------------------------------

TMenuItem *NewItem(TComponent *Owner, const AnsiString &Caption, TShortCut ShortCut,
                   TNotifyEvent OnClick, int Tag)
{
    // The item is owned by Owner but sits in no menu; the caller adds it with Add or Insert.
    auto *item = new TMenuItem(Owner);
    item->SetCaption(Caption);
    item->SetShortCut(ShortCut);
    item->OnClick = std::move(OnClick);
    item->Tag = Tag;
    return item;
}

TMenuItem *NewLine(TComponent *Owner)
{
    return NewItem(Owner, "-");
}
