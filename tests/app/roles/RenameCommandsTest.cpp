// Rename, attributes and time, name case, shortcuts, properties, split and join through the real
// main window on temporary folders: the menu items run the commands, the dialogs are the
// program's own, answered from inside their modal loops, and the shell calls go through the
// commands' seams.
#include "app/roles/Renamecommands.h"
#include "app/commands/Commandcontext.h"
#include "app/roles/Splitcommands.h"
#include "app/window/Main.h"
#include "app/window/Sound.h"
#include "app/window/Statuspanels.h"
#include "controls/Files.h"
#include "controls/Ttreeitems.h"
#include "controls/Velmorafileview.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "dialogs/Attrib.h"
#include "dialogs/Charcase.h"
#include "dialogs/Rename.h"
#include "framework/ExtCtrls.h"
#include "framework/IniFiles.h"
#include "framework/Menus.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "operations/windows/Splitdialog.h"
#include "services/Shellchangenotify.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>

namespace
{

// A thread message that drives the queued test steps. It sits in the WM_APP range, so no system or
// control message shares its value. The hook set in SetUp consumes it.
constexpr UINT WM_TEST_STEP = WM_APP + 75;

// The fixture builds a temporary folder with three files and a two-level subfolder, then shows it
// in a real main window. It swaps the shell, sound and shortcut seams for recorders. Dialogs are
// answered by steps that the posted WM_TEST_STEP runs from inside the dialogs' own modal loops.
class RenameCommandsTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        // The base fixture runs first, since what follows relies on what it sets up, such as the
        // recorded boxes and the message pump.
        WindowTest::SetUp();
        // The commands write [Rename] ChangeExt and read [Option] Sound in the program's
        // settings file: one in a program folder of the test's own.
        {
            // Scoped so the file is written and closed before the main window is created further
            // down. Erasing [Rename] lets ChangeExt fall back to its default, which
            // ChangeExtSetting reads as true.
            TIniFile ini(Ini);
            ini.WriteBool("Option", "Sound", true);
            ini.WriteBool("Option", "AutoRefresh", true);
            ini.EraseSection("Rename");
            ini.UpdateFile();
        }
        // Records only the file name of each sound and reports success, so nothing is played. The
        // keepPlaySound member wraps this global for the fixture's lifetime.
        PlaySoundFunc = [this](const AnsiString &File, DWORD) {
            Sounds.push_back(ExtractFileName(File));
            return true;
        };

        // Each file holds its own name as content, so after a rename or swap, reading a file shows
        // which original it was. The files under sub and sub\inner give the recursive cases two
        // depths.
        Dir = Temp / "dir";
        ASSERT_TRUE(CreateDirectoryA(Dir.c_str(), nullptr));
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            Temp.WriteFile(AnsiString("dir\\") + name, name);
        ASSERT_TRUE(CreateDirectoryA((Dir + "\\sub").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((Dir + "\\sub\\inner").c_str(), nullptr));
        Temp.WriteFile("dir\\sub\\x.txt", "x");
        Temp.WriteFile("dir\\sub\\inner\\y.txt", "y");

        // Created only after the settings file is written, so the window sees those values.
        Form = std::make_unique<TMainForm>(nullptr);
        // Every tree-file lookup goes to one file in the temporary folder, which the tree tests
        // write and then read back.
        Form->Context().TreeFileOf = [this](const AnsiString &) { return Temp / "tree.dtf"; };
        // Trace() reads this file, and the unwritable-log test points it elsewhere.
        Rename().LogFile = Temp / "error.log";
        // Records each request as "shortcut <target> in <folder>" and returns 1 without touching
        // the shell.
        Rename().CreateShortcutFunc = [this](const AnsiString &Target, const AnsiString &Folder) {
            Calls.push_back("shortcut " + Target + " in " + Folder);
            return 1;
        };
        // Checks that the dialog would be owned by the main window, then records the folder and
        // the names in the order they were passed.
        Rename().ShowFilesPropertiesFunc = [this](HWND Window, const AnsiString &Folder,
                                                  const TStrings *Names) {
            EXPECT_EQ(Window, Form->Handle());
            AnsiString text = "files " + Folder + ":";
            for (int i = 0; i < Names->Count(); ++i)
                text += " " + Names->Strings(i);
            Calls.push_back(text);
            return true;
        };
        // The single-path properties seam. It receives the drive and shown-folder cases, as the
        // properties test shows.
        Rename().ShowPropertiesFunc = [this](const AnsiString &Path) {
            Calls.push_back("path " + Path);
            return true;
        };
        // The window's own hook (set by the window) still sees every other message.
        TMessageEvent formHook = Application->OnMessage;
        // Any message other than WM_TEST_STEP, or any message while no step is queued, goes on to
        // the window's own hook. A step whose dialog is not up yet reposts the message and lets
        // the loop turn again.
        Application->OnMessage = [this, formHook](MSG &Msg, bool &Handled) {
            if (Msg.message != WM_TEST_STEP || Steps.empty())
            {
                if (formHook)
                    formHook(Msg, Handled);
                return;
            }
            Handled = true;
            // A step waits until its dialog is up (the command may turn the message loop
            // before it shows the dialog).
            if (Steps.front().Ready && !Steps.front().Ready())
            {
                PostThreadMessageA(GetCurrentThreadId(), WM_TEST_STEP, 0, 0);
                return;
            }
            // The step is taken out and popped before it runs, so a message loop turned during the
            // step sees the next step rather than this one again.
            auto step = std::move(Steps.front().Act);
            Steps.pop_front();
            step();
            // The next step waits for the next dialog's loop.
            if (!Steps.empty())
                PostThreadMessageA(GetCurrentThreadId(), WM_TEST_STEP, 0, 0);
        };
        // The pump lets the folder's listing load before any test focuses or selects an entry.
        Form->Show();
        Form->FileView->SetFolder(Dir);
        Pump();
    }
    void TearDown() override
    {
        // Queued steps and the hook go before the window does, because the hook captures this
        // fixture and the window's own hook.
        Steps.clear();
        Application->OnMessage = nullptr;
        Form.reset();
        fwtest::LeaveShownFolder();
        WindowTest::TearDown();
    }

