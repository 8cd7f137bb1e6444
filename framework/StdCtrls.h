// Standard controls: label, push button, edit box, combo box, check box, radio button and
// group box. The window controls are the system's BUTTON, EDIT and COMBOBOX classes, made
// through the layer's one window procedure (Controls.h), so their notifications arrive as
// reflected CN_COMMAND / CN_DRAWITEM messages on the control itself.
#pragma once

#include "framework/Controls.h"
#include "framework/StringList.h"

#include <memory>

// --- TLabel -----------------------------------------------------------------------------------

enum TTextLayout
{
    tlTop,
    tlCenter,
    tlBottom
};

// A windowless text. An '&' marks the accelerator: it is underlined, and Alt+letter moves the
// focus to FocusControl.
class TCustomLabel : public TGraphicControl
{
  public:
    explicit TCustomLabel(TComponent *AOwner);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    // A transparent label leaves its background to the parent.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    TWinControl *FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl *Value);

  protected:
    void Paint() override;
    void WndProc(TMessage &Message) override;
    void Notification(TComponent *AComponent, TOperation Operation) override;
    // DT_ flags for the text as the properties ask.
    UINT DrawTextFlags() const;
    // Sizes the label to its text (AutoSize): the width too unless it wraps.
    void AdjustBounds();

  private:
    bool FAutoSize = true;
    bool FWordWrap = false;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FTransparent = false;
    bool FShowAccelChar = true;
    TWinControl *FFocusControl = nullptr;
};

class TLabel : public TCustomLabel
{
  public:
    using TCustomLabel::TCustomLabel;
};

// --- TButton ----------------------------------------------------------------------------------

class TButtonControl : public TWinControl
{
  public:
    explicit TButtonControl(TComponent *AOwner);
};

// A push button. Enter clicks the default button (or the focused button), Esc the cancel
// button; a click sets the form's ModalResult to the button's.
class TButton : public TButtonControl
{
  public:
    explicit TButton(TComponent *AOwner);

    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value) { FModalResult = Value; }
    // Presses the button from code (Click with its ModalResult).
    void Click() override;

  protected:
    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    // Draws the button as the dialog's default (thick frame) or not.
    virtual void SetButtonStyle(bool ADefault);
    // True while Enter would press this button.
    bool Active() const { return FActive; }

  private:
    bool FDefault = false;
    bool FCancel = false;
    bool FActive = false;
    int FModalResult = 0;
};

// --- TEdit ------------------------------------------------------------------------------------

enum TEditCharCase
{
    ecNormal,
    ecUpperCase,
    ecLowerCase
};

class TCustomEdit : public TWinControl
{
  public:
    explicit TCustomEdit(TComponent *AOwner);

    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char Value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    // Height follows the font (text height plus the border).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool OEMConvert() const { return FOEMConvert; }
    void SetOEMConvert(bool Value);
    bool Modified();
    void SetModified(bool Value);

    int SelStart();
    void SetSelStart(int Value);
    int SelLength();
    void SetSelLength(int Value);
    AnsiString SelText();
    void SetSelText(const AnsiString &Value);
    void SelectAll();
    void Clear() { SetText(""); }

    TNotifyEvent OnChange;

  protected:
    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    void HandleCreated() override;
    virtual void Change();
    virtual void AdjustHeight();

  private:
    int FMaxLength = 0;
    char FPasswordChar = 0;
    TEditCharCase FCharCase = ecNormal;
    bool FReadOnly = false;
    bool FAutoSelect = true;
    bool FAutoSize = true;
    bool FHideSelection = true;
    bool FOEMConvert = false;
};

class TEdit : public TCustomEdit
{
  public:
    using TCustomEdit::TCustomEdit;
};

// --- TComboBox --------------------------------------------------------------------------------

