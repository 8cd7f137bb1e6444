// The main window's file, clipboard and drag-and-drop commands on temporary folders: the
// window is made inside the test, dialogs answer from scripts, and the engines report to a sink
// that records errors instead of showing windows.
#include "FakeCommandContext.h"
#include "ListClicks.h"

#include "app/commands/Commandcontext.h"
#include "app/roles/Archivebrowsing.h"
#include "app/roles/Dragdrop.h"
#include "app/roles/Filecommands.h"
#include "app/roles/Navigation.h"
#include "app/roles/Selectioncommands.h"
#include "app/rules/Filerules.h"
#include "app/rules/Statustexts.h"
#include "app/window/Main.h"
#include "app/window/Statuspanels.h"
#include "controls/Ttreeitems.h"
#include "controls/Velmorafileview.h"
#include "dialogs/Common.h"
#include "framework/ExtCtrls.h"
#include "framework/Handles.h"
#include "framework/IniFiles.h"
#include "framework/Menus.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "operations/Operation.h"
#include "resources/resource.h"
#include "services/Dropsource.h"
#include "services/Droptarget.h"
#include "services/Programtemp.h"
#include "services/Shellchangenotify.h"
#include "support/FileDialogAnswer.h"
#include "support/HandMadeArchives.h"
#include "support/RecordingSink.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"
#include "support/WineDrive.h"

#include <windows.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace
{

// Can fail a run with an exception while its window is up.
class RecordingSink : public fwtest::RecordingSink
{
  public:
    bool ThrowOnBegin = false;

    void BeginCopy(HWND Owner, const AnsiString &ACaption, int ACount, std::uint64_t ABytes,
                   TCopyProgressMode AMode, const AnsiString &ASource,
                   const AnsiString &ATarget) override
    {
        fwtest::RecordingSink::BeginCopy(Owner, ACaption, ACount, ABytes, AMode, ASource, ATarget);
        if (!ThrowOnBegin)
            return;
        // As the progress window does: the owner is disabled while it is up.
        EnableWindow(Owner, FALSE);
        throw std::runtime_error("engine failed");
    }
};

struct Item : TComponent
{
    explicit Item(int ATag) : TComponent(nullptr) { Tag = ATag; }
};

class FileCommandsTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Src = Temp / "src";
        Dst = Temp / "dst";
        ASSERT_TRUE(CreateDirectoryA(Src.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(Dst.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((Src + "\\tree").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((Src + "\\tree\\inner").c_str(), nullptr));
        Temp.WriteFile("src\\a.txt", "alpha bytes\r\n");
        Temp.WriteFile("src\\b.dat", std::string("\0\x01\x02\xff binary", 12));
        Temp.WriteFile("src\\c.txt", "gamma");
        Temp.WriteFile("src\\tree\\inner\\deep.bin", std::string(70000, 'x') + "end");

        Form = std::make_unique<TMainForm>(nullptr);
        Context().Sink = &Sink;
        Context().TreeFileOf = [this](const AnsiString &) { return Temp / "tree.dtf"; };
        // The drive chooser answers a work-folder digit as it is, a folder by its drive
        // letter; the folder picker then answers the folder.
        Context().Dialogs.SelectDrive = [this](TCustomForm *, AnsiString &Drive,
                                               const AnsiString *) {
            ++TargetAsked;
            if (TargetAnswer.empty())
                return static_cast<int>(mrCancel);
            Drive = TargetAnswer.substr(0, 1);
            return static_cast<int>(mrOk);
        };
        Context().Dialogs.FolderPicker = [this](const TSelectFolderParams &Params) {
            *Params.Folder = TargetAnswer;
        };
        Context().Dialogs.Confirm = [this](TCustomForm *, const AnsiString &Text, int Button) {
            Questions.push_back(Text);
            DefaultButton = Button;
            return ConfirmAnswer;
        };
        Context().Dialogs.FileExists = [this](TCustomForm *, const AnsiString &Source, char *) {
            Conflicts.push_back(ExtractFileName(Source));
            return ConflictAnswer;
        };
        Context().Dialogs.Input = [this](const TInputStringParams &Params) {
            Prompts.push_back(Params.Caption);
            if (InputAnswers.empty())
                return static_cast<int>(mrCancel);
            const AnsiString answer = InputAnswers.front();
            InputAnswers.erase(InputAnswers.begin());
            if (answer == "<cancel>")
                return static_cast<int>(mrCancel);
            *Params.Text = answer;
            return static_cast<int>(mrOk);
        };
        Form->Show();
        Form->FileView->SetFolder(Src);
    }
    void TearDown() override
    {
        Form.reset();
        fwtest::LeaveShownFolder();
        WindowTest::TearDown();
    }

    TFileCommands &Commands() { return Form->FileCommands(); }
    TCommandContext &Context() { return Form->Context(); }
    TSelectionCommands &Selection() { return Form->SelectionCommands(); }
    TDragDropCommands &Drag() { return Form->DragDrop(); }
    TVelmoraFileView &View() { return *Form->FileView; }
    int IndexOf(const AnsiString &Name) { return View().Files()->IndexOfName(Name); }
    void Focus(const AnsiString &Name) { View().SetFocused(IndexOf(Name)); }
    void Select(std::initializer_list<const char *> Names)
    {
        for (const char *name : Names)
            View().Select(IndexOf(name));
    }
    // An entry that only exists in this listing: a rescan would lose the mark.
    void MarkListing() { View().Files()->Get(IndexOf("c.txt"))->SetTypeName("listed before"); }
    bool ListingKept()
    {
        return View().Files()->Get(IndexOf("c.txt"))->TypeName() == "listed before";
    }
    std::string Read(const AnsiString &Path) const
    {
        return Temp.ReadFile(Path.substr(Temp.Path().size() + 1));
    }
    static bool Exists(const AnsiString &Path)
    {
        return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    bool Watching() const { return Form->SHChangeNotify->Active(); }
    // A tree file holding the chain of folders down to the temporary folder, then Children
    // (lines "level name" relative to the temporary folder's level).
    void WriteTree(const std::vector<std::pair<int, AnsiString>> &Children)
    {
        TStringList lines;
        AnsiString path = Temp.Path();
        std::vector<AnsiString> parts;
        std::size_t start = 0;
        while (start < path.size())
        {
            std::size_t end = path.find('\\', start);
            if (end == AnsiString::npos)
                end = path.size();
            parts.push_back(path.substr(start, end - start));
            start = end + 1;
        }
        for (std::size_t i = 0; i < parts.size(); ++i)
            lines.Add(Format("1 %d%s", static_cast<int>(i), parts[i].c_str()));
        const int base = static_cast<int>(parts.size());
        for (const auto &[level, name] : Children)
            lines.Add(Format("1 %d%s", base + level, name.c_str()));
        lines.SaveToFile(Temp / "tree.dtf");
        TreeBase = base;
    }
    // The names of the tree file's folders, as full paths, in file order.
    std::vector<AnsiString> TreePaths()
    {
        TTreeItems tree;
        std::vector<AnsiString> paths;
        if (!tree.LoadFromFile(Temp / "tree.dtf"))
            return paths;
        for (TTreeItem *item = tree.Root(); item; item = tree.GetNext(item))
        {
            const AnsiString p = item->GetPath();
            if (p.size() > Temp.Path().size() &&
                SameText(p.substr(0, Temp.Path().size()), Temp.Path()))
                paths.push_back(p.substr(Temp.Path().size() + 1));
        }
        return paths;
    }

    fwtest::TempFolder Temp;
    AnsiString Src, Dst;
    RecordingSink Sink;
    // The window's settings and the files it writes at close stay in a folder of the test's.
    fwtest::TempFolder Program;
    fwtest::ScopedOverride<AnsiString> programFolder{ProgramFolderOverride, Program.Path() + "\\"};
    std::unique_ptr<TMainForm> Form;
    AnsiString TargetAnswer;
    int TargetAsked = 0;
    int ConfirmAnswer = 6;
    int DefaultButton = -1;
    int ConflictAnswer = feOverwrite;
    std::vector<AnsiString> Questions, Conflicts, Prompts, InputAnswers;
    int TreeBase = 0;
};

// --- Copy and move
// --------------------------------------------------------------------------------

TEST_F(FileCommandsTest, CopyCarriesTheTreeAnswersAConflictAndPatchesTheListWithoutARescan)
{
    Temp.WriteFile("dst\\a.txt", "older");
    Temp.WriteFile("src\\descript.dat", "a.txt=first file\r\ntree=the tree\r\n");
    Temp.WriteFile("dst\\descript.dat", "a.txt=stale\r\nkeep.txt=kept\r\n");
    View().Refresh("a.txt", false);
    WriteTree({{0, "dst"}, {0, "src"}, {1, "tree"}, {2, "inner"}});
    MarkListing();
    Select({"a.txt", "b.dat", "tree"});
    TargetAnswer = Dst;

    Commands().Copy1Click(nullptr);

    EXPECT_EQ(std::vector<AnsiString>{"a.txt"}, Conflicts);
    EXPECT_EQ(Read(Src + "\\a.txt"), Read(Dst + "\\a.txt"));
    EXPECT_EQ(Read(Src + "\\b.dat"), Read(Dst + "\\b.dat"));
    EXPECT_EQ(Read(Src + "\\tree\\inner\\deep.bin"), Read(Dst + "\\tree\\inner\\deep.bin"));
    EXPECT_TRUE(Sink.Errors.empty());
    // The copied items are deselected and still listed; nothing was rescanned.
    EXPECT_EQ(0, View().SelCount());
    EXPECT_GE(IndexOf("tree"), 0);
    EXPECT_TRUE(ListingKept());
    // One line per name in the target's descriptions; the source keeps its own.
    EXPECT_EQ("a.txt=first file\r\nkeep.txt=kept\r\ntree=the tree\r\n",
              Read(Dst + "\\descript.dat"));
    const std::string source = Read(Src + "\\descript.dat");
    EXPECT_NE(std::string::npos, source.find("a.txt=first file\r\n"));
    EXPECT_NE(std::string::npos, source.find("tree=the tree\r\n"));
    const std::vector<AnsiString> tree = TreePaths();
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "dst\\tree\\inner"));
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "src\\tree\\inner"));
    EXPECT_EQ(Dst, Form->Context().LastDestination);
    EXPECT_TRUE(Watching());
}