    TRenameCommands &Rename() { return Form->RenameCommands(); }
    TVelmoraFileView &View() { return *Form->FileView; }
    // Null when no component has that name or when the component is not a menu item.
    TMenuItem *Item(const char *Name)
    {
        return dynamic_cast<TMenuItem *>(Form->FindComponent(Name));
    }
    // The item's command as the menu sends it.
    void Command(const char *Name)
    {
        if (!Steps.empty())
            PostThreadMessageA(GetCurrentThreadId(), WM_TEST_STEP, 0, 0);
        SendMessageA(Form->Handle(), WM_COMMAND, Item(Name)->Command(), 0);
        Pump();
    }
    // Answers the next dialog from inside its modal loop, once the one Dialog points to is up.
    template <class T> void Answer(T *&Dialog, std::function<void()> Step)
    {
        // The address of the global dialog pointer is kept rather than its value, because the
        // dialog is created only after the step is queued. Ready reads it fresh at each turn.
        // Steps run in the order they were queued.
        T **dialog = &Dialog;
        Steps.push_back({[dialog] { return *dialog && (*dialog)->Visible(); }, std::move(Step)});
    }
    // Runs Step at the next turn of the message loop, whatever is up.
    void AtNextMessage(std::function<void()> Step) { Steps.push_back({nullptr, std::move(Step)}); }
    // -1 when no listed entry has that name. ListItem turns that into null.
    int IndexOf(const AnsiString &Name) { return View().Files()->IndexOfName(Name); }
    TFile *ListItem(const AnsiString &Name)
    {
        const int i = IndexOf(Name);
        return i < 0 ? nullptr : View().Files()->Get(i);
    }
    void Focus(const AnsiString &Name) { View().SetFocused(IndexOf(Name)); }
    void Select(std::initializer_list<const char *> Names)
    {
        // Adds each name to the selection. Names already selected are not cleared first.
        for (const char *name : Names)
            View().Select(IndexOf(name));
    }
    // An entry that only exists in this listing: a rescan would lose the mark.
    void MarkListing(const AnsiString &Name) { ListItem(Name)->SetTypeName("listed before"); }
    bool ListingKept(const AnsiString &Name)
    {
        // False both when the mark is gone and when the entry itself is no longer listed.
        return ListItem(Name) && ListItem(Name)->TypeName() == "listed before";
    }
    // The name as the file system stores it (its case included); empty when there is none.
    static AnsiString StoredName(const AnsiString &Path)
    {
        WIN32_FIND_DATAA data;
        // FindFirstFileA matches the path without regard to case but returns the name with the
        // case the file system stored. That lets the case tests look up a lowercase path and still
        // see "MiXed.TXT".
        HANDLE find = FindFirstFileA(Path.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return AnsiString();
        FindClose(find);
        return data.cFileName;
    }
    static bool Exists(const AnsiString &Path)
    {
        return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // INVALID_FILE_ATTRIBUTES when the path does not exist. Tests that mask it with a bit must
    // know the path exists.
    static DWORD Attributes(const AnsiString &Path) { return GetFileAttributesA(Path.c_str()); }
    static FILETIME WriteTime(const AnsiString &Path)
    {
        // Zero-initialised, so a failed lookup yields an all-zero time.
        WIN32_FILE_ATTRIBUTE_DATA data{};
        GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &data);
        return data.ftLastWriteTime;
    }
    std::vector<AnsiString> Trace()
    {
        TStringList lines;
        lines.LoadFromFile(Temp / "error.log");
        std::vector<AnsiString> result;
        for (int i = 0; i < lines.Count(); ++i)
            result.push_back(lines[i]);
        return result;
    }
    // The tests expect the shell change watcher to be active again after every command, including
    // failed or cancelled ones.
    bool Watching() const { return Form->SHChangeNotify->Active(); }
    // Tree-file lines of the folders down to the shown one; the level of its subfolders.
    int TreeDownToDir(TStringList &Tree) const
    {
        int level = 0;
        for (std::size_t start = 0; start < Dir.size();)
        {
            std::size_t end = Dir.find('\\', start);
            if (end == AnsiString::npos)
                end = Dir.size();
            Tree.Add(Format("1 %d%s", level++, Dir.substr(start, end - start).c_str()));
            start = end + 1;
        }
        return level;
    }
    bool ChangeExtSetting()
    {
        TIniFile ini(Ini);
        // Defaults to true when the key is absent, which SetUp ensures by erasing [Rename].
        return ini.ReadBool("Rename", "ChangeExt", true);
    }

    fwtest::TempFolder Temp;
    AnsiString Dir;
    fwtest::TempFolder Program;
    // Members are built in declaration order, so Program exists before this override and Ini use
    // its path. The trailing backslash is part of the override value.
    fwtest::ScopedOverride<AnsiString> programFolder{ProgramFolderOverride, Program.Path() + "\\"};
    AnsiString Ini = Program / "velmora.ini";
    std::unique_ptr<TMainForm> Form;
    // Ready may be empty, in which case Act runs at the next WM_TEST_STEP. Otherwise Act waits
    // until Ready returns true.
    struct TStep
    {
        std::function<bool()> Ready;
        std::function<void()> Act;
    };
    std::deque<TStep> Steps;
    // Every seam call, recorded in call order as text.
    std::vector<AnsiString> Calls;
    std::vector<AnsiString> Sounds;
    fwtest::ScopedOverride<std::function<bool(const AnsiString &, DWORD)>> keepPlaySound{
        PlaySoundFunc};
};

// The lines every rename run's trace ends with, after its per-entry lines. This holds for a
// refused or cancelled run too, as the refused-name test shows. They begin with an empty line.
const std::vector<AnsiString> ClosingLines = {
    "",           "SaveDescript Done",         "Update TreeInfo Done", "Free Rename Form",
    "Free Lists", "Invalidate & Notify Active"};

std::vector<AnsiString> Lines(std::initializer_list<const char *> Head)
{
    // Example: Lines({"1"}) gives "1" followed by the six closing lines.
    std::vector<AnsiString> lines(Head.begin(), Head.end());
    lines.insert(lines.end(), ClosingLines.begin(), ClosingLines.end());
    return lines;
}

} // namespace

