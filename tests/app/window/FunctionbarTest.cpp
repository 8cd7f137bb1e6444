/*
 * Checks the captions and clicks of the function bar in its three states, and the state machine
 * that moves between them on modifier keys. The Alt and Ctrl rows come from a key table that is
 * compared with the string table texts and with MenuShortCut. A caption's letter, its command and
 * the command's shortcut must therefore agree, and the CtrlX flag changes which key Extract shows.
 */
#include "app/window/Functionbar.h"

#include "app/commands/Keymap.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace
{

// The lines of a text of the string table.
std::vector<AnsiString> StringTableLines(int Ident)
{
    TStringList lines;
    lines.SetText(LoadStr(Ident));
    std::vector<AnsiString> items;
    for (int i = 0; i < lines.Count(); ++i)
        items.push_back(lines.Strings(i));
    return items;
}

TEST(FunctionbarTest, BarCaptions)
{
    // Entry i binds F(i+2). A bracketed name becomes the caption, and a program shows its file
    // name without folder, extension or parameters. A leading '#' is dropped, and an empty or
    // unclosed-bracket binding leaves the caption empty after '='.
    const AnsiString bindings[7] = {
        "", "[Edit]#textedit", "C:\\Tools\\ed.exe", "#copy", "[Broken", "notepad.exe !.!", ""};
    const std::vector<AnsiString> expected = {"F2=", "F3=Edit",    "F4=ed", "F5=copy",
                                              "F6=", "F7=notepad", "F8="};
    EXPECT_EQ(expected, NormalFunctionBarItems(bindings));

    const std::vector<AnsiString> alt = {"C=Copy",      "M=Move",      "D=Delete",  "R=Rename",
                                         "K=NewFolder", "U=SelectAll", "V=TextView"};
    EXPECT_EQ(alt, BarRowItems(fbAlt, false));
    EXPECT_EQ(alt, BarRowItems(fbAlt, true));
    std::vector<AnsiString> ctrl = {"Z=Attr/Time", "A=Add (Archive)", "X=Extract",
                                    "D=Desktop",   "W=MyDocuments",   "L=FindNext"};
    EXPECT_EQ(ctrl, BarRowItems(fbCtrl, true));
    // Without CtrlX, Extract's key is E instead of X, so only the third caption of the Ctrl row
    // changes.
    ctrl[2] = "E=Extract";
    EXPECT_EQ(ctrl, BarRowItems(fbCtrl, false));
    EXPECT_TRUE(BarRowItems(fbNormal, false).empty());
}

// The rows made from the key table are the string table's texts of the bar.
TEST(FunctionbarTest, RowsAreTheStringTablesTexts)
{
    EXPECT_EQ(StringTableLines(IDS_FUNCTION_BAR_ALT), BarRowItems(fbAlt, false));
    EXPECT_EQ(StringTableLines(IDS_FUNCTION_BAR_ALT), BarRowItems(fbAlt, true));
    std::vector<AnsiString> ctrl = StringTableLines(IDS_FUNCTION_BAR_CTRL);
    EXPECT_EQ(ctrl, BarRowItems(fbCtrl, true));
    // While Extract has Ctrl+E the third caption says so.
    ASSERT_EQ(6u, ctrl.size());
    ctrl[2] = "E=Extract";
    EXPECT_EQ(ctrl, BarRowItems(fbCtrl, false));
}

// Each caption of the Alt and Ctrl rows names the key of the command its click runs.
TEST(FunctionbarTest, RowsShowTheKeysOfTheirCommands)
{
    for (bool ctrlX : {false, true})
        for (const auto [state, modifier] : {std::pair{fbAlt, scAlt}, std::pair{fbCtrl, scCtrl}})
        {
            const std::span<const TBarCommand> row = BarRow(state);
            const std::vector<AnsiString> captions = BarRowItems(state, ctrlX);
            ASSERT_EQ(row.size(), captions.size());
            for (size_t i = 0; i < row.size(); ++i)
            {
                // A caption's first character is its key letter, so OR-ing it with the row's
                // modifier must give the command's shortcut for the same CtrlX setting, for
                // example 'C' with scAlt for Copy.
                EXPECT_EQ(modifier | static_cast<BYTE>(captions[i][0]),
                          MenuShortCut(row[i].Command, ctrlX))
                    << captions[i] << " CtrlX " << ctrlX;
                EXPECT_EQ(AnsiString("=") + row[i].Name, captions[i].substr(1));
                EXPECT_EQ(row[i].Command, FunctionBarClick(state, static_cast<int>(i)).Command);
            }
        }
}

TEST(FunctionbarTest, BarClicksRunWhatTheCaptionsSay)
{
    // In the normal state, indexes 0 to 6 give the function key with that index and no command.
    // Past the end of a row, or below zero, nothing runs and FunctionKey is -1.
    const struct
    {
        TFunctionBarState State;
        int Index;
        int FunctionKey;
        TCommandId Command;
    } cases[] = {
        {fbNormal, 0, 0, ciNone},   {fbNormal, 6, 6, ciNone},      {fbNormal, 7, -1, ciNone},
        {fbNormal, -1, -1, ciNone}, {fbAlt, 0, -1, ciCopy},        {fbAlt, 6, -1, ciViewText},
        {fbAlt, 7, -1, ciNone},     {fbCtrl, 0, -1, ciAttributes}, {fbCtrl, 2, -1, ciExtract},
        {fbCtrl, 3, -1, ciDesktop}, {fbCtrl, 5, -1, ciFindNext},   {fbCtrl, 6, -1, ciNone},
    };
    for (const auto &c : cases)
    {
        const TBarClick click = FunctionBarClick(c.State, c.Index);
        EXPECT_EQ(c.FunctionKey, click.FunctionKey) << c.State << " " << c.Index;
        EXPECT_EQ(c.Command, click.Command) << c.State << " " << c.Index;
    }
}

TEST(FunctionbarTest, BarStateFollowsModifierKeys)
{
    TFunctionBarStateMachine bar;
    EXPECT_EQ(fbNormal, bar.State());
    EXPECT_FALSE(bar.ShortCut('A'));
    // Pressing Alt or Ctrl reports true and switches the row, and a repeat of the held key reports
    // false. Any other key while a modifier row shows, here 'X', returns the bar to normal.
    EXPECT_TRUE(bar.ShortCut(VK_MENU));
    EXPECT_EQ(fbAlt, bar.State());
    // Auto-repeat of the held key changes nothing.
    EXPECT_FALSE(bar.ShortCut(VK_MENU));
    EXPECT_TRUE(bar.ShortCut(VK_CONTROL));
    EXPECT_EQ(fbCtrl, bar.State());
    EXPECT_TRUE(bar.ShortCut('X'));
    EXPECT_EQ(fbNormal, bar.State());

    bar.ShortCut(VK_CONTROL);
    // Releasing another key keeps the Ctrl row. Releasing Ctrl restores the normal row, and
    // releasing Alt is still reported true while the bar is already normal.
    EXPECT_FALSE(bar.KeyUp('X'));
    EXPECT_EQ(fbCtrl, bar.State());
    EXPECT_TRUE(bar.KeyUp(VK_CONTROL));
    EXPECT_EQ(fbNormal, bar.State());
    EXPECT_TRUE(bar.KeyUp(VK_MENU));
}

} // namespace
