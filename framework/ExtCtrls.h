// More controls for forms: the panel (a bevelled container with a caption), the bevel, the
// shape and the image. The timer, a component forms use beside them, comes with this header.
#pragma once

#include "framework/Controls.h"
#include "framework/StringList.h"
#include "framework/Timers.h"

#include <memory>
#include <vector>

enum TBevelCut
{
    bvNone,
    bvLowered,
    bvRaised,
    bvSpace
};

// Draws a frame Width pixels wide on Rect (top and left in TopColor, bottom and right in
// BottomColor) and shrinks Rect by it.
void Frame3D(TCanvas *Canvas, TRect &Rect, TColor TopColor, TColor BottomColor, int Width);

// --- TPanel -----------------------------------------------------------------------------------

class TCustomPanel : public TCustomControl
{
  public:
    explicit TCustomPanel(TComponent *AOwner);

    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }

  protected:
    void Paint() override;
    void AdjustClientRect(TRect &Rect) override;
    void WndProc(TMessage &Message) override;

  private:
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TAlignment FAlignment = taCenter;
    bool FAutoSize = false;
};

class TPanel : public TCustomPanel
{
  public:
    using TCustomPanel::TCustomPanel;
};

// --- TBevel -----------------------------------------------------------------------------------

enum TBevelShape
{
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine,
    bsSpacer
};
enum TBevelStyle
{
    bsLowered,
    bsRaised
};

class TBevel : public TGraphicControl
{
  public:
    explicit TBevel(TComponent *AOwner);

    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape Value);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle Value);

  protected:
    void Paint() override;

  private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

// --- TShape -----------------------------------------------------------------------------------

enum TShapeType
{
    stRectangle,
    stSquare,
    stRoundRect,
    stRoundSquare,
    stEllipse,
    stCircle
};

// A figure outlined with Pen and filled with Brush; changing either repaints it.
class TShape : public TGraphicControl
{
  public:
    explicit TShape(TComponent *AOwner);

    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType Value);
    TPen *Pen() { return &FPen; }
    TBrush *Brush() { return &FBrush; }

  protected:
    void Paint() override;

  private:
    TShapeType FShape = stRectangle;
    TPen FPen;
    TBrush FBrush;
};

// --- TImage -----------------------------------------------------------------------------------

// Shows a bitmap: at the top left, centred, or stretched over the control.
class TImage : public TGraphicControl
{
  public:
    explicit TImage(TComponent *AOwner);

    // The picture; load it with Picture()->LoadFromResourceName(...) or Assign.
    TBitmap *Picture() { return &FPicture; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // The control takes the picture's size whenever the picture changes.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

  protected:
    void Paint() override;

  private:
    void PictureChanged();

    TBitmap FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FTransparent = false;
    bool FAutoSize = false;
};

// --- TNotebook --------------------------------------------------------------------------------

class TNotebook;

// One named page of a notebook; controls placed on it show while it is the active page.
class TPage : public TCustomControl
{
  public:
    explicit TPage(TComponent *AOwner);
};

// Pages stacked on one another, one shown at a time, chosen by name (ActivePage) or by
// position (PageIndex). Pages()->Add("Name") makes a page; Page(i) is where controls go.
class TNotebook : public TCustomControl
{
  public:
    explicit TNotebook(TComponent *AOwner);
    ~TNotebook() override;

    TStrings *Pages();
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TPage *Page(int Index) const { return FPages.at(Index); }
    TPage *PageByName(const AnsiString &Name) const;
    AnsiString ActivePage() const;
    void SetActivePage(const AnsiString &Name); // an unknown name changes nothing
    int PageIndex() const { return FPageIndex; }
    void SetPageIndex(int Value);

    TNotifyEvent OnPageChanged;

  private:
    class TPageStrings;
    friend class TPageStrings;
    std::unique_ptr<TPageStrings> FPageNames;
    std::vector<TPage *> FPages;
    int FPageIndex = -1;
};
