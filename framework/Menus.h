// Menus and shortcuts: TMenuItem, the menu bar TMainMenu, the context menu TPopupMenu, and the
// shortcut type with its texts ("Ctrl+Shift+C", "Alt+Enter", "F10", "Num /").
//
// Lifetime rule: an item owns its sub-items (Add/Insert hand them over; Delete and Clear free
// them, Remove gives one back) and its own sub-menu handle; the menu owns its top-level items.
// The HMENU of a sub-menu is only ever destroyed by its item: before an item rebuilds its menu
// or lets its handle go, it takes every entry out with RemoveMenu, so the system never frees a
// sub-menu with its parent. A menu bar is taken off its form before either of them goes.
//
// Messages: the form of a main menu hands the menu's WM_COMMAND, WM_DRAWITEM, WM_MEASUREITEM,
// WM_INITMENUPOPUP and WM_MENUSELECT to it (Forms.cpp). Pop-up menus are tracked with one
// hidden utility window (AllocateHWnd) as their owner; it hands the same messages to the pop-up
// menu whose item they concern, so a pop-up works from any control. Items are found by walking
// the menu's own tree (by command id, sub-menu handle or item pointer), not by a global table.
#pragma once

#include "framework/Controls.h"
#include "framework/ImgList.h"
#include "framework/SysUtils.h"

#include <memory>
#include <vector>

// A key with its modifiers: the virtual key in the low byte, scShift/scCtrl/scAlt above.
using TShortCut = WORD;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

TShortCut ShortCut(WORD Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, WORD &Key, TShiftState &Shift);
// "Ctrl+Shift+C", "Alt+Enter", "F10", "Num /"; "" for scNone or a key without a name.
AnsiString ShortCutToText(TShortCut ShortCut);
// The reverse, modifiers in any order and case; scNone when the text is not a shortcut.
TShortCut TextToShortCut(const AnsiString &Text);

class TMenu;
class TMenuItem;

// A menu was used against its rules (an item put into two menus) or could not be made.
class EMenuError : public Exception
{
    using Exception::Exception;
};

using TMenuDrawItemEvent =
    std::function<void(TObject *Sender, TCanvas *ACanvas, TRect ARect, bool Selected)>;
using TMenuMeasureItemEvent =
    std::function<void(TObject *Sender, TCanvas *ACanvas, int &Width, int &Height)>;

// One entry of a menu, or a sub-menu when it has items of its own. A caption of "-" is a
// separator; "&" marks the mnemonic; text after a tab is shown right-aligned instead of the
// shortcut's text. Setters change the system menu at once (the menu is rebuilt).
class TMenuItem : public TComponent
{
  public:
    explicit TMenuItem(TComponent *AOwner);
    ~TMenuItem() override;

    AnsiString Caption() const { return FCaption; }
    void SetCaption(const AnsiString &Value);
    bool IsLine() const { return FCaption == "-"; }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    // Checking a radio item unchecks the radio items of its GroupIndex among its siblings.
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    // An image of the menu's Images (-1: none); Bitmap is the item's own picture.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TBitmap *Bitmap();
    bool HasBitmap() const { return FBitmap && FBitmap->Width() > 0; }
    AnsiString Hint() const { return FHint; }
    void SetHint(const AnsiString &Value) { FHint = Value; }

    // Sub-items.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem *Items(int Index) const;
    TMenuItem *operator[](int Index) const { return Items(Index); }
    int IndexOf(const TMenuItem *Item) const;
    void Add(TMenuItem *Item);
    void Insert(int Index, TMenuItem *Item);
    void Delete(int Index);       // frees the item
    void Remove(TMenuItem *Item); // gives the item back to the caller
    void Clear();                 // frees every sub-item
    TMenuItem *Parent() const { return FParent; }
    int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
    // The sub-menu's handle (made on first use); what WM_INITMENUPOPUP names when it opens.
    HMENU Handle();
    UINT Command() const { return FCommand; }
    // The menu this item belongs to (nullptr while it is in no menu).
    TMenu *GetParentMenu() const;

    virtual void Click();

    TNotifyEvent OnClick;
    TMenuDrawItemEvent OnDrawItem;
    TMenuMeasureItemEvent OnMeasureItem;

  protected:
    friend class TMenu;
    // Draws the item as the menu shows it, through OnDrawItem when assigned.
    virtual void DrawItem(TCanvas *ACanvas, TRect ARect, bool Selected);
    void DefaultDraw(TCanvas *ACanvas, TRect ARect, bool Selected);
    virtual void MeasureItem(TCanvas *ACanvas, int &Width, int &Height);

  private:
    void Changed(bool Rebuild = true);
    void RebuildHandle();
    void UncheckGroup();
    bool TopLevel() const;
    void FillItemInfo(MENUITEMINFOA &Info, AnsiString &Text);

