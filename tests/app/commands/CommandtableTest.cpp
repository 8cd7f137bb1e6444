// The command table and its binding in the real window: every entry has its handler and is
// shown by an item; every item of the menu bar and of the pop-up menus is bound to a command
// and found under its name; the tool buttons, the key table's keys and the function keys'
// internal commands reach bound commands; the menu bar shows the key table's keys, no key on two
// items.
#include "app/commands/Commandtable.h"
#include "app/commands/Keymap.h"
#include "app/roles/Archivebrowsing.h"
#include "app/window/Main.h"
#include "app/window/Mainmenu.h"
#include "controls/Velmorafileview.h"
#include "framework/ComCtrls.h"
#include "framework/Menus.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <windows.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

TEST(CommandTable, EveryEntryStandsAtItsIdWithAHandlerAndACaption)
{
    const std::span<const TCommandInfo> table = CommandTable();
    ASSERT_EQ(static_cast<size_t>(ciCount), table.size());
    for (int id = ciNone + 1; id < ciCount; ++id)
    {
        EXPECT_EQ(id, table[id].Id) << "entry " << id;
        EXPECT_NE(nullptr, table[id].Handler) << "entry " << id;
        EXPECT_STRNE("", table[id].Caption) << "entry " << id;
    }
}

namespace
{

// The commands whose enable rules hold them disabled in a state of the window.
std::set<TCommandId> DisabledIn(const TViewState &State)
{
    const TMenuState menu = MenuStateOf(State);
    std::set<TCommandId> disabled;
    for (const TCommandInfo &info : CommandTable())
        if (info.Enabled && !info.Enabled(menu, info.Tag))
            disabled.insert(info.Id);
    return disabled;
}

} // namespace

// Each command is disabled exactly where it would do nothing.
TEST(CommandTable, CommandsAreDisabledWhereTheyWouldDoNothing)
{
    // What works on the files of a disk folder does nothing inside an archive.
    const std::set<TCommandId> folderOnly = {
        ciMove,         ciDelete,          ciRename,
        ciAttributes,   ciDescription,     ciProperties,
        ciCreateNew,    ciCreateNewFolder, ciClipboardCopy,
        ciCut,          ciPaste,           ciPasteShortcut,
        ciLowercase,    ciUppercase,       ciDeleteAllDescriptions,
        ciAddToArchive, ciMoveToArchive,   ciSplitFile,
        ciJoinFiles};
    const auto with = [](std::set<TCommandId> Set, std::initializer_list<TCommandId> More) {
        Set.insert(More);
        return Set;
    };
    struct Case
    {
        const char *What;
        TViewState State;
        std::set<TCommandId> Disabled;
    };
    // History, work folders, a target and files on the clipboard, unless a case says otherwise.
    TViewState base;
    base.CanBack = base.CanForward = true;
    base.WorkFolderSet[0] = base.WorkFolderSet[1] = base.WorkFolderSet[2] = true;
    base.LastDestinationSet = true;
    base.ClipboardHasFiles = true;
    const auto state = [&base](auto Change) {
        TViewState s = base;
        Change(s);
        return s;
    };
    const Case cases[] = {
        {"a plain file focused",
         state([](TViewState &s) { s.HasOperands = s.FocusedFile = true; }),
         {ciExtract, ciArchiveProperties, ciInstall}},
        {"an archive file focused",
         state([](TViewState &s) {
             s.HasOperands = s.FocusedFile = s.FocusedArchive = s.ArchiveOperand = true;
         }),
         {ciArchiveProperties}},
        {"an archive among the selection, a folder focused",
         state([](TViewState &s) { s.HasOperands = s.ArchiveOperand = true; }),
         {ciArchiveProperties, ciInstall}},
        {"nothing on the clipboard, no target chosen yet",
         state([](TViewState &s) {
             s.HasOperands = s.FocusedFile = true;
             s.ClipboardHasFiles = s.LastDestinationSet = false;
         }),
         {ciExtract, ciArchiveProperties, ciInstall, ciPaste, ciPasteShortcut, ciLastDestination}},
        {"a member focused inside an archive",
         state([](TViewState &s) { s.InArchive = s.HasOperands = s.FocusedFile = true; }),
         folderOnly},
        {"\"..\" focused inside an archive", state([](TViewState &s) { s.InArchive = true; }),
         with(folderOnly, {ciExtract, ciInstall})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Disabled, DisabledIn(c.State)) << c.What;
}

namespace
{

class CommandBindingTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Form = std::make_unique<TMainForm>(nullptr);
        Form->Show();
        Form->FileView->SetFolder(Temp.Path());
        Pump();
    }
    void TearDown() override
    {
        Form.reset();
        fwtest::LeaveShownFolder();
        WindowTest::TearDown();
    }

    TCommands &Commands() { return Form->Commands(); }
    TMenusAndToolBar &Chrome() { return Form->MenusAndToolBar(); }
    // Every item that runs something (no line, no sub-menu) of the menus Menus.
    void Leaves(TMenuItem *Menu, const std::function<void(TMenuItem *)> &Visit)
    {
        for (int i = 0; i < Menu->Count(); ++i)
        {
            TMenuItem *item = Menu->Items(i);
            if (item->Count() > 0)
                Leaves(item, Visit);
            else if (!item->IsLine())
                Visit(item);
        }
    }
    // The item a command's id runs as a click, with its handler.
    void ExpectBound(TCommandId Id, const char *What)
    {
        TMenuItem *item = Commands().Item(Id);
        ASSERT_NE(nullptr, item) << What << " " << Id;
        EXPECT_EQ(Id, Commands().CommandOf(item)) << What << " " << Id;
        EXPECT_TRUE(item->OnClick) << What << " " << Id;
    }

    fwtest::TempFolder Temp;
    // The window's settings and the files it writes at close stay in a folder of the test's
    // (no favourites file there: the favourites menu holds only its fixed items).
    fwtest::TempFolder Program;
    fwtest::ScopedOverride<AnsiString> programFolder{ProgramFolderOverride, Program.Path() + "\\"};
    std::unique_ptr<TMainForm> Form;
};

} // namespace

