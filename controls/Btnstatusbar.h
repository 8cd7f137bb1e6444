// TBtnStatusBar: the strip of clickable function-key captions along the bottom of a window.
// Each line of Items is "key=caption" ("F5=Copy"); the bar divides its width evenly among the
// items, draws the key in HeadColor and the caption in the font colour (HotColor under the
// mouse), shows a pressed item one pixel down and right, and fires OnClick with the index of an
// item pressed and released over the same item. A size grip in the bottom-right corner resizes
// the form the bar sits on.
//
// The geometry (TBtnBarLayout) is plain arithmetic, kept apart from the window.
//
// Lifetime: as every control, the object owns its window; it owns its Items.
#pragma once

#include "framework/Controls.h"
#include "framework/StringList.h"

#include <functional>
#include <memory>

// Item rectangles of a bar: W = (width - 18 for the grip) / items; item i spans
// [i*W, (i+1)*W - 2) from y = 3 down, the last one up to the grip (or the right edge).
struct TBtnBarLayout
{
    static constexpr int GripWidth = 18;

    int ClientWidth = 0;
    int ClientHeight = 0;
    int ItemCount = 0;
    bool SizeGrip = true;

    int ItemWidth() const;
    TRect ItemRect(int Index) const;
    // The item whose rectangle holds the point, or -1.
    int ItemAt(int X, int Y) const;
    // Whether a point is over the size grip's area (only with SizeGrip).
    bool OverGrip(int X) const { return SizeGrip && X > ClientWidth - 20; }
};

using TBtnClickEvent = std::function<void(TObject *Sender, int Index)>;

class TBtnStatusBar : public TCustomControl
{
  public:
    explicit TBtnStatusBar(TComponent *AOwner);
    ~TBtnStatusBar() override;

    TStrings *Items() const { return FItems.get(); }
    // Copies the lines and repaints.
    void SetItems(const TStrings *Value);
    TColor HeadColor() const { return FHeadColor; }
    void SetHeadColor(TColor Value);
    TColor HotColor() const { return FHotColor; }
    void SetHotColor(TColor Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    // The divider at each item's right edge (the property keeps its historical spelling).
    bool ShowDivier() const { return FShowDivider; }
    void SetShowDivider(bool Value);

    int HotIndex() const { return FHotIndex; }
    int PressedIndex() const { return FPressedIndex; }
    TBtnBarLayout Layout();
    // The item at a client point, or -1.
    int GetItemAt(int X, int Y);
    TRect ItemRect(int Index);

    // An item was clicked. It hides the control's plain OnClick, which the bar does not use.
    TBtnClickEvent OnClick;

  protected:
    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Lets the user size Form from its bottom-right corner (the system's sizing loop, as a
    // press on the form's own sizing border starts it). Tests replace it.
    virtual void StartFormSizing(TWinControl *Form);
    void DrawItem(TCanvas *ACanvas, int Index, bool Hot, TRect R);

  private:
    void DrawGrip(TCanvas *ACanvas);
    // Redraws one item straight onto the window.
    void RedrawItem(int Index, bool Hot);

    std::unique_ptr<TStringList> FItems;
    TColor FHeadColor = 0xFF0000;
    TColor FHotColor = 0x0000FF;
    bool FSizeGrip = true;
    bool FShowDivider = true;
    int FHotIndex = -1;
    int FPressedIndex = -1;
    bool FGripCursor = false;
    TCursor FSavedCursor = crDefault;
};
