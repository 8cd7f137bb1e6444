// Image lists: rows of equal-sized images with masks, drawn transparently on a canvas.
//
// Lifetime rule: the list owns its HIMAGELIST unless ShareImages is set. A shared list (the
// shell's system image list, say) is only borrowed: freeing the TImageList or giving it another
// handle leaves the shared list alone.
#pragma once

#include "framework/Classes.h"
#include "framework/Graphics.h"
#include "framework/Handles.h"

class TImageList : public TComponent
{
  public:
    explicit TImageList(TComponent *AOwner); // 16 x 16, masked, no images
    ~TImageList() override;

    // Changing the size or the masking starts a new, empty list.
    int Width() const { return FWidth; }
    void SetWidth(int Value) { SetSize(Value, FHeight); }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { SetSize(FWidth, Value); }
    void SetSize(int AWidth, int AHeight);
    bool Masked() const { return FMasked; }
    void SetMasked(bool Value);
    // Background drawn behind the images; clNone (the default) draws them transparently.
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor Value);

    int Count() const;
    // Each adds the bitmap's images (a bitmap wider than the list adds several) and returns
    // the index of the first, or -1 when the list refused them. The caller's bitmap is not
    // changed.
    int Add(TBitmap *Image, TBitmap *Mask);
    int AddMasked(TBitmap *Image, TColor MaskColor);
    int AddIcon(HICON Icon); // the list keeps its own copy of the icon
    void Delete(int Index);
    void Clear();

    // Draws image Index at (X, Y); an index outside the list draws nothing. Disabled images are
    // embossed in the 3-D highlight and shadow colours, as Windows draws disabled pictures.
    void Draw(TCanvas *Canvas, int X, int Y, int Index, bool Enabled = true);

    // The list, made now when there is none.
    HIMAGELIST Handle();
    // Uses Value from now on (its image size becomes Width and Height); owned unless
    // ShareImages is set.
    void SetHandle(HIMAGELIST Value);
    bool HandleAllocated() const { return FHandle != nullptr; }
    bool ShareImages() const { return FShareImages; }
    void SetShareImages(bool Value);

    TNotifyEvent OnChange;

  private:
    void FreeHandle();
    void Changed();
    void DrawDisabled(HDC Dc, int X, int Y, int Index);

    int FWidth = 16;
    int FHeight = 16;
    bool FMasked = true;
    TColor FBkColor = clNone;
    bool FShareImages = false;
    HIMAGELIST FHandle = nullptr;
    vcl::ImageListHandle FOwned; // FHandle when it is ours, else empty
};
