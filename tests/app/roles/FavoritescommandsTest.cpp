// The favourites of the real main window: added through the text-input box (answered by a
// fake), written to "favorite.dat" in the program folder, listed in the tool button's menu and
// reached from that menu and by Shift+F1..F12 in the list.
#include "app/roles/Favoritescommands.h"
#include "app/commands/Commandcontext.h"
#include "app/window/Main.h"
#include "app/window/Mainmenu.h"
#include "controls/Velmorafileview.h"
#include "dialogs/Common.h"
#include "dialogs/Favorites.h"
#include "framework/Menus.h"
#include "framework/StringList.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace
{

// What the organiser fake does: the lines it writes, and its answer.
AnsiString OrganizerLines;
TModalResult OrganizerAnswer = mrOk;
int OrganizerRuns = 0;

TModalResult FakeOrganizer(TCustomForm *)
{
    ++OrganizerRuns;
    if (OrganizerAnswer == mrOk)
    {
        TStringList lines;
        lines.SetText(OrganizerLines);
        lines.SaveToFile(FavoritesFileName(ProgramFolder));
    }
    return OrganizerAnswer;
}

class FavoritesCommandsTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const char *name : {"alpha", "beta", "gamma"})
            ASSERT_TRUE(CreateDirectoryA((Temp / name).c_str(), nullptr));
        Form = std::make_unique<TMainForm>(nullptr);
        Form->Show();
        Form->FileView->SetFolder(Temp.Path());
        File = Favorites().FavoritesFile();
        Form->Context().Dialogs.Input = [this](const TInputStringParams &Params) {
            Asked.push_back(Params);
            AskedText = *Params.Text;
            if (Answer == mrOk)
                *Params.Text = Typed;
            return Answer;
        };
    }
    void TearDown() override
    {
        Form.reset();
        fwtest::LeaveShownFolder();
        WindowTest::TearDown();
    }

    TFavoritesCommands &Favorites() { return Form->Favorites(); }
    TMenuItem *Menu() { return Form->MenusAndToolBar().pmFavorites->Items(); }
    AnsiString Shown() const { return Form->FileView->Folder(); }
    void WriteFavorites(const AnsiString &Text)
    {
        TStringList lines;
        lines.SetText(Text);
        lines.SaveToFile(File);
    }
    AnsiString FileText()
    {
        TStringList lines;
        lines.LoadFromFile(File);
        return lines.Text();
    }
    // The menu's entries as "caption>folder".
    std::vector<AnsiString> MenuEntries()
    {
        std::vector<AnsiString> entries;
        for (int i = 0; i < Menu()->Count(); ++i)
            entries.push_back(Menu()->Items(i)->Caption() + ">" + Menu()->Items(i)->Hint());
        return entries;
    }
    // A key pressed in the list with Shift held.
    void ShiftKey(WORD Key)
    {
        SetKey(VK_SHIFT, true);
        PressKey(Form->FileView->Handle(), Key);
        SetKey(VK_SHIFT, false);
    }

    fwtest::TempFolder Temp;
    // The window's settings and the files it keeps beside itself, in a folder of the test's.
    fwtest::TempFolder Program;
    fwtest::ScopedOverride<AnsiString> programFolder{ProgramFolderOverride, Program.Path() + "\\"};
    std::unique_ptr<TMainForm> Form;
    AnsiString File;
    std::vector<TInputStringParams> Asked;
    AnsiString AskedText;
    TModalResult Answer = mrOk;
    AnsiString Typed;
};

using Entries = std::vector<AnsiString>;

TEST_F(FavoritesCommandsTest, AddedFavouritesReachTheFileAndTheMenuInOrder)
{
    // Only the fixed items while there is no file.
    Form->MenusAndToolBar().pmFavorites->OnPopup(nullptr);
    EXPECT_EQ((Entries{"->", "Add to Favorites>", "Organize Favorites>"}), MenuEntries());

    const AnsiString alpha = Temp / "alpha", beta = Temp / "beta";
    Form->FileView->SetFolder(alpha);
    Typed = "First=one";
    Favorites().AddtoFavorites1->Click();
    ASSERT_EQ(1u, Asked.size());
    EXPECT_EQ("Add Favorites", Asked[0].Caption);
    EXPECT_EQ("\"" + alpha + "\"\n\nDisplay Name", Asked[0].Prompt);
    EXPECT_EQ("alpha", AskedText);
    EXPECT_TRUE(Asked[0].SelectAll);
    EXPECT_EQ(ecNormal, Asked[0].CharCase);
    EXPECT_EQ(static_cast<TCustomForm *>(Form.get()), Asked[0].Owner);

    Form->FileView->SetFolder(beta);
    Typed = "Second";
    Favorites().AddtoFavorites1->Click();
    // "=" would end the name early and move the rest into the folder.
    EXPECT_EQ("First-one=" + alpha + "\r\nSecond=" + beta + "\r\n", FileText());
    EXPECT_EQ((Entries{"First-one>" + alpha, "Second>" + beta, "->", "Add to Favorites>",
                       "Organize Favorites>"}),
              MenuEntries());

    // Cancelled: neither the file nor the menu changes.
    Answer = mrCancel;
    Favorites().AddtoFavorites1->Click();
    EXPECT_EQ(5, Menu()->Count());
    EXPECT_EQ("First-one=" + alpha + "\r\nSecond=" + beta + "\r\n", FileText());
}