TEST_F(RenameCommandsTest, TheItemsHaveTheirHandlersShortcutsAndTags)
{
    // Each command's menu item is looked up by component name, and each must be enabled and have a
    // click handler.
    for (const char *name : {"Rename1", "AttributesTime1", "Properties1", "Lower1",
                             "UpperFilename1", "SplitFile1", "JoinFiles1", "Properties3"})
    {
        ASSERT_NE(nullptr, Item(name)) << name;
        EXPECT_TRUE(Item(name)->Enabled()) << name;
        EXPECT_TRUE(static_cast<bool>(Item(name)->OnClick)) << name;
    }
    EXPECT_EQ(ShortCut('R', {ssAlt}), Item("Rename1")->ShortCut());
    EXPECT_EQ(ShortCut('Z', {ssCtrl}), Item("AttributesTime1")->ShortCut());
    EXPECT_EQ(ShortCut(VK_F9, {}), Item("Properties1")->ShortCut());
    // The two name-case items are told apart only by their Tag: 0 for lower and 1 for upper.
    EXPECT_EQ(0, Item("Lower1")->Tag);
    EXPECT_EQ(1, Item("UpperFilename1")->Tag);
}

// The menu's shortcut keys, pressed in the file list.
TEST_F(RenameCommandsTest, TheShortcutKeysRunTheCommands)
{
    // Presses a key in the file list as the keyboard would. The modifiers are set for the duration
    // of the key, and the messages are posted so they pass through the message loop and the
    // window's hook.
    const auto press = [this](WORD Key, std::initializer_list<int> Modifiers) {
        if (!Steps.empty())
            PostThreadMessageA(GetCurrentThreadId(), WM_TEST_STEP, 0, 0);
        for (int modifier : Modifiers)
            SetKey(modifier, true);
        const bool alt = std::find(Modifiers.begin(), Modifiers.end(), VK_MENU) != Modifiers.end();
        const HWND list = View().Handle();
        const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        // Bit 29 of lParam is the context code that Windows sets when Alt is down. With Alt, the
        // messages are WM_SYSKEYDOWN and WM_SYSKEYUP.
        const LPARAM extra = alt ? 0x20000000 : 0;
        PostMessageA(list, down, Key, 1 | extra);
        // down + 1 is the matching key-up message. 0xC0000001 sets the previous-state and
        // transition bits with a repeat count of 1, as a real release carries.
        PostMessageA(list, down + 1, Key, static_cast<LPARAM>(0xC0000001u) | extra);
        Pump();
        for (int modifier : Modifiers)
            SetKey(modifier, false);
    };
    Focus("a.txt");
    // Alt+R opens the rename dialog for the focused a.txt, and the step renames it.
    Answer(fRename, [] {
        fRename->FileName->SetText("keyed.txt");
        fRename->OKClick(nullptr);
    });
    press('R', {VK_MENU});
    EXPECT_TRUE(Exists(Dir + "\\keyed.txt"));

    bool attributes = false;
    // Ctrl+Z must open the attributes dialog. Cancelling it changes nothing.
    Answer(fAttrib, [&] {
        attributes = true;
        fAttrib->SetModalResult(mrCancel);
    });
    press('Z', {VK_CONTROL});
    EXPECT_TRUE(attributes);

    bool split = false;
    Answer(fSplit, [&] {
        split = true;
        fSplit->SetModalResult(mrCancel);
    });
    press('S', {VK_CONTROL, VK_SHIFT});
    EXPECT_TRUE(split);

    // F9 goes to the files-properties seam for the focused entry, which is keyed.txt after the
    // rename above.
    press(VK_F9, {});
    EXPECT_EQ(Calls, std::vector<AnsiString>{"files " + Dir + ": keyed.txt"});

    // A function key bound to the internal command "rename".
    Form->IniFile()->WriteString("Function", "F2", "#rename");
    Focus("b.txt");
    Answer(fRename, [] {
        fRename->FileName->SetText("by-f2.txt");
        fRename->OKClick(nullptr);
    });
    press(VK_F2, {});
    EXPECT_TRUE(Exists(Dir + "\\by-f2.txt"));
    // Every queued step ran, so each key did open the expected dialog.
    EXPECT_TRUE(Steps.empty());
}

// --- Rename --------------------------------------------------------------------------------------

TEST_F(RenameCommandsTest, RenameFromTheMenuRenamesPatchesTheListAndWritesTheTrace)
{
    Focus("a.txt");
    // c.txt is not renamed, so its mark survives only if the list is patched rather than read
    // again.
    MarkListing("c.txt");
    Answer(fRename, [] {
        ASSERT_NE(nullptr, fRename);
        EXPECT_TRUE(fRename->Visible());
        // The caption shows the old name with its position and the count of entries in the run.
        EXPECT_EQ("a.txt (1/1)", fRename->OldFileName->Caption());
        fRename->FileName->SetText("renamed.txt");
        fRename->OKClick(nullptr);
    });
    Command("Rename1");
    EXPECT_TRUE(Steps.empty());
    // The dialog pointer is null again once the run ends.
    EXPECT_EQ(nullptr, fRename);
    EXPECT_TRUE(Exists(Dir + "\\renamed.txt"));
    EXPECT_FALSE(Exists(Dir + "\\a.txt"));
    EXPECT_NE(nullptr, ListItem("renamed.txt"));
    EXPECT_TRUE(ListingKept("c.txt")); // patched, not read again
    // The expected trace is the run's per-entry lines followed by the closing lines.
    EXPECT_EQ(Trace(),
              Lines({"1", "1", "0=a.txt", "ExecuteSuccess=1", "Move=1", "0SetName&Deselect Done"}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Watching());
}

TEST_F(RenameCommandsTest, ARefusedNameIsOfferedAgainAndCancelEndsTheRun)
{
    Focus("a.txt");
    Answer(fRename, [] {
        // b.txt already exists, so the move is refused. Both files keep their contents, checked
        // below.
        fRename->FileName->SetText("b.txt"); // taken
        fRename->OKClick(nullptr);
    });
    // The second step runs once the rename dialog is visible again, offering a.txt a second time.
    Answer(fRename, [] {
        EXPECT_EQ("a.txt (1/1)", fRename->OldFileName->Caption());
        fRename->SetModalResult(mrCancel);
    });
    Command("Rename1");
    EXPECT_TRUE(Steps.empty());
    // Exactly one message box reports the refusal, and its recorded text starts with "Error|".
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].find("Error|"));
    EXPECT_EQ("a.txt", Temp.ReadFile("dir\\a.txt"));
    EXPECT_EQ("b.txt", Temp.ReadFile("dir\\b.txt"));
    EXPECT_EQ(Trace(), Lines({"1", "1", "0=a.txt", "ExecuteSuccess=1", "Move=0", "0=a.txt",
                              "ExecuteSuccess=2"}));
    EXPECT_TRUE(Watching());
}

