// The advanced rename dialog and the rename preview, shown for real and driven the way a user
// would: Alt keys, typed values, buttons pressed.
#include "controls/Xpbutton.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "controls/Xpradiobutton.h"
#include "dialogs/Arename.h"
#include "dialogs/Preview.h"
#include "dialogs/Rename.h"
#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/Spin.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"

#include "support/WindowTesting.h"

#include <commctrl.h>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace
{

constexpr LPARAM AltDown = 0x20000000;

// Bit 29 of a keystroke message's lParam is the context code, which Windows sets while Alt is
// held, so WM_SYSKEYDOWN with it reads as an Alt shortcut.
class ARenameTest : public ModalTest
{
  protected:
    // Posts a full Alt+key press, down then up, so the dialog's own message loop handles it as
    // typed; the up message carries a repeat count of 1 and bits 30 and 31 set, as a key release
    // has.
    static void PostAltKey(HWND Wnd, WORD Key)
    {
        PostMessageA(Wnd, WM_SYSKEYDOWN, Key, 1 | AltDown);
        PostMessageA(Wnd, WM_SYSKEYUP, Key, static_cast<LPARAM>(0xC0000001u) | AltDown);
    }
    // Old names and as many empty new-name slots.
    void SetNames(std::initializer_list<const char *> Names)
    {
        for (const char *name : Names)
        {
            names.Add(name);
            newNames.Add("");
        }
    }
    // Copies the new names into a vector so EXPECT_EQ can compare them whole and print them when
    // they differ.
    std::vector<AnsiString> NewNames() const
    {
        std::vector<AnsiString> result;
        for (int i = 0; i < newNames.Count(); ++i)
            result.push_back(newNames[i]);
        return result;
    }
    // CreateForm fills the global fARename, and the unique_ptr frees that form when the test ends;
    // SetLists hands the dialog both lists, and OK writes its results into newNames.
    std::unique_ptr<TfARename> MakeDialog()
    {
        Application->CreateForm(fARename);
        fARename->SetLists(&names, &newNames, 0);
        return std::unique_ptr<TfARename>(fARename);
    }

    // Paired by index: newNames[i] is the new name for names[i], so both lists must keep the same
    // count, as SetNames and the loops in the tests do.
    TStringList names, newNames;
};

// What the advanced rename dialog shows for the chosen action.
struct ActionView
{
    AnsiString Action, Page, Caption, Help;
    // Recorded as true only when both ChangeName and ChangeExt are visible; Change Extension is
    // the one case expected to hide them.
    bool PartsVisible = true;
    bool operator==(const ActionView &) const = default;
};

// Lets gtest print an ActionView when a comparison fails, one field per column.
std::ostream &operator<<(std::ostream &Out, const ActionView &V)
{
    return Out << V.Action << "|" << V.Page << "|" << V.Caption << "|" << V.Help << "|"
               << V.PartsVisible;
}

TEST_F(ARenameTest, AltKeysChooseTheActionWithItsPageCaptionAndHelp)
{
    const char *const cutHelp = "ex) 12345678.EXT\n     ~4  => 5678.EXT    2~4  => 15678.EXT\n"
                                "     3~  => 12.EXT        3-  => 12345.EXT";
    const char *const extHelp = "Change extension of all files to the entered new extension.\n"
                                "Please enter new extension without leading period mark.";
    const struct
    {
        char Key;
        ActionView Expected;
    } cases[] = {
        {'X', {"Cut", "Default", "Cu&t :", cutHelp}},
        {'E', {"Change Extension", "Default", "Ex&t :", extHelp, false}},
        // Count and Replace leave the caption and the help as they were.
        {'C', {"Count", "Count", "Ex&t :", extHelp}},
        {'R', {"Replace", "Replace", "Ex&t :", extHelp}},
        {'T', {"Tail", "Default", "Tai&l :", ""}},
        {'H', {"Head", "Default", "Hea&d :", ""}},
    };
    // One name is enough, since this test only watches how the controls change.
    SetNames({"a.txt"});
    auto dialog = MakeDialog();
    // What the dialog shows at first, then after each key.
    std::vector<ActionView> seen;
    // Takes a snapshot of the action, the page, the edit caption, the help text and the parts'
    // visibility, in that order, matching ActionView's fields.
    auto record = [&] {
        seen.push_back({fARename->Action->Text(), fARename->Options->ActivePage(),
                        fARename->EditCaption->Caption(), fARename->Help->Caption(),
                        fARename->ChangeName->Visible() && fARename->ChangeExt->Visible()});
    };
    // Each step records the current view and then sends the next Alt key. That gives one record
    // before any key, one after each of the six keys, and one after the plain key, so eight
    // records in all, which the ASSERT below checks.
    std::function<void(size_t)> press = [&](size_t Index) {
        record();
        // After the last Alt key, a plain 'X' goes to the edit. It must be typed as text rather
        // than choose Cut, so the final record still shows Head and the edit holds "x".
        if (Index == std::size(cases))
        {
            // Without Alt the letter is typed into the edit and the action stays.
            fARename->Edit->SetFocus();
            PostKey(fARename->Edit->Handle(), 'X');
            WhenShown([&] {
                record();
                PostKey(fARename->Edit->Handle(), VK_ESCAPE);
            });
            return;
        }
        PostAltKey(fARename->Action->Handle(), cases[Index].Key);
        // Index is captured by value because this call of press returns before the queued callback
        // runs.
        WhenShown([&, Index] { press(Index + 1); });
    };
    AnsiString digits;
    WhenShown([&] {
        digits = fARename->Digits->Text();
        press(0);
    });
    EXPECT_EQ(mrCancel, dialog->ShowModal());

    // The Digits box starts on "1", read before any key is pressed.
    EXPECT_EQ("1", digits);
    const ActionView head{"Head", "Default", "Hea&d :", ""};
    ASSERT_EQ(std::size(cases) + 2, seen.size());
    EXPECT_EQ(head, seen[0]);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].Expected, seen[i + 1]) << cases[i].Key;
    // Head is both the starting action and the one chosen by the last Alt key 'H', so the first
    // and last records match.
    EXPECT_EQ(head, seen.back());
    EXPECT_EQ("x", dialog->Edit->Text());
}