TEST_F(FileCommandsTest, MoveRemovesTheDoneItemsAndTheFocusStaysOnItsItem)
{
    Temp.WriteFile("src\\descript.dat", "c.txt=moved along\r\nb.dat=stays\r\n");
    View().Refresh("a.txt", false);
    Select({"a.txt", "c.txt"});
    Focus("b.dat");
    TargetAnswer = Dst;

    Commands().Move1Click(nullptr);

    EXPECT_EQ("alpha bytes\r\n", Read(Dst + "\\a.txt"));
    EXPECT_EQ("gamma", Read(Dst + "\\c.txt"));
    EXPECT_FALSE(Exists(Src + "\\a.txt"));
    EXPECT_FALSE(Exists(Src + "\\c.txt"));
    EXPECT_EQ(-1, IndexOf("a.txt"));
    EXPECT_EQ(-1, IndexOf("c.txt"));
    EXPECT_EQ(IndexOf("b.dat"), View().ItemIndex());
    EXPECT_EQ("b.dat", View().GetItemFocused()->GetFullName());
    EXPECT_EQ("c.txt=moved along\r\n", Read(Dst + "\\descript.dat"));
    EXPECT_EQ("b.dat=stays\r\n", Read(Src + "\\descript.dat"));
    EXPECT_TRUE(Watching());
}

TEST_F(FileCommandsTest, MoveOfAFolderMovesItInTheTreeFile)
{
    WriteTree({{0, "dst"}, {0, "src"}, {1, "tree"}, {2, "inner"}});
    Focus("tree");
    TargetAnswer = Dst;
    Commands().Move1Click(nullptr);
    EXPECT_TRUE(Exists(Dst + "\\tree\\inner\\deep.bin"));
    const std::vector<AnsiString> tree = TreePaths();
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "dst\\tree\\inner"));
    EXPECT_EQ(tree.end(), std::find(tree.begin(), tree.end(), "src\\tree"));
}

// The Rename answer of the conflict question gives a folder another name in the target: the tree
// file shows it under that name with its own subfolders, whether the source's entries are taken
// over or the disk is scanned, and the folder whose name it met keeps its subtree. Its
// description goes to the new name too, not over the other folder's.
TEST_F(FileCommandsTest, AFolderRenamedOnAConflictArrivesUnderItsNewName)
{
    fwtest::WineDrive drive(Src);
    ASSERT_TRUE(drive.Mapped());
    const AnsiString renamed = Dst + "\\renamed";
    Context().Dialogs.FileExists = [&](TCustomForm *, const AnsiString &Source, char *Target) {
        Conflicts.push_back(ExtractFileName(Source));
        lstrcpyA(Target, renamed.c_str());
        return feRename;
    };
    const auto treeHas = [this](const AnsiString &Path) {
        const std::vector<AnsiString> tree = TreePaths();
        return std::find(tree.begin(), tree.end(), Path) != tree.end();
    };
    struct Case
    {
        bool Move;
        bool SourceTree; // the source's drive has the tree file too
    };
    for (const Case c :
         {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}})
    {
        SCOPED_TRACE(testing::Message() << "move " << c.Move << ", source tree " << c.SourceTree);
        Fileutil::RemoveFolderTree(renamed);
        CreateDirectoryA((Src + "\\tree").c_str(), nullptr);
        CreateDirectoryA((Src + "\\tree\\inner").c_str(), nullptr);
        CreateDirectoryA((Dst + "\\tree").c_str(), nullptr);
        CreateDirectoryA((Dst + "\\tree\\own").c_str(), nullptr);
        Temp.WriteFile("src\\descript.dat", "tree=the copied one\r\n");
        Temp.WriteFile("dst\\descript.dat", "tree=the one there\r\n");
        WriteTree({{0, "dst"}, {1, "tree"}, {2, "own"}, {0, "src"}, {1, "tree"}, {2, "inner"}});
        Context().TreeFileOf = [&](const AnsiString &Drive) {
            return c.SourceTree || !SameText(Drive, drive.Drive()) ? Temp / "tree.dtf"
                                                                   : Temp / "none.dtf";
        };
        Form->FileView->SetFolder(c.SourceTree ? Src : drive.Root());
        Focus("tree");
        TargetAnswer = Dst;
        Conflicts.clear();

        if (c.Move)
            Commands().Move1Click(nullptr);
        else
            Commands().Copy1Click(nullptr);

        EXPECT_EQ(std::vector<AnsiString>{"tree"}, Conflicts);
        ASSERT_TRUE(Exists(renamed + "\\inner"));
        EXPECT_TRUE(treeHas("dst\\renamed\\inner"));
        EXPECT_TRUE(treeHas("dst\\tree\\own"));
        EXPECT_FALSE(treeHas("dst\\tree\\inner"));
        EXPECT_EQ(!(c.SourceTree && c.Move), treeHas("src\\tree\\inner"));
        EXPECT_EQ("tree=the one there\r\nrenamed=the copied one\r\n", Read(Dst + "\\descript.dat"));
    }
    Form->FileView->SetFolder(Src);
}

// Each drive that has a tree file keeps it current when the other drive has none: a folder
// from such a drive joins the target's tree as a rescan finds it (hidden subfolders only when
// the tree shows them), and one moved to such a drive leaves its own drive's tree.
TEST_F(FileCommandsTest, ATreeFileIsPatchedAlsoWhenOnlyOneOfTheTwoDrivesHasOne)
{
    fwtest::WineDrive drive(Src);
    ASSERT_TRUE(drive.Mapped());
    ASSERT_NE(nullptr, Form->IniFile());
    const AnsiString sourceTree = Temp / "source.dtf", targetTree = Temp / "tree.dtf";
    Context().TreeFileOf = [&](const AnsiString &Drive) {
        return SameText(Drive, drive.Drive()) ? sourceTree : targetTree;
    };
    const auto treeHas = [](const AnsiString &File, const AnsiString &Path) {
        TTreeItems tree;
        return tree.LoadFromFile(File) && tree.FindPath(Path) != nullptr;
    };
    const AnsiString copied = Dst + "\\tree", moved = drive.Root() + "tree";
    struct Case
    {
        bool Move, SourceTree, TargetTree, ShowHidden;
        bool TargetHasTree, TargetHasHidden, SourceHasTree;
    };
    for (const Case c : {
             // Only the target has one: the folder and its subfolders from the disk.
             Case{false, false, true, false, true, false, false},
             Case{true, false, true, true, true, true, false},
             // Only the source has one: a move takes the folder out, a copy leaves it.
             Case{true, true, false, false, false, false, false},
             Case{false, true, false, false, false, false, true},
         })
    {
        SCOPED_TRACE(testing::Message() << "move " << c.Move << ", source tree " << c.SourceTree
                                        << ", target tree " << c.TargetTree);
        Fileutil::RemoveFolderTree(copied);
        CreateDirectoryA((Src + "\\tree").c_str(), nullptr);
        CreateDirectoryA((Src + "\\tree\\inner").c_str(), nullptr);
        CreateDirectoryA((Src + "\\tree\\.hidden").c_str(), nullptr); // hidden by its dot
        DeleteFileA(sourceTree.c_str());
        DeleteFileA(targetTree.c_str());
        if (c.SourceTree)
        {
            TStringList lines;
            for (const AnsiString &line : {"1 0" + drive.Drive(), AnsiString("1 1tree"),
                                           AnsiString("0 2inner"), AnsiString("1 1other")})
                lines.Add(line);
            lines.SaveToFile(sourceTree);
        }
        if (c.TargetTree)
            WriteTree({{0, "dst"}, {0, "src"}});
        Form->IniFile()->WriteBool("Option", "FHidden", c.ShowHidden);
        Form->FileView->SetFolder(drive.Root());
        Focus("tree");
        TargetAnswer = Dst;

        if (c.Move)
            Commands().Move1Click(nullptr);
        else
            Commands().Copy1Click(nullptr);

        ASSERT_TRUE(Exists(copied + "\\inner"));
        EXPECT_EQ(c.TargetHasTree, treeHas(targetTree, copied + "\\inner"));
        EXPECT_EQ(c.TargetHasHidden, treeHas(targetTree, copied + "\\.hidden"));
        EXPECT_EQ(c.SourceHasTree, treeHas(sourceTree, moved));
        EXPECT_EQ(c.SourceTree, treeHas(sourceTree, drive.Root() + "other"));
    }
    Form->FileView->SetFolder(Src);
}

