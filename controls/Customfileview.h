// TCustomFileView: the owner-drawn file list. It owns the listing (Files), the focused entry,
// the title, the page shown, the vertical scroll bar and the colour set; it paints either a
// list view (entries in columns, filled column by column, with name, extension, size, date,
// time, attributes and description fields that appear as the width allows) or an icon view
// (large icons in a grid, filled row by row). Everything that knows about the disk is left to
// TVelmoraFileView.
//
// Layout: the arithmetic (columns, rows, fields, entry rectangles, hit testing, paging) lives in
// TFileLayout; the control measures texts in its font and hands it the widths. The layout is
// recomputed by Redraw whenever a property that affects it changes, and not while Files is
// inside an update bracket: the bracket's end (FilesChange) lays the list out again.
//
// The list scrolls by whole pages: the first entry shown (TopIndex) is always a multiple of the
// page size, and the scroll bar's position is the page number.
//
// Painting (in Filepaint.cpp) goes into an off-screen bitmap that is copied to the window in one
// BitBlt, so the list never flickers. The icons are looked up after the copy (they are slow shell
// calls) and drawn straight onto the window, so the names show before their icons; an entry keeps
// its image index until the list is rescanned or the view style changes. Colours come from the
// colour list (see Colorlist.h); a name cut to fit its field ends in "~" and the entry is marked
// NameClipped for the name tooltip.
//
// Keyboard and mouse: cursor keys move the focus as the view fills its page, typed characters
// search the names (type-ahead), Space and clicks mark entries; the rules themselves are in
// Fileselect.h. The owner's key commands come on top through OnKeyDown, which sees a key after
// the cursor has moved. The selection totals are kept by every marking operation and counted
// afresh after every change of Files, and so are the entries of each kind that the title bar
// shows: nothing that runs on a paint or a key walks the whole list.
//
// Name tooltip: a focus move that stays put for HintPause ms on an entry whose painted name was
// cut shows the whole name over it (TToolTip); any focus move, scroll, resize, rescan, and the
// messages TToolTip::IsHideMessage lists take it away.
//
// Lifetime: as every control, the object owns its window, and it owns its Files, its colour
// list, its two image lists, its bitmaps, the tooltip and its timer.
#pragma once

#include "controls/Colorlist.h"
#include "controls/Filelayout.h"
#include "controls/Files.h"
#include "controls/Fileselect.h"
#include "controls/Sysimagelist.h"
#include "framework/Controls.h"
#include "framework/Handles.h"

#include <cstdint>
#include <functional>
#include <memory>

enum TViewStyle
{
    vsList,
    vsIcon
};
enum TFocusStyle
{
    fsNone,
    fsLine,
    fsDot
};
enum TCharCase
{
    ccNormal,
    ccUpper,
    ccLower,
    ccCapital
};

using TFindChangeEvent = std::function<void(TObject *Sender, const AnsiString &AFindText)>;
using TDrawTitleEvent =
    std::function<void(TObject *Sender, AnsiString &Title, AnsiString &Info, bool &Handled)>;

class TTimer;
class TToolTip;

class TCustomFileView : public TCustomControl
{
  public:
    explicit TCustomFileView(TComponent *AOwner);
    ~TCustomFileView() override;

    TFiles *Files() const { return FFiles.get(); }

    // The focused entry's index; -1 before the first listing.
    int ItemIndex() const { return FItemIndex; }
    // Focuses the entry at Index (ignored when out of range or already focused), brings its
    // page into view or repaints the two entries concerned, and fires OnChange.
    void SetFocused(int Index);
    void SetItemFocused(TFile *Item);
    // The focused entry, or nullptr when the focused index is not valid.
    TFile *GetItemFocused() const;
    bool IsFocusedValid() const { return FItemIndex >= 0 && FItemIndex < FFiles->Count(); }

