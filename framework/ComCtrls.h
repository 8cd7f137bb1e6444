// Common controls: the tool bar with its buttons, the status bar, the header, the list view and
// the page control with its tab sheets. Each is the system's control class made through the layer's
// one window procedure, so its notifications arrive reflected (CN_NOTIFY, CN_COMMAND, CN_DRAWITEM)
// on the control's own object.
#pragma once

#include "framework/Controls.h"
#include "framework/ImgList.h"
#include "framework/StringList.h"

#include <memory>
#include <vector>

class TPopupMenu;

enum TCustomDrawStage
{
    cdPrePaint,
    cdPostPaint,
    cdPreErase,
    cdPostErase
};
enum TCustomDrawStateItem
{
    cdsSelected,
    cdsGrayed,
    cdsDisabled,
    cdsChecked,
    cdsFocused,
    cdsDefault,
    cdsHot,
    cdsMarked,
    cdsIndeterminate
};
using TCustomDrawState = TSet<TCustomDrawStateItem>;
TCustomDrawState CustomDrawState(UINT ItemState);

// --- TToolBar, TToolButton --------------------------------------------------------------------

enum TToolButtonStyle
{
    tbsButton,
    tbsCheck,
    tbsDropDown,
    tbsSeparator,
    tbsDivider
};

class TToolBar;

// One button of a tool bar (its Parent). Hint is shown as the button's tooltip; a drop-down
// button opens DropdownMenu below itself from its arrow or from CheckMenuDropdown.
class TToolButton : public TControl
{
  public:
    explicit TToolButton(TComponent *AOwner);
    ~TToolButton() override;

    void SetParent(TWinControl *AParent) override;
    TToolBar *ToolBar() const;
    int Index() const;

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle Value);
    TPopupMenu *DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu *Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    void SetEnabled(bool Value) override;
    void SetVisible(bool Value) override;
    // Opens the drop-down menu below the button (as its arrow does); false without a menu.
    bool CheckMenuDropdown();
    void Click() override;

  protected:
    void SetTextInternal(const AnsiString &Value) override;
    void Notification(TComponent *AComponent, TOperation Operation) override;

  private:
    friend class TToolBar;
    void Changed();

    int FImageIndex = -1;
    TToolButtonStyle FStyle = tbsButton;
    TPopupMenu *FDropdownMenu = nullptr;
    bool FDown = false;
    int FCommand = 0; // the system's button id while the bar shows it
};

enum TTBCustomDrawFlag
{
    tbNoEdges,
    tbHiliteHotTrack,
    tbNoOffset,
    tbNoMark,
    tbNoEtchedEffect
};
using TTBCustomDrawFlags = TSet<TTBCustomDrawFlag>;

using TToolBarAdvancedCustomDrawEvent = std::function<void(
    TToolBar *Sender, const TRect &ARect, TCustomDrawStage Stage, bool &DefaultDraw)>;
using TToolBarAdvancedCustomDrawButtonEvent =
    std::function<void(TToolBar *Sender, TToolButton *Button, TCustomDrawState State,
                       TCustomDrawStage Stage, TTBCustomDrawFlags &Flags, bool &DefaultDraw)>;

