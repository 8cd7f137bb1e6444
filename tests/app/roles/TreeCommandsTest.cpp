// The main window's ways to the folder tree window, the drive chooser and the network browser,
// on a drive letter of its own over a temporary folder: Tree (F10) picks a folder for the list,
// the tree window keeps its settings in the window's settings file, Copy asks the drive chooser
// and then the folder picker, the split dialog's "..." asks the same picker, and the address
// box's drive list, the Network command and the list's network row reach their targets.
#include "app/commands/Commandcontext.h"
#include "app/roles/Navigation.h"
#include "app/window/Main.h"
#include "controls/Files.h"
#include "controls/Velmorafileview.h"
#include "controls/Velmorafolderview.h"
#include "controls/Xpedit.h"
#include "dialogs/Common.h"
#include "dialogs/Drive.h"
#include "dialogs/Getstring.h"
#include "dialogs/Network.h"
#include "dialogs/Tree.h"
#include "framework/ExtCtrls.h"
#include "framework/Menus.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "operations/windows/Delwarning.h"
#include "operations/windows/Splitdialog.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"
#include "services/Shellchangenotify.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"
#include "support/WineDrive.h"

#include <windows.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace
{

// One answer of ModalAnswers: Action runs once Window() is the modal window the user faces.
struct ModalStep
{
    std::function<TCustomForm *()> Window;
    std::function<void()> Action;
};

// Answers modal windows in place of the user, one step after the other. A thread timer's tick
// reaches its callback from whichever loop runs, the windows' own too; each tick looks at the
// modal window the user faces (the innermost: a modal loop disables every window but its own)
// and runs the next step's action when that window is the step's. There is no time limit, so a
// slow machine only takes more ticks, and nothing is left waiting for a user who never comes:
// - a window that never appears leaves its command to return, and Done() stays false;
// - a modal window that is neither the next step's nor one an earlier step answered (which
//   waits for that answer to take effect) is ended at once, and the test fails;
// - an answer given before its window's loop began (the showing may let messages run) is
//   reset by that loop, and is given again.
// The timer goes with the object, at the end of its scope.
class ModalAnswers
{
  public:
    explicit ModalAnswers(std::vector<ModalStep> Steps) : FSteps(std::move(Steps))
    {
        Current = this;
        FTimer = SetTimer(nullptr, 0, 20, Tick);
    }
    ModalAnswers(std::function<TCustomForm *()> Window, std::function<void()> Action)
        : ModalAnswers(std::vector<ModalStep>{{std::move(Window), std::move(Action)}})
    {
    }
    ~ModalAnswers()
    {
        KillTimer(nullptr, FTimer);
        Current = nullptr;
    }
    ModalAnswers(const ModalAnswers &) = delete;
    ModalAnswers &operator=(const ModalAnswers &) = delete;

    // Every step has run.
    bool Done() const { return FNext == FSteps.size(); }

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (Current)
            Current->Check();
    }
    static TCustomForm *Facing()
    {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (TCustomForm *form = Screen->Forms(i);
                form->Modal() && form->HandleAllocated() && IsWindowEnabled(form->Handle()))
                return form;
        return nullptr;
    }
    void Check()
    {
        TCustomForm *facing = Facing();
        if (!facing)
            return;
        if (FNext < FSteps.size() && facing == FSteps[FNext].Window())
        {
            // Counted first: the action may run the message loop, and this tick with it.
            const ModalStep &step = FSteps[FNext++];
            step.Action();
            FResult = facing->ModalResult();
            return;
        }
        for (size_t i = 0; i < FNext; ++i)
            if (facing == FSteps[i].Window())
            {
                if (i + 1 == FNext && FResult != mrNone && facing->ModalResult() == mrNone)
                    facing->SetModalResult(FResult);
                return;
            }
        ADD_FAILURE() << "a window no step answers waits for the user: " << facing->Caption();
        facing->SetModalResult(mrCancel);
    }

    std::vector<ModalStep> FSteps;
    size_t FNext = 0;
    TModalResult FResult = mrNone;
    UINT_PTR FTimer = 0;
    inline static ModalAnswers *Current = nullptr;
};

class TreeCommandsTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const char *folder : {"Alpha", "Alpha\\Inner", "Beta"})
            ASSERT_TRUE(CreateDirectoryA((Disk / folder).c_str(), nullptr)) << folder;
        ASSERT_TRUE(CreateDirectoryA((Work / "src").c_str(), nullptr));
        Work.WriteFile("src\\a.txt", "alpha");
        Drive = std::make_unique<fwtest::WineDrive>(Disk.Path());
        ASSERT_TRUE(Drive->Mapped());
        // The drive's tree file goes into its root, inside the temporary folder.
        WriteIni("[Option]\r\nTreeRoot=1\r\n");
    }
    void TearDown() override
    {
        Form.reset();
        fwtest::LeaveShownFolder();
        Drive.reset();
        WindowTest::TearDown();
    }

    void WriteIni(const AnsiString &Text)
    {
        TStringList lines;
        lines.SetText(Text);
        lines.SaveToFile(Ini);
    }
    AnsiString IniText() const
    {
        TStringList lines;
        lines.LoadFromFile(Ini);
        return lines.Text();
    }
    void MakeForm()
    {
        Form = std::make_unique<TMainForm>(nullptr);
        Form->Show();
        Pump();
    }
    AnsiString On(const AnsiString &Folder) const { return Drive->Root() + Folder; }
    AnsiString Shown() const { return Form->FileView->Folder(); }
    void Command(const char *Name)
    {
        auto *item = dynamic_cast<TMenuItem *>(Form->FindComponent(Name));
        ASSERT_NE(nullptr, item) << Name;
        SendMessageA(Form->Handle(), WM_COMMAND, item->Command(), 0);
        Pump();
    }
    // A key as the keyboard sends it to the file list, with its menu shortcut processing.
    void Key(WORD VirtualKey)
    {
        const HWND list = Form->FileView->Handle();
        PostMessageA(list, WM_KEYDOWN, VirtualKey, 1);
        PostMessageA(list, WM_KEYUP, VirtualKey, static_cast<LPARAM>(0xC0000001u));
        Pump();
    }
    // The folder picker answers Answer and records what it was asked.
    void ScriptPicker(const AnsiString &Answer)
    {
        Form->Context().Dialogs.FolderPicker = [this, Answer](const TSelectFolderParams &Params) {
            Asked.push_back(Params);
            *Params.Folder = Answer;
        };
    }

    fwtest::TempFolder Disk;
    fwtest::TempFolder Work;
    std::unique_ptr<fwtest::WineDrive> Drive;
    // The window's settings file, in a program folder of the test's own.
    fwtest::TempFolder Program;
    fwtest::ScopedOverride<AnsiString> programFolder{ProgramFolderOverride, Program.Path() + "\\"};
    AnsiString Ini = Program / "velmora.ini";
    std::unique_ptr<TMainForm> Form;
    std::vector<TSelectFolderParams> Asked;
};

} // namespace

// --- The folder tree window -------------------------------------------------------------------