    // --- Selection -----------------------------------------------------------------------------
    // The number and summed sizes of the marked entries; recounted after every change of Files.
    int SelCount() const { return FSelection.Count; }
    uint64_t SelSize() const { return FSelection.Size; }
    // Marks the entry at Index (ignored outside the list, for drive items, "..", and entries
    // marked already) and fires the selection event. No repaint: the caller repaints.
    void Select(int Index);
    // Unmarks the entry at Index (ignored outside the list or when not marked), then the event.
    void Deselect(int Index);
    // Marks every entry that can be marked, folders only WithFolders; the event, a repaint.
    void SelectAll(bool WithFolders);
    // Unmarks every file, and every folder WithFolders; the event, a repaint.
    void DeselectAll(bool WithFolders);
    // A bracket around many marks: inside it the calls above fire no selection event, and the
    // end of the outermost bracket fires one when any mark changed, so that the owner's panels
    // follow a command over a whole folder once and not once per entry. Brackets nest; use
    // TSelectionUpdate so that an exception closes it too.
    void BeginSelectionUpdate();
    void EndSelectionUpdate();

    // --- Keyboard and type-ahead ----------------------------------------------------------------
    // The entry whose full name begins with Text (see FindEntry in Fileselect.h), or -1.
    int QuickSearch(const AnsiString &Text, bool FromFocused);
    // One type-ahead step after FindText was edited by NewChars: focuses what it finds (see
    // TypeAheadSearch for the text kept) and fires OnFindChange.
    void QuickSearch(const AnsiString &NewChars);
    // Focuses the next entry that matches FindText (nothing when it is empty).
    void FindNext();
    // A cursor key: first brings the focused entry's page into view when it is not shown, else
    // moves the focus as the view fills its page (see ArrowKeyTarget). True when the focus or
    // the page changed; a focus move clears the type-ahead text.
    bool ArrowKey(WORD Key, bool Ctrl);

    const AnsiString &Title() const { return FTitle; }
    // Stores the title and repaints the title bar.
    void SetTitle(const AnsiString &Value);