// A row of buttons. Tool buttons and other controls placed on it stand in creation order; a
// window control (a panel, another tool bar) keeps its width and takes a place in the row.
class TToolBar : public TWinControl
{
  public:
    explicit TToolBar(TComponent *AOwner);

    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value);
    bool List() const { return FList; }
    void SetList(bool Value);
    bool Wrapable() const { return FWrapable; }
    void SetWrapable(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int Value);
    TImageList *Images() const { return FImages; }
    void SetImages(TImageList *Value);
    TImageList *DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TImageList *Value);

    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TToolButton *Buttons(int Index) const { return FButtons.at(Index); }
    // The button's rectangle in the bar's client coordinates.
    TRect ButtonRect(TToolButton *Button);
    // The canvas of the custom-draw events (the bar's DC while they run).
    TCanvas *Canvas() { return &FCanvas; }

    TToolBarAdvancedCustomDrawEvent OnAdvancedCustomDraw;
    // Called for each button before the system draws it (cdPrePaint: flags and DefaultDraw
    // count there) and after (cdPostPaint: on top of its face, hot or pressed as it is).
    TToolBarAdvancedCustomDrawButtonEvent OnAdvancedCustomDrawButton;

    // Lays the row out again (after buttons or controls were added, moved or resized).
    void UpdateButtons();

  protected:
    void CreateParams(TCreateParams &Params) override;
    void HandleCreated() override;
    void WndProc(TMessage &Message) override;
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void AlignControls(TControl *AControl, TRect &Rect) override;

  private:
    friend class TToolButton;
    void HandleNotify(TMessage &Message);
    LRESULT CustomDraw(NMTBCUSTOMDRAW *Draw);
    TToolButton *ButtonByCommand(int Command) const;
    void ApplyImages();
    void ApplyButtonState(TToolButton *Button);

    bool FFlat = false;
    bool FShowCaptions = false;
    bool FList = false;
    bool FWrapable = true;
    bool FAutoSize = false;
    int FButtonWidth = 23;
    int FButtonHeight = 22;
    TImageList *FImages = nullptr;
    TImageList *FDisabledImages = nullptr;
    std::vector<TToolButton *> FButtons;
    // Window controls standing in the row, with the index of the slot they stand in.
    std::vector<std::pair<TWinControl *, int>> FPlaced;
    TControlCanvas FCanvas;
    bool FUpdating = false;
    // Tooltip texts must outlive the notification that asks for them.
    AnsiString FTipText;
    std::wstring FTipTextW;
};

// --- TStatusBar -------------------------------------------------------------------------------

class TStatusBar;

