/*
 * Tests the image list wrapper by adding generated pictures, drawing them onto a blue 40 x 40
 * bitmap and counting colours. MakePicture builds a strip 16 pixels high with one 16-wide cell per
 * colour, each Magenta with an 8 x 8 square at (4, 4)..(11, 11). A cell drawn at (x, y) therefore
 * puts its square at (x+4, y+4)..(x+11, y+11). No picture contains blue, so every blue pixel left
 * after a draw is background.
 */
#include "framework/ImgList.h"

#include <gtest/gtest.h>
#include <shellapi.h>

namespace
{

constexpr TColor Magenta = 0xFF00FF;

// A list and a picture of Count images side by side: each Magenta with a square from (4, 4)
// to (11, 11) in its own colour; and a blue bitmap to draw on.
class ImageListTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Dest.SetSize(40, 40);
        Dest.Canvas()->Brush()->SetColor(clBlue);
        Dest.Canvas()->FillRect(Rect(0, 0, 40, 40));
    }
    void MakePicture(std::initializer_list<TColor> Squares)
    {
        // The strip is 16 wide per square, so the list splits it into Squares.size() images of its
        // default 16 x 16.
        Picture.SetSize(16 * static_cast<int>(Squares.size()), 16);
        Picture.Canvas()->Brush()->SetColor(Magenta);
        Picture.Canvas()->FillRect(Rect(0, 0, Picture.Width(), 16));
        int x = 0;
        for (TColor c : Squares)
        {
            Picture.Canvas()->Brush()->SetColor(c);
            Picture.Canvas()->FillRect(Rect(x + 4, 4, x + 12, 12));
            x += 16;
        }
    }
    TColor At(int x, int y) { return Dest.Canvas()->Pixels(x, y); }
    int CountIn(const TRect &R, TColor Color)
    {
        int n = 0;
        for (int y = R.top; y < R.bottom; ++y)
            for (int x = R.left; x < R.right; ++x)
                n += At(x, y) == Color;
        return n;
    }

    TImageList List{nullptr};
    TBitmap Picture;
    TBitmap Dest;
};

TEST_F(ImageListTest, StartsEmptyAt16By16WithATransparentBackground)
{
    EXPECT_EQ(List.Width(), 16);
    EXPECT_EQ(List.Height(), 16);
    EXPECT_EQ(List.Count(), 0);
    // No handle exists until Handle() is called, which creates one.
    EXPECT_FALSE(List.HandleAllocated());
    ASSERT_NE(List.Handle(), nullptr);
    // CLR_NONE means images draw over the destination rather than on a filled background.
    EXPECT_EQ(::ImageList_GetBkColor(List.Handle()), CLR_NONE);
}

TEST_F(ImageListTest, AddMaskedDrawsTheImageAndLeavesTheMaskColourTransparent)
{
    MakePicture({clRed});
    EXPECT_EQ(List.AddMasked(&Picture, Magenta), 0);
    EXPECT_EQ(List.Count(), 1);
    List.Draw(Dest.Canvas(), 10, 20, 0);
    // Drawn at (10, 20), the square covers (14, 24)..(21, 31), which is 8 x 8 = 64 red pixels, and
    // the whole-bitmap count shows no red anywhere else.
    EXPECT_EQ(CountIn(Rect(14, 24, 22, 32), clRed), 64);
    EXPECT_EQ(CountIn(Rect(0, 0, 40, 40), clRed), 64);
    EXPECT_EQ(CountIn(Rect(0, 0, 40, 40), Magenta), 0);
    // The caller's picture is untouched by the list.
    EXPECT_EQ(Picture.Canvas()->Pixels(0, 0), Magenta);
}

TEST_F(ImageListTest, AWidePictureAddsOneImagePerWidth)
{
    MakePicture({clRed, clYellow});
    EXPECT_EQ(List.AddMasked(&Picture, Magenta), 0);
    MakePicture({clWhite});
    // The two-cell strip became images 0 and 1; AddMasked returns the first new index, so the next
    // single cell gets 2.
    EXPECT_EQ(List.AddMasked(&Picture, Magenta), 2);
    EXPECT_EQ(List.Count(), 3);
    // Image 1 is the yellow cell, and its Magenta corner at (1, 1) is masked, leaving the blue
    // background.
    List.Draw(Dest.Canvas(), 0, 0, 1);
    EXPECT_EQ(At(5, 5), clYellow);
    EXPECT_EQ(At(1, 1), clBlue);
}

