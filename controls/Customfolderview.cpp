/*
 * Draws a folder tree as a grid in which each row holds a chain of expanded first children running
 * left to right, so deeper levels sit in later columns. TFolderRows numbers those rows from the
 * TTreeItems model, and the view rebuilds that index whenever the model calls ItemsChanged.
 * ItemsRemoving moves the focused, top and last item pointers out of a subtree before it goes, and
 * ItemsChanged then repairs them against the new rows. Redraw recalculates the layout and scroll
 * ranges, and painting goes into an off-screen bitmap that is copied to the window. Keyboard,
 * wheel, scroll bar and mouse input end in SetVertPos, SetHorzPos or a focus change that raises
 * OnChange, and typed characters drive a type-ahead search through SearchFolder.
 */
#include "controls/Customfolderview.h"

#include "controls/Fileselect.h"
#include "framework/Handles.h"
#include "framework/IniFiles.h"
#include "framework/SysUtils.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"

#include <algorithm>
#include <commctrl.h>

// Lines scrolled per wheel notch, taken from the system and falling back to 3 when the query
// fails. Being a std::function it can be reassigned, and HandleWheel uses 3 when it is empty.
std::function<UINT()> FolderViewWheelLines = [] {
    UINT lines = 3;
    if (!::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        lines = 3;
    return lines;
};

namespace
{

// Image list indexes.
constexpr int ImgFolder = 0;
// Indexes follow the order in which the constructor adds bitmaps (DIR, OPENDIR, HDD, FDD, NET,
// CD), so index 1 holds the OPENDIR bitmap.
constexpr int ImgHardDisk = 2;
constexpr int ImgFloppy = 3;
constexpr int ImgNetwork = 4;
constexpr int ImgCdRom = 5;
// Pixels of this colour become transparent when AddMasked builds each icon's mask.
constexpr TColor MagentaKey = 0xFF00FF;
// Height of the plus/minus bitmap, used to centre it vertically in a row.
constexpr int ButtonSize = 9;
// Icon height, used to centre icons vertically in a row.
constexpr int ImageSize = 16;

// Subtracts By from each channel and clamps at zero, after ColorToRGB resolves system colours.
// Example: RGB(100,200,50) darkened by 70 gives RGB(30,130,0).
TColor Darker(TColor Color, int By)
{
    const auto channel = [By](int Value) { return std::max(0, Value - By); };
    const COLORREF c = ColorToRGB(Color);
    return static_cast<TColor>(
        RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c))));
}

// Text measured on a screen DC in a font.
int MeasureText(TFont *Font, const AnsiString &Text, int *Height = nullptr)
{
    // A DC for the whole screen, so text can be measured without the control's own handle.
    vcl::WindowDc dc(nullptr);
    SIZE size{};
    {
        // The font stays selected only inside this block and is restored before the DC is
        // released.
        vcl::SelectObjectScope font(dc.get(), Font->Handle());
        ::GetTextExtentPoint32A(dc.get(), Text.data(), static_cast<int>(Text.size()), &size);
    }
    // Height is optional; CalculateParams uses it to size rows.
    if (Height)
        *Height = size.cy;
    return size.cx;
}

// True when an item's expanded first child continues its row, so the item's name must fit in one
// column.
bool HasExpandedChildren(const TTreeItem *Item)
{
    return Item->FirstChild && Item->Expanded();
}

} // namespace

// Returns the TFolderColors defaults when no file name is given or the file is missing; otherwise
// each colour comes from the "Basic" section.
TFolderColors ReadFolderColors(const AnsiString &ColorFile)
{
    TFolderColors colors;
    if (ColorFile.empty() || !FileExists(ColorFile))
        return colors;
    // A key the file lacks keeps the same default as no file at all.
    TIniFile ini(ColorFile);
    // Each key's fallback is the colour's current value, so an absent key leaves the default
    // unchanged.
    const auto read = [&ini](const char *Key, TColor &Color) {
        Color = static_cast<TColor>(ini.ReadInteger("Basic", Key, static_cast<int>(Color)));
    };
    read("TBACK", colors.Back);
    read("TLINE", colors.Line);
    read("TNORMAL", colors.Normal);
    read("TFOCUS", colors.Focus);
    read("TOPEN", colors.Open);
    read("THINT", colors.Hint);
    return colors;
}

// ---------------------------------------------------------------------------------------------
// TFolderRows

void TFolderRows::Clear()
{
    // FFirst holds the first item of each row; an empty FFirst makes Count() zero and First()
    // return nullptr.
    FFirst.clear();
    FLast = nullptr;
    FMaxLevel = 0;
}

// Walks items in NextVisible order. An item deeper than the one before it continues the current
// row as that item's expanded first child, while an item at the same or a shallower level starts a
// new row. Example: root(L0), A(L1), A1(L2), B(L1) puts root, A and A1 on row 0 and B on row 1.
// FMaxLevel ends as the deepest level relative to root, and FLast as the last visible item.
void TFolderRows::Build(const TTreeItems &Items)
{
    Clear();
    TTreeItem *root = Items.Root();
    if (!root)
        return;
    root->Row = 0;
    FFirst.push_back(root);
    FLast = root;
    int row = 0;
    int previous = root->Level;
    for (TTreeItem *item = Items.NextVisible(root); item; item = Items.NextVisible(item))
    {
        if (item->Level <= previous)
        {
            ++row;
            FFirst.push_back(item);
        }
        item->Row = row;
        previous = item->Level;
        FMaxLevel = std::max(FMaxLevel, item->Level - root->Level);
        FLast = item;
    }
}

