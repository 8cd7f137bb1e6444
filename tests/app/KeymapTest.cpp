/*
 * Checks the key mapping of the file list. FileViewKeyAction turns a virtual key, the held
 * modifiers and whether a Windows key is down into a TKeyAction, a command with a number. An empty
 * TKeyAction means the key does nothing. Other tests check that the plain key table has no key
 * twice, that IsWindowsKeyDown reads either Windows key through the replaceable KeyStateFunc, and
 * how Escape and Backspace are resolved.
 */
#include "app/Keymap.h"
#include "support/ScopedOverride.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace
{

// Empty set, so None stands for no modifier held.
const TShiftState None;
const TShiftState Shift{ssShift};
const TShiftState Ctrl{ssCtrl};
const TShiftState Alt{ssAlt};

TEST(KeymapTest, KeysOfTheFileList)
{
    const struct
    {
        unsigned Key;
        TShiftState Shift;
        bool Win;
        // The number is a work folder or favourite index, a drive letter's character code, or a
        // function key slot. Plain F2..F8 give slots 0..6 and Ctrl+F1..Ctrl+F11 go on from 7 to
        // 17.
        TKeyAction Expected;
    } cases[] = {
        // The Windows key comes first, whatever else is held.
        {'2', Shift, true, {kcWorkFolder, 2}},
        {'1', None, true, {kcWorkFolder, 1}},
        {'3', Ctrl, true, {kcWorkFolder, 3}},
        {'4', None, true, {}},
        {'A', Shift, true, {}},
        {VK_F2, None, true, {}},
        // Shift.
        {VK_F5, Shift, false, {kcFavourite, 5}},
        {VK_F1, Shift, false, {kcFavourite, 1}},
        {VK_F12, Shift, false, {kcFavourite, 12}},
        {191, Shift, false, {kcNetwork, 0}},
        {'C', Shift, false, {kcChangeDrive, 'C'}},
        {'Z', Shift, false, {kcChangeDrive, 'Z'}},
        {'1', Shift, false, {}},
        {VK_F5, Shift + Ctrl, false, {kcFavourite, 5}},
        // Ctrl: the user keys Ctrl+F1..Ctrl+F11; Ctrl+F12 is the options' menu shortcut.
        {VK_F1, Ctrl, false, {kcFunctionKey, 7}},
        {VK_F11, Ctrl, false, {kcFunctionKey, 17}},
        {VK_F12, Ctrl, false, {}},
        {'A', Ctrl, false, {}},
        // Alt.
        {VK_F2, Alt, false, {}},
        {VK_BACK, Alt, false, {}},
        // No modifier.
        {VK_BACK, None, false, {kcParentFolder, 0}},
        {190, None, false, {kcParentFolder, 0}},
        {VK_ESCAPE, None, false, {kcEscape, 0}},
        {VK_INSERT, None, false, {kcCopy, 0}},
        {VK_DELETE, None, false, {kcDelete, 0}},
        {VK_APPS, None, false, {kcContextMenu, 0}},
        {VK_MULTIPLY, None, false, {kcInvertSelection, 0}},
        {VK_ADD, None, false, {kcSelectGroup, 0}},
        {VK_SUBTRACT, None, false, {kcUnselectGroup, 0}},
        {VK_F2, None, false, {kcFunctionKey, 0}},
        {VK_F5, None, false, {kcFunctionKey, 3}},
        {VK_F8, None, false, {kcFunctionKey, 6}},
        {VK_F9, None, false, {}},
        {VK_F1, None, false, {}},
        {VK_F11, None, false, {kcFavouritesMenu, 0}},
        {191, None, false, {kcCommandLine, 0}},
        {220, None, false, {kcRootFolder, 0}},
        {'A', None, false, {}},
        {VK_RETURN, None, false, {}},
    };
    // The key alone does not tell which row failed, so the shift bits and the Win flag are printed
    // too.
    for (const auto &c : cases)
        EXPECT_EQ(c.Expected, FileViewKeyAction(c.Key, c.Shift, c.Win))
            << c.Key << " shift bits " << c.Shift.Bits() << " win " << c.Win;
}

TEST(KeymapTest, PlainTableHasOneLinePerKey)
{
    // Each pair is compared once, since j starts past i, and a key bound twice reports both
    // indexes.
    for (int i = 0; i < PlainKeyBindingCount(); ++i)
        for (int j = i + 1; j < PlainKeyBindingCount(); ++j)
            EXPECT_NE(PlainKeyBindings()[i].Key, PlainKeyBindings()[j].Key) << i << " " << j;
}

TEST(KeymapTest, EitherWindowsKeyCounts)
{
    int downKey = 0;
    short downState = 0;
    // For the test's scope only downKey reports downState; every other key reports 0.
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
    // A key counts as held when the high bit of its short state is set, so 0x8000 and 0xFF80
    // count. The toggle bit 1 alone does not count, and Shift never does.
    for (const auto &c : cases)
    {
        downKey = c.Key;
        downState = c.State;
        EXPECT_EQ(c.Down, IsWindowsKeyDown()) << c.Key << " " << c.State;
    }
}

TEST(KeymapTest, EscapeAndParentKeys)
{
    const struct
    {
        bool InArchive;
        int Option;
        TEscapeAction Expected;
    } escapes[] = {
        {true, 2, eaCloseArchive}, {false, 0, eaCommandLine}, {false, 1, eaCloseWindow},
        {false, 2, eaMinimise},    {false, 3, eaDeselectAll}, {false, 4, eaNothing},
        {false, -1, eaNothing},
    };
    // Outside an archive the option 0..4 picks the action, and -1 gives eaNothing.
    for (const auto &c : escapes)
        EXPECT_EQ(c.Expected, EscapeAction(c.InArchive, c.Option)) << c.Option;

    // The first argument tells whether an archive is shown, which picks between the archive's
    // parent and the folder's parent.
    EXPECT_EQ(paArchiveParent, ParentKeyAction(true, true));
    EXPECT_EQ(paParentFolder, ParentKeyAction(false, true));
    // Backspace while a search is typed edits the search instead, inside an archive too.
    EXPECT_EQ(paNothing, ParentKeyAction(false, false));
    EXPECT_EQ(paNothing, ParentKeyAction(true, false));
}

} // namespace
