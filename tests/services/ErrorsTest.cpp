/*
 * Checks three groups of helpers: the text for a Windows error code, the stop box that shows it,
 * and greying of colours and bitmaps. GetErrorText gives a fixed sentence for each known code and
 * formats any other code into the IDS_ERROR_OTHER resource. ShowError goes through the WindowTest
 * fixture: each test sets boxAnswer, and then reads the recorded boxes and lastFlags. GrayBitmap
 * is checked pixel by pixel against GrayColor, so the colour rule is pinned down first.
 */
#include "services/Errors.h"

#include "framework/Graphics.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "support/WindowTesting.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace
{

// Expected copy of the IDS_ERROR_OTHER text. The two "\n" escapes become real line breaks here,
// which is what the resource checks below rely on.
const char otherError[] = "Error Occured. Error Code : %s\n\nPlease mail me an error code and "
                          "situation error occured.";

// Builds the expected text for an unlisted code from the number as a string. For "0" it gives the
// template with "0" after "Error Code : ".
AnsiString OtherError(const char *Number)
{
    return Format(otherError, Number);
}

// ---- Error texts -------------------------------------------------------------------------

TEST(ErrorText, KnownCodesHaveTheirOwnSentence)
{
    struct Case
    {
        int code;
        const char *text;
    };
    // Codes 2 and 3 share one sentence, so a lookup that turns one code into the other still
    // passes.
    const Case cases[] = {
        {2, "The system cannot find the file/folder specified"},
        {3, "The system cannot find the file/folder specified"},
        {5, "Access is denied."},
        {12, "Destination folder is same as source or source's subfolder."},
        {19, "Disk is write-protected"},
        {21, "Drive is not ready"},
        {30, "Read failed. Disk may be broken."},
        {32, "There has been sharing violation. File or Folder is being used by another program"},
        {86, "Invalid Password"},
        {112, "There is no enough space in disk"},
        {123, "Invalid Name"},
        {145, "Folder is not empty."},
        {183, "The file/folder which has same name is already exists."},
        {1005, "The volume does not contain a recognized file system."},
    };
    // Streams the code so that a failing row names its number.
    for (const Case &c : cases)
        EXPECT_EQ(c.text, GetErrorText(c.code)) << c.code;
}

TEST(ErrorText, OtherCodesShowTheNumberOnLinesOfTheirOwn)
{
    // The resource holds real line breaks, not a backslash and an n.
    AnsiString resource = LoadStr(IDS_ERROR_OTHER);
    // Exactly the two breaks of "\n\n". If the breaks were stored escaped, this count would be 0
    // and the backslash check would fail.
    EXPECT_EQ(2, std::count(resource.begin(), resource.end(), '\n'));
    EXPECT_EQ(AnsiString::npos, resource.find('\\'));
    struct Case
    {
        int code;
        const char *number;
    };
    const Case cases[] = {
        {0, "0"}, {1, "1"}, {1223, "1223"}, {-5, "-5"}, {2147483647, "2147483647"}};
    for (const Case &c : cases)
        EXPECT_EQ(OtherError(c.number), GetErrorText(c.code));
}

// ---- The error box -----------------------------------------------------------------------

class ErrorBox : public WindowTest
{
};

TEST_F(ErrorBox, AsksWhetherToGoOnUnlessItIsTheLastItem)
{
    // Appended only when more items follow. The box then needs a Yes/No answer.
    const AnsiString question = "\n\nDo you want to process the rest of files?";
    struct Case
    {
        bool lastItem;
        int answer;
        bool result;
        UINT flags;
        AnsiString text;
    };
    // Only IDYES on an item that is not the last gives true. IDOK and IDNO both count as stopping.
    const Case cases[] = {
        {false, IDYES, true, MB_ICONSTOP | MB_YESNO, "Access is denied." + question},
        {false, IDNO, false, MB_ICONSTOP | MB_YESNO, "Access is denied." + question},
        {false, IDOK, false, MB_ICONSTOP | MB_YESNO, "Access is denied." + question},
        {true, IDOK, false, MB_ICONSTOP | MB_OK, "Access is denied."},
        // Even a box that answers Yes does not make the last item go on.
        {true, IDYES, false, MB_ICONSTOP | MB_OK, "Access is denied."},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.lastItem ? "last" : "not last");
        // Cleared on each pass so that boxes[0] is this case's box, and the size check proves
        // exactly one box was shown.
        boxes.clear();
        boxAnswer = c.answer;
        EXPECT_EQ(c.result, ShowError(5, "Copy", c.lastItem));
        ASSERT_EQ(1u, boxes.size());
        // Each box is recorded as caption, a bar, then the text.
        EXPECT_EQ("Copy|" + c.text, boxes[0]);
        EXPECT_EQ(c.flags, lastFlags);
    }
}