TEST_F(TreeCommandsTest, F10OpensTheTreeOverTheWindowAndItsPickChangesTheList)
{
    MakeForm();
    Form->FileView->SetFolder(On("Beta"));
    ASSERT_EQ(On("Beta"), Shown());
    TRect treeBounds{}, mainBounds = Form->BoundsRect();
    AnsiString caption;
    {
        ModalAnswers pick([] { return fTree; },
                          [&] {
                              treeBounds = fTree->BoundsRect();
                              caption = fTree->Caption();
                              fTree->FolderView->SetFolder(On("Alpha\\Inner"));
                              fTree->FolderViewSelect(nullptr);
                          });
        Key(VK_F10);
        ASSERT_TRUE(pick.Done());
    }
    EXPECT_EQ(nullptr, fTree);
    EXPECT_EQ(On("Alpha\\Inner"), Shown());
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
    // [Option] SameWndSize is on by default: the window stands over the main window.
    EXPECT_EQ(mainBounds.left, treeBounds.left);
    EXPECT_EQ(mainBounds.top, treeBounds.top);
    EXPECT_EQ(mainBounds.right, treeBounds.right);
    EXPECT_EQ(mainBounds.bottom, treeBounds.bottom);
    const AnsiString volume = Fileutil::GetVolumeName(Drive->Root());
    EXPECT_EQ("Select Folder - " + Drive->Drive() + (volume.empty() ? "" : " (" + volume + ")"),
              caption);
    // Closing wrote the placement and the hidden-folder choice into the file.
    const AnsiString text = IniText();
    EXPECT_NE(AnsiString::npos,
              text.find(Format("Tree=0,%d,%d,%d,%d", int(treeBounds.left), int(treeBounds.top),
                               int(treeBounds.right - treeBounds.left),
                               int(treeBounds.bottom - treeBounds.top))))
        << text;
    EXPECT_NE(AnsiString::npos, text.find("FHidden=0")) << text;

    // Closed without a pick, the list stays where it is.
    {
        ModalAnswers cancel([] { return fTree; }, [] { fTree->SetModalResult(mrCancel); });
        Command("Tree1");
        ASSERT_TRUE(cancel.Done());
    }
    EXPECT_EQ(nullptr, fTree);
    EXPECT_EQ(On("Alpha\\Inner"), Shown());
}