TEST_F(FileCommandsTest, ATargetThatIsTheItemsOwnFolderUnderAnotherNameIsRefused)
{
    char shortName[MAX_PATH] = {};
    ASSERT_NE(0u, GetShortPathNameA(Src.c_str(), shortName, MAX_PATH));
    Select({"a.txt", "c.txt"});
    for (const AnsiString &answer : {AnsiString(shortName), UpperCase(Src), Src + "\\tree\\.."})
    {
        boxes.clear();
        TargetAnswer = answer;
        Commands().Move1Click(nullptr);
        EXPECT_EQ(1u, boxes.size()) << answer;
        Commands().Copy1Click(nullptr);
        EXPECT_EQ(2u, boxes.size()) << answer;
    }
    EXPECT_EQ("alpha bytes\r\n", Read(Src + "\\a.txt"));
    EXPECT_EQ(2, View().SelCount());
    EXPECT_EQ(2, Temp.EntryCount()); // src, dst; nothing new
}

TEST_F(FileCommandsTest, NothingHappensWithoutOperandsOrATarget)
{
    Focus("..");
    TargetAnswer = Dst;
    Commands().Copy1Click(nullptr);
    Commands().Delete1Click(nullptr);
    EXPECT_EQ(0, TargetAsked);
    EXPECT_TRUE(Questions.empty());

    Focus("a.txt");
    TargetAnswer = "";
    Commands().Copy1Click(nullptr);
    EXPECT_EQ(1, TargetAsked);
    EXPECT_FALSE(Exists(Dst + "\\a.txt"));
    EXPECT_TRUE(Form->Context().LastDestination.empty());
    Commands().LastDestination1Click(nullptr);
    EXPECT_EQ(Src, View().Folder());
}

TEST_F(FileCommandsTest, AWorkFolderNumberIsATarget)
{
    ASSERT_TRUE(Form->Navigation().AssignWorkFolder(1, Dst));
    Focus("a.txt");
    TargetAnswer = "2";
    Commands().Copy1Click(nullptr);
    EXPECT_EQ("alpha bytes\r\n", Read(Dst + "\\a.txt"));
    Commands().LastDestination1Click(nullptr);
    EXPECT_EQ(Dst, View().Folder());
}

TEST_F(FileCommandsTest, TheWatcherIsOnAgainAfterFailureAndAfterAnException)
{
    ASSERT_TRUE(Watching());
    // Failure: the item vanished behind the list's back.
    Focus("c.txt");
    DeleteFileA((Src + "\\c.txt").c_str());
    TargetAnswer = Dst;
    Commands().Copy1Click(nullptr);
    EXPECT_FALSE(Sink.Errors.empty());
    EXPECT_GE(IndexOf("c.txt"), 0);
    EXPECT_TRUE(Watching());

    // An exception out of the engine leaves the window enabled and watching.
    Sink.ThrowOnBegin = true;
    Focus("a.txt");
    EXPECT_THROW(Commands().Copy1Click(nullptr), std::runtime_error);
    EXPECT_TRUE(Watching());
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
    EXPECT_THROW(Commands().Move1Click(nullptr), std::runtime_error);
    EXPECT_TRUE(Watching());
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
    EXPECT_TRUE(Exists(Src + "\\a.txt"));
}

// --- Delete
// ---------------------------------------------------------------------------------------

TEST_F(FileCommandsTest, DeleteAsksThenRemovesTheItemsDescriptionsAndTreeEntries)
{
    Temp.WriteFile("src\\descript.dat", "a.txt=goes\r\nc.txt=stays\r\n");
    View().Refresh("a.txt", false);
    WriteTree({{0, "src"}, {1, "tree"}, {2, "inner"}});
    MarkListing();
    Select({"a.txt", "tree"});
    ConfirmAnswer = 8; // "&Delete": permanently

    Commands().Delete1Click(nullptr);

    ASSERT_EQ(1u, Questions.size());
    EXPECT_EQ(LoadStr(IDS_RECYCLE_ALL_QUESTION), Questions[0]);
    EXPECT_EQ(2, DefaultButton); // DelBtn unset: "&No" has the focus
    EXPECT_FALSE(Exists(Src + "\\a.txt"));
    EXPECT_FALSE(Exists(Src + "\\tree"));
    EXPECT_EQ(-1, IndexOf("a.txt"));
    EXPECT_EQ(-1, IndexOf("tree"));
    EXPECT_TRUE(ListingKept());
    EXPECT_EQ("c.txt=stays\r\n", Read(Src + "\\descript.dat"));
    const std::vector<AnsiString> tree = TreePaths();
    EXPECT_EQ(tree.end(), std::find(tree.begin(), tree.end(), "src\\tree"));
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "src"));
    EXPECT_TRUE(Watching());
}

TEST_F(FileCommandsTest, DeleteOfTheFocusedFileNamesItAndNoCancelsIt)
{
    Focus("b.dat");
    ConfirmAnswer = 7;
    Commands().Delete1Click(nullptr);
    ASSERT_EQ(1u, Questions.size());
    EXPECT_EQ(Format(LoadStr(IDS_RECYCLE_FILE_QUESTION).c_str(), "b.dat"), Questions[0]);
    EXPECT_TRUE(Exists(Src + "\\b.dat"));

    Focus("c.txt");
    const int focus = View().ItemIndex();
    ConfirmAnswer = 8;
    Commands().Delete1Click(nullptr);
    EXPECT_FALSE(Exists(Src + "\\c.txt"));
    EXPECT_EQ(focus, View().ItemIndex());
    EXPECT_NE(nullptr, View().GetItemFocused());
}

// --- The role on a fake context ----------------------------------------------------------------

// The file commands with the window replaced by a fake context over a folder of the test's: the
// test makes the entries (files of the disk, "..", a drive entry at the end, as the list has
// them), the delete question answers from a script, the engines report to a sink.
class FileCommandsOnAContextTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Src = Temp / "src";
        ASSERT_TRUE(CreateDirectoryA(Src.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((Src + "\\tree").c_str(), nullptr));
        Site.ShownFolder = Src;
        Site.Sink = &Sink;
        Site.TreeFileOf = [this](const AnsiString &) { return Temp / "tree.dtf"; };
        Site.Dialogs.Confirm = [this](TCustomForm *, const AnsiString &Text, int) {
            Questions.push_back(Text);
            return ConfirmAnswer;
        };
        List();
    }
    // The folder's files a.txt, b.dat and c.txt written again, and its listing: "..", the
    // folder tree, the files, a drive entry.
    void List()
    {
        Site.Clear();
        Site.Add("..\\");
        Site.Add("tree\\");
        for (const char *name : {"a.txt", "b.dat", "c.txt"})
        {
            Temp.WriteFile(AnsiString("src\\") + name, name);
            Site.Add(name);
        }
        Site.Files().AddDrive("C", "");
    }
    static bool Exists(const AnsiString &Path)
    {
        return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    fwtest::TempFolder Temp;
    AnsiString Src;
    fwtest::RecordingSink Sink;
    FakeCommandContext Site;
    TFileCommands Commands{Site};
    int ConfirmAnswer = 8; // "&Delete": permanently
    std::vector<AnsiString> Questions;
};

TEST_F(FileCommandsOnAContextTest, AfterADeleteTheFocusStaysOnItsEntryOrGoesToTheNextOneLeft)
{
    struct Case
    {
        std::initializer_list<const char *> Deleted;
        const char *Focused;
        const char *FocusedAfter;
    };
    for (const Case &c : {
             Case{{"a.txt", "c.txt"}, "b.dat", "b.dat"}, Case{{"a.txt", "b.dat"}, "a.txt", "c.txt"},
             Case{{"b.dat", "c.txt"}, "c.txt", "C:\\"}, // the entry that followed the last one
         })
    {
        SCOPED_TRACE(c.Focused);
        List();
        Site.Mark(c.Deleted);
        Site.FocusOn(c.Focused);
        Commands.Delete1Click(nullptr);
        for (const char *name : c.Deleted)
        {
            EXPECT_EQ(nullptr, Site.Item(name)) << name;
            EXPECT_FALSE(Exists(Src + "\\" + name)) << name;
        }
        EXPECT_EQ(c.FocusedAfter, Site.FocusedName());
        EXPECT_EQ(Site.Files().IndexOfName(c.FocusedAfter), Site.FocusIndex());
    }
}