    // --- Properties ---------------------------------------------------------------------------
    bool AttachExt() const { return FAttachExt; }
    void SetAttachExt(bool Value);
    // Setting true also sets Column to 0; setting false is ignored (set Column instead).
    bool AutoColumn() const { return FAutoColumn; }
    void SetAutoColumn(bool Value);
    TCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TCharCase Value);
    // The fixed number of list columns; with AutoColumn (or in the icon view) the count the
    // layout chose. Setting a count clears AutoColumn, setting 0 sets it again.
    int Column() const;
    void SetColumn(int Value);
    TFocusStyle FocusStyle() const { return FFocusStyle; }
    void SetFocusStyle(TFocusStyle Value);
    bool FolderInfo() const { return FFolderInfo; }
    void SetFolderInfo(bool Value);
    bool LongName() const { return FLongName; }
    void SetLongName(bool Value);
    bool ViewIcon() const { return FViewIcon; }
    void SetViewIcon(bool Value);
    bool ViewTitle() const { return FViewTitle; }
    void SetViewTitle(bool Value);
    bool ViewColumnLine() const { return FViewColumnLine; }
    void SetViewColumnLine(bool Value);
    TViewStyle ViewStyle() const { return FViewStyle; }
    // Forgets every entry's icon (the other view needs the other size), keeps the list view's
    // Column across a visit to the icon view, and lays out again.
    void SetViewStyle(TViewStyle Value);
    int IconVSpacing() const { return FIconVSpacing; }
    void SetIconVSpacing(int Value);
    int IconHSpacing() const { return FIconHSpacing; }
    void SetIconHSpacing(int Value);
    bool ViewFileType() const { return FViewFileType; }
    void SetViewFileType(bool Value);
    // The colour-set file; setting it loads the file when it exists and repaints.
    const AnsiString &ColorFile() const { return FColorFile; }
    void SetColorFile(const AnsiString &Value);
    // Delay before the name tooltip shows (ms).
    int HintPause() const { return FHintPause; }
    void SetHintPause(int Value) { FHintPause = Value; }
    // The name tooltip: the whole name of a focused entry that painting had to cut.
    TToolTip *ToolTip() const { return FToolTip.get(); }
    // Hides the tooltip and forgets a tip waiting for its pause to end.
    void HideToolTip();
    // Hides the tooltip when Msg is one that ends it (TToolTip::IsHideMessage); the owner
    // hands over the messages of its own window and of the application here.
    void HideToolTipFor(UINT Msg);
    TColorList *ColorList() const { return FColors.get(); }

    // --- Geometry ------------------------------------------------------------------------------
    const TFileLayout &Layout() const { return FLayout; }
    // The first entry of the page shown (-1 until the first layout), the number of entries per
    // page and the height of a list row.
    int TopIndex() const { return FTopIndex; }
    int PageSize() const { return FLayout.PageSize(); }
    int RowHeight() const { return FLayout.RowHeight; }
    // The last entry of the page shown.
    int GetPageEnd() const;
    // The list-view row of an entry on the page shown; empty for nullptr.
    TRect ItemRect(const TFile *Item) const;
    // The entry under a client point, or nullptr.
    TFile *GetItemAt(int X, int Y) const;
    // The index of the entry whose selection area (the first 10 pixels of its row) holds the
    // point, or -1.
    int SelectAreaAt(int X, int Y) const;

    // Lays the list out again (when Files is not inside an update bracket) and repaints it.
    void Redraw();
    // Repaint one or two entries straight onto the window.
    void RedrawItem(int Index) { DrawMoveItem(Index, Index); }
    void DrawMoveItem(int OldIndex, int NewIndex);

    // Width of Text in the control's font; CharCase applied to Text.
    int TextWidth(const AnsiString &Text);
    void FitCharCase(AnsiString &Text) const;

    // The icons of the list view (16 x 16) and of the icon view (32 x 32).
    TSysImageList *SmallImages() const { return FSmallImages.get(); }
    TSysImageList *LargeImages() const { return FLargeImages.get(); }

    // Type-ahead text; setting it fires OnFindChange.
    const AnsiString &FindText() const { return FFindText; }
    void SetFindText(const AnsiString &Value);

    TNotifyEvent OnChange;      // after every move of the focus
    TNotifyEvent OnFilesChange; // after every change notification of Files
    TFindChangeEvent OnFindChange;
    TDrawTitleEvent OnDrawTitle;

  protected:
    virtual void DoFindChange(const AnsiString &AFindText);
    // The icon (stored in Item->ImageIndex, for the size of Images) and the type name of an
    // entry are found by the derived list; the base has none.
    virtual void GetImageIndex(TFile *Item, TSysImageList *Images)
    {
        (void)Item;
        (void)Images;
    }
    virtual void GetFileType(TFile *Item) { (void)Item; }
    // Draws the title bar into Canvas (the top 24 pixels).
    virtual void DrawTitle(TCanvas *ACanvas);
    // After every change notification of Files: recounts the selection, lays out, repaints.
    virtual void FilesChange();
    // After every focus move: hides the name tooltip and starts its pause, then fires
    // OnChange.
    virtual void DoChange();
    // After every change of the selection marks by Select, Deselect, SelectAll, DeselectAll
    // and the mouse; the derived list fires its selection event.
    virtual void DoChangeSelected() {}

    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    void Paint() override;
    void Resize() override;
    // Cursor keys, then OnKeyDown, then Space marks the focused entry and moves on.
    void KeyDown(WORD &Key, TShiftState Shift) override;
    // OnKeyPress, then the type-ahead search.
    void KeyPress(char &Key) override;
    // The selection rules of a click (with the old focus), then the focus moves to the entry
    // under the pointer, then OnMouseDown.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // A sweep with the left button from a selection area marks and unmarks what it crosses.
    void MouseMove(TShiftState Shift, int X, int Y) override;

    static constexpr int TitleHeight = 24;

    // Draws a bitmap resource made for inverting (black where it leaves the picture alone).
    static void DrawInverted(TCanvas *ACanvas, TBitmap &Bitmap, int X, int Y);
    // A bitmap resource with its magenta (transparent) pixels made black, for DrawInverted.
    static void LoadInvertBitmap(TBitmap &Bitmap, const char *Name);

  private:
    // Marks or unmarks entry Index; true when its mark changed.
    bool MarkEntry(int Index, bool Mark);
    // DoChangeSelected now, or at the end of the open selection bracket.
    void SelectionChanged();
    void ToggleEntry(int Index);
    void SelectionMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    // Applies one step of a sweep to the entry under the pointer.
    void SweepTo(int Index);
    // The input-method character (two bytes, lead in the high byte) of a double-byte code page.
    void ImeChar(WPARAM Char, LPARAM KeyData);
    // The pause after a focus move ended: shows the tip when the entry is still focused, the
    // list still has the focus, and the painted name was cut.
    void HintPauseEnded();
    void CalculateParams();
    void UpdateScrollRange();
    // Shows the page that holds the focused entry.
    void AdjustPage();
    void ScrollTo(int Page);
    void HandleVScroll(int Code, int Position);
    void DrawListItem(TCanvas *ACanvas, int X, int Index, int Y);
    void DrawDriveSpace(TCanvas *ACanvas, const TFile &Item, bool Focused, int X,
                        const TRect &Text);
    void DrawIconItem(TCanvas *ACanvas, int X, int Index, int Y);
    void DrawFocusFrame(TCanvas *ACanvas, const TRect &R, TColor Background);
    // Draws a name into R, cut to Width with "~" when it does not fit (marking Item clipped).
    void DrawName(TCanvas *ACanvas, const TRect &R, AnsiString Text, int Width, TFile &Item);
    // Draws Entries' page into ACanvas (everything but the icons still unknown).
    void PaintPage(TCanvas *ACanvas);
    // Looks up the icons the page still lacks and draws each on Dc as soon as it is known.
    void DrawMissingIcons(HDC Dc);
    void DrawLeftEdge(TCanvas *ACanvas, int Height);
    TColor ExtColor(const TFile &Item) const;
    // The text and background colours of an entry by its kind (or extension), swapped when
    // it is focused.
    void EntryColors(const TFile &Item, bool Focused, TColor &Fore, TColor &Back) const;
    // The text of a drive item in the list view: "[-C-] label".
    static AnsiString DriveText(const TFile &Item);
    TColor Basic(TBasicColor Index) const { return FColors->BasicColor(Index); }
    TSysImageList *PageImages() const
    {
        return FViewStyle == vsIcon ? FLargeImages.get() : FSmallImages.get();
    }

    std::unique_ptr<TFiles> FFiles;
    std::unique_ptr<TColorList> FColors;
    std::unique_ptr<TSysImageList> FSmallImages;
    std::unique_ptr<TSysImageList> FLargeImages;
    std::unique_ptr<TToolTip> FToolTip;
    std::unique_ptr<TTimer> FHintTimer;
    int FHintIndex = -1; // the entry the pause was started for
    TBitmap FBuffer;
    TBitmap FCheck;
    TFileLayout FLayout;
    int FItemIndex = -1;
    int FTopIndex = -1;
    TSelectionTotals FSelection;
    int FSelectionUpdates = 0;      // depth of the open selection brackets
    bool FSelectionChanged = false; // a mark changed inside them
    // Counted with the selection after every change of Files, so that painting the title and
    // paging cost the same whatever the size of the folder.
    TEntryCounts FCounts;
    // Mouse: where the button went down, whether a sweep moved since, the entry whose selection
    // area was clicked (-1: none, no sweep), and the entry the sweep reached last.
    TPoint FMouseDownPoint{0, 0};
    bool FMoved = false;
    int FAnchor = -1;
    int FLastSwept = -1;
    AnsiString FTitle;
    AnsiString FFindText;
    AnsiString FColorFile;

    bool FAttachExt = false;
    bool FAutoColumn = true;
    TCharCase FCharCase = ccUpper;
    int FColumn = 0;
    TFocusStyle FFocusStyle = fsLine;
    bool FFolderInfo = true;
    bool FLongName = true;
    bool FViewIcon = true;
    bool FViewTitle = true;
    bool FViewColumnLine = true;
    TViewStyle FViewStyle = vsList;
    int FIconVSpacing = 43;
    int FIconHSpacing = 43;
    bool FViewFileType = true;
    int FHintPause = 500;
};

// Holds a selection bracket of the list for its scope (see BeginSelectionUpdate).
using TSelectionUpdate = vcl::MemberBracket<TCustomFileView, &TCustomFileView::BeginSelectionUpdate,
                                            &TCustomFileView::EndSelectionUpdate>;