// Returns nullptr for any row outside 0..Count()-1, so callers must check the result.
TTreeItem *TFolderRows::First(int Row) const
{
    return Row >= 0 && Row < Count() ? FFirst[Row] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Type-ahead

TTreeItem *SearchFolder(const TTreeItems &Items, const TTreeItem *Focused, const AnsiString &Text,
                        bool AfterFocused, bool All)
{
    // Scans from Focused, or from the item after it when AfterFocused is set, to the end, then
    // wraps from root back to the start. All walks collapsed items too, otherwise only visible
    // ones. It returns the first name starting with Text, or nullptr when there is no root, no
    // focus or no match.
    TTreeItem *root = Items.Root();
    if (!root || !Focused)
        return nullptr;
    const auto step = [&Items, All](const TTreeItem *Item) {
        return All ? Items.GetNext(Item) : Items.NextVisible(Item);
    };
    const auto matches = [&Text](const TTreeItem *Item) {
        return NameStartsWith(Item->Name(), Text);
    };
    TTreeItem *start = const_cast<TTreeItem *>(Focused);
    if (AfterFocused)
    {
        // When the focus is the last item, the scan wraps straight to root.
        start = step(Focused);
        if (!start)
            start = root;
    }
    for (TTreeItem *item = start; item; item = step(item))
        if (matches(item))
            return item;
    // When the first pass began at root it already covered the whole order, so the wrap-around
    // pass is skipped. It is also skipped when the focus is root.
    if (Focused == root || start == root)
        return nullptr;
    for (TTreeItem *item = root; item && item != start; item = step(item))
        if (matches(item))
            return item;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TCustomFolderView

TCustomFolderView::TCustomFolderView(TComponent *AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TTreeItems>(this)),
      FDriveFolders(std::make_unique<TStringList>()), FImages(std::make_unique<TImageList>(nullptr))
{
    // csCaptureMouse keeps mouse messages coming while a button is held, and csDoubleClicks makes
    // the second click arrive with ssDouble and a DblClick call.
    ControlStyle << csOpaque << csDoubleClicks << csCaptureMouse << csClickEvents;
    // Default size is 350 by 350 pixels; the position is kept.
    SetBounds(Left(), Top(), 350, 350);
    SetParentColor(false);
    SetColor(clWindow);
    SetTabStop(true);
    SetBorderStyle(bsSingle);
    // Reads a colour file beside the executable; without it the defaults apply.
    FColors = ReadFolderColors(Fileutil::ExecutableFolder() + "velmora.col");
    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    // The load order here fixes the image indexes used by RootImage and DrawItem.
    for (const char *name : {"DIR", "OPENDIR", "HDD", "FDD", "NET", "CD"})
    {
        TBitmap picture;
        picture.LoadFromResourceName(instance, name);
        FImages->AddMasked(&picture, MagentaKey);
    }
    // The expand/collapse buttons; DrawItem skips a bitmap that failed to load.
    FPlus.LoadFromResourceName(instance, "PLU");
    FMinus.LoadFromResourceName(instance, "MIN");
    // Every model change is routed to ItemsChanged, which rebuilds the rows.
    FItems->OnChange = [this](TObject *Sender) { ItemsChanged(Sender); };
}

TCustomFolderView::~TCustomFolderView()
{
    // FItems is destroyed only with the members after this body runs, so its links back to the
    // view are cut first.
    FItems->OnChange = nullptr;
    FItems->View = nullptr;
}

void TCustomFolderView::CreateParams(TCreateParams &Params)
{
    TCustomControl::CreateParams(Params);
    // Both scroll bars belong to the window itself; UpdateScrollRange sets their ranges and
    // enables or disables them.
    Params.Style |= WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
}

void TCustomFolderView::SetColors(const TFolderColors &Value)
{
    // Invalidate alone is enough here because colours do not affect row or column sizes.
    FColors = Value;
    Invalidate();
}

void TCustomFolderView::WndProc(TMessage &Message)
{
    switch (Message.Msg)
    {
    // Reporting the background as erased avoids a flash of the window colour before Paint.
    case WM_ERASEBKGND:
        // Paint covers every pixel.
        Message.Result = 1;
        return;
    case WM_GETDLGCODE:
        // Without this, a dialog would take the arrow keys and characters for its own navigation.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case WM_VSCROLL:
        // The high word carries the 16-bit thumb position for thumb messages.
        HandleVScroll(LOWORD(Message.WParam), HIWORD(Message.WParam));
        Message.Result = 0;
        return;
    case WM_HSCROLL:
        // The horizontal thumb position is read as a signed 16-bit value.
        HandleHScroll(LOWORD(Message.WParam), static_cast<short>(HIWORD(Message.WParam)));
        Message.Result = 0;
        return;
    case WM_MOUSEWHEEL:
        // The wheel delta is signed in the high word: positive when the wheel is turned forward.
        HandleWheel(static_cast<short>(HIWORD(Message.WParam)));
        Message.Result = 0;
        return;
    // A single-byte character (lead byte 0) is passed on as WM_CHAR so KeyPress handles it. A
    // double-byte character is added to the search text as one two-byte piece and searched at
    // once.
    case WM_IME_CHAR: {
        const char lead = static_cast<char>(HIBYTE(LOWORD(Message.WParam)));
        const char trail = static_cast<char>(LOBYTE(LOWORD(Message.WParam)));
        if (lead == 0)
        {
            Perform(WM_CHAR, static_cast<BYTE>(trail), Message.LParam);
        }
        else
        {
            const AnsiString piece{lead, trail};
            FFindText += piece;
            QuickSearch(piece);
        }
        Message.Result = 0;
        return;
    }
    // The base class applies the font first; Redraw then measures row height and column width with
    // it.
    case CM_FONTCHANGED:
        TCustomControl::WndProc(Message);
        Redraw();
        return;
    default:
        TCustomControl::WndProc(Message);
    }
}

// --- Model notifications --------------------------------------------------------------------

bool TCustomFolderView::RowsReady() const
{
    // Row numbers can only be trusted when the index has been built and no batch update is
    // running.
    return FRows.Valid() && !FItems->IsUpdating();
}

// Rebuilds the rows, then repairs the focus and top pointers against them before any drawing.
void TCustomFolderView::ItemsChanged(TObject *)
{
    if (!FItems->Root())
        return;
    FRows.Build(*FItems);
    FLastItem = FRows.Last();
    // A focus hidden by a collapse goes to the folder that hides it.
    bool focusMoved = false;
    // Climbs parents until it reaches a visible item, so the focus ends on the collapsed folder.
    if (FFocused && !FFocused->IsVisible())
    {
        while (!FFocused->IsVisible())
            FFocused = FFocused->Parent;
        focusMoved = true;
    }
    // The first row shown stays the first item of a visible row.
    if (FTopItem)
    {
        // The top item climbs to a visible ancestor, then snaps to the first item of its row,
        // since painting starts from a row's first item.
        while (FTopItem->Parent && !FTopItem->IsVisible())
            FTopItem = FTopItem->Parent;
        FTopItem = FRows.First(FTopItem->Row);
        FVertPos = FTopItem->Row;
    }
    // Runs an alignment that AlignFocused deferred while the rows were being rebuilt.
    if (FAlignPending)
    {
        FAlignPending = false;
        AlignFocused(FPendingMode);
    }
    Redraw();
    // OnChange is raised only when a collapse moved the focus; a plain rebuild keeps the same
    // focused folder.
    if (focusMoved)
        DoChange();
}

// Called before Item and its subtree are removed. A pointer into that subtree moves to the next
// sibling, or to the parent when there is none; for example, removing a focused last child focuses
// its parent.
void TCustomFolderView::ItemsRemoving(TTreeItem *Item)
{
    const auto inside = [Item](const TTreeItem *Other) {
        return Other && (Other == Item || Other->IsChildOf(Item));
    };
    TTreeItem *instead = Item->NextSibling ? Item->NextSibling : Item->Parent;
    if (inside(FTopItem))
        FTopItem = instead;
    if (inside(FLastItem))
        FLastItem = instead;
    if (inside(FClickedItem))
        FClickedItem = nullptr;
    if (inside(FFocused))
        FFocused = instead;
    // The row index holds the items going now; it is built again by ItemsChanged.
    FRows.Clear();
}

// --- Focus ----------------------------------------------------------------------------------

void TCustomFolderView::DoChange()
{
    // OnChange is optional; without a handler nothing happens.
    if (OnChange)
        OnChange(this);
}

// Moves the focus to Item, expanding its parents when needed, centres it and fits the horizontal
// scroll. With no root, all pointers and rows are reset and OnChange is still raised.
void TCustomFolderView::SetFocused(TTreeItem *Item)
{
    if (!FItems->Root())
    {
        FFocused = nullptr;
        FTopItem = nullptr;
        FLastItem = nullptr;
        FRows.Clear();
        Invalidate();
        DoChange();
        return;
    }
    // A null item or the current focus changes nothing and raises no event.
    if (!Item || Item == FFocused)
        return;
    FFocused = Item;
    // Expanding parents changes the model; if the rows are not ready yet, AlignFocused below
    // defers until ItemsChanged.
    if (!Item->IsVisible())
        Item->ExpandParents();
    AlignFocused(afCenter);
    FitHorzPos();
    Invalidate();
    DoChange();
}

// Level relative to the root, so the root is 0 even when the tree starts deep in a path.
int TCustomFolderView::LevelOf(const TTreeItem *Item) const
{
    const TTreeItem *root = FItems->Root();
    return root ? Item->Level - root->Level : Item->Level;
}

// Scrolls just far enough that the focused column is on screen. Example: focus at level 5 with
// FColumns 3 gives position 2; any level up to 3 gives 0.
void TCustomFolderView::FitHorzPos()
{
    if (FFocused)
        SetHorzPos(std::max(0, LevelOf(FFocused) - FColumns));
}

// Picks the top row so the focus sits at the top, middle or bottom of the page. While rows are not
// ready, it records the request for ItemsChanged to carry out.
void TCustomFolderView::AlignFocused(TAlignFocus Mode)
{
    if (!FItems->Root() || !FFocused)
        return;
    if (!RowsReady())
    {
        // The rows are numbered again at the end of the update; align then. Meanwhile the first
        // row must be a live item.
        FAlignPending = true;
        FPendingMode = Mode;
        // Painting starts from FTopItem, so it must never be left null while the alignment waits.
        if (!FTopItem)
            FTopItem = FItems->Root();
        return;
    }
    const int row = FFocused->Row;
    int top = 0;
    switch (Mode)
    {
    // Example with FRowCount 10 and focus on row 25: afTop gives top 25, afCenter gives 20 and
    // afBottom gives 16.
    case afTop:
        top = row;
        break;
    case afCenter:
        // afCenter and afBottom leave the top at row 0 while the focus is within the first page.
        if (row > FRowCount - 1)
            top = row - FRowCount / 2;
        break;
    case afBottom:
        if (row >= FRowCount)
            top = row - FRowCount + 1;
        break;
    }
    // Keeps the top row inside the index.
    top = std::clamp(top, 0, FRows.Count() - 1);
    FTopItem = FRows.First(top);
    FVertPos = top;
    if (HandleAllocated())
        ::SetScrollPos(Handle(), SB_VERT, FVertPos, TRUE);
}

// --- Layout ---------------------------------------------------------------------------------

AnsiString TCustomFolderView::GetRootName() const
{
    // Shows the drive part of the root's path, or the whole name when the path has no drive.
    const TTreeItem *root = FItems->Root();
    if (!root)
        return AnsiString();
    const AnsiString drive = ExtractFileDrive(root->Name());
    return drive.empty() ? root->Name() : drive;
}

void TCustomFolderView::CalculateParams()
{
    // Row height is the height of "Ag" plus 4, and never below the 16-pixel icons. Example: a text
    // height of 13 gives rows 17 pixels high with the text 2 pixels down.
    int height = 0;
    MeasureText(Font(), "Ag", &height);
    FRowHeight = std::max(16, height + 4);
    FTextOffset = (FRowHeight - height) / 2;
    // Column width grows with the point size: size 8 gives 100 pixels.
    FColWidth = Font()->Size() * 10 + 20;
    const AnsiString rootName = GetRootName();
    // The root cell is the measured root name plus 36 pixels for icon and gaps, or 50 pixels with
    // no root.
    FRootWidth = rootName.empty() ? 50 : MeasureText(Font(), rootName) + 36;
    const TRect client = ClientRect();
    // Only whole rows count; a cut-off row at the bottom is still painted but is not part of the
    // page.
    FRowCount = static_cast<int>(client.bottom) / FRowHeight;
    // Full columns that fit to the right of the root cell; never negative.
    FColumns = std::max(0, (static_cast<int>(client.right) - FRootWidth) / FColWidth);
}

void TCustomFolderView::UpdateScrollRange()
{
    // Does nothing until there is a window, a root, a built last item and no update running.
    if (!HandleAllocated() || !FItems->Root() || FItems->IsUpdating() || !FLastItem)
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    const int maxLevel = FRows.MaxLevel();
    // Each horizontal position hides one column, so the range is maxLevel minus the visible
    // columns. Example: maxLevel 7 with 4 columns gives 0..3; with everything visible the bar is
    // disabled and FHorzPos resets to 0.
    if (maxLevel > FColumns)
    {
        info.nMin = 0;
        info.nMax = maxLevel - FColumns;
        info.nPage = 1;
        info.nPos = FHorzPos;
        ::SetScrollInfo(Handle(), SB_HORZ, &info, TRUE);
        ::EnableScrollBar(Handle(), SB_HORZ, ESB_ENABLE_BOTH);
    }
    else
    {
        FHorzPos = 0;
        info.nMin = 0;
        info.nMax = 0;
        info.nPage = 1;
        info.nPos = 0;
        ::SetScrollInfo(Handle(), SB_HORZ, &info, TRUE);
        ::EnableScrollBar(Handle(), SB_HORZ, ESB_DISABLE_BOTH);
    }
    // A last row that does not fit on the page (even partly cut) is reached by scrolling.
    const int lastRow = FLastItem->Row;
    if (lastRow >= FRowCount && FRowCount > 0)
    {
        info.nMin = 0;
        // With range 0..lastRow and a page of FRowCount, the highest thumb position is
        // lastRow-FRowCount+1, the same last top row that SetVertPos allows.
        info.nMax = lastRow;
        info.nPage = static_cast<UINT>(FRowCount);
        info.nPos = FVertPos;
        ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
        ::EnableScrollBar(Handle(), SB_VERT, ESB_ENABLE_BOTH);
    }
    else
    {
        info.nMin = 0;
        info.nMax = 0;
        info.nPage = 1;
        info.nPos = 0;
        ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
        ::EnableScrollBar(Handle(), SB_VERT, ESB_DISABLE_BOTH);
    }
}

// Layout is measured before the scroll ranges are set, because the ranges depend on FColumns and
// FRowCount.
void TCustomFolderView::Redraw()
{
    CalculateParams();
    UpdateScrollRange();
    Invalidate();
}

void TCustomFolderView::Resize()
{
    // During an update the layout waits for ItemsChanged, which calls Redraw itself.
    if (FItems->Root() && !FItems->IsUpdating())
        Redraw();
    TCustomControl::Resize();
}

// Returns where an item's cell starts. y counts rows below the top row shown. Unscrolled, the root
// sits at 0 and level n at FRootWidth+(n-1)*FColWidth. Scrolled, the root cell is pushed left so
// only 12 pixels remain, and level FHorzPos starts at 12. Example: root width 80, column width
// 100, level 3 gives 280 unscrolled and 112 with FHorzPos 2.
TPoint TCustomFolderView::GetItemPos(const TTreeItem *Item) const
{
    if (!Item)
        return Point(0, 0);
    const int y = (Item->Row - FVertPos) * FRowHeight;
    const bool root = Item == FItems->Root();
    const int level = LevelOf(Item);
    int x;
    if (FHorzPos == 0)
        x = root ? 0 : (level - 1) * FColWidth + FRootWidth;
    else
        x = root ? 12 - FRootWidth : (level - FHorzPos) * FColWidth + 12;
    return Point(x, y);
}

// When scrolled, hit-testing starts 2 pixels left of the drawn position.
int TCustomFolderView::HitColumn(const TTreeItem *Item) const
{
    const int x = GetItemPos(Item).x;
    return FHorzPos > 0 ? x - 2 : x;
}

// --- Scrolling ------------------------------------------------------------------------------

void TCustomFolderView::SetVertPos(int Row)
{
    // Clamps so the last row stays at the bottom of a full page. Example: last row 40 with 10 rows
    // shown allows tops 0..31.
    if (!RowsReady() || !FLastItem)
        return;
    const int lastTop = std::max(0, FLastItem->Row - FRowCount + 1);
    Row = std::clamp(Row, 0, lastTop);
    // A null FTopItem forces the update even when the row number is unchanged.
    if (Row == FVertPos && FTopItem)
        return;
    FVertPos = Row;
    FTopItem = FRows.First(Row);
    if (HandleAllocated())
        ::SetScrollPos(Handle(), SB_VERT, FVertPos, TRUE);
    Invalidate();
}

void TCustomFolderView::SetHorzPos(int Column)
{
    // Clamped to the same range UpdateScrollRange gives the horizontal bar.
    const int most = std::max(0, FRows.MaxLevel() - FColumns);
    Column = std::clamp(Column, 0, most);
    if (Column == FHorzPos)
        return;
    FHorzPos = Column;
    if (HandleAllocated())
        ::SetScrollPos(Handle(), SB_HORZ, FHorzPos, TRUE);
    Invalidate();
}

void TCustomFolderView::HandleVScroll(int Code, int Position)
{
    switch (Code)
    {
    case SB_LINEUP:
        SetVertPos(FVertPos - 1);
        break;
    case SB_LINEDOWN:
        SetVertPos(FVertPos + 1);
        break;
    case SB_PAGEUP:
        SetVertPos(FVertPos - FRowCount);
        break;
    case SB_PAGEDOWN:
        SetVertPos(FVertPos + FRowCount);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The message holds 16 bits of the position, which run out at 65,535 rows: the bar's
        // own 32-bit track position is taken when it agrees with them.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        int row = Position;
        // Only the low 16 bits of the 32-bit track position are compared with the message's value.
        if (::GetScrollInfo(Handle(), SB_VERT, &info) && (info.nTrackPos & 0xFFFF) == Position)
            row = info.nTrackPos;
        SetVertPos(row);
        break;
    }
    case SB_TOP:
        SetVertPos(0);
        break;
    case SB_BOTTOM:
        // SetVertPos clamps this to the last full page.
        SetVertPos(FLastItem ? FLastItem->Row : 0);
        break;
    default:
        break;
    }
}

// The horizontal bar moves by one column for both line and page clicks.
void TCustomFolderView::HandleHScroll(int Code, int Position)
{
    switch (Code)
    {
    case SB_LINEUP:
    case SB_PAGEUP:
        SetHorzPos(FHorzPos - 1);
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        SetHorzPos(FHorzPos + 1);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetHorzPos(Position);
        break;
    default:
        break;
    }
}

void TCustomFolderView::HandleWheel(int Delta)
{
    // Whole notches only (a fine-grained wheel sends parts of one); each notch turns the
    // system's lines, or one page when the system asks for pages (WHEEL_PAGESCROLL, which
    // counted as lines would be about four billion of them).
    FWheelRest += Delta;
    // Example: two deltas of 60 give no notch and then one notch with nothing left over; a delta
    // of -60 leaves 0 notches and a remainder of -60.
    const int notches = FWheelRest / WHEEL_DELTA;
    FWheelRest -= notches * WHEEL_DELTA;
    if (notches == 0)
        return;
    const UINT lines = FolderViewWheelLines ? FolderViewWheelLines() : 3;
    int rows;
    // A line count of a page or more is capped at one page, and at least one row always scrolls.
    if (lines == WHEEL_PAGESCROLL || lines >= static_cast<UINT>(std::max(1, FRowCount)))
        rows = std::max(1, FRowCount);
    else
        rows = static_cast<int>(lines);
    // Wheel forward (positive) scrolls up.
    SetVertPos(FVertPos - notches * rows);
}

// --- Painting -------------------------------------------------------------------------------

int TCustomFolderView::RootImage() const
{
    // Fixed, unknown and other drive types all show the hard disk icon.
    switch (Fileutil::GetDriveTypeA(GetRootName()))
    {
    case DRIVE_REMOVABLE:
        return ImgFloppy;
    case DRIVE_REMOTE:
        return ImgNetwork;
    case DRIVE_CDROM:
        return ImgCdRom;
    default:
        return ImgHardDisk;
    }
}

// FDriveFolders holds name=value pairs keyed by a drive's root path. An item counts as open when
// its path matches, case-insensitively, the folder stored for the root's drive.
bool TCustomFolderView::IsOpenFolder(const TTreeItem *Item) const
{
    const AnsiString root = GetRootName();
    if (root.empty())
        return false;
    const AnsiString open = FDriveFolders->Values(Fileutil::RootPath(root));
    return !open.empty() && SameText(Item->GetPath(), open);
}

// Returns the text drawn for an item: the drive name for the root, and otherwise the folder name.
// The name is shortened only when an expanded child follows on the same row and leaves it one
// column's room.
AnsiString TCustomFolderView::DisplayText(TCanvas *ACanvas, const TTreeItem *Item) const
{
    if (Item == FItems->Root())
        return GetRootName();
    AnsiString text = Item->Name();
    if (!HasExpandedChildren(Item) || ACanvas->TextWidth(text) <= NameWidth() - 18)
        return text;
    // Cut to fit with ".." in place of the last two characters that fit; a double-byte
    // character is never split.
    const int room = NameWidth() - 22;
    size_t fit = 0;
    for (size_t i = 0; i < text.size();)
    {
        // A lead byte marks a two-byte character; a lead byte at the end with no trail byte stops
        // the scan.
        const size_t next = i + (::IsDBCSLeadByte(static_cast<BYTE>(text[i])) ? 2 : 1);
        if (next > text.size() || ACanvas->TextWidth(text.substr(0, next)) > room)
            break;
        fit = next;
        i = next;
    }
    // Drop two characters (not bytes) from what fits.
    AnsiString kept = text.substr(0, fit);
    for (int n = 0; n < 2 && !kept.empty(); ++n)
        kept = DropLastChar(kept);
    return kept + "..";
}

// Blending mixes 25% of BlendColor into the icon: black on the focused item, the background on
// faded path hints.
void TCustomFolderView::DrawImage(TCanvas *ACanvas, int Index, int X, int Y, bool Blend,
                                  TColor BlendColor)
{
    if (!Blend)
    {
        FImages->Draw(ACanvas, X, Y, Index);
        return;
    }
    ::ImageList_DrawEx(FImages->Handle(), Index, ACanvas->Handle(), X, Y, 0, 0, CLR_NONE,
                       static_cast<COLORREF>(ColorToRGB(BlendColor)),
                       ILD_TRANSPARENT | ILD_BLEND25);
}

// Draws one item's connecting lines, button, icon and text at X,Y, with the focused style when
// Item is FFocused. That makes FFocused the item to update before any redraw.
void TCustomFolderView::DrawItem(TCanvas *C, int X, const TTreeItem *Item, int Y)
{
    const int half = FRowHeight / 2;
    const bool root = Item == FItems->Root();
    C->Pen()->SetColor(FColors.Line);
    if (!root)
    {
        // A later sibling's vertical line comes down from the row above and meets this item at
        // mid-height.
        if (!Item->IsFirstChild())
        {
            C->MoveTo(X - 8, Y + half);
            C->LineTo(X - 8, Y - 1);
        }
        C->MoveTo(X - 1, Y + half);
        // The stub stops where the button is drawn; a first child with no children carries it
        // further left.
        C->LineTo(Item->IsFirstChild() && !Item->FirstChild ? X - 14 : X - 9, Y + half);
        if (Item->NextSibling)
        {
            C->MoveTo(X - 8, Y + half);
            // The line reaches down to the next sibling's row, which may be many rows below when
            // this item's subtree spans rows.
            C->LineTo(X - 8, Y + (Item->NextSibling->Row - Item->Row) * FRowHeight + 1);
        }
        if (Item->FirstChild)
        {
            TBitmap &button = Item->Expanded() ? FMinus : FPlus;
            if (!button.Empty())
                C->Draw(X - 12, Y + (FRowHeight - ButtonSize) / 2, &button);
        }
        // The line after the name leads to the expanded first child in the next column.
        if (HasExpandedChildren(Item))
        {
            C->MoveTo(X + 24, Y + half);
            C->LineTo(X + NameWidth(), Y + half);
        }
    }
    const AnsiString text = DisplayText(C, Item);
    TRect textRect = Rect(X + 18, Y + 1, X + C->TextWidth(text) + 19, Y + FRowHeight - 1);
    if (root)
        OffsetRect(&textRect, 2, 0);
    const bool open = IsOpenFolder(Item);
    const bool focused = Item == FFocused;
    const int imageY = Y + (FRowHeight - ImageSize) / 2;
    const int image = root ? RootImage() : ImgFolder;
    const int imageX = root ? X + 2 : X;
    // The focused item's icon is blended with black.
    DrawImage(C, image, imageX, imageY, focused, clBlack);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (!focused)
    {
        C->Brush()->SetColor(FColors.Back);
        C->Font()->SetColor(open ? FColors.Open : FColors.Normal);
        TRect r = textRect;
        C->DrawText(text, r, format);
        return;
    }
    const TColor fill = open ? FColors.Open : FColors.Focus;
    C->Brush()->SetColor(fill);
    C->FillRect(textRect);
    C->Font()->SetColor(FColors.Back);
    TRect r = textRect;
    C->DrawText(text, r, format);
    // The frame is the fill darkened by 70 per channel; a black fill, which cannot get darker,
    // gets a grey frame instead.
    const TColor frame = ColorToRGB(fill) == 0 ? static_cast<TColor>(0x808080) : Darker(fill, 70);
    C->Brush()->SetColor(frame);
    C->FrameRect(Rect(textRect.left - 1, Y, textRect.right + 1, Y + FRowHeight));
    // Path hints are drawn only on the focused row.
    DrawPathHint(C, Item, Y);
}

// Writes each ancestor that is not on the item's own row faintly in its own column of this row, so
// the full path of the focused folder can be read across it.
void TCustomFolderView::DrawPathHint(TCanvas *C, const TTreeItem *Item, int Y)
{
    const TTreeItem *root = FItems->Root();
    for (const TTreeItem *a = Item->Parent; a; a = a->Parent)
    {
        if (a->Row == Item->Row)
            continue;
        const int x = GetItemPos(a).x;
        const int imageY = Y + (FRowHeight - ImageSize) / 2;
        TRect clip;
        AnsiString text;
        if (a == root)
        {
            text = GetRootName();
            clip = Rect(x + 20, Y + 1, x + FRootWidth - 16, Y + FRowHeight - 1);
        }
        else
        {
            DrawImage(C, ImgFolder, x, imageY, true, FColors.Back);
            text = a->Name();
            clip = Rect(x + 18, Y + 1, x + NameWidth() - 6, Y + FRowHeight - 1);
        }
        // A column too narrow for any text is skipped.
        if (clip.right <= clip.left)
            continue;
        C->Brush()->SetColor(FColors.Back);
        C->Font()->SetColor(FColors.Hint);
        C->TextRect(clip, clip.left, Y + FTextOffset, text);
    }
}

// Paints the whole view into FBuffer, which keeps at least 1 by 1 pixels even when the client area
// is empty.
void TCustomFolderView::PaintBuffer()
{
    const TRect client = ClientRect();
    FBuffer.SetSize(std::max(1, static_cast<int>(client.right)),
                    std::max(1, static_cast<int>(client.bottom)));
    TCanvas *C = FBuffer.Canvas();
    C->SetFont(Font());
    C->Brush()->SetColor(FColors.Back);
    C->FillRect(Rect(0, 0, FBuffer.Width(), FBuffer.Height()));
    if (!FTopItem || !FFocused || !FItems->Root() || !FRows.Valid())
        return;
    // Lines of the ancestors' later siblings that pass through the rows shown.
    C->Pen()->SetColor(FColors.Line);
    // An ancestor row above the view still has connector lines running down to later siblings
    // below the top row. Those lines are drawn from the top edge, since the ancestor itself is not
    // painted.
    for (const TTreeItem *a = FTopItem->Parent; a; a = a->Parent)
    {
        if (LevelOf(a) < 1 || !a->NextSibling || a->NextSibling->Row <= FTopItem->Row)
            continue;
        const int x = GetItemPos(a).x - 8;
        const int bottom =
            std::min<int>(client.bottom, GetItemPos(a->NextSibling).y + FRowHeight / 2);
        C->MoveTo(x, 0);
        C->LineTo(x, bottom);
    }
    // Goes one row past the last full row so a partly visible bottom row is painted too.
    for (const TTreeItem *item = FTopItem; item && item->Row <= FVertPos + FRowCount;
         item = FItems->NextVisible(item))
    {
        const TPoint p = GetItemPos(item);
        DrawItem(C, p.x, item, p.y);
    }
}

void TCustomFolderView::Paint()
{
    // During an update or a scan nothing is painted.
    if (FItems->IsUpdating() || FScanning)
        return;
    // With nothing to show, the area is filled with the control's Color rather than the tree
    // background.
    if (!FTopItem || !FFocused || !FItems->Root())
    {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
        return;
    }
    PaintBuffer();
    ::BitBlt(Canvas()->Handle(), 0, 0, FBuffer.Width(), FBuffer.Height(),
             FBuffer.Canvas()->Handle(), 0, 0, SRCCOPY);
}

// Copies only the rows of A and B from the buffer to the window.
void TCustomFolderView::ShowRows(const TTreeItem *A, const TTreeItem *B)
{
    if (!HandleAllocated())
        return;
    vcl::WindowDc dc(Handle());
    for (const TTreeItem *item : {A, B})
    {
        if (!item)
            continue;
        const int y = GetItemPos(item).y;
        ::BitBlt(dc.get(), 0, y, FBuffer.Width(), FRowHeight, FBuffer.Canvas()->Handle(), 0, y,
                 SRCCOPY);
    }
}

// Redraws only the old and new focus rows in the buffer when nothing scrolled; otherwise it
// repaints everything. FFocused must already be NewItem, so that the old row is drawn unfocused
// and the new one focused.
void TCustomFolderView::DrawMoveItem(TTreeItem *OldItem, TTreeItem *NewItem)
{
    if (FItems->IsUpdating() || FScanning || !RowsReady() || FBuffer.Empty())
    {
        Invalidate();
        return;
    }
    TCanvas *C = FBuffer.Canvas();
    C->SetFont(Font());
    C->Brush()->SetColor(FColors.Back);
    if (OldItem)
    {
        const TPoint p = GetItemPos(OldItem);
        // The cleared width covers what was drawn there: the root cell, a column-wide cut name, or
        // the text plus icon and frame.
        int width;
        if (OldItem == FItems->Root())
            width = FRootWidth - 12;
        else if (HasExpandedChildren(OldItem))
            width = NameWidth();
        else
            width = C->TextWidth(DisplayText(C, OldItem)) + 20;
        C->FillRect(Rect(p.x, p.y, p.x + width, p.y + FRowHeight));
        // The path hint's cells on the old row.
        for (const TTreeItem *a = OldItem->Parent; a; a = a->Parent)
        {
            // Hint cells on the old row are cleared because hints belong only to the focused row.
            if (a->Row == OldItem->Row)
                continue;
            const int x = GetItemPos(a).x;
            const int right = a == FItems->Root() ? x + FRootWidth - 16 : x + NameWidth() - 6;
            C->Brush()->SetColor(FColors.Back);
            C->FillRect(Rect(x, p.y, right, p.y + FRowHeight));
        }
        DrawItem(C, p.x, OldItem, p.y);
    }
    if (NewItem)
    {
        const TPoint p = GetItemPos(NewItem);
        DrawItem(C, p.x, NewItem, p.y);
    }
    ShowRows(OldItem, NewItem);
}

// --- Keyboard -------------------------------------------------------------------------------

void TCustomFolderView::FocusMoved(TTreeItem *Old, TTreeItem *OldTop, int OldHorz)
{
    // Clears the search text and redraws just two rows when neither scroll position changed;
    // otherwise it repaints everything. It raises OnChange only when the focus really moved.
    if (FFocused == Old)
        return;
    DoFindChange("");
    if (FTopItem == OldTop && FHorzPos == OldHorz)
        DrawMoveItem(Old, FFocused);
    else
        Invalidate();
    DoChange();
}

// Returns false for keys it does not handle, and true for handled keys even when nothing moves.
// Key code 220 acts like Home.
bool TCustomFolderView::ArrowKey(WORD Key, TShiftState Shift)
{
    switch (Key)
    {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case 220:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        break;
    default:
        return false;
    }
    TTreeItem *root = FItems->Root();
    if (!FFocused || !FTopItem || !root || !RowsReady())
        return true;
    // When the focus is off screen, the first key press only brings it back into view.
    if (FFocused->Row < FTopItem->Row || FFocused->Row >= FTopItem->Row + std::max(1, FRowCount))
    {
        AlignFocused(afCenter);
        Invalidate();
        return true;
    }
    TTreeItem *const old = FFocused;
    TTreeItem *const oldTop = FTopItem;
    const int oldHorz = FHorzPos;
    const bool shift = Shift.Contains(ssShift);
    TTreeItem *target = nullptr;
    TAlignFocus align = afTop;
    bool doAlign = false;
    const int pageEnd = FTopItem->Row + FRowCount - 1;
    switch (Key)
    {
    case VK_PRIOR:
        if (old == root)
            return true;
        // From the top item, Page Up goes back one page of rows, stopping at root; from anywhere
        // else on the page it goes to the top item.
        if (old == FTopItem)
        {
            target = old;
            const int stop = old->Row - FRowCount;
            while (target != root && target->Row > stop)
                target = FItems->PrevVisible(target);
        }
        else
        {
            target = FTopItem;
        }
        doAlign = true;
        align = afTop;
        break;
    case VK_NEXT: {
        if (old == FLastItem)
            return true;
        // Page Down goes to the last row of the page, or one page further when already there.
        // Example: top row 10 with 10 rows shown gives target row 19, or 29 from row 19.
        int row = pageEnd;
        if (old->Row >= row)
            row += FRowCount;
        target = old;
        while (target != FLastItem && target->Row < row)
            target = FItems->NextVisible(target);
        doAlign = true;
        align = afBottom;
        break;
    }
    case VK_END:
        target = FLastItem;
        doAlign = true;
        align = afBottom;
        break;
    case VK_HOME:
    case 220:
        target = root;
        doAlign = true;
        align = afTop;
        break;
    case VK_LEFT:
        // Shift+Left collapses an expanded item, Ctrl+Left goes to the previous visible item, and
        // plain Left goes to the parent.
        if (shift && old != root && HasExpandedChildren(old))
        {
            old->Collapse(false);
            Invalidate();
            return true;
        }
        if (old == root)
            return true;
        target = Shift.Contains(ssCtrl) ? FItems->PrevVisible(old) : old->Parent;
        doAlign = target && target->Row < FTopItem->Row;
        align = afTop;
        break;
    case VK_UP:
        if (old == root)
            return true;
        if (shift)
        {
            target = old->PrevSibling();
        }
        else
        {
            // Skips deeper items to reach the previous item at the same level or shallower.
            target = FItems->PrevVisible(old);
            while (target && target->Level > old->Level)
                target = FItems->PrevVisible(target);
        }
        doAlign = target && target->Row < FTopItem->Row;
        align = afTop;
        break;
    case VK_RIGHT:
        // Shift+Right expands a collapsed item; plain Right goes to the next visible item, which
        // is the first child when expanded.
        if (shift && old->FirstChild && !old->Expanded())
        {
            old->Expand(false);
            Invalidate();
            return true;
        }
        if (old == FLastItem)
            return true;
        target = FItems->NextVisible(old);
        doAlign = target && target->Row > pageEnd;
        align = afBottom;
        break;
    case VK_DOWN:
        if (old == FLastItem)
            return true;
        if (shift)
        {
            target = old->NextSibling;
        }
        else
        {
            // Skips deeper items to reach the next sibling; when the next item is shallower or
            // there is none, the plain next visible item is taken.
            target = FItems->NextVisible(old);
            while (target && target->Level > old->Level)
                target = FItems->NextVisible(target);
            if (!target || target->Level < old->Level)
                target = FItems->NextVisible(old);
        }
        doAlign = target && target->Row > pageEnd;
        align = afBottom;
        break;
    }
    if (!target)
        return true;
    FFocused = target;
    if (doAlign)
        AlignFocused(align);
    FitHorzPos();
    FocusMoved(old, oldTop, oldHorz);
    return true;
}

void TCustomFolderView::KeyDown(WORD &Key, TShiftState Shift)
{
    // Keys pressed with Alt are left to the base class; Enter raises OnSelect.
    if (!Shift.Contains(ssAlt))
    {
        if (Key == VK_RETURN)
        {
            if (OnSelect)
                OnSelect(nullptr);
        }
        else
        {
            ArrowKey(Key, Shift);
        }
    }
    TCustomControl::KeyDown(Key, Shift);
}

void TCustomFolderView::KeyPress(char &Key)
{
    // The base handler runs first and may set Key to 0 to swallow it.
    TCustomControl::KeyPress(Key);
    const char c = Key;
    if (c == 0)
        return;
    // Capitals typed with Shift are commands; with Caps Lock they search.
    const bool capsLock = (::GetKeyState(VK_CAPITAL) & 0x0001) != 0;
    if (c >= 'A' && c <= 'Z' && !capsLock)
        return;
    if (c == '\r')
        return;
    // Backspace shortens the search text and searches again from the focus.
    if (c == '\b')
    {
        FFindText = DropLastChar(FFindText);
        QuickSearch("");
        return;
    }
    // Any character that cannot be part of a search ends the search.
    if (c != ' ' && !IsSearchChar(c))
    {
        DoFindChange("");
        return;
    }
    FFindText += c;
    QuickSearch(AnsiString(1, c));
}

void TCustomFolderView::DoFindChange(const AnsiString &AFindText)
{
    FFindText = AFindText;
    if (OnFindChange)
        OnFindChange(this, AFindText);
}

// Searches from the focus itself, so typing more letters keeps the focus while it still matches.
// If that fails, the search restarts with just the new piece, beginning after the focus. Example:
// "ab" finds nothing after typing b, so "b" is searched instead.
void TCustomFolderView::QuickSearch(const AnsiString &Piece)
{
    TTreeItem *found = SearchFolder(*FItems, FFocused, FFindText, false, FSearchCollapsed);
    if (!found && FFindText.size() > Piece.size())
    {
        FFindText = Piece;
        found = SearchFolder(*FItems, FFocused, FFindText, true, FSearchCollapsed);
    }
    if (found)
        SetFocused(found);
    else
        FFindText.clear();
    DoFindChange(FFindText);
}

void TCustomFolderView::FindNext()
{
    if (FFindText.empty())
        return;
    // Searches after the focus for the same text; when nothing is found, the search text is
    // cleared.
    TTreeItem *found = SearchFolder(*FItems, FFocused, FFindText, true, FSearchCollapsed);
    if (found)
        SetFocused(found);
    else
        DoFindChange("");
}

// --- Mouse ----------------------------------------------------------------------------------

TTreeItem *TCustomFolderView::GetItemAt(int X, int Y) const
{
    // Finds the item under a point by turning Y into a row and then walking that row's chain of
    // first children, testing each cell's span.
    if (!RowsReady() || FRowHeight <= 0 || Y < 0)
        return nullptr;
    const int row = Y / FRowHeight + FVertPos;
    TTreeItem *root = FItems->Root();
    // On row 0, x between 5 and 32 is the root's icon.
    if (FHorzPos == 0 && row == 0 && X > 5 && X < 32)
        return root;
    vcl::WindowDc dc(nullptr);
    vcl::SelectObjectScope font(dc.get(), const_cast<TCustomFolderView *>(this)->Font()->Handle());
    const auto width = [&dc](const AnsiString &Text) {
        SIZE size{};
        ::GetTextExtentPoint32A(dc.get(), Text.data(), static_cast<int>(Text.size()), &size);
        return static_cast<int>(size.cx);
    };
    TTreeItem *hit = nullptr;
    for (TTreeItem *item = FRows.First(row); item && item->Row == row;
         item = item->Expanded() ? item->FirstChild : nullptr)
    {
        const int start = HitColumn(item);
        const AnsiString text = item == root ? GetRootName() : item->Name();
        const int textWidth = width(text);
        // The span is the text plus 19 pixels for icon and gap; a cut name spans its whole column.
        int span = textWidth + 19;
        if (item == root)
            span += 2;
        else if (HasExpandedChildren(item) && textWidth > NameWidth() - 18)
            span = NameWidth();
        if (X >= start && X < start + span)
        {
            hit = item;
            break;
        }
    }
    return hit;
}

// Returns the item whose plus/minus button lies under the point, from 3 to 12 pixels left of the
// item's hit column.
TTreeItem *TCustomFolderView::GetButtonAt(int X, int Y) const
{
    if (FRowHeight == 0 || !FTopItem || !RowsReady() || Y < 0)
        return nullptr;
    const int row = Y / FRowHeight + FVertPos;
    for (TTreeItem *item = FRows.First(row); item && item->Row == row;
         item = item->Expanded() ? item->FirstChild : nullptr)
    {
        const int start = HitColumn(item);
        if (item != FItems->Root() && item->FirstChild && X >= start - 12 && X <= start - 3)
            return item;
    }
    return nullptr;
}

void TCustomFolderView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A click takes the keyboard focus when the control can have it.
    if (CanFocus() && !TWinControl::Focused())
        SetFocus();
    // The second press of a double click is left to DblClick.
    if (!Shift.Contains(ssDouble))
    {
        FClickedItem = nullptr;
        if (TTreeItem *item = GetItemAt(X, Y))
        {
            FClickedItem = item;
            if (item != FFocused)
            {
                TTreeItem *const old = FFocused;
                DoFindChange("");
                FFocused = item;
                // An item on the partly visible bottom row scrolls the view so it shows in full.
                if (FRowCount > 0 && item->Row > FVertPos + FRowCount - 1)
                {
                    AlignFocused(afBottom);
                    Invalidate();
                }
                else
                {
                    DrawMoveItem(old, item);
                }
                DoChange();
            }
        }
        else if (TTreeItem *button = GetButtonAt(X, Y))
        {
            // If collapsing hides the focus, the focus moves to the button's item and OnChange is
            // raised.
            const bool focusInside = FFocused && FFocused->IsChildOf(button);
            if (button->Expanded())
                button->Collapse(false);
            else
                button->Expand(false);
            if (focusInside)
            {
                FFocused = button;
                Invalidate();
                DoChange();
            }
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomFolderView::DblClick()
{
    // OnSelect fires only when the first click of the double click landed on an item.
    if (FClickedItem && OnSelect)
        OnSelect(nullptr);
    TCustomControl::DblClick();
}