// An entry the delete could not remove stays listed; the window hears that the command is over,
// and the watcher is on again at its end.
TEST_F(FileCommandsOnAContextTest, AnEntryThatCouldNotBeDeletedStaysListed)
{
    vcl::KernelHandle held(CreateFileA((Src + "\\b.dat").c_str(), GENERIC_READ, 0, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    Site.Mark({"a.txt", "b.dat"});
    Site.FocusOn("c.txt");
    Commands.Delete1Click(nullptr);
    EXPECT_EQ(nullptr, Site.Item("a.txt"));
    ASSERT_NE(nullptr, Site.Item("b.dat"));
    EXPECT_TRUE(Exists(Src + "\\b.dat"));
    EXPECT_FALSE(Sink.Errors.empty());
    EXPECT_EQ("c.txt", Site.FocusedName());
    EXPECT_EQ((std::vector<AnsiString>{"WatchOff", "Sound", "Status", "WatchOn"}), Site.Log);
}

TEST_F(FileCommandsOnAContextTest, RestoreSelectionSelectsTheLastOperandsStillListed)
{
    Site.Mark({"a.txt", "c.txt"});
    TStringList operands;
    Site.GetSelection(operands, true);
    EXPECT_EQ(Src + "\\a.txt", operands.Strings(0));
    Site.DeselectAll(true);
    Commands.Restorelastselection1Click(nullptr);
    EXPECT_EQ(2, Site.SelectedCount());
    EXPECT_TRUE(Site.Item("c.txt")->Selected());
}

// --- New folder and new file
// ----------------------------------------------------------------------

TEST_F(FileCommandsTest, NewFolderTakesTheNameAsCreatedIntoTheListAndTheTree)
{
    WriteTree({{0, "src"}, {1, "tree"}});
    InputAnswers = {"Fresh"};
    Commands().CreateNewFolder1Click(nullptr);
    EXPECT_TRUE(Exists(Src + "\\Fresh"));
    ASSERT_NE(nullptr, View().GetItemFocused());
    EXPECT_EQ("Fresh", View().GetItemFocused()->GetFullName());
    std::vector<AnsiString> tree = TreePaths();
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "src\\Fresh"));

    // A name with a path makes a folder elsewhere: the tree is not patched under the shown one.
    InputAnswers = {"tree\\Below"};
    Commands().CreateNewFolder1Click(nullptr);
    EXPECT_TRUE(Exists(Src + "\\tree\\Below"));
    tree = TreePaths();
    EXPECT_EQ(tree.end(), std::find(tree.begin(), tree.end(), "src\\tree\\Below"));
    EXPECT_EQ(tree.end(), std::find(tree.begin(), tree.end(), "src\\Below"));

    // An existing name: the error box, and the watcher on again.
    InputAnswers = {"Fresh"};
    Commands().CreateNewFolder1Click(nullptr);
    EXPECT_EQ(1u, boxes.size());
    EXPECT_TRUE(Watching());
}

// Names the system would not make as typed: it drops a trailing dot or blank ("abc." would be
// "abc", or fail only because "abc" is there) and takes a device name for the device. Both new
// folder and new file refuse them with the reason and make nothing.
TEST_F(FileCommandsTest, NewNamesTheSystemWouldChangeAreRefusedWithTheReason)
{
    ASSERT_TRUE(CreateDirectoryA((Src + "\\abc").c_str(), nullptr));
    for (const char *name : {"abc.", "abc ", "new.", "new ", "tree\\in.", "nul.txt", "aux"})
        for (const bool folder : {true, false})
        {
            boxes.clear();
            InputAnswers = {name};
            if (folder)
                Commands().CreateNewFolder1Click(nullptr);
            else
                Commands().CreateNew1Click(nullptr);
            ASSERT_EQ(1u, boxes.size()) << name << folder;
            EXPECT_NE(AnsiString::npos,
                      boxes[0].find("\"" + AnsiString(name) + "\" cannot be used on this system"))
                << boxes[0];
            EXPECT_FALSE(Exists(Src + "\\new")) << name << folder;
            EXPECT_FALSE(Exists(Src + "\\tree\\in")) << name << folder;
        }
    // Nothing was made in "abc" either: it is still empty and can be removed.
    EXPECT_TRUE(RemoveDirectoryA((Src + "\\abc").c_str()));
    EXPECT_TRUE(Watching());
}

TEST_F(FileCommandsTest, NewFileIsEmptyLeavesAnExistingOneAndReportsABadName)
{
    InputAnswers = {"empty.txt", "a.txt", "bad?name"};
    Commands().CreateNew1Click(nullptr);
    EXPECT_EQ("", Read(Src + "\\empty.txt"));
    EXPECT_TRUE(Exists(Src + "\\empty.txt"));
    EXPECT_EQ("empty.txt", View().GetItemFocused()->GetFullName());
    Commands().CreateNew1Click(nullptr);
    EXPECT_EQ("alpha bytes\r\n", Read(Src + "\\a.txt"));
    EXPECT_TRUE(boxes.empty());
    Commands().CreateNew1Click(nullptr);
    EXPECT_EQ(1u, boxes.size());
}

TEST_F(FileCommandsTest, CommandsOnTheShownFolderDoNothingWhileAnArchiveIsShown)
{
    Temp.WriteFile("src\\descript.dat", "a.txt=x\r\n");
    View().SetOwnerData(true);
    InputAnswers = {"made", "made.txt"};
    Commands().CreateNewFolder1Click(nullptr);
    Commands().CreateNew1Click(nullptr);
    boxAnswer = IDYES;
    Selection().DeleteAllDescriptions1Click(nullptr);
    Selection().PasteShortcut1Click(nullptr);
    Commands().Delete1Click(nullptr);
    EXPECT_TRUE(Prompts.empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Questions.empty());
    EXPECT_FALSE(Exists(Src + "\\made"));
    EXPECT_TRUE(Exists(Src + "\\descript.dat"));
    View().SetOwnerData(false);
}

// The menus grey, as they open, the commands that would do nothing: outside an archive the
// archive's own commands unless an archive file is focused, Paste without files on the
// clipboard, Last Destination before any target; inside an archive the commands on the files
// of a disk folder.
TEST_F(FileCommandsTest, TheMenusGreyTheCommandsThatWouldDoNothingAsTheyOpen)
{
    Temp.WriteFile("src\\pack.arj", fwtest::HandMadeArj({{"top.txt", "in the archive"}}));
    View().Refresh("a.txt", false);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    struct Check
    {
        const char *Menu;
        const char *Item;
        bool Enabled;
    };
    const auto expect = [this](const char *When, std::initializer_list<Check> Checks) {
        for (const Check &c : Checks)
        {
            auto *menu = dynamic_cast<TMenuItem *>(Form->FindComponent(c.Menu));
            auto *item = dynamic_cast<TMenuItem *>(Form->FindComponent(c.Item));
            ASSERT_TRUE(menu && item) << c.Item;
            SendMessageA(Form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu->Handle()),
                         0);
            EXPECT_EQ(c.Enabled, item->Enabled()) << When << ": " << c.Item;
        }
    };
    expect("a text file focused", {{"Edit1", "Paste1", false},
                                   {"Edit1", "PasteShortcut1", false},
                                   {"Edit1", "Copy2", true},
                                   {"Folder1", "LastDestination1", false},
                                   {"Archive1", "Extract1", false},
                                   {"Archive1", "Properties2", false},
                                   {"Archive1", "Install1", false},
                                   {"File1", "Delete1", true},
                                   {"File1", "Move1", true}});
    Focus("pack.arj");
    Form->Context().LastDestination = Dst;
    expect("an archive focused, a target chosen", {{"Archive1", "Extract1", true},
                                                   {"Archive1", "Properties2", false},
                                                   {"Archive1", "Install1", true},
                                                   {"Folder1", "LastDestination1", true}});

    Form->ArchiveBrowsing().OpenArchive(Src + "\\pack.arj");
    Pump();
    ASSERT_TRUE(Form->InArchive());
    Focus("top.txt");
    expect("inside the archive", {{"File1", "Copy1", true},
                                  {"File1", "Move1", false},
                                  {"File1", "Delete1", false},
                                  {"File1", "Rename1", false},
                                  {"File1", "AttributesTime1", false},
                                  {"File1", "Description1", false},
                                  {"File1", "Properties1", false},
                                  {"Edit1", "Copy2", false},
                                  {"Edit1", "Cut1", false},
                                  {"Archive1", "Extract1", true},
                                  {"Archive1", "Properties2", true},
                                  {"Archive1", "Install1", true},
                                  {"Tools1", "Lower1", false},
                                  {"Tools1", "UpperFilename1", false}});
    Form->ArchiveBrowsing().CloseArchive();
}

