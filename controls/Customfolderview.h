// TCustomFolderView: the owner-drawn folder tree of one drive, over a TTreeItems model.
//
// Layout: every tree level is a column. A folder's first child sits on the folder's own row in
// the next column; its later siblings go on the rows below, joined by lines. TFolderRows numbers
// the rows after every change of the model (ItemsChanged) and keeps the first item of each row,
// so that scrolling, paging and aligning find the item of a row at once instead of walking the
// tree from the root: their cost does not grow with the size of the tree. Painting walks only
// the rows shown.
//
// Pointers into the model: Focused, TopItem (first row shown) and LastItem (last visible item)
// always point at live items or are null. The model moves the focus off a subtree before it
// frees it and then calls ItemsRemoving, which moves TopItem and LastItem off it too and drops
// the row index until the next ItemsChanged. While the model is inside an update the row numbers
// are stale: aligning waits for ItemsChanged then.
//
// Painting goes into an off-screen bitmap copied to the window in one block; a focus move that
// does not scroll redraws only the two items concerned (DrawMoveItem) in that bitmap. Nothing
// is painted while the model is updating or Scanning is set.
//
// Keys: the cursor keys, Home/End and the page keys move the focus (ArrowKey), Shift+Left and
// Shift+Right collapse and expand, Enter fires OnSelect; typed characters search the names
// (QuickSearch). Mouse: a click focuses, a click on a button collapses or expands, a double
// click fires OnSelect. The wheel scrolls by the system's wheel-scroll lines per notch, or a
// page per notch when the system says "page".
//
// Lifetime: as every control, the object owns its window; it owns its model, DriveFolders, its
// image list and bitmaps.
#pragma once

#include "controls/Ttreeitems.h"
#include "framework/Controls.h"
#include "framework/ImgList.h"
#include "framework/StringList.h"

#include <functional>
#include <memory>
#include <vector>

// The six colours of the tree, in the order of the colour-set file's keys.
struct TFolderColors
{
    TColor Back = 0xFFFFFF; // "TBACK": background; the focused text is drawn in it
    TColor Line = 0xC0C0C0; // "TLINE": the lines joining the folders
    TColor Normal = 0;      // "TNORMAL": names
    TColor Focus = 0;       // "TFOCUS": the focused name's background
    TColor Open = 0xFF;     // "TOPEN": the drive's open folder
    TColor Hint = 0x808080; // "THINT": the path hint along the focused row
};
// The colours of a colour-set file's [Basic] section; a missing file or key gives the default.
TFolderColors ReadFolderColors(const AnsiString &ColorFile);

// The system's wheel-scroll lines (SPI_GETWHEELSCROLLLINES); tests put a fake in its place.
extern std::function<UINT()> FolderViewWheelLines;

// Row numbers of the visible items. The root is on row 0; each visible item in pre-order goes
// on the current row, which grows by one whenever the item's level is not deeper than the
// previous item's (so a first child stays on its parent's row).
class TFolderRows
{
  public:
    // Numbers the rows (TTreeItem::Row) of Items' visible items.
    void Build(const TTreeItems &Items);
    void Clear();
    bool Valid() const { return !FFirst.empty(); }
    int Count() const { return static_cast<int>(FFirst.size()); }
    // The first (leftmost) item of a row; null outside 0..Count-1.
    TTreeItem *First(int Row) const;
    TTreeItem *Last() const { return FLast; }
    int MaxLevel() const { return FMaxLevel; }

  private:
    std::vector<TTreeItem *> FFirst;
    TTreeItem *FLast = nullptr;
    int FMaxLevel = 0;
};

// The type-ahead search: the first item whose name begins with Text (ignoring case), from
// Focused itself (or the item after it, AfterFocused) to the end, then from the root up to the
// start. It walks every item (All) or only the visible ones.
TTreeItem *SearchFolder(const TTreeItems &Items, const TTreeItem *Focused, const AnsiString &Text,
                        bool AfterFocused, bool All);

enum TAlignFocus
{
    afTop,    // the focused row becomes the first one shown
    afCenter, // the focused row is shown in the middle when it lies beyond the first page
    afBottom  // the focused row becomes the last one shown when it lies beyond the first page
};

using TFindChangeEvent = std::function<void(TObject *Sender, const AnsiString &AFindText)>;

class TCustomFolderView : public TCustomControl, public TTreeItemsView
{
  public:
    explicit TCustomFolderView(TComponent *AOwner);
    ~TCustomFolderView() override;

    TTreeItems *Items() const { return FItems.get(); }

    // --- Focus (TTreeItemsView) -----------------------------------------------------------------
    TTreeItem *Focused() const override { return FFocused; }
    // Focuses Item (expanding its ancestors when hidden), centres it and fires OnChange. With an
    // empty model the focus and first row are cleared and OnChange fires.
    void SetFocused(TTreeItem *Item) override;
    void ItemsRemoving(TTreeItem *Item) override;

    TTreeItem *TopItem() const { return FTopItem; }
    TTreeItem *LastItem() const { return FLastItem; }
    bool Scanning() const { return FScanning; }

    // Sets TopItem (and the vertical position) for the focused item; see TAlignFocus.
    void AlignFocused(TAlignFocus Mode);
    // Lays out and repaints.
    void Redraw();

