// TCustomFileView: the owner-drawn file list. It owns the listing (Files), the focused entry,
// the title, the page shown and the vertical scroll bar; it paints one entry per row with the
// focused one marked, moves the focus by keyboard and mouse, and leaves everything that knows
// about the disk to TVelmoraFileView.
//
// The list scrolls by whole pages: the first entry shown (TopIndex) is always a multiple of the
// page size, and the scroll bar's position is the page number.
//
// Painting goes into an off-screen bitmap that is copied to the window in one BitBlt, so the
// list never flickers. While Files is inside an update bracket nothing is painted or laid out;
// the bracket's end (FilesChange) lays the list out again.
//
// Icons: each row starts with the entry's small icon. The icons are looked up after the page
// has been copied to the window (they are slow shell calls) and drawn straight onto it, so the
// names show before their icons; an entry keeps its image index until the list is rescanned.
//
// Lifetime: as every control, the object owns its window, and it owns its Files and its two
// image lists.
#pragma once

#include "controls/Files.h"
#include "controls/Sysimagelist.h"
#include "framework/Controls.h"

#include <cstdint>
#include <functional>
#include <memory>

using TFindChangeEvent = std::function<void(TObject *Sender, const AnsiString &AFindText)>;
using TDrawTitleEvent =
    std::function<void(TObject *Sender, AnsiString &Title, AnsiString &Info, bool &Handled)>;

class TCustomFileView : public TCustomControl
{
  public:
    explicit TCustomFileView(TComponent *AOwner);
    ~TCustomFileView() override;

    TFiles *Files() const { return FFiles.get(); }

    // The focused entry's index; -1 before the first listing.
    int ItemIndex() const { return FItemIndex; }
    // Focuses the entry at Index (ignored when out of range or already focused), brings its
    // page into view and fires OnChange.
    void SetFocused(int Index);
    void SetItemFocused(TFile *Item);
    // The focused entry, or nullptr when the focused index is not valid.
    TFile *GetItemFocused() const;
    bool IsFocusedValid() const { return FItemIndex >= 0 && FItemIndex < FFiles->Count(); }

    int SelCount() const { return FSelCount; }
    uint64_t SelSize() const { return FSelSize; }

    const AnsiString &Title() const { return FTitle; }
    // Stores the title and repaints the title bar.
    void SetTitle(const AnsiString &Value);

    // The first entry of the page shown (-1 until the first layout), the number of entries per
    // page (0 until then) and the height of a row.
    int TopIndex() const { return FTopIndex; }
    int PageSize() const { return FRows; }
    int RowHeight() const { return FRowHeight; }
    // The entry under a client point, or nullptr.
    TFile *GetItemAt(int X, int Y) const;

    // Lays the list out again (when Files is not inside an update bracket) and repaints it.
    void Redraw();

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
    // After every focus move: fires OnChange.
    virtual void DoChange();

    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    void Paint() override;
    void Resize() override;
    void KeyDown(WORD &Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    static constexpr int TitleHeight = 24;
    // The icon column in front of the names: the icon at IconLeft, the text after the column.
    static constexpr int IconColumn = 28;
    static constexpr int IconLeft = 10;

  private:
    void CalculateParams();
    void UpdateScrollRange();
    // Shows the page that holds the focused entry.
    void AdjustPage();
    void ScrollTo(int Page);
    void HandleVScroll(int Code, int Position);
    void DrawItem(TCanvas *ACanvas, int Index, int Y);
    // Looks up the icons the page still lacks and draws each on Dc as soon as it is known.
    void DrawMissingIcons(HDC Dc);
    int ItemTop(int Index) const { return TitleHeight + 1 + (Index - FTopIndex) * FRowHeight; }
    int PageCount() const;

    std::unique_ptr<TFiles> FFiles;
    std::unique_ptr<TSysImageList> FSmallImages;
    std::unique_ptr<TSysImageList> FLargeImages;
    TBitmap FBuffer;
    int FItemIndex = -1;
    int FTopIndex = -1;
    int FRows = 0;
    int FRowHeight = 18;
    int FTextOffset = 2;
    int FSelCount = 0;
    uint64_t FSelSize = 0;
    AnsiString FTitle;
    AnsiString FFindText;
};