// A shortcut finds its item as the menu would show it now, not as the menu showed it when it
// last opened: Paste, greyed while the clipboard was empty, pastes by Ctrl+V once files are on
// the clipboard.
TEST_F(FileCommandsTest, AShortcutFindsItsItemAsTheMenuWouldShowItNow)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    auto *edit = dynamic_cast<TMenuItem *>(Form->FindComponent("Edit1"));
    auto *paste = dynamic_cast<TMenuItem *>(Form->FindComponent("Paste1"));
    SendMessageA(Form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit->Handle()), 0);
    ASSERT_FALSE(paste->Enabled());
    Focus("a.txt");
    View().SetFocus();
    PressKeyWith(View().Handle(), 'C', true, false, false);
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
    View().SetFolder(Dst);
    PressKeyWith(View().Handle(), 'V', true, false, false);
    EXPECT_EQ("alpha bytes\r\n", Read(Dst + "\\a.txt"));
}

// --- Selection
// --------------------------------------------------------------------------------------

// A command over many entries changes the marks in one go: the status panels are laid out
// once, and show the totals of the end.
TEST_F(FileCommandsTest, BulkSelectionCommandsUpdateThePanelsOnce)
{
    for (const char *name : {"d.txt", "e.txt", "f.txt", "g.log", "h.txt"})
        Temp.WriteFile(AnsiString("src\\") + name, "x");
    View().Refresh("a.txt", false);
    Select({"a.txt", "c.txt", "d.txt", "e.txt"});
    TStringList operands;
    Context().GetSelection(operands, true); // what Restore Selection brings back
    Item select(1), deselect(0);
    struct Case
    {
        const char *Command;
        bool StartMarked; // everything marked before the command
        std::function<void()> Run;
        int Marked;
    };
    const Case cases[] = {
        {"invert", false, [&] { Selection().InvertSelection1Click(nullptr); }, 8},
        {"invert back", true, [&] { Selection().InvertSelection1Click(nullptr); }, 0},
        {"select group", false,
         [&] {
             InputAnswers = {"*.txt;g*"};
             Selection().SelectGroup1Click(&select);
         },
         7},
        {"unselect group", true,
         [&] {
             InputAnswers = {"*.txt;b*"};
             Selection().SelectGroup1Click(&deselect);
         },
         1},
        {"same extension", false,
         [&] {
             Focus("a.txt");
             Selection().SelectSameExtension1Click(nullptr);
         },
         6},
        {"restore selection", true, [&] { Commands().Restorelastselection1Click(nullptr); }, 4},
        {"select all", false, [&] { Selection().SelectAll1Click(nullptr); }, 8},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.Command);
        if (c.StartMarked)
            View().SelectAll(false);
        else
            View().DeselectAll(true);
        const TNotifyEvent panels = View().OnChangeSelected;
        int updates = 0;
        View().OnChangeSelected = [&](TObject *Sender) {
            ++updates;
            panels(Sender);
        };
        c.Run();
        View().OnChangeSelected = panels;
        EXPECT_EQ(1, updates);
        EXPECT_EQ(c.Marked, View().SelCount());
        EXPECT_EQ(c.Marked > 0, Form->Status().pSelInfo->Visible());
        if (c.Marked > 0)
        {
            EXPECT_EQ(SelectionText(c.Marked, View().SelSize()),
                      Form->Status().lSelInfo->Caption());
        }
    }
}

TEST_F(FileCommandsTest, DescriptionsAreEditedAndCancellingTheLastStillSaves)
{
    Select({"a.txt", "c.txt"});
    InputAnswers = {"about a   ", "<cancel>"};
    Selection().Description1Click(nullptr);
    EXPECT_EQ(2u, Prompts.size());
    EXPECT_TRUE(boxes.empty()); // the last one asks nothing
    EXPECT_EQ("a.txt=about a\r\n", Read(Src + "\\descript.dat"));
    EXPECT_EQ(1, View().SelCount());

    boxAnswer = IDYES;
    Selection().DeleteAllDescriptions1Click(nullptr);
    // The question that destroys the file has No as its default button.
    EXPECT_EQ(static_cast<UINT>(MB_DEFBUTTON2), lastFlags & MB_DEFMASK);
    EXPECT_FALSE(Exists(Src + "\\descript.dat"));
    EXPECT_EQ("", View().Files()->Get(IndexOf("a.txt"))->Description());
}

TEST_F(FileCommandsTest, TheListFileIsWrittenAndFocused)
{
    Select({"a.txt", "tree"});
    Context().Dialogs.SaveList = [this](TCustomForm *, AnsiString &Name) {
        EXPECT_EQ(Src + "\\list.txt", Name);
        Name = Dst + "\\sel.txt";
        return true;
    };
    Selection().SaveSelectedList1Click(nullptr);
    const std::string text = Read(Dst + "\\sel.txt");
    // List order: the folder first.
    EXPECT_EQ(0u, text.find(Src + "\r\n\r\ntree   \t[DIR]\t"));
    EXPECT_NE(std::string::npos, text.find("\r\na.txt  \t13\t"));
    EXPECT_NE(std::string::npos, text.find("\r\n\r\n1 Folders, 1 Files\r\n13 bytes\r\n"));
}

// The list relies on the process's current folder being the shown one; the save dialog may go
// elsewhere and must leave it.
TEST_F(FileCommandsTest, TheListFileDialogLeavesTheCurrentFolderAlone)
{
    Select({"a.txt"});
    {
        // Into the other folder first, as a user browses, then the name.
        FileDialogAnswer answer([this](HWND Dialog) {
            SendMessageA(Dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(Dst.c_str()));
            SendMessageA(Dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(Dst.c_str()));
            SendMessageA(Dialog, WM_COMMAND, IDOK, 0);
            ChooseFileInDialog(Dialog, "sel.txt");
        });
        Selection().SaveSelectedList1Click(nullptr);
    }
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_EQ(0, CompareText(current, Src)) << current;
    EXPECT_NE(std::string::npos, Read(Dst + "\\sel.txt").find("a.txt"));
}

// Inside an archive the list file is proposed beside the archive: the folder shown there is
// no folder a file can be written into.
TEST_F(FileCommandsTest, InsideAnArchiveTheListFileIsProposedBesideTheArchive)
{
    Temp.WriteFile("src\\pack.arj", fwtest::HandMadeArj({{"top.txt", "in the archive"}}));
    Form->ArchiveBrowsing().OpenArchive(Src + "\\pack.arj");
    ASSERT_TRUE(Form->InArchive());
    Focus("top.txt");
    AnsiString proposed;
    Context().Dialogs.SaveList = [&](TCustomForm *, AnsiString &Name) {
        proposed = Name;
        return true;
    };
    Selection().SaveSelectedList1Click(nullptr);
    EXPECT_EQ(Src + "\\list.txt", proposed);
    EXPECT_NE(std::string::npos, Read(Src + "\\list.txt").find("\r\ntop.txt"));
}

// Saving the list keeps the user's place; the search typed before it is over.
TEST_F(FileCommandsTest, AfterSavingTheListTheFocusStaysAndTheSearchIsOver)
{
    const auto type = [this](char C) { View().Perform(WM_CHAR, static_cast<BYTE>(C), 1); };
    const auto focused = [this] { return View().GetItemFocused()->GetFullName(); };
    AnsiString target;
    Context().Dialogs.SaveList = [&](TCustomForm *, AnsiString &Name) {
        Name = target;
        return true;
    };

    Temp.WriteFile("src\\pack.arj",
                   fwtest::HandMadeArj({{"b.txt", "b"}, {"top.txt", "in the archive"}}));
    Form->ArchiveBrowsing().OpenArchive(Src + "\\pack.arj");
    ASSERT_TRUE(Form->InArchive());
    View().Select(IndexOf("b.txt"));
    type('t');
    ASSERT_EQ("top.txt", focused());
    target = Dst + "\\sel.txt";
    Selection().SaveSelectedList1Click(nullptr);
    EXPECT_EQ("top.txt", focused());
    EXPECT_TRUE(View().Files()->Get(IndexOf("b.txt"))->Selected());
    EXPECT_EQ("", View().FindText());
    EXPECT_NE(std::string::npos, Read(target).find("\r\nb.txt"));

    // Saved into the shown folder, the new file is focused.
    Form->ArchiveBrowsing().CloseArchive();
    type('c');
    ASSERT_EQ("c.txt", focused());
    target = Src + "\\list.txt";
    Selection().SaveSelectedList1Click(nullptr);
    EXPECT_EQ("list.txt", focused());
    EXPECT_EQ("", View().FindText());
}

// --- Clipboard
// ------------------------------------------------------------------------------------

