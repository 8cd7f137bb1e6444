/*
 * Checks the keyboard map of the file list and menus against tables of expected results. Each case
 * of the first test gives FileViewKeyAction a key, a shift state and a Windows-key flag, then
 * compares the action it returns. The binding table is scanned pairwise for clashes under both
 * CtrlX settings, and MenuShortCut is checked for the swap CtrlX makes. IsWindowsKeyDown is driven
 * through a replaced KeyStateFunc, and EscapeAction is checked for each option value.
 */
#include "app/commands/Keymap.h"
#include "support/ScopedOverride.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace
{

// Default-constructed, so no modifier bit is set; the other three each hold one modifier and
// combine with +, as in Shift + Ctrl.
const TShiftState None;
const TShiftState Shift{ssShift};
const TShiftState Ctrl{ssCtrl};
const TShiftState Alt{ssAlt};

// The function-key numbers form one run. Plain F2, F5 and F8 give 0, 3 and 6, the key's number
// less two. Ctrl+F1 to Ctrl+F11 continue it as 7 to 17, the key's number plus six. Shift+Ctrl+F5
// still gives a favourite, so Shift is tested before Ctrl.
TEST(KeymapTest, KeysOfTheFileList)
{
    // The default action stands for a key with no binding.
    const TKeyAction nothing;
    const struct
    {
        unsigned Key;
        TShiftState Shift;
        bool Win;
        TKeyAction Expected;
    } cases[] = {
        // The Windows key comes first, whatever else is held.
        {'2', Shift, true, {ciGoWorkFolder2}},
        {'1', None, true, {ciGoWorkFolder1}},
        {'3', Ctrl, true, {ciGoWorkFolder3}},
        {'4', None, true, nothing},
        {'A', Shift, true, nothing},
        {VK_F2, None, true, nothing},
        // Shift.
        {VK_F5, Shift, false, {.Deed = kdFavourite, .Arg = 5}},
        {VK_F1, Shift, false, {.Deed = kdFavourite, .Arg = 1}},
        {VK_F12, Shift, false, {.Deed = kdFavourite, .Arg = 12}},
        {191, Shift, false, {ciNetwork}},
        {'C', Shift, false, {.Deed = kdChangeDrive, .Arg = 'C'}},
        {'Z', Shift, false, {.Deed = kdChangeDrive, .Arg = 'Z'}},
        {'1', Shift, false, nothing},
        {VK_F5, Shift + Ctrl, false, {.Deed = kdFavourite, .Arg = 5}},
        // Ctrl: the user keys Ctrl+F1..Ctrl+F11; Ctrl+F12 is the options' menu shortcut.
        {VK_F1, Ctrl, false, {.Deed = kdFunctionKey, .Arg = 7}},
        {VK_F11, Ctrl, false, {.Deed = kdFunctionKey, .Arg = 17}},
        {VK_F12, Ctrl, false, nothing},
        {'A', Ctrl, false, nothing},
        // Alt.
        {VK_F2, Alt, false, nothing},
        {VK_BACK, Alt, false, nothing},
        // No modifier.
        {VK_BACK, None, false, {ciUp}},
        {190, None, false, {ciUp}},
        {VK_ESCAPE, None, false, {.Deed = kdEscape}},
        {VK_INSERT, None, false, {ciCopy}},
        {VK_DELETE, None, false, {ciDelete}},
        {VK_APPS, None, false, {.Deed = kdContextMenu}},
        {VK_MULTIPLY, None, false, {ciInvertSelection}},
        {VK_ADD, None, false, {ciSelectGroup}},
        {VK_SUBTRACT, None, false, {ciUnselectGroup}},
        {VK_F2, None, false, {.Deed = kdFunctionKey, .Arg = 0}},
        {VK_F5, None, false, {.Deed = kdFunctionKey, .Arg = 3}},
        {VK_F8, None, false, {.Deed = kdFunctionKey, .Arg = 6}},
        {VK_F9, None, false, nothing},
        {VK_F1, None, false, nothing},
        {VK_F11, None, false, {ciFavorites}},
        {191, None, false, {ciCommandLine}},
        {220, None, false, {ciRoot}},
        {'A', None, false, nothing},
        {VK_RETURN, None, false, nothing},
    };
    // The message prints the key code, the raw shift bits and the Windows flag, so a failing row
    // can be found in the table.
    for (const auto &c : cases)
        EXPECT_EQ(c.Expected, FileViewKeyAction(c.Key, c.Shift, c.Win))
            << c.Key << " shift bits " << c.Shift.Bits() << " win " << c.Win;
}

// A key answers one command, whatever the setting of [Option] CtrlX.
TEST(KeymapTest, NoKeyIsBoundTwiceInOneScope)
{
    const std::span<const TKeyBinding> table = KeyTable();
    // Each unordered pair is compared once, since j starts past i: a table of 4 bindings gives 6
    // pairs for each CtrlX value. Only bindings that hold under that setting and share a scope are
    // compared.
    for (bool ctrlX : {false, true})
        for (size_t i = 0; i < table.size(); ++i)
            for (size_t j = i + 1; j < table.size(); ++j)
                if (BindingHolds(table[i], ctrlX) && BindingHolds(table[j], ctrlX) &&
                    table[i].Scope == table[j].Scope)
                    EXPECT_NE(table[i].Key, table[j].Key)
                        << ShortCutToText(table[i].Key) << " CtrlX " << ctrlX;
}

TEST(KeymapTest, CtrlXGoesToExtractOrToCut)
{
    const TShortCut ctrlE = scCtrl | 'E', ctrlX = scCtrl | 'X', ctrlT = scCtrl | 'T';
    EXPECT_EQ(ctrlE, MenuShortCut(ciExtract, false));
    EXPECT_EQ(ctrlX, MenuShortCut(ciCut, false));
    // With CtrlX on, Extract takes Ctrl+X and Cut moves to Ctrl+T.
    EXPECT_EQ(ctrlX, MenuShortCut(ciExtract, true));
    EXPECT_EQ(ctrlT, MenuShortCut(ciCut, true));
    EXPECT_EQ(scNone, MenuShortCut(ciNetwork, false)); // a list key only
}

TEST(KeymapTest, EitherWindowsKeyCounts)
{
    int downKey = 0;
    short downState = 0;
    // The override lasts only while keys lives. The replacement reports downState for downKey
    // alone and 0 for every other key, so each case presses exactly one key.
    fwtest::ScopedOverride keys(KeyStateFunc,
                                [&](int Key) -> short { return Key == downKey ? downState : 0; });
    const struct
    {
        int Key;
        short State;
        bool Down;
    } cases[] = {
        {VK_LWIN, static_cast<short>(0x8000), true},
        {VK_RWIN, static_cast<short>(0xFF80), true},
        {VK_LWIN, 1, false}, // toggled, not held
        {VK_SHIFT, static_cast<short>(0x8000), false},
    };
    // Bit 15 marks a held key. 0x8000 and 0xFF80 both have it, and the 0xFF80 case expects the
    // other bits to be ignored. The value 1 sets only the toggle bit, and a held Shift must not
    // count.
    for (const auto &c : cases)
    {
        downKey = c.Key;
        downState = c.State;
        EXPECT_EQ(c.Down, IsWindowsKeyDown()) << c.Key << " " << c.State;
    }
}

TEST(KeymapTest, EscapeFollowsTheOption)
{
    const struct
    {
        int Option;
        TEscapeAction Expected;
    } escapes[] = {
        {0, eaCommandLine}, {1, eaCloseWindow}, {2, eaMinimise},
        {3, eaDeselectAll}, {4, eaNothing},     {-1, eaNothing},
    };
    // Option 4 and the out-of-range -1 both give eaNothing.
    for (const auto &c : escapes)
        EXPECT_EQ(c.Expected, EscapeAction(c.Option)) << c.Option;
}

} // namespace