class TStatusPanel : public TObject
{
  public:
    explicit TStatusPanel(TStatusBar *Owner) : FOwner(Owner) {}
    AnsiString Text() const { return FText; }
    void SetText(const AnsiString &Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

  private:
    TStatusBar *FOwner;
    AnsiString FText;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

// A bar at the bottom of a form: panels of given widths (the last takes the rest), or one
// simple text over the whole bar; a size grip at the right when the form can be sized.
class TStatusBar : public TWinControl
{
  public:
    explicit TStatusBar(TComponent *AOwner);

    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    AnsiString SimpleText() const { return FSimpleText; }
    void SetSimpleText(const AnsiString &Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    TStatusPanel *Panels(int Index) const { return FPanels.at(Index).get(); }
    TStatusPanel *AddPanel();
    void ClearPanels();
    // The text of a panel as the bar's window holds it (what is shown).
    AnsiString ShownText(int Index);

  protected:
    void CreateParams(TCreateParams &Params) override;
    void HandleCreated() override;
    void WndProc(TMessage &Message) override;

  private:
    friend class TStatusPanel;
    void UpdatePanels();

    bool FSimplePanel = false;
    AnsiString FSimpleText;
    bool FSizeGrip = true;
    std::vector<std::unique_ptr<TStatusPanel>> FPanels;
};

// --- THeaderControl ---------------------------------------------------------------------------

class THeaderControl;

// One column title of a header: its text, width in pixels and the alignment of the text.
class THeaderSection : public TObject
{
  public:
    THeaderSection(THeaderControl *Owner, int Index) : FOwner(Owner), FIndex(Index) {}
    int Index() const { return FIndex; }
    AnsiString Text() const { return FText; }
    void SetText(const AnsiString &Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // The section's left edge: the sum of the widths before it.
    int Left() const;

  private:
    friend class THeaderControl;
    THeaderControl *FOwner;
    int FIndex;
    AnsiString FText;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

using TSectionNotifyEvent = std::function<void(THeaderControl *Sender, THeaderSection *Section)>;

// A row of column titles above a list (at the top of its parent by default). A user who drags a
// divider changes the section's Width; OnSectionResize follows once the drag ends. A flat
// header draws its sections without raised edges.
class THeaderControl : public TWinControl
{
  public:
    explicit THeaderControl(TComponent *AOwner);

    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    int SectionCount() const { return static_cast<int>(FSections.size()); }
    THeaderSection *Sections(int Index) const { return FSections.at(Index).get(); }
    THeaderSection *AddSection(const AnsiString &Text, int Width,
                               TAlignment Alignment = taLeftJustify);
    void ClearSections();
    // The text and width of a section as the header's window holds them (what is shown).
    AnsiString ShownText(int Index);
    int ShownWidth(int Index);

    TSectionNotifyEvent OnSectionResize;

  protected:
    void CreateParams(TCreateParams &Params) override;
    void HandleCreated() override;
    void WndProc(TMessage &Message) override;

  private:
    friend class THeaderSection;
    void UpdateSection(int Index);
    void UpdateSections();
    void HandleNotify(TMessage &Message);

    bool FFlat = false;
    std::vector<std::unique_ptr<THeaderSection>> FSections;
};

// --- TListView --------------------------------------------------------------------------------

class TListView;
class TListItem;

class TListColumn : public TObject
{
  public:
    TListColumn(TListView *Owner, int Index) : FOwner(Owner), FIndex(Index) {}
    AnsiString Caption() const { return FCaption; }
    void SetCaption(const AnsiString &Value);
    int Width() const;
    void SetWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

  private:
    friend class TListView;
    void Apply();
    TListView *FOwner;
    int FIndex;
    AnsiString FCaption;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

class TListItem : public TObject
{
  public:
    TListItem(TListView *Owner, int Index) : FOwner(Owner), FIndex(Index) {}
    AnsiString Caption() const { return FCaption; }
    void SetCaption(const AnsiString &Value);
    TStringList *SubItems() { return &FSubItems; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    void *Data = nullptr;
    int Index() const { return FIndex; }
    TListView *Owner() const { return FOwner; }
    bool Selected() const;
    void SetSelected(bool Value);
    bool Focused() const;
    void SetFocused(bool Value);
    void MakeVisible(bool PartialOK = false);
    TRect DisplayRect() const;
    // Shows changed captions or sub-items at once.
    void Update();

  private:
    friend class TListView;
    friend class TListItems;
    TListView *FOwner;
    int FIndex;
    AnsiString FCaption;
    TStringList FSubItems;
    int FImageIndex = -1;
};

// The rows. In owner-data mode only Count is kept; Item(i) then is a row filled by OnData.
class TListItems : public TObject
{
  public:
    explicit TListItems(TListView *Owner) : FOwner(Owner) {}
    ~TListItems() override;
    int Count() const;
    void SetCount(int Value);
    TListItem *Add();
    TListItem *Insert(int Index);
    void Delete(int Index);
    void Clear();
    TListItem *Item(int Index);
    TListItem *operator[](int Index) { return Item(Index); }
    void BeginUpdate();
    void EndUpdate();

  private:
    friend class TListView;
    void Renumber(int From);
    TListView *FOwner;
    std::vector<std::unique_ptr<TListItem>> FItems;
    int FCount = 0; // owner-data rows
    int FUpdateCount = 0;
};

enum TItemChange
{
    ctText,
    ctImage,
    ctState
};
enum TItemFind
{
    ifData,
    ifPartialString,
    ifExactString,
    ifNearest
};
enum TSearchDirection
{
    sdLeft,
    sdRight,
    sdAbove,
    sdBelow,
    sdAll
};

using TLVOwnerDataEvent = std::function<void(TObject *Sender, TListItem *Item)>;
using TLVOwnerDataFindEvent = std::function<void(
    TObject *Sender, TItemFind Find, const AnsiString &FindString, const TPoint &FindPosition,
    void *FindData, int StartIndex, TSearchDirection Direction, bool Wrap, int &Index)>;
using TLVCustomDrawItemEvent = std::function<void(TListView *Sender, TListItem *Item,
                                                  TCustomDrawState State, bool &DefaultDraw)>;
using TLVChangeEvent = std::function<void(TObject *Sender, TListItem *Item, TItemChange Change)>;

// A list of rows with columns (report style by default). Captions and sub-items are handed to
// the system on demand, so changing them costs nothing until the row is shown. In owner-data
// mode the rows live in the program: OnData fills the row the view is about to show, and only
// the rows on screen are asked for. The image lists are never freed by the view (a shared
// system image list stays alive).
class TListView : public TWinControl
{
  public:
    // Inside the class: the file list control has a view style of its own (list or large
    // icons) with the same names, and a window that shows both includes both headers.
    enum TViewStyle
    {
        vsIcon,
        vsSmallIcon,
        vsList,
        vsReport
    };

    explicit TListView(TComponent *AOwner);
    ~TListView() override;

    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle Value);
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    TListColumn *Columns(int Index) const { return FColumns.at(Index).get(); }
    TListColumn *AddColumn(const AnsiString &Caption = "", int Width = 50);
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool Value);
    bool GridLines() const { return FGridLines; }
    void SetGridLines(bool Value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool OwnerData() const { return FOwnerData; }
    void SetOwnerData(bool Value);
    TImageList *SmallImages() const { return FSmallImages; }
    void SetSmallImages(TImageList *Value);
    TImageList *LargeImages() const { return FLargeImages; }
    void SetLargeImages(TImageList *Value);

    TListItems *Items() { return &FItems; }
    // The first selected row (nullptr when none), the focused row, the selected index (-1).
    TListItem *Selected();
    void SetSelected(TListItem *Item);
    TListItem *ItemFocused();
    void SetItemFocused(TListItem *Item);
    int ItemIndex();
    void SetItemIndex(int Value);
    int SelCount();
    int TopIndex();
    int VisibleRowCount();
    void MakeVisible(int Index, bool PartialOK = false);
    // The canvas of OnCustomDrawItem (the row's DC while it runs).
    TCanvas *Canvas() { return &FCanvas; }

    TLVOwnerDataEvent OnData;
    TLVOwnerDataFindEvent OnDataFind;
    TLVCustomDrawItemEvent OnCustomDrawItem;
    TLVChangeEvent OnChange;

  protected:
    void CreateParams(TCreateParams &Params) override;
    void HandleCreated() override;
    void WndProc(TMessage &Message) override;
    void Notification(TComponent *AComponent, TOperation Operation) override;

  private:
    friend class TListItems;
    friend class TListItem;
    friend class TListColumn;
    void HandleNotify(TMessage &Message);
    LRESULT CustomDraw(NMLVCUSTOMDRAW *Draw);
    void FillDispInfo(LVITEMA &Item);
    void UpdateExStyle();
    void InsertSystemItem(int Index);
    TListItem *DataItem(int Index);

    TViewStyle FViewStyle = vsReport;
    std::vector<std::unique_ptr<TListColumn>> FColumns;
    bool FShowColumnHeaders = true;
    bool FGridLines = false;
    bool FRowSelect = false;
    bool FReadOnly = false;
    bool FMultiSelect = false;
    bool FHideSelection = true;
    bool FOwnerData = false;
    TImageList *FSmallImages = nullptr;
    TImageList *FLargeImages = nullptr;
    TListItems FItems;
    TListItem FDataItem; // the owner-data row being filled
    TControlCanvas FCanvas;
    AnsiString FDispText; // text handed to the view; it must outlive the notification
};

// --- TPageControl, TTabSheet ------------------------------------------------------------------

class TPageControl;

// One page of a page control: the controls placed on it show while it is the active page.
class TTabSheet : public TWinControl
{
  public:
    explicit TTabSheet(TComponent *AOwner);
    ~TTabSheet() override;
    TPageControl *PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl *Value);
    int PageIndex() const;
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);

  protected:
    void SetTextInternal(const AnsiString &Value) override;

  private:
    friend class TPageControl;
    TPageControl *FPageControl = nullptr;
    int FImageIndex = -1;
};

using TDrawTabEvent =
    std::function<void(TWinControl *Control, int TabIndex, const TRect &Rect, bool Active)>;

// Pages under a row of tabs; OwnerDraw tabs are painted by OnDrawTab on Canvas.
class TPageControl : public TWinControl
{
  public:
    explicit TPageControl(TComponent *AOwner);
    // Its pages outlive it as objects (their owner frees them, or the base class as children):
    // they forget the page control here, so that they do not reach back into it.
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet *Pages(int Index) const { return FPages.at(Index); }
    TTabSheet *ActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet *Value);
    int ActivePageIndex() const;
    void SetActivePageIndex(int Value);
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);
    TImageList *Images() const { return FImages; }
    void SetImages(TImageList *Value);
    TCanvas *Canvas() { return &FCanvas; }

    TDrawTabEvent OnDrawTab;
    TNotifyEvent OnChange;

  protected:
    void CreateParams(TCreateParams &Params) override;
    void HandleCreated() override;
    void WndProc(TMessage &Message) override;
    void AdjustClientRect(TRect &Rect) override;
    void Notification(TComponent *AComponent, TOperation Operation) override;

  private:
    friend class TTabSheet;
    void InsertPage(TTabSheet *Page);
    void RemovePage(TTabSheet *Page);
    void UpdateTabs();
    void ShowActive();

    std::vector<TTabSheet *> FPages;
    TTabSheet *FActivePage = nullptr;
    bool FOwnerDraw = false;
    TImageList *FImages = nullptr;
    TControlCanvas FCanvas;
};