TEST_F(TreeCommandsTest, AClickOnTheAddressLabelOpensTheFolderChooser)
{
    MakeForm();
    Form->FileView->SetFolder(On("Beta"));
    ScriptPicker(On("Alpha\\Inner"));
    auto *label = dynamic_cast<TLabel *>(Form->FindComponent("Label1"));
    ASSERT_NE(nullptr, label);
    ASSERT_EQ(Form->AddressPanel, label->Parent());
    EXPECT_TRUE(label->Visible());
    // The label stands left of the box.
    EXPECT_LE(label->Left() + label->Width(), Form->cbAddress->Left());
    const LPARAM at =
        MAKELPARAM(label->Left() + label->Width() / 2, label->Top() + label->Height() / 2);
    SendMessageA(Form->AddressPanel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(Form->AddressPanel->Handle(), WM_LBUTTONUP, 0, at);
    Pump();
    ASSERT_EQ(1u, Asked.size());
    EXPECT_EQ(Drive->Drive(), Asked[0].StartDrive);
    EXPECT_EQ(On("Alpha\\Inner"), Shown());
}

// What the tree window does to folders, the list follows: a renamed folder that the list shows
// (the window's current folder, which the system would not let go) is shown by its new name, an
// entry renamed, made or deleted in the list's folder is read again, and a deleted folder that
// the list showed leaves it in the folder above.
TEST_F(TreeCommandsTest, TheListFollowsWhatTheTreeWindowDoesToFolders)
{
    MakeForm();
    const struct
    {
        const char *Shown;
        const char *InTree; // the folder the key is pressed on
        WORD Key;
        const char *Typed; // into the name box; empty: the delete question, answered "&Delete"
        const char *ShownAfter;
        std::vector<AnsiString> Entries; // the folders listed afterwards
    } cases[] = {
        {"Beta", "Beta", VK_F2, "Omega", "Omega", {".."}},
        {"Alpha", "Alpha\\Inner", VK_F2, "Deep", "Alpha", {"..", "Deep"}},
        {"Alpha\\Deep", "Alpha", VK_F2, "Zeta", "Zeta\\Deep", {".."}},
        {"Zeta", "Zeta", VK_F7, "Made", "Zeta", {"..", "Deep", "Made"}},
        {"Zeta", "Zeta\\Deep", VK_F8, "", "Zeta", {"..", "Made"}},
        {"Zeta\\Made", "Zeta\\Made", VK_F8, "", "Zeta", {".."}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(AnsiString(c.InTree) + " " + c.Typed);
        Form->FileView->SetFolder(On(c.Shown));
        ASSERT_EQ(On(c.Shown), Shown());
        const AnsiString typed = c.Typed;
        const AnsiString inTree = On(c.InTree);
        const WORD key = c.Key;
        ModalAnswers answers({
            {[] { return fTree; },
             [=] {
                 fTree->FolderView->SetFolder(inTree);
                 const HWND tree = fTree->FolderView->Handle();
                 PostMessageA(tree, WM_KEYDOWN, key, 1);
                 PostMessageA(tree, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
             }},
            {[]() -> TCustomForm * {
                 if (fGetString)
                     return fGetString;
                 return fDelWarning;
             },
             [=] {
                 if (fGetString)
                 {
                     fGetString->Edit->SetText(typed);
                     fGetString->SetModalResult(mrOk);
                 }
                 else
                     fDelWarning->SetModalResult(mrAll);
             }},
            {[] { return fTree; }, [] { fTree->SetModalResult(mrCancel); }},
        });
        Key(VK_F10);
        EXPECT_TRUE(answers.Done());
        EXPECT_EQ(nullptr, fTree);
        EXPECT_EQ(On(c.ShownAfter), Shown());
        std::vector<AnsiString> folders;
        for (int i = 0; i < Form->FileView->Files()->Count(); ++i)
            if (Form->FileView->Files()->Get(i)->GetKind() == fkFolder)
                folders.push_back(Form->FileView->Files()->Get(i)->GetFullName());
        EXPECT_EQ(c.Entries, folders);
    }
}

TEST_F(TreeCommandsTest, TheTreeWindowReadsAndWritesItsKeysOfTheSettingsFile)
{
    WriteIni("[Option]\r\nTreeRoot=1\r\nSameWndSize=0\r\nTFont=\"Courier New\",11,1\r\n"
             "FHidden=1\r\n[Window]\r\nTree=0,30,40,500,380\r\n");
    MakeForm();
    Form->FileView->SetFolder(On("Beta"));
    TRect bounds{};
    AnsiString fontName;
    int fontSize = 0;
    bool hidden = false, treeRoot = false;
    {
        ModalAnswers look([] { return fTree; },
                          [&] {
                              bounds = fTree->BoundsRect();
                              fontName = fTree->FolderView->Font()->Name();
                              fontSize = fTree->FolderView->Font()->Size();
                              hidden = fTree->FolderView->ShowHiddenFolder();
                              treeRoot = fTree->FolderView->TreeRoot();
                              // Turning hidden folders off asks nothing.
                              fTree->ToggleHiddenFolders();
                              fTree->SetBounds(50, 60, 480, 360);
                              fTree->SetModalResult(mrCancel);
                          });
        Command("Tree1");
        ASSERT_TRUE(look.Done());
    }
    EXPECT_EQ(30, bounds.left);
    EXPECT_EQ(40, bounds.top);
    EXPECT_EQ(530, bounds.right);
    EXPECT_EQ(420, bounds.bottom);
    EXPECT_EQ("Courier New", fontName);
    EXPECT_EQ(11, fontSize);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(treeRoot);
    EXPECT_TRUE(FileExists(Drive->Root() + "treeinfo.dtf"));
    const AnsiString text = IniText();
    EXPECT_NE(AnsiString::npos, text.find("Tree=0,50,60,480,360")) << text;
    EXPECT_NE(AnsiString::npos, text.find("FHidden=0")) << text;
    EXPECT_EQ(On("Beta"), Shown());
}

// --- The target of copy and move, extraction and split ----------------------------------------

TEST_F(TreeCommandsTest, CopyAsksTheDriveChooserThenThePickerOnThatDriveAndCopiesThere)
{
    MakeForm();
    Form->FileView->SetFolder(Work / "src");
    Form->FileView->SetFocused(Form->FileView->Files()->IndexOfName("a.txt"));
    AnsiString driveIn;
    int chooserAsked = 0;
    Form->Context().Dialogs.SelectDrive = [&](TCustomForm *, AnsiString &Answer,
                                              const AnsiString *) {
        ++chooserAsked;
        driveIn = Answer;
        Answer = AnsiString(1, Drive->Drive()[0]); // the chooser answers a drive's letter
        return static_cast<int>(mrOk);
    };
    ScriptPicker(On("Beta"));
    Command("Copy1");
    EXPECT_EQ(1, chooserAsked);
    EXPECT_EQ(ExtractFileDrive(Work.Path()), driveIn);
    ASSERT_EQ(1u, Asked.size());
    EXPECT_EQ(AnsiString(1, Drive->Drive()[0]), Asked[0].StartDrive);
    EXPECT_EQ("Select Folder", Asked[0].Caption);
    EXPECT_EQ(Form->FileView->DriveFolders(), Asked[0].DriveFolders);
    EXPECT_TRUE(Asked[0].StartFolder.empty());
    EXPECT_EQ("alpha", Disk.ReadFile("Beta\\a.txt"));
    EXPECT_EQ(On("Beta"), Form->Context().LastDestination);

    // A cancelled picker copies nothing.
    ScriptPicker("");
    Command("Move1");
    EXPECT_TRUE(FileExists(Work / "src\\a.txt"));
    EXPECT_EQ(On("Beta"), Form->Context().LastDestination);
}

TEST_F(TreeCommandsTest, AWorkFolderRowOfTheRealDriveChooserCopiesWithoutThePicker)
{
    MakeForm();
    ASSERT_TRUE(Form->Navigation().AssignWorkFolder(1, On("Alpha")));
    Form->FileView->SetFolder(Work / "src");
    Form->FileView->SetFocused(Form->FileView->Files()->IndexOfName("a.txt"));
    ScriptPicker(On("Beta"));
    bool secondRow = false;
    {
        ModalAnswers choose([] { return fDrive; },
                            [&] {
                                const HWND list = fDrive->ListBox->Handle();
                                for (int i = 0; i < fDrive->ListBox->Items()->Count(); ++i)
                                    secondRow |= fDrive->ListBox->Items()->Strings(i) == "2:";
                                PostMessageA(list, WM_KEYDOWN, '2', 1);
                            });
        Command("Copy1");
        ASSERT_TRUE(choose.Done());
    }
    EXPECT_EQ(nullptr, fDrive);
    EXPECT_TRUE(secondRow);
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ("alpha", Disk.ReadFile("Alpha\\a.txt"));
    EXPECT_EQ(On("Alpha"), Form->Context().LastDestination);
}

TEST_F(TreeCommandsTest, TheSplitDialogsFolderButtonAsksTheSamePicker)
{
    Disk.WriteFile("Alpha\\data.bin", "data");
    MakeForm();
    Form->FileView->SetFolder(On("Alpha"));
    Form->FileView->Refresh("data.bin", false);
    ScriptPicker(On("Beta"));
    AnsiString path;
    {
        ModalAnswers browse([] { return fSplit; },
                            [&] {
                                fSplit->bBrowseClick(nullptr);
                                path = fSplit->Path->Text();
                                fSplit->SetModalResult(mrCancel);
                            });
        Command("SplitFile1");
        ASSERT_TRUE(browse.Done());
    }
    ASSERT_EQ(1u, Asked.size());
    EXPECT_EQ("Select Folder", Asked[0].Caption);
    // The drive of the process's current folder, which the list keeps on the shown folder.
    EXPECT_EQ(Drive->Drive(), Asked[0].StartDrive);
    EXPECT_EQ(nullptr, Asked[0].DriveFolders);
    EXPECT_EQ(On("Beta"), path);
}

// --- The address box's drive list and the network browser -------------------------------------

TEST_F(TreeCommandsTest, TheAddressBoxListsTheDrivesAndNetworkAndAChoiceChangesDrive)
{
    MakeForm();
    Form->FileView->SetFolder(On("Alpha"));
    Form->FileView->SetFolder(Work / "src");
    std::vector<AnsiString> browsed;
    AnsiString browserAnswer;
    Form->Navigation().BrowseNetwork = [&](const AnsiString &StartPath) {
        browsed.push_back(StartPath);
        return browserAnswer;
    };
    // The box's events as its drop-down and a choice in it raise them.
    TComboBox &box = *Form->cbAddress;
    const auto choose = [&box](int Index) {
        box.SetItemIndex(Index);
        box.OnClick(&box);
    };
    box.OnDropDown(&box);
    char letters[32] = {};
    const int count = Fileutil::GetDriveList(letters);
    TStrings *items = Form->cbAddress->Items();
    ASSERT_EQ(count + 1, items->Count());
    EXPECT_EQ("Network", items->Strings(count));
    int ours = -1;
    for (int i = 0; i < count; ++i)
    {
        EXPECT_NE(AnsiString::npos, items->Strings(i).find(Format(" (%c:)", letters[i])));
        if (letters[i] == Drive->Drive()[0])
            ours = i;
    }
    // Wine may list a new letter in GetLogicalDrives only a while after it answers.
    if (ours >= 0)
    {
        choose(ours);
        // The drive's remembered folder.
        EXPECT_EQ(On("Alpha"), Shown());
        EXPECT_EQ(On("Alpha"), Form->cbAddress->Text());
    }
    Form->FileView->SetFolder(Work / "src");

    // "Network": the browser from no start path; a cancelled browser changes nothing.
    choose(count);
    ASSERT_EQ(1u, browsed.size());
    EXPECT_EQ("", browsed[0]);
    EXPECT_EQ(Work / "src", Shown());
    EXPECT_EQ(Work / "src", Form->cbAddress->Text());
}

TEST_F(TreeCommandsTest, TheNetworkRowAndTheNetworkCommandOpenTheBrowserAtTheShownDrive)
{
    MakeForm();
    Form->FileView->SetFolder(On("Alpha"));
    std::vector<AnsiString> browsed;
    AnsiString browserAnswer = On("Beta");
    Form->Navigation().BrowseNetwork = [&](const AnsiString &StartPath) {
        browsed.push_back(StartPath);
        return browserAnswer;
    };
    TFiles &files = *Form->FileView->Files();
    int networkRow = -1;
    for (int i = 0; i < files.Count(); ++i)
        if (files.Get(i)->GetKind() == fkDrive && files.Get(i)->Name() == "/")
            networkRow = i;
    ASSERT_GE(networkRow, 0);
    Form->FileView->SetFocused(networkRow);
    Key(VK_RETURN);
    ASSERT_EQ(1u, browsed.size());
    EXPECT_EQ(Drive->Drive(), browsed[0]);
    EXPECT_EQ(On("Beta"), Shown());

    browserAnswer = "";
    Command("Network1");
    ASSERT_EQ(2u, browsed.size());
    EXPECT_EQ(Drive->Drive(), browsed[1]);
    EXPECT_EQ(On("Beta"), Shown());
}

TEST_F(TreeCommandsTest, TheNetworkCommandShowsTheRealBrowser)
{
    MakeForm();
    Form->FileView->SetFolder(On("Alpha"));
    {
        ModalAnswers cancel([] { return fNetwork; }, [] { fNetwork->SetModalResult(mrCancel); });
        Command("Network1");
        ASSERT_TRUE(cancel.Done());
    }
    EXPECT_EQ(nullptr, fNetwork);
    EXPECT_EQ(On("Alpha"), Shown());
}
