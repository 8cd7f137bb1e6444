// The Color page of the preferences dialog: colour sets opened and saved under other names, and
// the basic and extension colours edited through the colour dialog and the text-input box.
#include "controls/Colorlist.h"
#include "controls/Customfolderview.h"
#include "controls/Xpbutton.h"
#include "controls/Xpedit.h"
#include "dialogs/Getstring.h"
#include "dialogs/Preferences.h"
#include "framework/Messages.h"
#include "framework/StdCtrls.h"

#include "support/ModalSteps.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <memory>

namespace
{

const char *const SampleSet = "[Basic]\r\nBACK=16777215\r\nNORMAL=0\r\nFOLDER=8388608\r\n\r\n"
                              "[Ext]\r\nZIP=32768\r\nEXE=255\r\nRAR=32768\r\nCOM=255\r\n";

class PreferencesColorTest : public ModalStepsTest
{
  protected:
    void SetUp() override
    {
        ModalStepsTest::SetUp();
        form = std::make_unique<TfPreferences>(nullptr);
        form->ExecuteDialog = ScriptedDialogs();
        form->FolderPicker = ScriptedFolderPicker();
        form->ProgramFolder = IncludeTrailingBackslash(temp.Path());
        temp.WriteFile("sample.col", SampleSet);
        form->LoadColorSet(temp / "sample.col");
    }
    void TearDown() override
    {
        form.reset();
        ModalStepsTest::TearDown();
    }
    // Answers the next text-input box with Text and OK.
    void AnswerText(const AnsiString &Text, AnsiString *Caption = nullptr,
                    AnsiString *Prompt = nullptr)
    {
        WhenShown([=] {
            if (Caption)
                *Caption = fGetString->Caption();
            if (Prompt)
                *Prompt = fGetString->Descript->Caption();
            fGetString->Edit->SetText(Text);
            fGetString->SetModalResult(mrOk);
        });
    }

    fwtest::TempFolder temp;
    std::unique_ptr<TfPreferences> form;
};

TEST_F(PreferencesColorTest, ColourSetsOpenAndSaveUnderOtherNames)
{
    const std::vector<TColorSetRow> rows = {{32768, "ZIP;RAR"}, {255, "EXE;COM"}};
    EXPECT_EQ(form->ColorSet().Ext, rows);
    ASSERT_EQ(form->ExtColor->Items()->Count(), 2);
    EXPECT_EQ(form->ExtColor->Items()->Strings(0), "32768=ZIP;RAR");
    EXPECT_EQ(form->ExtColor->Color(), static_cast<TColor>(16777215)); // basic BACK

    AnswerFile(temp / "other.col");
    form->SaveAsColorClick(form->SaveAsColor);
    auto *save = dynamic_cast<TSaveDialog *>(shownDialogs.back());
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->Filter, "Velmora Color Set File(*.col)|*.col");
    EXPECT_EQ(save->DefaultExt, "col");
    EXPECT_EQ(save->InitialDir, form->ProgramFolder);
    // Two extensions of one colour are one row, and two sorted lines in the file again.
    EXPECT_EQ(temp.ReadFile("other.col"),
              "[Basic]\r\nBACK=16777215\r\nNORMAL=0\r\nFOLDER=8388608\r\n\r\n[Ext]\r\n"
              "COM=255\r\nEXE=255\r\nRAR=32768\r\nZIP=32768\r\n");

    form->SetColorSet({});
    AnswerFile(temp / "other.col");
    form->OpenColorClick(form->OpenColor);
    // Rows stand in the order of each colour's first line, here the sorted file's.
    EXPECT_EQ(form->ColorSet().Ext,
              (std::vector<TColorSetRow>{{255, "COM;EXE"}, {32768, "RAR;ZIP"}}));
    EXPECT_FALSE(FileExists(form->ProgramFolder + "velmora.col")); // nothing applied
}

TEST_F(PreferencesColorTest, BasicColoursChangeByDoubleClick)
{
    form->BasicColor->SetItemIndex(4); // "Folder"
    AnswerColor(0x123456);
    form->BasicColorDblClick(form->BasicColor);
    auto *dialog = dynamic_cast<TColorDialog *>(shownDialogs.back());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ColorSetValue(form->ColorSet(), "FOLDER"), std::optional<TColor>(0x123456));

    // A key without a line gets one; Background colours the extension list at once.
    form->BasicColor->SetItemIndex(1);
    AnswerColor(0x203040);
    form->BasicColorDblClick(form->BasicColor);
    EXPECT_EQ(form->ExtColor->Color(), static_cast<TColor>(0x203040));
    form->BasicColor->SetItemIndex(18); // "Hint Text"
    AnswerColor(0x0000FF);
    form->BasicColorDblClick(form->BasicColor);
    EXPECT_EQ(ColorSetValue(form->ColorSet(), "THINT"), std::optional<TColor>(0xFF));

    // Headers and the empty row open nothing; a cancelled dialog changes nothing.
    const size_t shown = shownDialogs.size();
    for (int row : {0, 11, 12})
    {
        form->BasicColor->SetItemIndex(row);
        form->BasicColorDblClick(form->BasicColor);
    }
    EXPECT_EQ(shownDialogs.size(), shown);
    form->BasicColor->SetItemIndex(4);
    CancelDialog();
    form->BasicColorDblClick(form->BasicColor);
    EXPECT_EQ(ColorSetValue(form->ColorSet(), "FOLDER"), std::optional<TColor>(0x123456));
}

