// The system image list wrapper: shell lookups, the extension cache, the own images and how
// entries are drawn.
#include "controls/Sysimagelist.h"

#include "framework/Graphics.h"
#include "framework/SysUtils.h"
#include "support/TempFolder.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <vector>

namespace
{

// Counts the shell calls; optionally fails them all.
class TCountingImageList : public TSysImageList
{
  public:
    using TSysImageList::TSysImageList;
    DWORD_PTR ShellFileInfo(const char *Path, DWORD Attributes, SHFILEINFOA &Info,
                            UINT Flags) override
    {
        Calls.push_back(Path);
        if (Fail)
            return 0;
        return TSysImageList::ShellFileInfo(Path, Attributes, Info, Flags);
    }
    std::vector<AnsiString> Calls;
    bool Fail = false;
};

TEST(SysImageListTest, BothSizesBorrowTheSystemListAndHoldTheUpArrow)
{
    for (const bool large : {false, true})
    {
        TSysImageList images(large);
        const int size = large ? 32 : 16;
        EXPECT_EQ(size, images.ImageSize());
        ASSERT_NE(nullptr, images.SystemHandle());
        ASSERT_NE(nullptr, images.OwnHandle());
        EXPECT_EQ(1, ImageList_GetImageCount(images.OwnHandle()));
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images.OwnHandle(), &cx, &cy);
        EXPECT_EQ(size, cx);
        EXPECT_EQ(size, cy);
        ImageList_GetIconSize(images.SystemHandle(), &cx, &cy);
        EXPECT_EQ(size, cx);
    }
    // The shell's list outlives every wrapper: it is only borrowed.
    TSysImageList again(false);
    EXPECT_GT(ImageList_GetImageCount(again.SystemHandle()), 0);
}

TEST(SysImageListTest, RealFoldersAndFilesGetASystemIndex)
{
    fwtest::TempFolder temp;
    temp.WriteFile("note.txt", "x");
    ASSERT_TRUE(CreateDirectoryA((temp / "sub").c_str(), nullptr));
    TSysImageList images(false);
    const int count = ImageList_GetImageCount(images.SystemHandle());
    for (const int index : {images.GetIconIndex(temp / "sub", true, true),
                            images.GetIconIndex(temp / "note.txt", false, true),
                            images.GetIconIndex("any name", true, false)})
    {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, count);
    }
}

TEST(SysImageListTest, FilesGoThroughTheExtensionCacheIgnoringCase)
{
    struct Step
    {
        const char *Path;
        bool Real;
        int NewCalls;
        bool Exists; // the shell can answer only for files that exist or go by extension
    };
    const Step steps[] = {
        {"C:\\a.txt", true, 1, true},
        {"C:\\b.TXT", true, 0, true},          // same extension in other case
        {"C:\\dir.txt\\plain", true, 1, true}, // no extension: a dot in the folder is none
        {"C:\\other", false, 0, true},         // the empty extension is cached too
        {"C:\\x.exe", true, 1, false},         // executables carry their own icons,
        {"C:\\y.EXE", true, 1, false},         // so each is asked for (they do not exist,
        {"C:\\z.lnk", true, 1, false},         // the answer does not matter here)
        {"inner.exe", false, 1, true},         // an archive member goes by its extension...
        {"other.Exe", false, 0, true},         // ...through the cache
    };
    TCountingImageList images(false);
    int calls = 0;
    int txt = -1;
    for (const Step &step : steps)
    {
        SCOPED_TRACE(step.Path);
        const int index = images.GetIconIndex(step.Path, false, step.Real);
        if (step.Exists)
        {
            EXPECT_GE(index, 0);
        }
        EXPECT_EQ(calls + step.NewCalls, static_cast<int>(images.Calls.size()));
        calls = static_cast<int>(images.Calls.size());
        if (txt < 0)
            txt = index;
    }
    EXPECT_EQ(txt, images.GetIconIndex("C:\\C.Txt", false, true));
    EXPECT_EQ(3, images.CacheCount()); // .TXT, none, .EXE
}

TEST(SysImageListTest, FailedLookupsAreNotCached)
{
    TCountingImageList images(false);
    images.Fail = true;
    EXPECT_EQ(-1, images.GetIconIndex("a.txt", false, false));
    EXPECT_EQ(-1, images.GetIconIndex("b.txt", false, false));
    EXPECT_EQ(2u, images.Calls.size());
    EXPECT_EQ(0, images.CacheCount());
    images.Fail = false;
    EXPECT_GE(images.GetIconIndex("c.txt", false, false), 0);
    EXPECT_EQ(1, images.CacheCount());
}

// Drawing on a white bitmap.
class SysImageListDrawTest : public ::testing::Test
{
  protected:
    SysImageListDrawTest()
    {
        Bitmap.SetSize(40, 40);
        Clear();
    }
    void Clear()
    {
        Bitmap.Canvas()->Brush()->SetColor(clWhite);
        Bitmap.Canvas()->FillRect(Rect(0, 0, 40, 40));
    }
    void Draw(const TFile &Item, bool Focused = false)
    {
        Images.Draw(Bitmap.Canvas()->Handle(), Item, Focused, 4, 4);
    }
    int ChangedPixels()
    {
        int changed = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                changed += Bitmap.Canvas()->Pixels(x, y) != clWhite;
        return changed;
    }

    TSysImageList Images{false};
    TBitmap Bitmap;
};

TEST_F(SysImageListDrawTest, UpArrowIsTransparentAndFadesWhenHiddenOrDimmed)
{
    TFile parent;
    parent.ImageIndex = TSysImageList::UpImage;
    Draw(parent);
    // The arrow's middle is green, the corner keeps the background.
    const TColor middle = Bitmap.Canvas()->Pixels(4 + 8, 4 + 8);
    EXPECT_GT(GetGValue(middle), GetRValue(middle));
    EXPECT_GT(GetGValue(middle), GetBValue(middle));
    EXPECT_EQ(clWhite, Bitmap.Canvas()->Pixels(4, 4));

    // Hidden and dimmed entries go through the faded drawing. (Wine's image lists ignore the
    // 50% blend, so only that the arrow is still drawn, transparently, can be seen here.)
    for (const bool hidden : {true, false})
    {
        TFile faded;
        faded.ImageIndex = TSysImageList::UpImage;
        faded.Attributes = hidden ? FILE_ATTRIBUTE_HIDDEN : 0;
        faded.Dimmed = !hidden;
        Clear();
        Draw(faded);
        EXPECT_NE(clWhite, Bitmap.Canvas()->Pixels(4 + 8, 4 + 8)) << "hidden " << hidden;
        EXPECT_EQ(clWhite, Bitmap.Canvas()->Pixels(4, 4)) << "hidden " << hidden;
    }
}

TEST_F(SysImageListDrawTest, SystemIconsDrawAndUnknownIndexesDrawNothing)
{
    TFile file;
    file.ImageIndex = Images.GetIconIndex("a.txt", false, false);
    ASSERT_GE(file.ImageIndex, 0);
    Draw(file);
    EXPECT_GT(ChangedPixels(), 0);

    // The overlays and the focus blend still draw the icon.
    file.ShellAttributes = 0x30000; // link and share: the arrow alone
    Clear();
    Draw(file, true);
    EXPECT_GT(ChangedPixels(), 0);

    for (const int index :
         {-1, ImageList_GetImageCount(Images.SystemHandle()), TSysImageList::OwnImage(1)})
    {
        file.ImageIndex = index;
        Clear();
        Draw(file);
        EXPECT_EQ(0, ChangedPixels()) << index;
    }
}

} // namespace