// Runs the other program and waits for it, up to 20 seconds; its exit code. With Pumping this
// thread answers its window messages meanwhile (a drop target's calls from another process
// arrive through them).
DWORD RunPeer(const AnsiString &Arguments, bool Pumping = false)
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    AnsiString line = "\"" + ExtractFilePath(exe) + "clipboard_peer.exe\" " + Arguments;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 99;
    const DWORD deadline = GetTickCount() + 20000;
    if (!Pumping)
        WaitForSingleObject(pi.hProcess, 20000);
    else
        while (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 100, QS_ALLINPUT) !=
                   WAIT_OBJECT_0 &&
               GetTickCount() < deadline)
        {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    DWORD code = 98;
    if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 97);
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

TEST_F(FileCommandsTest, CopyThenPasteCopiesAndAnotherProgramReadsTheClipboard)
{
    Select({"a.txt", "tree"});
    Item copy(0);
    Selection().Copy2Click(&copy);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormatA("Preferred DropEffect")));
    // A cut or copy leaves the file list and the effect; the item-id lists and name maps are
    // offered by drags only.
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatA("Shell IDList Array")));
    EXPECT_EQ(0, Form->DropSource->Files()->Count());
    ASSERT_EQ(0u, RunPeer("get \"" + Temp / "seen.txt" + "\""));
    EXPECT_EQ(Src + "\\tree\n" + Src + "\\a.txt\neffect=1\n", Temp.ReadFile("seen.txt"));

    Form->FileView->SetFolder(Dst);
    Selection().Paste1Click(nullptr);
    EXPECT_EQ("alpha bytes\r\n", Read(Dst + "\\a.txt"));
    EXPECT_EQ(Read(Src + "\\tree\\inner\\deep.bin"), Read(Dst + "\\tree\\inner\\deep.bin"));
    EXPECT_TRUE(Exists(Src + "\\a.txt"));
    EXPECT_GE(IndexOf("a.txt"), 0);                    // the list shows the pasted items
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP)); // a copy can be pasted again
    EXPECT_TRUE(Watching());
}

TEST_F(FileCommandsTest, CutThenPasteMovesOnceAndEmptiesTheClipboard)
{
    Select({"a.txt", "c.txt"});
    Item cut(1);
    Selection().Copy2Click(&cut);
    EXPECT_TRUE(View().Files()->Get(IndexOf("a.txt"))->Dimmed);
    EXPECT_FALSE(View().Files()->Get(IndexOf("b.dat"))->Dimmed);
    ASSERT_EQ(0u, RunPeer("get \"" + Temp / "seen.txt" + "\""));
    EXPECT_NE(std::string::npos, Temp.ReadFile("seen.txt").find("effect=2\n"));

    // Pasting into the items' own folder is refused and the cut stays.
    Selection().Paste1Click(nullptr);
    EXPECT_EQ(1u, boxes.size());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));

    Form->FileView->SetFolder(Dst);
    Selection().Paste1Click(nullptr);
    EXPECT_EQ("alpha bytes\r\n", Read(Dst + "\\a.txt"));
    EXPECT_EQ("gamma", Read(Dst + "\\c.txt"));
    EXPECT_FALSE(Exists(Src + "\\a.txt"));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
    Selection().Paste1Click(nullptr); // nothing left to paste
    EXPECT_EQ(1u, boxes.size());
}

TEST_F(FileCommandsTest, APastedFolderTakesItsPlaceInTheTreeFileAndTheFreeSpaceIsReadAgain)
{
    uint64_t freeBytes = 30ull << 30;
    Form->Status().DiskSpaceFunc = [&](const AnsiString &, uint64_t &Total, uint64_t &Free) {
        Total = 40ull << 30;
        Free = freeBytes;
    };
    Form->Status().UpdateStatus(true, false);
    WriteTree({{0, "dst"}, {0, "src"}, {1, "tree"}, {2, "inner"}});
    Select({"tree"});
    Item cut(1);
    Selection().Copy2Click(&cut);
    Form->FileView->SetFolder(Dst);
    freeBytes = 20ull << 30;
    Selection().Paste1Click(nullptr);
    ASSERT_TRUE(Exists(Dst + "\\tree\\inner\\deep.bin"));
    const std::vector<AnsiString> tree = TreePaths();
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "dst\\tree\\inner"));
    EXPECT_EQ(tree.end(), std::find(tree.begin(), tree.end(), "src\\tree"));
    const TDiskTexts texts = DiskTexts(40ull << 30, freeBytes);
    const AnsiString shown = Form->Status().lDiskInfo->Caption();
    EXPECT_TRUE(shown == texts.Long || shown == texts.Medium || shown == texts.Short) << shown;
}

TEST_F(FileCommandsTest, FilesCutByAnotherProgramAreMovedHereAndShortcutsPasted)
{
    ASSERT_EQ(0u, RunPeer("put 2 \"" + Src + "\\b.dat\""));
    Form->FileView->SetFolder(Dst);
    Selection().Paste1Click(nullptr);
    EXPECT_EQ(std::string("\0\x01\x02\xff binary", 12), Read(Dst + "\\b.dat"));
    EXPECT_FALSE(Exists(Src + "\\b.dat"));

    ASSERT_EQ(0u, RunPeer("put 1 \"" + Src + "\\a.txt\""));
    Selection().PasteShortcut1Click(nullptr);
    EXPECT_TRUE(Exists(Dst + "\\a.txt.lnk"));
    EXPECT_FALSE(Exists(Dst + "\\a.txt"));
}

TEST_F(FileCommandsTest, CopyPathNamePutsTheFocusedPathAsText)
{
    Focus("b.dat");
    Selection().CopyPathName1Click(nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(Src + "\\b.dat", AnsiString(static_cast<const char *>(GlobalLock(text))));
    GlobalUnlock(text);
    CloseClipboard();
}

// --- Drag and drop
// --------------------------------------------------------------------------------

// A drag entering the list with Files, from the left button unless Right.
void Enter(TMainForm &Form, const std::vector<AnsiString> &Files, bool Right = false)
{
    Form.DropTarget->Files()->Clear();
    for (const AnsiString &f : Files)
        Form.DropTarget->Files()->Add(f);
    int effect = 7;
    Form.DragDrop().DropTargetEnter(Form.DropTarget,
                                    Right ? TShiftState{ssRight} : TShiftState{ssLeft}, {}, effect);
}

TEST_F(FileCommandsTest, DropEffectsFollowTheTargetFolderAndTheKeys)
{
    TDragDropCommands &drag = Drag();
    const TRect tree = View().ItemRect(View().Files()->Get(IndexOf("tree")));
    const TPoint overTree{tree.left + 30, (tree.top + tree.bottom) / 2};
    const TPoint overFile = [&] {
        const TRect r = View().ItemRect(View().Files()->Get(IndexOf("a.txt")));
        return TPoint{r.left + 30, (r.top + r.bottom) / 2};
    }();
    int effect = 7;
    Enter(*Form, {Src + "\\a.txt"});
    drag.DropTargetDragOver(nullptr, {}, overFile, effect);
    EXPECT_TRUE(drag.OwnFolder());
    drag.DropTargetGetDropEffect(nullptr, {}, overFile, effect);
    EXPECT_EQ(0, effect & EffectMask); // its own folder: no drop

    drag.DropTargetDragOver(nullptr, {}, overTree, effect);
    EXPECT_EQ(Src + "\\tree", drag.DropFolder());
    EXPECT_EQ("tree", View().GetItemFocused()->GetFullName());
    effect = 7;
    drag.DropTargetGetDropEffect(nullptr, {}, overTree, effect);
    EXPECT_EQ(EffectMove, effect & EffectMask); // one drive: move
    effect = 7;
    drag.DropTargetGetDropEffect(nullptr, TShiftState{ssCtrl}, overTree, effect);
    EXPECT_EQ(EffectCopy, effect & EffectMask);

    // The scroll bit alone is no drop.
    int scroll = static_cast<int>(EffectScroll);
    drag.DropTargetDrop(nullptr, {}, overTree, scroll);
    EXPECT_TRUE(Exists(Src + "\\a.txt"));

    int move = EffectMove | static_cast<int>(EffectScroll);
    drag.DropTargetDrop(nullptr, {}, overTree, move);
    EXPECT_EQ("alpha bytes\r\n", Read(Src + "\\tree\\a.txt"));
    EXPECT_FALSE(Exists(Src + "\\a.txt"));
    EXPECT_EQ(-1, IndexOf("a.txt")); // the list was refreshed
    EXPECT_EQ(0, Form->DropTarget->Files()->Count());
    EXPECT_TRUE(Watching());
}

// Items at a drive root go into a folder below it: "X:" is not the root but the drive's current
// folder, which is the shown one.
TEST_F(FileCommandsTest, ItemsFromADriveRootArePastedAndDroppedIntoItsSubfolder)
{
    fwtest::WineDrive drive(Src);
    ASSERT_TRUE(drive.Mapped());
    Form->FileView->SetFolder(drive.Root());
    Select({"a.txt"});
    Item copy(0);
    Selection().Copy2Click(&copy);
    Form->FileView->SetFolder(drive.Root() + "tree");
    Selection().Paste1Click(nullptr);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ("alpha bytes\r\n", Read(Src + "\\tree\\a.txt"));

    Enter(*Form, {drive.Root() + "c.txt"});
    const TPoint empty{5, View().ClientHeight() - 20};
    int effect = 7;
    Drag().DropTargetDragOver(nullptr, {}, empty, effect);
    EXPECT_FALSE(Drag().OwnFolder());
    effect = EffectCopy;
    Drag().DropTargetDrop(nullptr, {}, empty, effect);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ("gamma", Read(Src + "\\tree\\c.txt"));
    Form->FileView->SetFolder(Src);
}

// A folder dropped into the list, into the shown folder or the one that ".." names, takes its
// place in the tree file as the Copy and Move commands give it one, and the free space is read
// again.
TEST_F(FileCommandsTest, ADroppedFolderTakesItsPlaceInTheTreeFileAndTheFreeSpaceIsReadAgain)
{
    uint64_t freeBytes = 30ull << 30;
    Form->Status().DiskSpaceFunc = [&](const AnsiString &, uint64_t &Total, uint64_t &Free) {
        Total = 40ull << 30;
        Free = freeBytes;
    };
    ASSERT_TRUE(CreateDirectoryA((Dst + "\\deeper").c_str(), nullptr));
    struct Case
    {
        int Effect;
        const char *Shown;
        bool OverParent; // dropped onto ".."
    };
    for (const Case c : {Case{EffectCopy, "dst", false}, Case{EffectMove, "dst\\deeper", true}})
    {
        SCOPED_TRACE(c.Shown);
        Fileutil::RemoveFolderTree(Dst + "\\tree");
        WriteTree({{0, "dst"}, {1, "deeper"}, {0, "src"}, {1, "tree"}, {2, "inner"}});
        Form->FileView->SetFolder(Temp / c.Shown);
        Form->Status().UpdateStatus(true, false);
        TPoint point{5, View().ClientHeight() - 20};
        if (c.OverParent)
        {
            const TRect r = View().ItemRect(View().Files()->Get(IndexOf("..")));
            point = TPoint{r.left + 30, (r.top + r.bottom) / 2};
        }
        Enter(*Form, {Src + "\\tree"});
        int effect = 7;
        Drag().DropTargetDragOver(nullptr, {}, point, effect);
        freeBytes -= 1ull << 30;
        effect = c.Effect;
        Drag().DropTargetDrop(nullptr, {}, point, effect);

        ASSERT_TRUE(Exists(Dst + "\\tree\\inner\\deep.bin"));
        const std::vector<AnsiString> tree = TreePaths();
        EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "dst\\tree\\inner"));
        EXPECT_EQ(c.Effect == EffectCopy,
                  tree.end() != std::find(tree.begin(), tree.end(), "src\\tree\\inner"));
        const TDiskTexts texts = DiskTexts(40ull << 30, freeBytes);
        const AnsiString shown = Form->Status().lDiskInfo->Caption();
        EXPECT_TRUE(shown == texts.Long || shown == texts.Medium || shown == texts.Short) << shown;
    }
    Form->FileView->SetFolder(Src);
}