// ShowError(0) with no other arguments acts as a last item with an empty caption: an OK box, no
// question.
TEST_F(ErrorBox, CaptionIsEmptyWhenNoneIsGiven)
{
    boxAnswer = IDYES;
    // False even though the answer is Yes, because a last item never goes on.
    EXPECT_FALSE(ShowError(0));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("|" + OtherError("0"), boxes[0]);
    EXPECT_EQ(UINT(MB_ICONSTOP | MB_OK), lastFlags);
}

// ---- Grey pictures -----------------------------------------------------------------------

TEST(GrayColor, MiddleOfTheComponentsLiftedAndCapped)
{
    // The expected grey is max minus half of (max minus min), rounded down, plus 30, capped at
    // 255. For example RGB(224,224,224) gives 224 + 30 = 254, and 250 gives 280, capped to 255.
    struct Case
    {
        TColor color;
        int gray;
    };
    const Case cases[] = {
        {clBlack, 30},
        {clWhite, 255},
        {clRed, 158}, // 255 - 127 + 30
        {clBlue, 158},
        {RGB(250, 250, 250), 255},
        {RGB(225, 225, 225), 255},
        {RGB(224, 224, 224), 254},
        {RGB(10, 200, 100), 135}, // 200 - 95 + 30
        {RGB(0, 1, 0), 31},       // 1 - 0 + 30: the halving rounds down
    };
    // Compared as COLORREF so that all three channels must equal the one grey value.
    for (const Case &c : cases)
        EXPECT_EQ(RGB(c.gray, c.gray, c.gray), static_cast<COLORREF>(GrayColor(c.color)))
            << std::hex << c.color;
}

TEST(GrayBitmap, GreysEveryPixelButTheTransparentColour)
{
    // Six colours are cycled over 15 pixels. Fuchsia occurs twice, so a transparent colour is hit
    // more than once.
    const TColor colors[] = {clRed, clWhite, clFuchsia, RGB(10, 200, 100), clBlack, clFuchsia};
    const int width = 5, height = 3;
    for (bool automatic : {false, true})
    {
        SCOPED_TRACE(automatic ? "transparent colour from the picture" : "fixed colour");
        TBitmap bitmap;
        bitmap.SetSize(width, height);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                bitmap.Canvas()->SetPixels(x, y, colors[(x + y * width) % std::size(colors)]);
        TColor transparent = clFuchsia;
        if (automatic)
            transparent = bitmap.Canvas()->Pixels(0, height - 1); // what tmAuto takes
        else
            bitmap.SetTransparentColor(clFuchsia);

        GrayBitmap(&bitmap);

        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
            {
                TColor before = colors[(x + y * width) % std::size(colors)];
                // Pixels of the transparent colour are expected unchanged. Every other pixel must
                // equal GrayColor of its old colour.
                TColor expected = before == transparent ? before : GrayColor(before);
                EXPECT_EQ(expected, bitmap.Canvas()->Pixels(x, y)) << x << "," << y;
            }
        // Greying works in place and does not resize the picture.
        EXPECT_EQ(width, bitmap.Width());
        EXPECT_EQ(height, bitmap.Height());
    }
}

TEST(GrayBitmap, NullAndEmptyBitmapsAreLeftAlone)
{
    // Only the absence of a crash is checked for null. An empty bitmap must stay empty.
    GrayBitmap(nullptr);
    TBitmap empty;
    GrayBitmap(&empty);
    EXPECT_TRUE(empty.Empty());
}

} // namespace