    AnsiString FCaption;
    TShortCut FShortCut = scNone;
    bool FChecked = false;
    bool FRadioItem = false;
    int FGroupIndex = 0;
    bool FEnabled = true;
    bool FVisible = true;
    bool FDefault = false;
    int FImageIndex = -1;
    std::unique_ptr<TBitmap> FBitmap;
    AnsiString FHint;
    std::vector<TMenuItem *> FItems;
    TMenuItem *FParent = nullptr;
    TMenu *FMenu = nullptr; // set on the root item only
    vcl::MenuHandle FHandle;
    UINT FCommand;
};

enum TFindItemKind
{
    fkCommand,
    fkHandle,
    fkShortCut
};

// What TMainMenu and TPopupMenu share: the root item, the images and owner drawing.
class TMenu : public TComponent
{
  public:
    explicit TMenu(TComponent *AOwner);
    ~TMenu() override;

    TMenuItem *Items() { return FItems.get(); }
    HMENU Handle() { return FItems->Handle(); }
    TImageList *Images() const { return FImages; }
    void SetImages(TImageList *Value);
    // Every item is drawn and measured by the program (OnDrawItem/OnMeasureItem, or a plain
    // default drawing when an item has no handler).
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);

    TMenuItem *FindItem(UINT Value, TFindItemKind Kind);
    // True when Item is in this menu's tree.
    bool ContainsItem(const TMenuItem *Item) const;
    // Clicks the enabled item with this key's shortcut; true when one was clicked.
    bool IsShortCut(const TWMKey &Key);

    // The window messages of this menu, handed over by its form or by the pop-up window.
    // True when the message concerned this menu (Result is then set).
    bool DispatchMenuMessage(TMessage &Message);

    // The window whose menu bar shows this menu (set by the form), or nullptr.
    HWND WindowHandle() const { return FWindowHandle; }
    void SetWindowHandle(HWND Value) { FWindowHandle = Value; }

  protected:
    friend class TMenuItem;
    virtual bool IsMenuBar() const { return false; }
    void MenuChanged();
    void Notification(TComponent *AComponent, TOperation Operation) override;

  private:
    void HandleDrawItem(TMessage &Message);
    void HandleMeasureItem(TMessage &Message);

    std::unique_ptr<TMenuItem> FItems;
    TImageList *FImages = nullptr;
    bool FOwnerDraw = false;
    HWND FWindowHandle = nullptr;
};

// The menu bar of a form (TCustomForm::SetMenu).
class TMainMenu : public TMenu
{
  public:
    using TMenu::TMenu;

  protected:
    bool IsMenuBar() const override { return true; }
};

enum TPopupAlignment
{
    paLeft,
    paRight,
    paCenter
};

// A context menu: Popup shows it at a screen point and returns when it is closed; the chosen
// item's OnClick runs from the message loop right after. PopupComponent is the control it was
// shown for (set by the control layer on a right click, or by the caller).
class TPopupMenu : public TMenu
{
  public:
    explicit TPopupMenu(TComponent *AOwner);
    ~TPopupMenu() override;

    virtual void Popup(int X, int Y);
    // Shows the menu at a screen point and answers the item chosen, without running its OnClick;
    // nullptr when the menu was closed without a choice. For a caller that must act on the
    // choice before it returns (a drop, whose source waits for the outcome).
    TMenuItem *PopupChoice(int X, int Y);
    TComponent *PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent *Value);
    TPopupAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }

    TNotifyEvent OnPopup;

    // The hidden window that owns every pop-up while it is tracked.
    static HWND PopupWindow();

  protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;

  private:
    UINT TrackFlags() const;

    TComponent *FPopupComponent = nullptr;
    TPopupAlignment FAlignment = paLeft;
    bool FAutoPopup = true;
};

// Draws an owner-drawn entry's caption on one line in R (DT_LEFT, DT_CENTER or DT_RIGHT in
// Align, always centred vertically) in the canvas's font and font colour, without filling the
// background: "&&" shows "&", and the letter after the first single "&" is underlined. Each
// letter is put where the font's measures place it and the underline is measured the same way,
// so it stands under its letter also where the text drawing's own spacing differs from those
// measures (under Wine it does: a last letter's underline came one letter too far right).
void DrawMenuCaption(TCanvas *Canvas, const AnsiString &Caption, const TRect &R, UINT Align);

// A separator or an item with a caption, click handler and tag, made for Owner: how menus built
// in code add their entries.
TMenuItem *NewItem(TComponent *Owner, const AnsiString &Caption, TShortCut ShortCut = scNone,
                   TNotifyEvent OnClick = nullptr, int Tag = 0);
TMenuItem *NewLine(TComponent *Owner);