// The drop menu's items as shown: the captions of the visible ones.
std::vector<AnsiString> VisibleItems(TPopupMenu *Menu)
{
    std::vector<AnsiString> captions;
    for (int i = 0; i < Menu->Items()->Count(); ++i)
    {
        const TMenuItem *item = Menu->Items()->Items(i);
        if (item->Visible() && !item->IsLine())
            captions.push_back(item->Caption());
    }
    return captions;
}

// The item of Menu with this caption.
TMenuItem *ItemCaptioned(TPopupMenu *Menu, const AnsiString &Caption)
{
    for (int i = 0; i < Menu->Items()->Count(); ++i)
        if (Menu->Items()->Items(i)->Caption() == Caption)
            return Menu->Items()->Items(i);
    return nullptr;
}

// A right-button drag ends with the drop menu; its choice is carried out before the drop
// returns, and the drop reports what was done: nothing for Cancel.
TEST_F(FileCommandsTest, ARightDragEndsWithTheDropMenu)
{
    TDragDropCommands &drag = Drag();
    std::vector<TPopupMenu *> shown;
    AnsiString choice;
    drag.ChooseFunc = [&](TPopupMenu *Menu, int, int) {
        shown.push_back(Menu);
        return ItemCaptioned(Menu, choice);
    };
    Form->FileView->SetFolder(Dst);
    // Below the entries: the shown folder is the target.
    const TPoint empty{5, View().ClientHeight() - 20};
    const struct
    {
        const char *Choice;
        int Reported;
    } cases[] = {{"Cancel", 0}, {"&Move Here", EffectMove}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.Choice);
        choice = c.Choice;
        Enter(*Form, {Src + "\\c.txt"}, true);
        int effect = 7;
        drag.DropTargetDragOver(nullptr, {}, empty, effect);
        EXPECT_EQ(Dst, drag.DropFolder());
        drag.DropTargetGetDropEffect(nullptr, {}, empty, effect);
        EXPECT_EQ(7, effect & EffectMask);
        drag.DropTargetDrop(nullptr, {}, empty, effect);
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(drag.pmDrop, shown[0]);
        EXPECT_EQ(5, drag.pmDrop->Items()->Count());
        EXPECT_EQ((std::vector<AnsiString>{"&Copy Here", "&Move Here", "Create &Shortcut(s) Here",
                                           "Cancel"}),
                  VisibleItems(drag.pmDrop));
        shown.clear();
        EXPECT_EQ(c.Reported, effect);
        EXPECT_EQ(c.Reported != 0, Exists(Dst + "\\c.txt")); // Cancel changes nothing
    }
    EXPECT_FALSE(Exists(Src + "\\c.txt"));

    // Dropped as links: shortcuts named after the files.
    Enter(*Form, {Src + "\\b.dat"});
    int effect = 7;
    drag.DropTargetDragOver(nullptr, {}, empty, effect);
    drag.DropTargetGetDropEffect(nullptr, TShiftState{ssShift, ssCtrl}, empty, effect);
    EXPECT_EQ(EffectLink, effect & EffectMask);
    drag.DropTargetDrop(nullptr, TShiftState{ssShift, ssCtrl}, empty, effect);
    EXPECT_TRUE(Exists(Dst + "\\b.dat.lnk"));
    EXPECT_EQ(EffectLink, effect);
    EXPECT_TRUE(shown.empty());
}

// A right drag within the items' own folder ends with the menu too; copying or moving the
// files onto themselves is not offered, shortcuts beside them are.
TEST_F(FileCommandsTest, ARightDragInItsOwnFolderMakesShortcutsBesideTheFiles)
{
    TDragDropCommands &drag = Drag();
    std::vector<std::vector<AnsiString>> menus;
    drag.ChooseFunc = [&](TPopupMenu *Menu, int, int) {
        menus.push_back(VisibleItems(Menu));
        return ItemCaptioned(Menu, "Create &Shortcut(s) Here");
    };
    const TPoint empty{5, View().ClientHeight() - 20};
    Enter(*Form, {Src + "\\a.txt", Src + "\\c.txt"}, true);
    int effect = 7;
    drag.DropTargetDragOver(nullptr, {}, empty, effect);
    EXPECT_TRUE(drag.OwnFolder());
    drag.DropTargetGetDropEffect(nullptr, {}, empty, effect);
    EXPECT_EQ(7, effect & EffectMask); // the pointer says a drop is coming
    drag.DropTargetDrop(nullptr, {}, empty, effect);
    ASSERT_EQ(1u, menus.size());
    EXPECT_EQ((std::vector<AnsiString>{"Create &Shortcut(s) Here", "Cancel"}), menus[0]);
    EXPECT_EQ(EffectLink, effect);
    EXPECT_TRUE(Exists(Src + "\\a.txt.lnk"));
    EXPECT_TRUE(Exists(Src + "\\c.txt.lnk"));
    EXPECT_EQ("alpha bytes\r\n", Read(Src + "\\a.txt"));
    EXPECT_GE(IndexOf("a.txt.lnk"), 0); // the list was refreshed
}

// What a drop that does nothing reports: no effect, whatever the pointer showed.
TEST_F(FileCommandsTest, ADropThatDoesNothingReportsNoEffect)
{
    TDragDropCommands &drag = Drag();
    const TRect tree = View().ItemRect(View().Files()->Get(IndexOf("tree")));
    const TPoint overTree{tree.left + 30, (tree.top + tree.bottom) / 2};
    Select({"tree"});
    Temp.WriteFile("dst\\d.txt", "delta");

    // Over a selected folder at once: no drop folder has been chosen.
    Enter(*Form, {Dst + "\\d.txt"});
    int effect = 7;
    drag.DropTargetDragOver(nullptr, {}, overTree, effect);
    EXPECT_EQ("", drag.DropFolder());
    effect = 7;
    drag.DropTargetGetDropEffect(nullptr, {}, overTree, effect);
    drag.DropTargetDrop(nullptr, {}, overTree, effect);
    EXPECT_EQ(0, effect);
    EXPECT_TRUE(Exists(Dst + "\\d.txt"));

    // A copy whose only file is skipped at its name conflict.
    Temp.WriteFile("src\\d.txt", "older");
    const TPoint empty{5, View().ClientHeight() - 20};
    ConflictAnswer = feSkip;
    Enter(*Form, {Dst + "\\d.txt"});
    effect = 7;
    drag.DropTargetDragOver(nullptr, {}, empty, effect);
    effect = EffectCopy;
    drag.DropTargetDrop(nullptr, TShiftState{ssCtrl}, empty, effect);
    EXPECT_EQ(0, effect);
    EXPECT_EQ(std::vector<AnsiString>{"d.txt"}, Conflicts);
    EXPECT_EQ("older", Read(Src + "\\d.txt"));
}