TEST_F(ARenameTest, OkComputesTheNamesFromTheControls)
{
    const struct
    {
        const char *Label;
        std::function<void(TfARename *)> Set;
        std::vector<const char *> Names;
        std::vector<AnsiString> Expected;
    } cases[] = {
        {"count 9 step 2, three digits at the tail",
         [](TfARename *D) {
             // The change handler is run by hand after SetItemIndex so the dialog's pages and
             // captions follow the new action.
             D->Action->SetItemIndex(raCount);
             D->ActionChange1(D->Action);
             D->Start->SetText("9");
             D->Step->SetText("2");
             // Item 2 of Digits is three digits wide, so the counts 9 and 9+2=11 become "009" and
             // "011".
             D->Digits->SetItemIndex(2);
             D->Tail->SetChecked(true);
         },
         {"a.txt", "b.txt"},
         {"a009.txt", "b011.txt"}},
        {"tail on the extension",
         [](TfARename *D) {
             D->Action->SetItemIndex(raTail);
             D->ActionChange1(D->Action);
             D->ChangeExt->SetChecked(true);
             // With ChangeExt checked, the tail goes after the extension: "a.txt" becomes
             // "a.txt_old".
             D->Edit->SetText("_old");
         },
         {"a.txt"},
         {"a.txt_old"}},
        {"change extension",
         [](TfARename *D) {
             D->Action->SetItemIndex(raChangeExtension);
             D->ActionChange1(D->Action);
             D->Edit->SetText("bak");
         },
         {"readme.txt", "name"},
         {"readme.bak", "name.bak"}},
        {"head on a name without extension",
         [](TfARename *D) { D->Edit->SetText("new_"); },
         {"README"},
         {"new_README."}},
        {"replace, letter case ignored",
         [](TfARename *D) {
             D->Action->SetItemIndex(raReplace);
             D->ActionChange1(D->Action);
             D->Find->SetText("A");
             D->Replace->SetText("o");
         },
         {"banana.txt"},
         {"bonono.txt"}},
    };
    for (const auto &c : cases)
    {
        // Both lists are emptied and refilled for each case so each dialog sees only that case's
        // names.
        names.Clear();
        newNames.Clear();
        for (const char *name : c.Names)
        {
            names.Add(name);
            newNames.Add("");
        }
        auto dialog = MakeDialog();
        WhenShown([&] {
            c.Set(fARename);
            // Pressing OK with Space goes through the button's click just as a user's press would.
            PostKey(fARename->OK->Handle(), VK_SPACE);
        });
        EXPECT_EQ(mrOk, dialog->ShowModal()) << c.Label;
        EXPECT_EQ(c.Expected, NewNames()) << c.Label;
    }
    // No case may raise a message box.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ARenameTest, InvalidFormatKeepsTheDialogOpenAndLeavesNoStaleNames)
{
    SetNames({"12345678.txt", "ab.txt"});
    auto dialog = MakeDialog();
    std::vector<AnsiString> previewRows, afterPreview, afterFailure;
    bool openAfterOk = false, previewAfterFailure = true;
    WhenShown([&] {
        // The dialog opens on Head, so "x" is prefixed to each name.
        fARename->Edit->SetText("x");
        PostKey(fARename->Preview->Handle(), VK_SPACE);
        WhenShown([&] { // the preview is up
            for (int i = 0; i < fPreview->NameList->Items()->Count(); ++i)
                previewRows.push_back(fPreview->NameList->Items()->Item(i)->SubItems()->Strings(0));
            PostKey(fPreview->bClose->Handle(), VK_RETURN);
            WhenShown([&] {
                // The preview has already written its names into newNames, as afterPreview shows.
                afterPreview = NewNames();
                // "3~" fits the first name but not "ab".
                fARename->Action->SetItemIndex(raCut);
                fARename->ActionChange1(fARename->Action);
                // "3~" keeps what comes before character 3, which needs at least that many
                // characters; "12345678" has them, "ab" does not.
                fARename->Edit->SetText("3~");
                PostKey(fARename->OK->Handle(), VK_SPACE);
                WhenShown([&] {
                    // A failed OK must leave ModalResult at mrNone and keep the window on screen.
                    openAfterOk =
                        fARename->ModalResult() == mrNone && IsWindowVisible(fARename->Handle());
                    // After the failure, newNames must be blank again, not still holding the
                    // preview's names.
                    afterFailure = NewNames();
                    PostKey(fARename->Preview->Handle(), VK_SPACE);
                    WhenShown([&] {
                        // The same bad format stops Preview before the preview form exists, so
                        // fPreview stays null and a second, identical box is shown.
                        previewAfterFailure = fPreview != nullptr;
                        // Escape cancels the dialog, which is why ShowModal returns mrCancel.
                        PostKey(fARename->OK->Handle(), VK_ESCAPE);
                    });
                });
            });
        });
    });
    EXPECT_EQ(mrCancel, dialog->ShowModal());
    EXPECT_EQ((std::vector<AnsiString>{"x12345678.txt", "xab.txt"}), previewRows);
    EXPECT_EQ((std::vector<AnsiString>{"x12345678.txt", "xab.txt"}), afterPreview);
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ((std::vector<AnsiString>{"", ""}), afterFailure);
    EXPECT_FALSE(previewAfterFailure);
    ASSERT_EQ(2u, boxes.size());
    // Caption (the application's title) and text.
    EXPECT_EQ("|Invalid Format", boxes[0].substr(boxes[0].find('|')));
    EXPECT_EQ(boxes[0], boxes[1]);
    EXPECT_EQ((std::vector<AnsiString>{"", ""}), NewNames());
}

TEST_F(ARenameTest, AdvancedInTheRenameBoxFillsAllNamesAndAnswersAll)
{
    SetNames({"a.txt", "b.txt", "c"});
    Application->CreateForm(fRename);
    std::unique_ptr<TfRename> box(fRename);
    box->SetLists(&names, &newNames);
    // A known position for the box makes the centring check below meaningful.
    box->SetBounds(100, 80, box->Width(), box->Height());
    TPoint expectedOrigin{}, origin{};
    WhenShown([&] {
        PostKey(fRename->Advanced->Handle(), VK_SPACE);
        WhenShown([&] {
            // The advanced dialog must open centred over the rename box: half its size is taken
            // back from the box's centre.
            expectedOrigin = {fRename->Left() + fRename->Width() / 2 - fARename->Width() / 2,
                              fRename->Top() + fRename->Height() / 2 - fARename->Height() / 2};
            origin = {fARename->Left(), fARename->Top()};
            fARename->Action->SetItemIndex(raTail);
            fARename->ActionChange1(fARename->Action);
            fARename->Edit->SetText("_1");
            // Return in the edit acts as OK. The rename box then answers mrAll, and the tail is
            // applied to every name, with "c" getting "c_1." since it has no extension.
            PostKey(fARename->Edit->Handle(), VK_RETURN);
        });
    });
    // The box shows the second entry; the advanced dialog computes from the first.
    EXPECT_EQ(mrAll, box->ExecuteItem(1));
    EXPECT_EQ(expectedOrigin.x, origin.x);
    EXPECT_EQ(expectedOrigin.y, origin.y);
    EXPECT_EQ((std::vector<AnsiString>{"a_1.txt", "b_1.txt", "c_1."}), NewNames());
    // The advanced dialog is freed and the global is cleared once it closes.
    EXPECT_EQ(nullptr, fARename);

    // Cancel in the advanced dialog leaves the box open for the one name.
    for (int i = 0; i < newNames.Count(); ++i)
        newNames.SetStrings(i, "");
    // This time Escape closes the advanced dialog. The box stays up for entry 1 alone, and Return
    // in FileName sets just that name.
    WhenShown([&] {
        PostKey(fRename->Advanced->Handle(), VK_SPACE);
        WhenShown([&] {
            PostKey(fARename->Edit->Handle(), VK_ESCAPE);
            WhenShown([&] {
                fRename->FileName->SetText("z.txt");
                PostKey(fRename->FileName->Handle(), VK_RETURN);
            });
        });
    });
    EXPECT_EQ(mrOk, box->ExecuteItem(1));
    EXPECT_EQ((std::vector<AnsiString>{"", "z.txt", ""}), NewNames());
}

TEST_F(ARenameTest, PreviewListsTheEntriesFromTheStartSideBySide)
{
    SetNames({"skipped.txt", "one.txt", "two"});
    // Entry 0 has no new name, and the preview starting at 1 must skip it.
    newNames.SetStrings(1, "1.txt");
    newNames.SetStrings(2, "2.");
    Application->CreateForm(fPreview);
    std::unique_ptr<TfPreview> preview(fPreview);
    EXPECT_EQ("Rename Preview", preview->Caption());
    // The form's header must show two columns of 180 pixels each before any names are loaded.
    ASSERT_EQ(2, preview->NameList->ColumnCount());
    EXPECT_EQ("Original Name", preview->NameList->Columns(0)->Caption());
    EXPECT_EQ("New Name", preview->NameList->Columns(1)->Caption());
    EXPECT_EQ(180, preview->NameList->Columns(0)->Width());
    EXPECT_EQ(180, preview->NameList->Columns(1)->Width());

    // What the system list view shows, row by row.
    std::vector<std::string> shown;
    WhenShown([&] {
        // Reads the text straight from the list view control with window messages, so the test
        // checks what the control really shows, not the form's item objects.
        HWND list = fPreview->NameList->Handle();
        const int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < 2; ++column)
            {
                // A zeroed 64-byte buffer is long enough for these names, and cchTextMax stops the
                // control from writing past it.
                char text[64] = {};
                LVITEMA item{};
                item.iSubItem = column;
                item.pszText = text;
                item.cchTextMax = sizeof text;
                SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
                shown.push_back(text);
            }
        PostKey(list, VK_ESCAPE);
    });
    // Start index 1 lists entries 1 and 2 in rows of original name and new name; closing with
    // Escape still makes ShowNames return mrOk.
    EXPECT_EQ(mrOk, preview->ShowNames(&names, &newNames, 1));
    EXPECT_EQ((std::vector<std::string>{"one.txt", "1.txt", "two", "2."}), shown);
}

} // namespace