TEST_F(RenameCommandsTest, AnUnwritableTraceFileDoesNotStandInTheWay)
{
    // A program folder where "error.log" cannot be written.
    Rename().LogFile = Temp / "missing\\error.log";
    Focus("a.txt");
    Answer(fRename, [] {
        fRename->FileName->SetText("z.txt");
        fRename->OKClick(nullptr);
    });
    Command("Rename1");
    EXPECT_TRUE(Exists(Dir + "\\z.txt"));
    EXPECT_TRUE(boxes.empty());
    // The rename still happens, with no box and no exception.
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(RenameCommandsTest, AdvancedRenamesTheRestAtOnceAndASwapWorks)
{
    Select({"a.txt", "b.txt", "c.txt"});
    Answer(fRename, [] {
        // The advanced handler gets every remaining name at once and gives each a new one. a.txt
        // and c.txt swap, and b.txt becomes d.txt.
        fRename->OnAdvanced = [](TfRename *, TStrings *Names, TStrings *NewNames) {
            EXPECT_EQ(3, Names->Count());
            NewNames->SetStrings(0, "c.txt");
            NewNames->SetStrings(1, "d.txt");
            NewNames->SetStrings(2, "a.txt");
            return mrOk;
        };
        // The advanced button is clicked in place of OK, so no further dialog comes up.
        fRename->AdvancedClick(nullptr);
    });
    Command("Rename1");
    EXPECT_TRUE(Steps.empty());
    // Contents prove the swap: c.txt now holds what a.txt held, and a.txt holds what c.txt held.
    EXPECT_EQ("a.txt", Temp.ReadFile("dir\\c.txt"));
    EXPECT_EQ("c.txt", Temp.ReadFile("dir\\a.txt"));
    EXPECT_EQ("b.txt", Temp.ReadFile("dir\\d.txt"));
    EXPECT_FALSE(Exists(Dir + "\\b.txt"));
    EXPECT_EQ(Trace(),
              Lines({"3", "3", "0=a.txt", "ExecuteSuccess=8", "Move=1", "0SetName&Deselect Done",
                     "1=b.txt", "ExecuteSuccess=8", "Move=1", "1SetName&Deselect Done", "2=c.txt",
                     "ExecuteSuccess=8", "Move=1", "2SetName&Deselect Done"}));
    // Renamed entries are deselected, and the patched list includes d.txt.
    EXPECT_EQ(0, View().SelCount());
    EXPECT_NE(nullptr, ListItem("d.txt"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RenameCommandsTest, ARenamedFolderIsRenamedInTheTreeFileAndItsDescriptionKept)
{
    // A tree file holding the folders down to the shown one, then "sub" below it.
    TStringList tree;
    // The tree file lists the folders down to Dir and then "sub" one level below them.
    const int level = TreeDownToDir(tree);
    tree.Add(Format("1 %dsub", level));
    tree.SaveToFile(Temp / "tree.dtf");
    Temp.WriteFile("dir\\descript.dat", "sub=the folder\r\n");
    // Read again so the list picks up descript.dat, which holds sub's description.
    Form->FileView->Refresh("sub", false);
    ASSERT_TRUE(View().HasDescript());

    Focus("sub");
    Answer(fRename, [] {
        fRename->FileName->SetText("moved");
        fRename->OKClick(nullptr);
    });
    Command("Rename1");
    EXPECT_TRUE(Exists(Dir + "\\moved\\x.txt"));
    TTreeItems items;
    ASSERT_TRUE(items.LoadFromFile(Temp / "tree.dtf"));
    std::vector<AnsiString> paths;
    for (TTreeItem *item = items.Root(); item; item = items.GetNext(item))
        paths.push_back(item->GetPath());
    // The saved tree now has the new folder path and no longer the old one.
    EXPECT_NE(paths.end(), std::find(paths.begin(), paths.end(), Dir + "\\moved"));
    EXPECT_EQ(paths.end(), std::find(paths.begin(), paths.end(), Dir + "\\sub"));
    TStringList descriptions;
    descriptions.LoadFromFile(Dir + "\\descript.dat");
    // The description moves to the new name.
    EXPECT_EQ("moved=the folder", descriptions[0]);
}

TEST_F(RenameCommandsTest, TheExtensionBoxStartsFromTheSavedSettingAndIsSavedAtTheEnd)
{
    // The setting starts true because SetUp erased [Rename].
    ASSERT_TRUE(ChangeExtSetting());
    Select({"a.txt", "b.txt"});
    Answer(fRename, [] {
        EXPECT_TRUE(fRename->Extension->Checked());
        // Unticking Extension keeps the old extension: "first" becomes first.txt, checked below.
        fRename->Extension->SetChecked(false);
        fRename->FileName->SetText("first");
        fRename->OKClick(nullptr);
    });
    Answer(fRename, [] {
        // Not carried over from the first dialog of the run.
        EXPECT_TRUE(fRename->Extension->Checked());
        fRename->Extension->SetChecked(false);
        fRename->FileName->SetText("second");
        fRename->OKClick(nullptr);
    });
    Command("Rename1");
    EXPECT_TRUE(Exists(Dir + "\\first.txt"));
    EXPECT_TRUE(Exists(Dir + "\\second.txt"));
    // The last dialog's choice is saved when the run ends.
    EXPECT_FALSE(ChangeExtSetting());

    Focus("c.txt");
    Answer(fRename, [] {
        // With the setting now off, the next run starts unticked and offers the name without its
        // extension.
        EXPECT_FALSE(fRename->Extension->Checked());
        EXPECT_EQ("c", fRename->FileName->Text());
        fRename->SetModalResult(mrCancel);
    });
    Command("Rename1");
    EXPECT_TRUE(Steps.empty());
}

// --- Attributes and time -------------------------------------------------------------------------

TEST_F(RenameCommandsTest, AttributesOkThenAllGiveTheThirdFileTheSecondAnswer)
{
    // Entries made hidden stay listed, with their new attributes.
    View().SetViewHidden(true);
    // Each step checks the caption, which gives the entry and its place in the run of three.
    Select({"a.txt", "b.txt", "c.txt"});
    int dialogs = 0;
    Answer(fAttrib, [&] {
        ++dialogs;
        EXPECT_EQ("a.txt (1/3)", fAttrib->FileName->Caption());
        fAttrib->Readonly->SetChecked(true);
        fAttrib->OkClick(nullptr);
    });
    // All applies this second answer to b.txt and to the remaining c.txt, with no third dialog.
    Answer(fAttrib, [&] {
        ++dialogs;
        EXPECT_EQ("b.txt (2/3)", fAttrib->FileName->Caption());
        fAttrib->Readonly->SetChecked(false);
        fAttrib->Hidden->SetChecked(true);
        fAttrib->Archive->SetChecked(false);
        fAttrib->AllClick(nullptr);
    });
    Command("AttributesTime1");
    // Only two dialogs came up for three entries.
    EXPECT_EQ(2, dialogs);
    EXPECT_EQ(nullptr, fAttrib);
    EXPECT_TRUE(Attributes(Dir + "\\a.txt") & FILE_ATTRIBUTE_READONLY);
    // (Wine reports every file with the archive bit.)
    const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // The archive bit is masked out, as the comment above explains. b.txt and c.txt carry exactly
    // the second answer: hidden, not read-only.
    EXPECT_EQ(DWORD{FILE_ATTRIBUTE_HIDDEN}, Attributes(Dir + "\\b.txt") & kept);
    EXPECT_EQ(DWORD{FILE_ATTRIBUTE_HIDDEN}, Attributes(Dir + "\\c.txt") & kept);
    // The list entry is updated with the new attributes rather than read again from disk.
    EXPECT_EQ(DWORD{FILE_ATTRIBUTE_HIDDEN}, ListItem("c.txt")->Attributes);
    EXPECT_EQ(0, View().SelCount());
    EXPECT_TRUE(Watching());
    // Clears the read-only bit the test set, so the temporary folder's removal is not blocked by a
    // read-only file.
    SetFileAttributesA((Dir + "\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A click on the status area's file panel (the panel, its picture or its text) opens the
// attributes of the focused entry.
TEST_F(RenameCommandsTest, AClickOnTheStatusAreasFilePanelOpensTheAttributes)
{
    Focus("a.txt");
    // pFileInfo, Image2 and lFileInfo are each clicked once. Each must open the attributes dialog
    // for the focused entry.
    TStatusPanels &status = Form->Status();
    for (TControl *part :
         std::initializer_list<TControl *>{status.pFileInfo, status.Image2, status.lFileInfo})
    {
        AnsiString shown;
        Answer(fAttrib, [&] {
            shown = fAttrib->FileName->Caption();
            fAttrib->SetModalResult(mrCancel);
        });
        // The handler is called directly and runs the dialog's modal loop before returning, so the
        // step message must be queued first.
        PostThreadMessageA(GetCurrentThreadId(), WM_TEST_STEP, 0, 0);
        ASSERT_TRUE(part->OnClick) << part->Name;
        part->OnClick(part);
        Pump();
        EXPECT_EQ("a.txt (1/1)", shown) << part->Name;
    }
    EXPECT_EQ(nullptr, fAttrib);
}

TEST_F(RenameCommandsTest, WhatIsMadeHiddenLeavesTheListUnlessHiddenEntriesAreShown)
{
    // Hidden entries are not shown, so entries made hidden must leave the list.
    ASSERT_FALSE(View().ViewHidden());
    Select({"a.txt", "b.txt", "sub"});
    Focus("b.txt");
    Answer(fAttrib, [] {
        fAttrib->Hidden->SetChecked(true);
        fAttrib->AllClick(nullptr);
    });
    // All applies Hidden to the three selected entries, a folder included.
    Command("AttributesTime1");
    EXPECT_EQ(nullptr, ListItem("a.txt"));
    EXPECT_EQ(nullptr, ListItem("b.txt"));
    EXPECT_EQ(nullptr, ListItem("sub"));
    ASSERT_NE(nullptr, View().GetItemFocused());
    // The one entry left takes the focus, and the selection is empty.
    EXPECT_EQ("c.txt", View().GetItemFocused()->GetFullName());
    EXPECT_EQ(0, View().SelCount());
    // Showing hidden entries brings b.txt back into the list.
    View().SetViewHidden(true);
    EXPECT_NE(nullptr, ListItem("b.txt"));
    for (const char *name : {"a.txt", "b.txt"})
        SetFileAttributesA((Dir + "\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    // The folder is reset to its directory bit alone, undoing Hidden.
    SetFileAttributesA((Dir + "\\sub").c_str(), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(RenameCommandsTest, AFolderKeepsItsFolderBitOrHasTheFilesBelowItChanged)
{
    View().SetViewHidden(true);
    Focus("sub");
    Answer(fAttrib, [] {
        fAttrib->Hidden->SetChecked(true);
        fAttrib->OkClick(nullptr);
    });
    // Without Recurse, only the folder itself changes. It keeps its directory bit, both on disk
    // and in the list, and the file inside stays as it was.
    Command("AttributesTime1");
    EXPECT_EQ(DWORD{FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN}, Attributes(Dir + "\\sub"));
    EXPECT_EQ(DWORD{FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN}, ListItem("sub")->Attributes);
    EXPECT_FALSE(Attributes(Dir + "\\sub\\x.txt") & FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA((Dir + "\\sub").c_str(), FILE_ATTRIBUTE_DIRECTORY);

    // Recursively: every file below, the folders themselves stay.
    Focus("sub");
    // With Recurse, Readonly reaches every file below sub, down through inner, while neither
    // folder gets the bit.
    Answer(fAttrib, [] {
        fAttrib->Readonly->SetChecked(true);
        fAttrib->Recurse->SetChecked(true);
        fAttrib->OkClick(nullptr);
    });
    Command("AttributesTime1");
    EXPECT_TRUE(Attributes(Dir + "\\sub\\x.txt") & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(Attributes(Dir + "\\sub\\inner\\y.txt") & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(Attributes(Dir + "\\sub") & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(Attributes(Dir + "\\sub\\inner") & FILE_ATTRIBUTE_READONLY);
    // Clears the read-only bits again before the temporary folder is removed.
    SetFileAttributesA((Dir + "\\sub\\x.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA((Dir + "\\sub\\inner\\y.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The folder tree leaves hidden folders out unless it shows them ([Option] FHidden): its saved
// file follows a folder hidden or shown again as its rescan would, subfolders included.
TEST_F(RenameCommandsTest, AFolderHiddenOrShownAgainLeavesOrJoinsTheTreeFileAsARescanWould)
{
    View().SetViewHidden(true);
    // Focuses sub and sets or clears Hidden on it alone through the attributes dialog.
    const auto setHidden = [this](bool Hidden) {
        Focus("sub");
        Answer(fAttrib, [Hidden] {
            fAttrib->Hidden->SetChecked(Hidden);
            fAttrib->OkClick(nullptr);
        });
        Command("AttributesTime1");
    };
    // True only when the saved tree file loads and holds the path.
    const auto treeHas = [this](const AnsiString &Path) {
        TTreeItems items;
        return items.LoadFromFile(Temp / "tree.dtf") && items.FindPath(Path) != nullptr;
    };
    // Runs once with the tree leaving hidden folders out and once with it showing them. The tree
    // file is rebuilt in each round.
    for (const bool treeShowsHidden : {false, true})
    {
        SCOPED_TRACE(treeShowsHidden);
        TStringList tree;
        const int level = TreeDownToDir(tree);
        tree.Add(Format("1 %dsub", level));
        // inner is listed one level below sub, so the round trip must also bring back a subfolder.
        tree.Add(Format("0 %dinner", level + 1));
        tree.SaveToFile(Temp / "tree.dtf");
        Form->IniFile()->WriteBool("Option", "FHidden", treeShowsHidden);

        setHidden(true);
        ASSERT_TRUE(Attributes(Dir + "\\sub") & FILE_ATTRIBUTE_HIDDEN);
        // The hidden sub stays in the tree only when the tree shows hidden folders. The shown
        // folder always stays.
        EXPECT_EQ(treeShowsHidden, treeHas(Dir + "\\sub"));
        EXPECT_TRUE(treeHas(Dir));

        setHidden(false);
        ASSERT_FALSE(Attributes(Dir + "\\sub") & FILE_ATTRIBUTE_HIDDEN);
        // Showing sub again brings back inner with it, as a rescan would.
        EXPECT_TRUE(treeHas(Dir + "\\sub\\inner"));
    }
}

TEST_F(RenameCommandsTest, TimesGoToAFileAndRecursivelyToTheFilesBelowAFolder)
{
    // The time is built from the same date and time text the dialog is given.
    const FILETIME expected = *DateTimeToFileTime("2021-06-15", "08:30");
    // Ticks Apply date/time and calls its click handler, as a click would, before filling in the
    // date and time.
    const auto setTime = [] {
        fAttrib->ApplyDateTime->SetChecked(true);
        fAttrib->ApplyDateTimeClick(nullptr);
        fAttrib->Date->SetText("2021-06-15");
        fAttrib->Time->SetText("08:30");
    };
    Focus("a.txt");
    Answer(fAttrib, [&] {
        setTime();
        fAttrib->OkClick(nullptr);
    });
    Command("AttributesTime1");
    FILETIME a = WriteTime(Dir + "\\a.txt");
    EXPECT_EQ(0, CompareFileTime(&expected, &a));
    // The list entry's write time is updated too.
    EXPECT_EQ(0, CompareFileTime(&expected, &ListItem("a.txt")->WriteTime));

    Focus("sub");
    Answer(fAttrib, [&] {
        setTime();
        fAttrib->Recurse->SetChecked(true);
        fAttrib->OkClick(nullptr);
    });
    // Recurse writes the time to every file below sub, but sub's own write time stays different.
    Command("AttributesTime1");
    for (const char *file : {"\\sub\\x.txt", "\\sub\\inner\\y.txt"})
    {
        FILETIME t = WriteTime(Dir + file);
        EXPECT_EQ(0, CompareFileTime(&expected, &t)) << file;
    }
    FILETIME folder = WriteTime(Dir + "\\sub");
    EXPECT_NE(0, CompareFileTime(&expected, &folder));
}

TEST_F(RenameCommandsTest, ReadonlyTickedBeforeTheDateIsAppliedWithIt)
{
    const FILETIME expected = *DateTimeToFileTime("2020-01-15", "08:30");
    Focus("a.txt");
    // Readonly is ticked before the date is set. Both the new time and the read-only bit must
    // reach the file and the list entry.
    Answer(fAttrib, [] {
        fAttrib->Readonly->SetChecked(true);
        fAttrib->ApplyDateTime->SetChecked(true);
        fAttrib->ApplyDateTimeClick(nullptr);
        fAttrib->Date->SetText("2020-01-15");
        fAttrib->Time->SetText("08:30");
        fAttrib->OkClick(nullptr);
    });
    Command("AttributesTime1");
    const FILETIME written = WriteTime(Dir + "\\a.txt");
    EXPECT_EQ(0, CompareFileTime(&expected, &written));
    EXPECT_TRUE(Attributes(Dir + "\\a.txt") & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(ListItem("a.txt")->Attributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(0, CompareFileTime(&expected, &ListItem("a.txt")->WriteTime));
    // Clears the read-only bit before the temporary folder is removed.
    SetFileAttributesA((Dir + "\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(RenameCommandsTest, ADateForAllLeavesTheAttributesOfEachItemAsTheyWere)
{
    // b.txt is hidden before the run. It is listed because hidden entries are shown and the list
    // is read again.
    ASSERT_TRUE(SetFileAttributesA((Dir + "\\b.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
    Form->FileView->SetViewHidden(true);
    Form->FileView->Refresh("a.txt", false);
    const FILETIME expected = *DateTimeToFileTime("2020-01-15", "08:30");
    Select({"a.txt", "b.txt"});
    Answer(fAttrib, [] {
        fAttrib->ApplyDateTime->SetChecked(true);
        fAttrib->ApplyDateTimeClick(nullptr);
        fAttrib->Date->SetText("2020-01-15");
        fAttrib->Time->SetText("08:30");
        // All with only a date must give both files the time and leave each one's attributes as
        // they were: b.txt hidden, a.txt not.
        fAttrib->AllClick(nullptr);
    });
    Command("AttributesTime1");
    for (const char *name : {"a.txt", "b.txt"})
    {
        const FILETIME written = WriteTime(Dir + "\\" + name);
        EXPECT_EQ(0, CompareFileTime(&expected, &written)) << name;
    }
    EXPECT_TRUE(Attributes(Dir + "\\b.txt") & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(Attributes(Dir + "\\a.txt") & FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA((Dir + "\\b.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(RenameCommandsTest, AnImpossibleDateKeepsTheDialogOpenAndCancelChangesNothing)
{
    const FILETIME before = WriteTime(Dir + "\\a.txt");
    Focus("a.txt");
    bool stillOpen = false;
    Answer(fAttrib, [&] {
        fAttrib->ApplyDateTime->SetChecked(true);
        fAttrib->ApplyDateTimeClick(nullptr);
        // February has no 30th day. OK must leave ModalResult at mrNone, keeping the dialog open,
        // before the step cancels it.
        fAttrib->Date->SetText("2021-02-30");
        fAttrib->OkClick(nullptr);
        stillOpen = fAttrib->ModalResult() == mrNone;
        fAttrib->SetModalResult(mrCancel);
    });
    Command("AttributesTime1");
    EXPECT_TRUE(stillOpen);
    FILETIME after = WriteTime(Dir + "\\a.txt");
    // Cancel after the refused date leaves the file's time unchanged, and the watcher is back on.
    EXPECT_EQ(0, CompareFileTime(&before, &after));
    EXPECT_TRUE(Watching());
}

// --- Name case -----------------------------------------------------------------------------------

TEST_F(RenameCommandsTest, UppercaseRecursiveChangesTheFolderAndItsOwnEntriesOnly)
{
    Focus("sub");
    Answer(fCharCase, [] {
        // The upper-case item gives the dialog its caption and question.
        EXPECT_EQ("Uppercase Filename", fCharCase->Caption());
        EXPECT_EQ("Are you sure you want to uppercase filename?", fCharCase->Text->Caption());
        // With Recursive, the folder and its direct entries change case, but y.txt one level
        // deeper keeps its case.
        fCharCase->Recursive->SetChecked(true);
        fCharCase->SetModalResult(mrYes);
    });
    Command("UpperFilename1");
    EXPECT_EQ("SUB", StoredName(Dir + "\\sub"));
    EXPECT_EQ("X.TXT", StoredName(Dir + "\\sub\\x.txt"));
    EXPECT_EQ("INNER", StoredName(Dir + "\\sub\\inner"));
    EXPECT_EQ("y.txt", StoredName(Dir + "\\sub\\inner\\y.txt"));
    ASSERT_NE(nullptr, ListItem("SUB"));
    // The list entry takes the stored upper-case name.
    EXPECT_EQ("SUB", ListItem("SUB")->GetFullName());
    EXPECT_TRUE(Watching());
}

TEST_F(RenameCommandsTest, LowercaseReallyStoresTheNewCaseAndNoChangesNothing)
{
    // The file is given a mixed-case name on disk, and the list is read again so the entry shows
    // it.
    ASSERT_TRUE(MoveFileA((Dir + "\\a.txt").c_str(), (Dir + "\\MiXed.TXT").c_str()));
    Form->FileView->Refresh("MiXed.TXT", false);
    Focus("MiXed.TXT");
    Answer(fCharCase, [] {
        EXPECT_EQ("Lowercase Filename", fCharCase->Caption());
        fCharCase->SetModalResult(mrNo);
    });
    Command("Lower1");
    // No leaves the name as it was. The lowercase lookup still finds the file, because lookup
    // ignores case.
    EXPECT_EQ("MiXed.TXT", StoredName(Dir + "\\mixed.txt"));

    Focus("MiXed.TXT");
    Answer(fCharCase, [] { fCharCase->SetModalResult(mrYes); });
    Command("Lower1");
    // Yes stores the lower case on disk, and the focused entry shows it.
    EXPECT_EQ("mixed.txt", StoredName(Dir + "\\mixed.txt"));
    EXPECT_EQ("mixed.txt", View().GetItemFocused()->GetFullName());
    EXPECT_TRUE(boxes.empty());
}

// --- Shortcuts and properties --------------------------------------------------------------------

TEST_F(RenameCommandsTest, ShortcutsArePutHereForEveryOperandAndTheListReadAgain)
{
    Select({"a.txt", "c.txt"});
    MarkListing("b.txt");
    // Called directly, with no dialog involved. One seam call is made per selected entry, each
    // placed in the shown folder.
    Rename().CreateShortcut1Click(nullptr);
    EXPECT_EQ(Calls, (std::vector<AnsiString>{"shortcut " + Dir + "\\a.txt in " + Dir,
                                              "shortcut " + Dir + "\\c.txt in " + Dir}));
    // The list is read again, losing b.txt's mark, and the selection is cleared.
    EXPECT_FALSE(ListingKept("b.txt"));
    EXPECT_EQ(0, View().SelCount());
    EXPECT_TRUE(Watching());

    // The list is read again and the watcher on, also when a shortcut fails with an exception.
    Rename().CreateShortcutFunc = [](const AnsiString &, const AnsiString &) -> int {
        throw std::runtime_error("no shell");
    };
    Focus("a.txt");
    MarkListing("b.txt");
    EXPECT_THROW(Rename().CreateShortcut1Click(nullptr), std::runtime_error);
    EXPECT_FALSE(ListingKept("b.txt"));
    EXPECT_TRUE(Watching());
}

TEST_F(RenameCommandsTest, PropertiesOfTheSelectionOfADriveAndOfTheShownFolder)
{
    Select({"a.txt", "sub"});
    // Both selected entries go to the files-properties seam in one call. The recorded order is
    // sub, then a.txt.
    Command("Properties1");
    View().DeselectAll(true);
    int drive = -1;
    // Finds a drive entry in the list; if there are several, the last one is used. The test needs
    // at least one.
    for (int i = 0; i < View().Files()->Count(); ++i)
        if (View().Files()->Get(i)->GetKind() == fkDrive)
            drive = i;
    ASSERT_GE(drive, 0);
    View().SetFocused(drive);
    const AnsiString root = View().GetItemFocused()->GetFullName();
    // A drive goes to the single-path seam with its full name.
    Command("Properties1");
    Focus("b.txt");
    Command("Properties1");
    // The empty-area item asks for the properties of the shown folder itself.
    Item("Properties3")->Click(); // the list's empty-area menu
    EXPECT_EQ(Calls, (std::vector<AnsiString>{"files " + Dir + ": sub a.txt", "path " + root,
                                              "files " + Dir + ": b.txt", "path " + Dir}));
}

TEST_F(RenameCommandsTest, NothingHappensWhileAnArchiveIsShown)
{
    Focus("a.txt");
    // The test name calls this state an archive being shown.
    View().SetOwnerData(true);
    // Runs after the command; a dialog that came up fails the test and is closed.
    const auto noDialog = [] {
        for (TForm *dialog : std::initializer_list<TForm *>{fRename, fAttrib, fCharCase, fSplit})
            if (dialog)
            {
                ADD_FAILURE() << "a dialog came up: " << dialog->Caption();
                dialog->SetModalResult(mrCancel);
            }
    };
    for (const char *name : {"Rename1", "AttributesTime1", "UpperFilename1", "Lower1",
                             "Properties1", "Properties3", "SplitFile1", "JoinFiles1"})
    {
        // The step message is queued before the click, so a dialog's modal loop would run the
        // check.
        AtNextMessage(noDialog);
        PostThreadMessageA(GetCurrentThreadId(), WM_TEST_STEP, 0, 0);
        Item(name)->Click();
        Pump();
    }
    Rename().CreateShortcut1Click(nullptr);
    View().SetOwnerData(false);
    EXPECT_TRUE(Calls.empty());
    // No command ran: no seam calls, no trace file, a.txt still in place, and the watcher on.
    EXPECT_FALSE(Exists(Temp / "error.log"));
    EXPECT_TRUE(Exists(Dir + "\\a.txt"));
    EXPECT_TRUE(Watching());
}

// --- Split and join ------------------------------------------------------------------------------

TEST_F(RenameCommandsTest, SplitAndJoinFromTheMenuRoundTrip)
{
    std::string data;
    // 2500 bytes of varied content, so the joined file can be compared byte for byte.
    for (int i = 0; i < 2500; ++i)
        data += static_cast<char>(i * 7 + i / 251);
    Temp.WriteFile("dir\\data.bin", data);
    const AnsiString parts = Temp / "parts";
    ASSERT_TRUE(CreateDirectoryA(parts.c_str(), nullptr));
    Form->FileView->Refresh("data.bin", false);

    Focus("data.bin");
    // The dialog first offers the shown folder. The step sends the parts elsewhere, in 1 KB
    // pieces.
    Answer(fSplit, [&] {
        ASSERT_NE(nullptr, fSplit);
        EXPECT_EQ(Dir, fSplit->Path->Text());
        fSplit->Path->SetText(parts);
        fSplit->FileSize->SetText("1 KB");
        fSplit->SetModalResult(mrOk);
    });
    Command("SplitFile1");
    EXPECT_TRUE(Steps.empty());
    // 2500 bytes in 1024-byte parts gives 1024 + 1024 + 452, so three numbered parts and a CRC
    // file.
    for (const char *name : {"data.001", "data.002", "data.003", "data.crc"})
        EXPECT_TRUE(Exists(parts + "\\" + name)) << name;
    // A successful split plays complete.wav once, and the main window is enabled again afterwards.
    EXPECT_EQ(std::vector<AnsiString>{"complete.wav"}, Sounds);
    EXPECT_TRUE(Watching());
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));

    Form->FileView->SetFolder(parts);
    Focus("data.001");
    // The recorded message box is answered with Yes, letting the join go ahead.
    boxAnswer = IDYES;
    AnsiString proposed;
    // Receives the parts' folder and the proposed original name, and redirects the output to
    // joined.bin.
    Form->SplitCommands().AskOutputNameFunc = [&](const AnsiString &Folder, const AnsiString &Name,
                                                  AnsiString &Path) {
        EXPECT_EQ(parts, Folder);
        proposed = Name;
        Path = Temp / "joined.bin";
        return true;
    };
    Command("JoinFiles1");
    ASSERT_EQ(1u, boxes.size());
    // The one confirmation box names three parts.
    EXPECT_NE(AnsiString::npos, boxes[0].find("join 3 files (2,5"));
    EXPECT_EQ("data.bin", proposed);
    EXPECT_EQ(data, Temp.ReadFile("joined.bin"));
    // The join plays a second sound, and the main window is enabled again.
    EXPECT_EQ(2u, Sounds.size());
    EXPECT_TRUE(Watching());
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
}

TEST_F(RenameCommandsTest, SplitOfAFolderAsksNothing)
{
    // No split dialog, sound or box comes up for a folder.
    Focus("sub");
    Command("SplitFile1");
    EXPECT_EQ(nullptr, fSplit);
    EXPECT_TRUE(Sounds.empty());
    EXPECT_TRUE(boxes.empty());
}