TEST_F(FavoritesCommandsTest, ADriveRootIsProposedWithAnEmptyName)
{
    Form->FileView->SetFolder("C:\\");
    Typed = "";
    Favorites().AddtoFavorites1->Click();
    EXPECT_EQ("", AskedText);
    EXPECT_EQ("=C:\\\r\n", FileText());
}

TEST_F(FavoritesCommandsTest, ShiftFunctionKeysOpenTheFavouriteAtTheirPosition)
{
    const AnsiString alpha = Temp / "alpha", beta = Temp / "beta";
    // Two favourites with one name each keep their own folder.
    WriteFavorites("Same=" + alpha + "\r\nSame=" + beta + "\r\n");
    ShiftKey(VK_F2);
    EXPECT_EQ(beta, Shown());
    ShiftKey(VK_F1);
    EXPECT_EQ(alpha, Shown());
    // F3 is the separator after two favourites, F4 Add to Favorites: neither goes anywhere
    // nor opens a box.
    ShiftKey(VK_F3);
    ShiftKey(VK_F4);
    EXPECT_EQ(alpha, Shown());
    EXPECT_TRUE(Asked.empty());
}

TEST_F(FavoritesCommandsTest, TheMenuIsReadOnceAndRebuiltByAddingAndOrganising)
{
    const AnsiString alpha = Temp / "alpha", beta = Temp / "beta", gamma = Temp / "gamma";
    WriteFavorites("A=" + alpha + "\r\n");
    Favorites().OpenFavorite(0);
    EXPECT_EQ(alpha, Shown());
    // Opening the menu again does not read the file again.
    WriteFavorites("B=" + beta + "\r\n");
    Form->MenusAndToolBar().pmFavorites->OnPopup(nullptr);
    EXPECT_EQ("A>" + alpha, MenuEntries()[0]);

    // Without an organiser its item stays disabled and does nothing.
    Form->Context().Dialogs.OrganizeFavorites = nullptr;
    Form->MenusAndToolBar().pmFavorites->OnPopup(nullptr);
    EXPECT_FALSE(Favorites().OrganizeFavorites1->Enabled());
    Form->Context().Dialogs.OrganizeFavorites = FakeOrganizer;
    Form->MenusAndToolBar().pmFavorites->OnPopup(nullptr);
    ASSERT_TRUE(Favorites().OrganizeFavorites1->Enabled());
    OrganizerLines = "G=" + gamma + "\r\nA=" + alpha + "\r\n";
    Favorites().OrganizeFavorites1->Click();
    EXPECT_EQ(1, OrganizerRuns);
    EXPECT_EQ(
        (Entries{"G>" + gamma, "A>" + alpha, "->", "Add to Favorites>", "Organize Favorites>"}),
        MenuEntries());
    // Cancelled, the menu stays as it was.
    OrganizerAnswer = mrCancel;
    WriteFavorites("B=" + beta + "\r\n");
    Favorites().OrganizeFavorites1->Click();
    EXPECT_EQ("G>" + gamma, MenuEntries()[0]);
    OrganizerAnswer = mrOk;
}

TEST_F(FavoritesCommandsTest, TheFolderMenuItemDropsDownTheFavouritesAndAnItemShowsItsFolder)
{
    const AnsiString alpha = Temp / "alpha", beta = Temp / "beta";
    WriteFavorites("A&lpha=" + alpha + "\r\nBeta=" + beta + "\r\n");
    auto *item = dynamic_cast<TMenuItem *>(Form->FindComponent("Favorites1"));
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(item->Enabled());
    // The menu's own loop takes the keys waiting in the queue: down twice, Enter.
    HWND wnd = Form->Handle();
    for (WORD key : {VK_DOWN, VK_DOWN, VK_RETURN})
    {
        PostMessageA(wnd, WM_KEYDOWN, key, 1);
        PostMessageA(wnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    }
    SendMessageA(wnd, WM_COMMAND, item->Command(), 0);
    Pump();
    EXPECT_EQ(beta, Shown());
    // The hot key stays as typed in the caption.
    EXPECT_EQ("A&lpha", Menu()->Items(0)->Caption());
    EXPECT_TRUE(Menu()->Items(0)->HasBitmap());
}

} // namespace