    // --- Keyboard -----------------------------------------------------------------------------
    // A navigation key; true when it was one (the focus may have stayed).
    bool ArrowKey(WORD Key, TShiftState Shift);
    // One type-ahead step after FindText was edited by Piece (the characters just added).
    void QuickSearch(const AnsiString &Piece);
    // Focuses the next folder that matches FindText (nothing when it is empty).
    void FindNext();
    const AnsiString &FindText() const { return FFindText; }
    // Sets FindText and fires OnFindChange.
    void DoFindChange(const AnsiString &AFindText);

    // --- Geometry -----------------------------------------------------------------------------
    // The visible item whose picture or name holds the client point, or null.
    TTreeItem *GetItemAt(int X, int Y) const;
    // The item whose collapse/expand button holds the client point, or null.
    TTreeItem *GetButtonAt(int X, int Y) const;
    // The client position of an item's cell (its picture's left, its row's top).
    TPoint GetItemPos(const TTreeItem *Item) const;
    // The drive part of the root's name ("C:"), what the root shows.
    AnsiString GetRootName() const;
    int RowHeight() const { return FRowHeight; }
    int ColWidth() const { return FColWidth; }
    int NameWidth() const { return FColWidth - 12; }
    int RootWidth() const { return FRootWidth; }
    int Rows() const { return FRowCount; }
    int Columns() const { return FColumns; }
    int HorzPos() const { return FHorzPos; }
    int VertPos() const { return FVertPos; }
    int MaxLevel() const { return FRows.MaxLevel(); }

    // --- Properties ---------------------------------------------------------------------------
    // name=value lines: a drive root ("C:\") and the folder last open on it.
    TStringList *DriveFolders() const { return FDriveFolders.get(); }
    // Type-ahead walks every folder, also those under collapsed ones.
    bool SearchCollapsed() const { return FSearchCollapsed; }
    void SetSearchCollapsed(bool Value) { FSearchCollapsed = Value; }
    const TFolderColors &Colors() const { return FColors; }
    void SetColors(const TFolderColors &Value);

    TNotifyEvent OnChange; // the focus moved, or the model became empty
    TNotifyEvent OnSelect; // Enter or a double click; Sender is always null
    TFindChangeEvent OnFindChange;

  protected:
    // The model changed (its OnChange): numbers the rows and repaints.
    virtual void ItemsChanged(TObject *Sender);
    void SetScanning(bool Value) { FScanning = Value; }

    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    void Paint() override;
    void Resize() override;
    void KeyDown(WORD &Key, TShiftState Shift) override;
    void KeyPress(char &Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;

  private:
    void DoChange();
    void CalculateParams();
    void UpdateScrollRange();
    void SetVertPos(int Row);
    void SetHorzPos(int Column);
    void HandleVScroll(int Code, int Position);
    void HandleHScroll(int Code, int Position);
    void HandleWheel(int Delta);
    // The horizontal position that shows the focused level.
    void FitHorzPos();
    int LevelOf(const TTreeItem *Item) const;
    // The column start used for hit tests (2 pixels further left when scrolled sideways).
    int HitColumn(const TTreeItem *Item) const;
    // The name as drawn: the root's drive, a name cut with ".." to fit its column.
    AnsiString DisplayText(TCanvas *ACanvas, const TTreeItem *Item) const;
    bool IsOpenFolder(const TTreeItem *Item) const;
    // Paints everything into FBuffer (made at the client size).
    void PaintBuffer();
    void DrawItem(TCanvas *ACanvas, int X, const TTreeItem *Item, int Y);
    void DrawPathHint(TCanvas *ACanvas, const TTreeItem *Item, int Y);
    void DrawImage(TCanvas *ACanvas, int Index, int X, int Y, bool Blend, TColor BlendColor);
    // Repaints the old and the new focused items only (no scroll happened).
    void DrawMoveItem(TTreeItem *OldItem, TTreeItem *NewItem);
    // Copies the rows of the two items from FBuffer to the window.
    void ShowRows(const TTreeItem *A, const TTreeItem *B);
    // After a key or click moved the focus: the cheap repaint when nothing scrolled, else a
    // full one; clears the type-ahead text and fires OnChange.
    void FocusMoved(TTreeItem *Old, TTreeItem *OldTop, int OldHorz);
    int RootImage() const;
    // Whether the rows are numbered for the model as it is now.
    bool RowsReady() const;

    std::unique_ptr<TTreeItems> FItems;
    std::unique_ptr<TStringList> FDriveFolders;
    std::unique_ptr<TImageList> FImages;
    TBitmap FPlus;
    TBitmap FMinus;
    TBitmap FBuffer;
    TFolderRows FRows;
    TFolderColors FColors;

    TTreeItem *FFocused = nullptr;
    TTreeItem *FTopItem = nullptr;
    TTreeItem *FLastItem = nullptr;
    TTreeItem *FClickedItem = nullptr; // what the first press of a double click hit
    bool FScanning = false;
    bool FSearchCollapsed = false;
    bool FAlignPending = false;
    TAlignFocus FPendingMode = afCenter;
    AnsiString FFindText;
    int FWheelRest = 0; // wheel turn below one notch, kept for the next message

    int FRowHeight = 16;
    int FTextOffset = 0;
    int FColWidth = 100;
    int FRootWidth = 50;
    int FRowCount = 0;
    int FColumns = 0;
    int FHorzPos = 0;
    int FVertPos = 0;
};