enum TComboBoxStyle
{
    csDropDown,
    csSimple,
    csDropDownList,
    csOwnerDrawFixed,
    csOwnerDrawVariable
};
enum TOwnerDrawStateItem
{
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

using TDrawItemEvent =
    std::function<void(TWinControl *Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl *Control, int Index, int &Height)>;

class TCustomComboBox;

// The combo box's entries, read and written in the control's window.
class TComboBoxStrings : public TStrings
{
  public:
    explicit TComboBoxStrings(TCustomComboBox *ComboBox) : FComboBox(ComboBox) {}

    int Add(const AnsiString &S) override;
    void Insert(int Index, const AnsiString &S) override;
    void Delete(int Index) override;
    void Clear() override;
    int IndexOf(const AnsiString &S) const override;

  protected:
    AnsiString Get(int Index) const override;
    int GetCount() const override;
    TObject *GetItemObject(int Index) const override;
    void PutItemObject(int Index, TObject *AObject) override;
    void SetUpdateState(bool Updating) override;

  private:
    HWND Wnd() const;
    TCustomComboBox *FComboBox;
};

class TCustomComboBox : public TWinControl
{
  public:
    explicit TCustomComboBox(TComponent *AOwner);
    ~TCustomComboBox() override;

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    TStrings *Items() { return &FItems; }
    void SetItems(const TStrings *Value) { FItems.Assign(Value); }
    int ItemIndex();
    void SetItemIndex(int Value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    bool DroppedDown();
    void SetDroppedDown(bool Value);
    int ItemHeight();
    void SetItemHeight(int Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    void SelectAll();
    // The canvas an owner-draw handler paints on (the item's DC during OnDrawItem).
    TCanvas *Canvas() { return &FCanvas; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

  protected:
    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    void HandleCreated() override;
    void DestroyWnd() override;
    void SetTextInternal(const AnsiString &Value) override;
    virtual void Change();
    virtual void DropDown();
    // Owner drawing: the default fills the item and writes its text.
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int &Height);

  private:
    friend class TComboBoxStrings;
    void HandleCommand(TMessage &Message);
    void HandleDrawItem(TMessage &Message);

    TComboBoxStyle FStyle = csDropDown;
    TComboBoxStrings FItems;
    TControlCanvas FCanvas;
    int FDropDownCount = 8;
    int FItemHeight = 0;
    int FMaxLength = 0;
    bool FSorted = false;
    // Entries kept while the window is re-made.
    std::unique_ptr<TStringList> FSaveItems;
    int FSaveIndex = -1;
};

class TComboBox : public TCustomComboBox
{
  public:
    using TCustomComboBox::TCustomComboBox;
};

// --- TCheckBox, TRadioButton ------------------------------------------------------------------

enum TCheckBoxState
{
    cbUnchecked,
    cbChecked,
    cbGrayed
};

// A check box: a click (or Space) toggles it; setting Checked from code fires OnClick too.
class TCustomCheckBox : public TButtonControl
{
  public:
    explicit TCustomCheckBox(TComponent *AOwner);

    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    // taRightJustify: the text to the right of the box (the default).
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

  protected:
    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    void HandleCreated() override;
    virtual void Toggle();

  private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TAlignment FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox
{
  public:
    using TCustomCheckBox::TCustomCheckBox;
};

// A radio button: checking it unchecks the other radio buttons of its parent. It is a tab stop
// while checked, and gaining the focus from the keyboard checks it.
class TRadioButton : public TButtonControl
{
  public:
    explicit TRadioButton(TComponent *AOwner);

    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

  protected:
    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    void HandleCreated() override;

  private:
    bool FChecked = false;
    TAlignment FAlignment = taRightJustify;
};

// --- TGroupBox --------------------------------------------------------------------------------

// A frame with a caption around other controls; Alt+accelerator focuses its first control.
class TCustomGroupBox : public TCustomControl
{
  public:
    explicit TCustomGroupBox(TComponent *AOwner);

  protected:
    void Paint() override;
    void AdjustClientRect(TRect &Rect) override;
    void WndProc(TMessage &Message) override;
};

class TGroupBox : public TCustomGroupBox
{
  public:
    using TCustomGroupBox::TCustomGroupBox;
};

// A label of fixed size placed on Parent: auto-sizing is switched off before the size is set,
// so that taking the parent's font does not shrink it to its (still empty) text.
TLabel *PlaceFixedLabel(TWinControl *Parent, TComponent *Owner, int Left, int Top, int Width,
                        int Height);

// --- TListBox ---------------------------------------------------------------------------------

enum TListBoxStyle
{
    lbStandard,
    lbOwnerDrawFixed,
    lbOwnerDrawVariable
};

class TCustomListBox;

// The list box's entries, read and written in the control's window; objects ride along as the
// entries' item data.
class TListBoxStrings : public TStrings
{
  public:
    explicit TListBoxStrings(TCustomListBox *ListBox) : FListBox(ListBox) {}

    int Add(const AnsiString &S) override;
    void Insert(int Index, const AnsiString &S) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;

  protected:
    AnsiString Get(int Index) const override;
    void Put(int Index, const AnsiString &S) override;
    int GetCount() const override;
    TObject *GetItemObject(int Index) const override;
    void PutItemObject(int Index, TObject *AObject) override;
    void SetUpdateState(bool Updating) override;

  private:
    HWND Wnd() const;
    TCustomListBox *FListBox;
};

// A list of entries; owner-drawn styles paint each row through OnDrawItem on Canvas (fixed
// rows of ItemHeight, or variable rows measured by OnMeasureItem). Entries and the selection
// survive a re-made window.
class TCustomListBox : public TWinControl
{
  public:
    explicit TCustomListBox(TComponent *AOwner);
    ~TCustomListBox() override;

    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    TStrings *Items() { return &FItems; }
    int ItemIndex();
    void SetItemIndex(int Value);
    int TopIndex();
    void SetTopIndex(int Value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    // The entry at a client point (-1 when none).
    int ItemAtPos(TPoint Pos, bool Existing = true);
    TRect ItemRect(int Index);
    void Clear() { FItems.Clear(); }
    TCanvas *Canvas() { return &FCanvas; }

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

  protected:
    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    void HandleCreated() override;
    void DestroyWnd() override;
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);

  private:
    friend class TListBoxStrings;
    TListBoxStyle FStyle = lbStandard;
    TListBoxStrings FItems;
    TControlCanvas FCanvas;
    int FItemHeight = 16;
    std::unique_ptr<TStringList> FSaveItems;
    int FSaveIndex = -1;
};

class TListBox : public TCustomListBox
{
  public:
    using TCustomListBox::TCustomListBox;
};

// --- TMemo ------------------------------------------------------------------------------------

enum TScrollStyle
{
    ssNone,
    ssHorizontal,
    ssVertical,
    ssBoth
};

// A multi-line edit; Lines is its text one line per string (read and written whole).
class TMemo : public TCustomEdit
{
  public:
    explicit TMemo(TComponent *AOwner);
    ~TMemo() override;
    TStrings *Lines();
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value) { FWantReturns = Value; }

  protected:
    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    void AdjustHeight() override {}

  private:
    class TMemoStrings;
    std::unique_ptr<TMemoStrings> FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
    bool FWantReturns = true;
};

// --- TRadioGroup ------------------------------------------------------------------------------

// A group box with one radio button per entry of Items, in Columns columns; ItemIndex is the
// checked entry (-1: none) and a change fires OnClick.
class TRadioGroup : public TCustomGroupBox
{
  public:
    explicit TRadioGroup(TComponent *AOwner);
    ~TRadioGroup() override;
    TStrings *Items() { return &FItems; }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    TRadioButton *Buttons(int Index) const { return FButtons.at(Index); }

  protected:
    void BoundsChanged() override;

  private:
    void UpdateButtons();
    void ArrangeButtons();

    TStringList FItems;
    std::vector<TRadioButton *> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FUpdating = false;
};