TEST_F(ImageListTest, AddWithAMaskBitmap)
{
    MakePicture({clRed});
    TBitmap mask; // white (1) is transparent, black (0) is drawn
    mask.SetSize(16, 16);
    mask.Canvas()->Brush()->SetColor(clWhite);
    mask.Canvas()->FillRect(Rect(0, 0, 16, 16));
    mask.Canvas()->Brush()->SetColor(clBlack);
    mask.Canvas()->FillRect(Rect(0, 0, 8, 16));
    // The left half (x < 8) is drawn and the right half is transparent, so (1, 1) shows Magenta,
    // (5, 5) shows the red square and (10, 5) shows the blue background.
    EXPECT_EQ(List.Add(&Picture, &mask), 0);
    List.Draw(Dest.Canvas(), 0, 0, 0);
    EXPECT_EQ(At(1, 1), Magenta);
    EXPECT_EQ(At(5, 5), clRed);
    EXPECT_EQ(At(10, 5), clBlue);
}

TEST_F(ImageListTest, DisabledImageIsEmbossedAndKeepsTheBackground)
{
    MakePicture({clRed});
    List.AddMasked(&Picture, Magenta);
    List.Draw(Dest.Canvas(), 10, 10, 0, false);
    const TColor shadow = ColorToRGB(clBtnShadow);
    const TColor highlight = ColorToRGB(clBtnHighlight);
    EXPECT_EQ(CountIn(Rect(0, 0, 40, 40), clRed), 0);
    // The 64 square pixels at (14, 14)..(21, 21) turn to the shadow colour, and (22, 22) is the
    // corner of the offset highlight.
    EXPECT_EQ(CountIn(Rect(14, 14, 22, 22), shadow), 64);
    EXPECT_EQ(At(22, 22), highlight); // the highlight shows one pixel down and right
    // The masked pixels at (10, 10) and (13, 13), and (23, 23) beyond the highlight, keep the
    // background.
    EXPECT_EQ(At(10, 10), clBlue);
    EXPECT_EQ(At(13, 13), clBlue);
    EXPECT_EQ(At(23, 23), clBlue);
}

TEST_F(ImageListTest, AnIndexOutsideTheListDrawsNothing)
{
    MakePicture({clRed});
    List.AddMasked(&Picture, Magenta);
    for (int index : {-1, 1, 100})
    {
        List.Draw(Dest.Canvas(), 0, 0, index);
        List.Draw(Dest.Canvas(), 0, 0, index, false);
    }
    List.Draw(nullptr, 0, 0, 0);
    // 1600 = 40 x 40, so no draw changed any pixel.
    EXPECT_EQ(CountIn(Rect(0, 0, 40, 40), clBlue), 1600);
}

TEST_F(ImageListTest, AddIconAndClear)
{
    int changes = 0;
    List.OnChange = [&](TObject *) { ++changes; };
    HICON icon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32512)); // IDI_APPLICATION, shared
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(List.AddIcon(icon), 0);
    // A null icon is rejected with -1 and adds nothing.
    EXPECT_EQ(List.AddIcon(nullptr), -1);
    EXPECT_EQ(List.Count(), 1);
    List.Draw(Dest.Canvas(), 0, 0, 0);
    EXPECT_LT(CountIn(Rect(0, 0, 16, 16), clBlue), 256);
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
    // One change for the added icon and one for Clear; the rejected icon fires none.
    EXPECT_EQ(changes, 2);
}

TEST_F(ImageListTest, ANewSizeStartsAnEmptyList)
{
    MakePicture({clRed});
    List.AddMasked(&Picture, Magenta);
    // A new size recreates the list and drops its images.
    List.SetSize(32, 32);
    EXPECT_EQ(List.Count(), 0);
    int cx = 0, cy = 0;
    ASSERT_TRUE(::ImageList_GetIconSize(List.Handle(), &cx, &cy));
    EXPECT_EQ(cx, 32);
    EXPECT_EQ(cy, 32);
}

TEST(SharedImageList, TheSystemListOutlivesItsWrapper)
{
    SHFILEINFOA info = {};
    // With SHGFI_SYSICONINDEX, the return value is the system image list.
    auto system = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    ASSERT_NE(system, nullptr);
    const int count = ::ImageList_GetImageCount(system);
    ASSERT_GT(count, 0);
    {
        auto *list = new TImageList(nullptr);
        // Sharing is set before the handle, so the wrapper does not destroy the system list when
        // it is deleted or its handle is replaced.
        list->SetShareImages(true);
        list->SetHandle(system);
        EXPECT_EQ(list->Count(), count);
        EXPECT_EQ(list->Width(), ::GetSystemMetrics(SM_CXSMICON));
        TImageList replaced(nullptr); // giving a shared list another handle lets go of it too
        replaced.SetShareImages(true);
        replaced.SetHandle(system);
        replaced.SetHandle(nullptr);
        delete list;
    }
    // The system list still reports its full count after both wrappers let go of it.
    EXPECT_EQ(::ImageList_GetImageCount(system), count);
    int cx = 0, cy = 0;
    EXPECT_TRUE(::ImageList_GetIconSize(system, &cx, &cy));
}

} // namespace