// A colour set without a key's line (a fresh install has no file at all) shows the colour the list
// or the tree draws for that key, in the swatch and as the colour dialog's start.
TEST_F(PreferencesColorTest, KeysTheFileLeavesOutShowTheControlsDefaults)
{
    form->SetColorSet({});
    const TFolderColors tree;
    std::vector<std::pair<AnsiString, TColor>> defaults = {
        {"TBACK", tree.Back},   {"TNORMAL", tree.Normal}, {"TOPEN", tree.Open},
        {"TFOCUS", tree.Focus}, {"TLINE", tree.Line},     {"THINT", tree.Hint}};
    for (int i = 0; i < TColorList::BasicCount; ++i)
        defaults.push_back({TColorList::BasicKey(i), TColorList::DefaultColor(i)});

    TBitmap shot;
    shot.SetSize(200, 20);
    for (int row = 0; row < BasicColorRowCount; ++row)
    {
        const AnsiString key = BasicColorRow(row).Key;
        if (key.empty())
            continue;
        auto known = std::find_if(defaults.begin(), defaults.end(),
                                  [&](const auto &d) { return SameText(d.first, key); });
        ASSERT_NE(known, defaults.end()) << key;
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_LISTBOX;
        draw.itemID = static_cast<UINT>(row);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.hwndItem = form->BasicColor->Handle();
        draw.hDC = shot.Canvas()->Handle();
        draw.rcItem = Rect(0, 0, 200, 20);
        SendMessageA(form->BasicColor->Handle(), CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
        EXPECT_EQ(ColorToRGB(known->second), ColorToRGB(shot.Canvas()->Pixels(7, 10))) << key;

        form->BasicColor->SetItemIndex(row);
        CancelDialog();
        form->BasicColorDblClick(form->BasicColor);
        EXPECT_EQ(known->second, dynamic_cast<TColorDialog &>(*shownDialogs.back()).Color) << key;
    }
}

TEST_F(PreferencesColorTest, AddRepeatsTheColourDialogUntilAFreeColour)
{
    AnsiString caption, prompt;
    AnswerText("bmp;gif", &caption, &prompt);
    AnswerColor(255); // EXE's colour: refused
    AnswerColor(0x00FF00);
    form->AddExtClick(form->AddExt);
    EXPECT_EQ(caption, "Add Extension");
    EXPECT_EQ(prompt, "Put the name of extensions you want to add divide by semicolone(;)");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error|Color you selected is already exists in the list");
    EXPECT_EQ(lastFlags & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
    auto *dialog = dynamic_cast<TColorDialog *>(shownDialogs[0]);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(form->ColorSet().Ext.size(), 3u);
    // The box turns the text to upper case.
    EXPECT_EQ(form->ColorSet().Ext[2], (TColorSetRow{0x00FF00, "BMP;GIF"}));

    // Cancelling the colour dialog adds nothing.
    AnswerText("tif");
    CancelDialog();
    form->AddExtClick(form->AddExt);
    EXPECT_EQ(form->ColorSet().Ext.size(), 3u);
}

TEST_F(PreferencesColorTest, EditReplacesOrDeletesARow)
{
    form->ExtColor->SetItemIndex(1);
    AnsiString caption, prompt;
    AnswerText("exe;com;bat", &caption, &prompt);
    form->EditExtClick(form->EditExt);
    EXPECT_EQ(caption, "Extension");
    EXPECT_EQ(prompt, "EXE;COM");
    EXPECT_EQ(form->ColorSet().Ext[1], (TColorSetRow{255, "EXE;COM;BAT"}));
    AnswerText("");
    form->EditExtClick(form->EditExt);
    EXPECT_EQ(form->ColorSet().Ext, (std::vector<TColorSetRow>{{32768, "ZIP;RAR"}}));
}

TEST_F(PreferencesColorTest, DoubleClickOnARowChangesItsColourUnlessTaken)
{
    form->ExtColor->SetItemIndex(0);
    AnswerColor(255); // taken by the other row
    form->ExtColorDblClick(form->ExtColor);
    EXPECT_EQ(form->ColorSet().Ext[0].Color, static_cast<TColor>(32768));
    ASSERT_EQ(boxes.size(), 1u);
    AnswerColor(32768); // its own colour counts as taken too
    form->ExtColorDblClick(form->ExtColor);
    EXPECT_EQ(boxes.size(), 2u);
    AnswerColor(0xABCDEF);
    form->ExtColorDblClick(form->ExtColor);
    EXPECT_EQ(form->ColorSet().Ext[0], (TColorSetRow{0xABCDEF, "ZIP;RAR"}));
}

TEST_F(PreferencesColorTest, DeleteAsksFirst)
{
    form->ExtColor->SetItemIndex(0);
    boxAnswer = IDNO;
    form->DelExtClick(form->DelExt);
    EXPECT_EQ(form->ColorSet().Ext.size(), 2u);
    EXPECT_EQ(boxes.back(), "|Are you sure to delete?");
    boxAnswer = IDYES;
    form->DelExtClick(form->DelExt);
    EXPECT_EQ(form->ColorSet().Ext, (std::vector<TColorSetRow>{{255, "EXE;COM"}}));
}

} // namespace
