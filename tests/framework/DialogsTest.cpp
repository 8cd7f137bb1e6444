// The standard dialogs, shown for real and answered from OnShow the way a user would: a name
// typed, OK or Cancel pressed.
#include "framework/Dialogs.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <fstream>

namespace
{

// Presses a dialog button once the dialog is up (posted: the dialog is still initialising).
void Press(HWND Dialog, int Button)
{
    PostMessageA(Dialog, WM_COMMAND, MAKEWPARAM(Button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(Dialog, Button)));
}

} // namespace

TEST(OpenDialog, ReturnsTheChosenFileOnOkAndNothingOnCancel)
{
    fwtest::TempFolder folder;
    AnsiString file = folder.Path() + "\\notes.txt";
    std::ofstream(file.c_str()) << "x";
    TOpenDialog dialog(nullptr);
    dialog.Filter = "Text(*.txt)|*.txt|All(*.*)|*.*";
    dialog.InitialDir = folder.Path();
    dialog.Options << ofFileMustExist << ofPathMustExist;
    dialog.FileName = "before.txt";
    int shown = 0;
    dialog.OnShow = [&](TObject *) {
        ++shown;
        ASSERT_NE(dialog.Handle(), nullptr);
        Press(dialog.Handle(), IDCANCEL);
    };
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dialog.FileName, "before.txt");

    dialog.OnShow = [&](TObject *) {
        // The file name box (edt1 in the classic template, a combo's edit in newer ones).
        SendMessageA(dialog.Handle(), CDM_SETCONTROLTEXT, edt1,
                     reinterpret_cast<LPARAM>("notes.txt"));
        SendMessageA(dialog.Handle(), CDM_SETCONTROLTEXT, cmb13,
                     reinterpret_cast<LPARAM>("notes.txt"));
        Press(dialog.Handle(), IDOK);
    };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(CompareText(dialog.FileName, file), 0) << dialog.FileName;
    EXPECT_EQ(dialog.FilterIndex, 1);
}

TEST(ColorDialog, OkReturnsTheColourAndCancelKeepsIt)
{
    TColorDialog dialog(nullptr);
    dialog.Color = 0x123456;
    dialog.Options << cdFullOpen;
    dialog.OnShow = [&](TObject *) { Press(dialog.Handle(), IDCANCEL); };
    dialog.Color = 0x00FF00;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Color, 0x00FF00);

    dialog.Color = 0x123456;
    dialog.OnShow = [&](TObject *) { Press(dialog.Handle(), IDOK); };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Color, 0x123456);
}

TEST(FontDialog, OkReturnsTheChosenSizeAndCancelKeepsTheFont)
{
    TFontDialog dialog(nullptr);
    dialog.Font()->SetName("Tahoma");
    dialog.Font()->SetSize(9);
    dialog.MinFontSize = 6;
    dialog.MaxFontSize = 14;
    dialog.Options << fdForceFontExist << fdAnsiOnly;
    dialog.OnShow = [&](TObject *) { Press(dialog.Handle(), IDCANCEL); };
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Font()->Size(), 9);

    dialog.OnShow = [&](TObject *) {
        // The size box is cmb3: the user picks 12 from its list.
        HWND sizes = GetDlgItem(dialog.Handle(), cmb3);
        SendMessageA(sizes, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>("12"));
        SendMessageA(dialog.Handle(), WM_COMMAND, MAKEWPARAM(cmb3, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(sizes));
        Press(dialog.Handle(), IDOK);
    };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font()->Size(), 12);
    EXPECT_EQ(CompareText(dialog.Font()->Name(), "Tahoma"), 0);
}