TEST_F(CommandBindingTest, EveryMenuItemIsBoundAndEveryCommandIsShown)
{
    TMenusAndToolBar &c = Chrome();
    std::vector<bool> shown(ciCount, false);
    for (TMenu *menu : std::initializer_list<TMenu *>{
             c.MainMenu1, c.pmViews, c.pmArrange, c.pmColumn, c.pmFolder, c.PopupMenu, c.pmDrop,
             c.pmFavorites, Form->ArchiveBrowsing().pmArchive})
        Leaves(menu->Items(), [&](TMenuItem *item) {
            ASSERT_FALSE(item->Name.empty()) << menu->Name << " " << item->Caption();
            // Found under its name, as the rest of the program and the tests know it.
            EXPECT_EQ(item, Form->FindComponent(item->Name)) << item->Name;
            const TCommandId id = Commands().CommandOf(item);
            EXPECT_NE(ciNone, id) << item->Name;
            EXPECT_TRUE(item->OnClick) << item->Name;
            shown[id] = true;
        });
    for (int id = ciNone + 1; id < ciCount; ++id)
        EXPECT_TRUE(shown[id]) << "no item shows command " << id;

    // Every tool button but the views button (which only opens its menu) runs a command that a
    // menu item runs too.
    for (TToolBar *bar : {c.ToolBar1, c.ToolBar2})
        for (int i = 0; i < Form->ComponentCount(); ++i)
        {
            auto *button = dynamic_cast<TToolButton *>(Form->Components(i));
            if (!button || button->Parent() != bar || button->Style() == tbsSeparator ||
                button == c.ToolButton12)
                continue;
            const TCommandId id = Commands().CommandOf(button);
            ASSERT_NE(ciNone, id) << button->Name;
            EXPECT_TRUE(button->OnClick) << button->Name;
            EXPECT_EQ(CommandInfo(id).Tag, button->Tag) << button->Name;
        }
}

TEST_F(CommandBindingTest, KeysAndFunctionKeysRunBoundCommands)
{
    for (const TKeyBinding &binding : KeyTable())
        ExpectBound(binding.Command, "key");
    for (int fc = 0; fc < fcNone; ++fc)
    {
        const TCommandId id = FunctionCommandTarget(static_cast<TFunctionCommand>(fc));
        if (id != ciNone)
            ExpectBound(id, "function command");
        else
            // The command site does refresh itself: nothing else may fall through to nothing.
            EXPECT_EQ(fcRefresh, fc);
    }
    // A key runs the item's handler with the item as its sender: the tag tells Select Group
    // from Deselect Group.
    EXPECT_EQ(1, Commands().Item(FileViewKeyAction(VK_ADD, {}, false).Command)->Tag);
    EXPECT_EQ(0, Commands().Item(FileViewKeyAction(VK_SUBTRACT, {}, false).Command)->Tag);
}

// A key of the file list that a caption names after its tab runs that item's command.
TEST_F(CommandBindingTest, KeysNamedInCaptionsRunTheirItems)
{
    const struct
    {
        const char *Item;
        const char *KeyText;
        unsigned Key;
        bool Win;
    } cases[] = {
        {"CommandLine1", "/", VK_OEM_2, false}, {"InvertSelection1", "*", VK_MULTIPLY, false},
        {"SelectGroup1", "+", VK_ADD, false},   {"UnselectGroup1", "-", VK_SUBTRACT, false},
        {"Up1", ".", VK_OEM_PERIOD, false},     {"Top1", "\\", VK_OEM_5, false},
        {"WorkFolder12", "Win+1", '1', true},   {"WorkFolder32", "Win+3", '3', true},
    };
    for (const auto &c : cases)
    {
        auto *item = dynamic_cast<TMenuItem *>(Form->FindComponent(c.Item));
        ASSERT_NE(nullptr, item) << c.Item;
        const AnsiString caption = item->Caption();
        EXPECT_EQ(c.KeyText, caption.substr(caption.find('\t') + 1)) << c.Item;
        EXPECT_EQ(Commands().CommandOf(item), FileViewKeyAction(c.Key, {}, c.Win).Command)
            << c.Item;
    }
}

// The menu bar shows the key table's keys, each on one item only.
TEST_F(CommandBindingTest, MenuBarItemsShowTheKeyTablesKeysEachOnOneItem)
{
    for (bool ctrlX : {false, true})
    {
        Form->Commands().ApplyShortCuts(ctrlX);
        std::map<TShortCut, AnsiString> owners;
        Leaves(Chrome().MainMenu1->Items(), [&](TMenuItem *item) {
            EXPECT_EQ(MenuShortCut(Commands().CommandOf(item), ctrlX), item->ShortCut())
                << item->Name << " (CtrlX " << ctrlX << ")";
            if (item->ShortCut() == scNone)
                return;
            const auto [at, added] = owners.emplace(item->ShortCut(), item->Name);
            EXPECT_TRUE(added) << item->Name << " and " << at->second << " both answer "
                               << ShortCutToText(item->ShortCut()) << " (CtrlX " << ctrlX << ")";
        });
    }
}