TEST_F(FileCommandsTest, ADragStartsBeyondEightPixelsWithTheOperandsAndAllowedEffects)
{
    TDragDropCommands &drag = Drag();
    std::vector<std::pair<unsigned, AnsiString>> drags;
    drag.ExecuteDragFunc = [&] {
        drags.emplace_back(Form->DropSource->Dragtypes.Bits(), Form->DropSource->Files()->Text());
    };
    const TRect r = View().ItemRect(View().Files()->Get(IndexOf("c.txt")));
    const int x = r.left + 40, y = (r.top + r.bottom) / 2;
    Focus("c.txt"); // as the list's own press does
    drag.FileViewMouseDown(nullptr, mbLeft, TShiftState{ssLeft}, x, y);
    drag.FileViewMouseMove(nullptr, TShiftState{ssLeft}, x + 8, y);
    EXPECT_TRUE(drags.empty());
    drag.FileViewMouseMove(nullptr, TShiftState{ssLeft, ssCtrl}, x + 9, y);
    ASSERT_EQ(1u, drags.size());
    EXPECT_EQ(TDragTypes{dtCopy}.Bits(), drags[0].first);
    EXPECT_EQ(Src + "\\c.txt\r\n", drags[0].second);
    EXPECT_EQ(0, Form->DropSource->Files()->Count());
    // One drag per press.
    drag.FileViewMouseMove(nullptr, TShiftState{ssLeft}, x + 20, y);
    EXPECT_EQ(1u, drags.size());
    drag.FileViewMouseUp(nullptr, mbLeft, {}, x + 20, y);
    drag.FileViewMouseDown(nullptr, mbRight, TShiftState{ssRight}, x, y);
    drag.FileViewMouseMove(nullptr, TShiftState{ssRight}, x, y + 9);
    ASSERT_EQ(2u, drags.size());
    EXPECT_EQ((TDragTypes{dtCopy, dtMove, dtLink}.Bits()), drags[1].first);
}

TEST_F(FileCommandsTest, FilesDraggedInFromAnotherProgramAreMovedOrCopiedByTheEffectRules)
{
    Form->FileView->SetFolder(Dst);
    // Below the entries of the list: the shown folder is the target.
    const TPoint at = View().ClientToScreen(TPoint{5, View().ClientHeight() - 20});
    const AnsiString point = Format("%d %d ", static_cast<int>(at.x), static_cast<int>(at.y));

    // Everything allowed, one drive: a move.
    EXPECT_EQ(static_cast<DWORD>(EffectMove),
              RunPeer("drag " + point + "7 \"" + Src + "\\a.txt\"", true));
    EXPECT_EQ("alpha bytes\r\n", Read(Dst + "\\a.txt"));
    EXPECT_FALSE(Exists(Src + "\\a.txt"));
    EXPECT_GE(IndexOf("a.txt"), 0); // the list was refreshed

    // Move not allowed: the first allowed of copy and link, a copy.
    EXPECT_EQ(static_cast<DWORD>(EffectCopy),
              RunPeer("drag " + point + "5 \"" + Src + "\\b.dat\"", true));
    EXPECT_EQ(Read(Src + "\\b.dat"), Read(Dst + "\\b.dat"));
    EXPECT_TRUE(Watching());
}

// Another program drags onto a selected folder of the list at once, before the drag chose any
// folder: nothing is dropped, and that program hears of no move, so it keeps its file.
TEST_F(FileCommandsTest, ADropOnASelectedFolderTellsTheOtherProgramNothingWasDone)
{
    Select({"tree"});
    Temp.WriteFile("dst\\d.txt", "delta");
    const TRect r = View().ItemRect(View().Files()->Get(IndexOf("tree")));
    const TPoint at = View().ClientToScreen(TPoint{r.left + 30, (r.top + r.bottom) / 2});
    const AnsiString point = Format("%d %d ", static_cast<int>(at.x), static_cast<int>(at.y));
    const DWORD reported = RunPeer("drag " + point + "7 \"" + Dst + "\\d.txt\"", true);
    // Nothing dropped (20) or a drop of nothing (0): never a move or a copy.
    EXPECT_TRUE(reported == 0 || reported == 20) << reported;
    EXPECT_EQ("delta", Read(Dst + "\\d.txt"));
    EXPECT_FALSE(Exists(Src + "\\tree\\d.txt"));
    EXPECT_FALSE(Exists(Src + "\\d.txt"));
}

// A right-button drag from another program that allows only copies (as a drag out of an
// archive does): the menu offers only "Copy Here", the copy is made before the drop returns,
// and the other program hears of the copy, or of nothing after Cancel.
TEST_F(FileCommandsTest, ARightDropFromAnotherProgramCopiesBeforeItReturns)
{
    Form->FileView->SetFolder(Dst);
    const TPoint at = View().ClientToScreen(TPoint{5, View().ClientHeight() - 20});
    const AnsiString point = Format("%d %d ", static_cast<int>(at.x), static_cast<int>(at.y));
    std::vector<std::vector<AnsiString>> menus;
    AnsiString choice;
    Drag().ChooseFunc = [&](TPopupMenu *Menu, int, int) {
        menus.push_back(VisibleItems(Menu));
        return ItemCaptioned(Menu, choice);
    };
    choice = "Cancel";
    EXPECT_EQ(0u, RunPeer("rdrag " + point + "1 \"" + Src + "\\a.txt\"", true));
    EXPECT_FALSE(Exists(Dst + "\\a.txt"));
    choice = "&Copy Here";
    EXPECT_EQ(static_cast<DWORD>(EffectCopy),
              RunPeer("rdrag " + point + "1 \"" + Src + "\\a.txt\"", true));
    EXPECT_EQ("alpha bytes\r\n", Read(Dst + "\\a.txt"));
    EXPECT_TRUE(Exists(Src + "\\a.txt"));
    EXPECT_EQ((std::vector<std::vector<AnsiString>>(2, {"&Copy Here", "Cancel"})), menus);
}

// --- The list's own context menu
// -------------------------------------------------------------------------

TEST_F(FileCommandsTest, ARightClickShowsTheListMenuWhoseItemsRunTheirCommands)
{
    std::vector<TPopupMenu *> shown;
    Drag().PopupFunc = [&](TPopupMenu *Menu, int, int) { shown.push_back(Menu); };
    const auto item = [this](const char *Name) {
        return dynamic_cast<TMenuItem *>(Form->FindComponent(Name));
    };
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();

    RightClickItem(View(), "b.dat");
    ASSERT_EQ(1u, shown.size());
    TPopupMenu *menu = shown[0];
    EXPECT_EQ("PopupMenu", menu->Name);
    for (int i = 0; i < menu->Items()->Count(); ++i)
    {
        const TMenuItem *entry = menu->Items()->Items(i);
        EXPECT_TRUE(entry->IsLine() || entry->OnClick) << entry->Name;
    }
    EXPECT_FALSE(item("Paste2")->Enabled());   // nothing on the clipboard
    EXPECT_TRUE(item("OpenWith1")->Visible()); // one file, nothing selected
    EXPECT_FALSE(item("Extract2")->Enabled()); // not an archive
    EXPECT_FALSE(item("Extractto2")->Visible());

    // "Copy" copies the focused file to the picked folder.
    TargetAnswer = Dst;
    item("Copy3")->Click();
    EXPECT_EQ(Read(Src + "\\b.dat"), Read(Dst + "\\b.dat"));

    // With a selection "Open With" goes; the clipboard's files make "Paste" available.
    Select({"a.txt", "c.txt"});
    Item copy(0);
    Selection().Copy2Click(&copy);
    shown.clear();
    RightClickItem(View(), "a.txt");
    ASSERT_EQ(1u, shown.size());
    EXPECT_FALSE(item("OpenWith1")->Visible());
    EXPECT_TRUE(item("Paste2")->Enabled());

    // "Delete" asks, then removes the selection.
    item("Delete2")->Click();
    EXPECT_EQ(1u, Questions.size());
    EXPECT_FALSE(Exists(Src + "\\a.txt"));
    EXPECT_FALSE(Exists(Src + "\\c.txt"));
    EXPECT_TRUE(Exists(Src + "\\b.dat"));
    EXPECT_TRUE(Watching());
}

} // namespace
