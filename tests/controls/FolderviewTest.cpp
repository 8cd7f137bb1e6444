// The folder tree control: scanning a real drive (a drive letter mapped to a temporary folder),
// the tree file, partial rescans, hidden folders, keys, type-ahead, mouse, wheel, and a tree of
// 50,000 folders.
#include "controls/Velmorafolderview.h"

#include "framework/Forms.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"
#include "support/ForeignNames.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"
#include "support/WineDrive.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{

using Lines = std::vector<AnsiString>;

Lines ModelLines(const TTreeItems &Items)
{
    TStringList list;
    Items.SaveToList(&list);
    Lines result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(list[i]);
    return result;
}

Lines FileLines(const AnsiString &File)
{
    TStringList list;
    list.LoadFromFile(File);
    Lines result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(list[i]);
    return result;
}

using fwtest::CurrentDir;

std::vector<AnsiString> Sorted(std::vector<AnsiString> Names)
{
    std::sort(Names.begin(), Names.end(),
              [](const AnsiString &A, const AnsiString &B) { return CompareText(A, B) < 0; });
    return Names;
}

LPARAM At(int X, int Y)
{
    return MAKELPARAM(X, Y);
}

// A control on a test form, with its events counted.
class FolderViewFixture : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form.reset(MakeTestForm(420, 300));
        view = new TVelmoraFolderView(form.get());
        view->SetBounds(0, 0, 420, 300);
        view->SetParent(form.get());
        view->HandleNeeded();
        view->OnChange = [this](TObject *) { ++changes; };
        view->OnBeforeScan = [this](TObject *) { ++beforeScans; };
        view->OnAfterScan = [this](TObject *) { ++afterScans; };
        view->OnScan = [this](TObject *, char *Folder) { scanned.push_back(Folder); };
        view->OnSelect = [this](TObject *Sender) { selects.push_back(Sender); };
        view->OnFindChange = [this](TObject *, const AnsiString &Text) {
            findTexts.push_back(Text);
        };
        view->OnChangeDrive = [this](TObject *, const AnsiString &Drive, int Count,
                                     TDriveType Type) {
            driveChanges.push_back(Drive + "|" + IntToStr(Count) + "|" + IntToStr(int(Type)));
        };
    }
    void TearDown() override
    {
        form.reset();
        FolderViewWheelLines = savedWheel;
        WindowTest::TearDown();
    }

    void LoadModel(const Lines &Text)
    {
        TStringList list;
        for (const AnsiString &line : Text)
            list.Add(line);
        ASSERT_TRUE(view->Items()->Load(&list));
        view->SetFocused(view->Items()->Root());
    }
    TTreeItem *Item(const AnsiString &Path) const { return view->Items()->FindPath(Path); }
    AnsiString FocusedPath() const
    {
        return view->Focused() ? view->Focused()->GetPath() : AnsiString("<none>");
    }
    void Key(WORD Key, bool Shift = false, bool Ctrl = false)
    {
        SetKey(VK_SHIFT, Shift);
        SetKey(VK_CONTROL, Ctrl);
        SendMessageA(view->Handle(), WM_KEYDOWN, Key, 1);
        SetKey(VK_SHIFT, false);
        SetKey(VK_CONTROL, false);
    }
    void Type(const char *Text)
    {
        for (const char *c = Text; *c; ++c)
            SendMessageA(view->Handle(), WM_CHAR, static_cast<BYTE>(*c), 1);
    }
    // The middle of an item's name.
    TPoint NamePoint(const TTreeItem *Item) const
    {
        const TPoint p = view->GetItemPos(Item);
        return Point(p.x + 24, p.y + view->RowHeight() / 2);
    }

    std::unique_ptr<TForm> form;
    TVelmoraFolderView *view = nullptr;
    std::function<UINT()> savedWheel = FolderViewWheelLines;
    int changes = 0;
    int beforeScans = 0;
    int afterScans = 0;
    std::vector<AnsiString> scanned;
    std::vector<TObject *> selects;
    std::vector<AnsiString> findTexts;
    std::vector<AnsiString> driveChanges;
};

// ---- Scanning a drive ----------------------------------------------------------------------

class FolderScanTest : public FolderViewFixture
{
  protected:
    void SetUp() override
    {
        FolderViewFixture::SetUp();
        for (const char *folder : {"Beta", "alpha", "alpha\\x", "alpha\\x\\deep", "alpha\\Y",
                                   "Gamma", ".hid", "alpha\\.inner"})
            ASSERT_TRUE(CreateDirectoryA((disk / folder).c_str(), nullptr)) << folder;
        disk.WriteFile("file.txt", "not a folder");
        drive = std::make_unique<fwtest::WineDrive>(disk.Path());
        ASSERT_TRUE(drive->Mapped());
        view->SetTreePath(trees.Path());
        savedDir = CurrentDir();
    }
    void TearDown() override
    {
        form.reset();
        drive.reset();
        FolderViewFixture::TearDown();
    }
    AnsiString On(const AnsiString &Folder) const { return drive->Root() + Folder; }
    Lines Expected(const Lines &Below) const
    {
        Lines lines{"1 0" + drive->Drive()};
        lines.insert(lines.end(), Below.begin(), Below.end());
        return lines;
    }

    fwtest::TempFolder disk;
    fwtest::TempFolder trees;
    std::unique_ptr<fwtest::WineDrive> drive;
    AnsiString savedDir;
};

TEST_F(FolderScanTest, FirstVisitScansTheDriveAndSavesTheTree)
{
    view->SetDrive(drive->Drive());
    const Lines expected = Expected({"1 1alpha", "0 2x", "0 3deep", "0 2Y", "1 1Beta", "1 1Gamma"});
    EXPECT_EQ(expected, ModelLines(*view->Items()));
    EXPECT_EQ(drive->Drive(), view->Drive());
    EXPECT_EQ(expected, FileLines(view->TreeFile()));
    EXPECT_TRUE(
        SameText(trees.Path(), ExcludeTrailingBackslash(ExtractFilePath(view->TreeFile()))));
    EXPECT_EQ(1, beforeScans);
    EXPECT_EQ(1, afterScans);
    EXPECT_EQ(6u, scanned.size()); // every folder found once, hidden ones left out
    EXPECT_EQ(drive->Root(), FocusedPath());
    EXPECT_EQ(std::vector<AnsiString>{drive->Drive() + "|7|3"}, driveChanges);
    EXPECT_EQ(savedDir, CurrentDir());
    EXPECT_FALSE(view->Scanning());

    // The same drive again, in other case, does nothing and fires nothing.
    view->SetDrive(LowerCase(drive->Drive()));
    view->SetDrive(drive->Root());
    EXPECT_EQ(1u, driveChanges.size());
    EXPECT_EQ(1, beforeScans);
}

// Folders made on the Linux side: a name with a letter outside the code page, one with a trailing
// dot, a device name, and a chain deeper than the ANSI functions reach. The scan walks what it
// can list, leaves out what it cannot, and ends.
TEST_F(FolderScanTest, ForeignNamesAndOverlongPathsAreScannedWithoutHarm)
{
    fwtest::ForeignFolder foreign;
    ASSERT_TRUE(foreign.Ready());
    const std::string segment(60, 'a');
    ASSERT_TRUE(foreign.Shell(("mkdir -p \"$(printf '\\316\\251mega')/in\" dir./in aux/in " +
                               segment + "/" + segment + "/" + segment + "/" + segment + "/" +
                               segment + "/" + segment)
                                  .c_str()));
    view->SetDrive(foreign.Drive());
    EXPECT_FALSE(view->Scanning());
    EXPECT_EQ(1, afterScans);
    const Lines lines = ModelLines(*view->Items());
    auto Join = [](const Lines &All) {
        AnsiString text;
        for (const AnsiString &l : All)
            text += l + "|";
        return text;
    };
    // Level and name; whether a line is expanded is not the point here.
    auto has = [&](const AnsiString &Line) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const AnsiString &l) { return l.substr(1) == Line; });
    };
    // Measured: "?mega" and "dir." cannot be listed by those names and are left out, "aux" (a
    // device name only with no more to it as a file) is listed, and the deep chain is walked
    // down to the path limit: each level is listed by its full path, which the current
    // directory never becomes.
    EXPECT_TRUE(has(" 1aux")) << Join(lines);
    EXPECT_FALSE(has(" 1?mega")) << Join(lines);
    EXPECT_FALSE(has(" 1dir.")) << Join(lines);
    EXPECT_TRUE(has(" 4" + AnsiString(segment.c_str()))) << Join(lines);
    EXPECT_FALSE(has(" 5" + AnsiString(segment.c_str()))) << Join(lines);
    EXPECT_EQ(savedDir, CurrentDir());
}

// A Linux disk may hold folders whose names differ only in letter case ("Pod" and "pod", as perl
// installs them). The tree holds one folder per name ignoring case, so the scan keeps the first
// one listed; the rest of the drive is scanned, shown and saved as ever. Listed both, the pair
// would make the model refuse the whole scan: an empty, unsaved tree, the drive not shown.
TEST_F(FolderScanTest, FoldersDifferingOnlyInCaseLeaveOneInTheTree)
{
    fwtest::ForeignFolder foreign;
    ASSERT_TRUE(foreign.Ready());
    ASSERT_TRUE(foreign.Shell("mkdir -p perl/Pod/Upper perl/pod/lower perl/lib Sys/x SYS/y share"));
    view->SetDrive(foreign.Drive());
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? AnsiString() : boxes[0]);
    ASSERT_NE(nullptr, view->Items()->Root());
    EXPECT_EQ(foreign.Root(), FocusedPath());
    const Lines lines = ModelLines(*view->Items());
    auto Join = [](const Lines &All) {
        AnsiString text;
        for (const AnsiString &l : All)
            text += l + "|";
        return text;
    };
    // Each pair leaves one folder, at the root and deeper; its subfolders are its own.
    const auto count = [&](const AnsiString &Line) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const AnsiString &l) { return SameText(l.substr(1), Line); });
    };
    EXPECT_EQ(1, count(" 1Sys")) << Join(lines);
    EXPECT_EQ(1, count(" 2pod")) << Join(lines);
    EXPECT_EQ(1, count(" 2lib")) << Join(lines);
    EXPECT_EQ(1, count(" 1share")) << Join(lines);
    TTreeItem *pod = Item(foreign / "perl\\pod");
    ASSERT_NE(nullptr, pod);
    ASSERT_NE(nullptr, pod->FirstChild);
    EXPECT_EQ(pod->Name() == "Pod" ? "Upper" : "lower", pod->FirstChild->Name());
    EXPECT_EQ(nullptr, pod->FirstChild->NextSibling);
    EXPECT_EQ(lines, FileLines(view->TreeFile()));

    // The scan without a control, which patches saved trees, gives lines that load as well.
    TStringList scanned;
    ScanFolderLines(foreign / "perl", &scanned, false);
    TTreeItems tree;
    ASSERT_NE(nullptr, tree.LoadFromList(&scanned));
    EXPECT_EQ(4, tree.Count());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FolderScanTest, SavedTreeIsReadInsteadOfScanningAndTakesTheDrivesName)
{
    // A tree saved when the drive had another letter, with a folder the disk does not have.
    TStringList saved;
    for (const char *line : {"1 0D:", "1 1alpha", "0 2x", "1 1Ghost", "0 2Inner"})
        saved.Add(line);
    const AnsiString file = Fileutil::GetTreeInfoFile(drive->Drive(), trees.Path(), false);
    saved.SaveToFile(file);
    view->DriveFolders()->SetValues(drive->Root(), On("alpha\\x"));

    view->SetDrive(drive->Drive());
    EXPECT_EQ(0, beforeScans);
    const Lines expected = Expected({"1 1alpha", "0 2x", "1 1Ghost", "0 2Inner"});
    EXPECT_EQ(expected, ModelLines(*view->Items()));
    EXPECT_EQ(expected, FileLines(file)); // renamed root written back
    EXPECT_EQ(On("alpha\\x"), FocusedPath());
    EXPECT_TRUE(view->Items()->FindPath(On("alpha"))->Expanded());
}

TEST_F(FolderScanTest, DamagedTreeFileIsReplacedByAScan)
{
    TStringList saved;
    saved.Add("x 0D:");
    saved.SaveToFile(Fileutil::GetTreeInfoFile(drive->Drive(), trees.Path(), false));
    view->SetDrive(drive->Drive());
    EXPECT_EQ(1u, boxes.size());
    EXPECT_EQ(1, beforeScans);
    EXPECT_EQ(7, view->Items()->Count());
}

TEST_F(FolderScanTest, SetFolderRescansOnlyBelowTheNearestKnownFolder)
{
    view->SetDrive(drive->Drive());
    view->Items()->FindPath(On("Beta"))->SetExpanded(false);
    view->Items()->FindPath(On("alpha\\x"))->Expand(false);
    ASSERT_TRUE(CreateDirectoryA((disk / "alpha\\x\\New").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((disk / "alpha\\x\\New\\Sub").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((disk / "Gamma\\Later").c_str(), nullptr)); // not rescanned
    scanned.clear();

    view->SetFolder(On("alpha\\x\\New\\Sub\\"));
    EXPECT_EQ(On("alpha\\x\\New\\Sub"), FocusedPath());
    EXPECT_EQ(2, beforeScans);
    EXPECT_EQ((std::vector<AnsiString>{"deep", "New", "Sub"}), Sorted(scanned));
    EXPECT_FALSE(view->Items()->FindPath(On("Beta"))->Expanded());
    EXPECT_EQ(nullptr, view->Items()->FindPath(On("Gamma\\Later")));
    EXPECT_EQ(ModelLines(*view->Items()), FileLines(view->TreeFile()));
    EXPECT_EQ(savedDir, CurrentDir());

    // A known folder is only focused; a missing one is ignored.
    view->SetFolder(On("Beta"));
    EXPECT_EQ(On("Beta"), FocusedPath());
    view->SetFolder(On("Missing"));
    EXPECT_EQ(On("Beta"), FocusedPath());
    EXPECT_EQ(2, beforeScans);
}

TEST_F(FolderScanTest, AnExceptionFromOnScanRestoresScanningAndTheCurrentFolder)
{
    view->OnScan = [](TObject *, char *) { throw std::runtime_error("stop"); };
    EXPECT_THROW(view->SetDrive(drive->Drive()), std::runtime_error);
    EXPECT_EQ(1, beforeScans);
    EXPECT_EQ(1, afterScans);
    EXPECT_FALSE(view->Scanning());
    EXPECT_EQ(savedDir, CurrentDir());
    EXPECT_FALSE(view->Items()->IsUpdating());
}

TEST_F(FolderScanTest, HiddenFoldersComeAtTheFirstLevelAndGoAtEveryLevel)
{
    view->SetDrive(drive->Drive());
    EXPECT_EQ(nullptr, Item(On(".hid")));
    view->SetShowHiddenFolder(true);
    EXPECT_NE(nullptr, Item(On(".hid")));
    EXPECT_EQ(nullptr, Item(On("alpha\\.inner"))); // deeper ones need a rescan
    view->SetFolder(On("alpha\\.inner"));
    EXPECT_EQ(On("alpha\\.inner"), FocusedPath());
    view->SetShowHiddenFolder(false);
    EXPECT_EQ(nullptr, Item(On(".hid")));
    EXPECT_EQ(nullptr, Item(On("alpha\\.inner")));
    EXPECT_NE(nullptr, view->Items()->Root());
    EXPECT_EQ(On("alpha\\x"), FocusedPath()); // the focus left for the next sibling
    EXPECT_EQ(ModelLines(*view->Items()), FileLines(view->TreeFile()));
}

TEST_F(FolderScanTest, RefreshesFollowOutsideChanges)
{
    view->SetDrive(drive->Drive());
    ASSERT_TRUE(RemoveDirectoryA((disk / "Beta").c_str()));
    ASSERT_TRUE(CreateDirectoryA((disk / "Delta").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((disk / "Delta\\Deeper").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((disk / "alpha\\Y\\Z").c_str(), nullptr));

    view->PartRefresh(); // on the root: the first level only
    EXPECT_EQ(nullptr, Item(On("Beta")));
    EXPECT_NE(nullptr, Item(On("Delta")));
    EXPECT_EQ(nullptr, Item(On("Delta\\Deeper")));

    view->SetFocused(Item(On("alpha")));
    view->PartRefresh();
    EXPECT_EQ(On("alpha"), FocusedPath());
    EXPECT_NE(nullptr, Item(On("alpha\\Y\\Z")));
    EXPECT_TRUE(Item(On("alpha"))->Expanded());

    view->Refresh();
    EXPECT_NE(nullptr, Item(On("Delta\\Deeper")));
    EXPECT_EQ(ModelLines(*view->Items()), FileLines(view->TreeFile()));
}

TEST_F(FolderScanTest, AFailedSaveIsReportedOnceAndBreaksNothing)
{
    view->SetTreePath(trees / "missing-folder");
    view->SetDrive(drive->Drive());
    EXPECT_EQ(7, view->Items()->Count());
    TTreeItem *alpha = Item(On("alpha"));
    alpha->Collapse(false);
    alpha->Expand(false);
    alpha->Collapse(true);
    EXPECT_EQ(1u, boxes.size());
    EXPECT_TRUE(exceptions.empty());
    EXPECT_FALSE(alpha->Expanded());
}

TEST_F(FolderScanTest, ADriveThatIsNotThereLeavesTheTree)
{
    view->SetDrive(drive->Drive());
    char free = 0;
    for (char letter = 'Y'; letter > 'F' && !free; --letter)
        if (!(GetLogicalDrives() & (1u << (letter - 'A'))))
            free = letter;
    ASSERT_NE(0, free);
    view->SetDrive(AnsiString(1, free) + ":");
    EXPECT_EQ(drive->Drive(), view->Drive());
    EXPECT_EQ(7, view->Items()->Count());
    ASSERT_EQ(2u, driveChanges.size());
    EXPECT_EQ(drive->Drive() + "|7|1", driveChanges[1]);
}

// ---- Keys, type-ahead, mouse, wheel on a model -----------------------------------------------

// Rows: 0 "T: A X Deep", 1 "Y", 2 "B Q", 3 "Windows System", 4 "Wow".
const Lines Sample = {"1 0T:", "1 1A", "1 2X",       "1 3Deep",   "1 2Y",
                      "1 1B",  "1 2Q", "1 1Windows", "1 2System", "1 2Wow"};

using FolderViewTest = FolderViewFixture;

TEST_F(FolderViewTest, RowsPutFirstChildrenBesideTheirParents)
{
    LoadModel(Sample);
    const std::pair<const char *, int> rows[] = {{"T:\\", 0},     {"T:\\A\\X\\Deep", 0},
                                                 {"T:\\A\\Y", 1}, {"T:\\B", 2},
                                                 {"T:\\B\\Q", 2}, {"T:\\Windows\\Wow", 4}};
    for (const auto &r : rows)
        EXPECT_EQ(r.second, Item(r.first)->Row) << r.first;
    EXPECT_EQ(Item("T:\\Windows\\Wow"), view->LastItem());
    EXPECT_EQ(3, view->MaxLevel());
    const TPoint a = view->GetItemPos(Item("T:\\A"));
    EXPECT_EQ(view->RootWidth(), a.x);
    EXPECT_EQ(view->RootWidth() + view->ColWidth(), view->GetItemPos(Item("T:\\A\\Y")).x);
    EXPECT_EQ(2 * view->RowHeight(), view->GetItemPos(Item("T:\\B")).y);
}

TEST_F(FolderViewTest, NavigationKeys)
{
    struct Case
    {
        const char *From;
        WORD Key;
        bool Shift, Ctrl;
        const char *To;
    };
    const Case cases[] = {
        {"T:\\A\\X\\Deep", VK_HOME, false, false, "T:\\"},
        {"T:\\A", 220, false, false, "T:\\"},
        {"T:\\A", VK_END, false, false, "T:\\Windows\\Wow"},
        {"T:\\A", VK_DOWN, false, false, "T:\\B"},    // next of the same level
        {"T:\\A\\Y", VK_DOWN, false, false, "T:\\B"}, // none: just the next visible
        {"T:\\B", VK_UP, false, false, "T:\\A"},      // previous of the same level
        {"T:\\A\\X", VK_UP, false, false, "T:\\A"},   // a first child: the parent
        {"T:\\A\\X", VK_LEFT, false, false, "T:\\A"},
        {"T:\\A", VK_LEFT, false, false, "T:\\"},
        {"T:\\A\\Y", VK_LEFT, false, true, "T:\\A\\X\\Deep"}, // Ctrl: previous visible
        {"T:\\", VK_RIGHT, false, false, "T:\\A"},
        {"T:\\A\\X\\Deep", VK_RIGHT, false, false, "T:\\A\\Y"},
        {"T:\\A", VK_DOWN, true, false, "T:\\B"}, // Shift: next sibling
        {"T:\\A", VK_UP, true, false, "T:\\A"},   // a first child has none
        {"T:\\Windows\\Wow", VK_DOWN, false, false, "T:\\Windows\\Wow"},
        {"T:\\", VK_UP, false, false, "T:\\"},
    };
    LoadModel(Sample);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(AnsiString(c.From) + " key " + IntToStr(int(c.Key)));
        view->SetFocused(Item(c.From));
        changes = 0;
        findTexts.clear();
        Key(c.Key, c.Shift, c.Ctrl);
        EXPECT_EQ(c.To, FocusedPath());
        const bool moved = AnsiString(c.From) != c.To;
        EXPECT_EQ(moved ? 1 : 0, changes);
        EXPECT_EQ(moved ? std::vector<AnsiString>{""} : std::vector<AnsiString>{}, findTexts);
    }
}

TEST_F(FolderViewTest, ShiftLeftAndRightCollapseAndExpandInPlace)
{
    LoadModel(Sample);
    view->SetFocused(Item("T:\\A"));
    Key(VK_LEFT, true);
    EXPECT_FALSE(Item("T:\\A")->Expanded());
    EXPECT_EQ("T:\\A", FocusedPath());
    EXPECT_EQ(1, Item("T:\\B")->Row); // Y's row is gone
    Key(VK_RIGHT, true);
    EXPECT_TRUE(Item("T:\\A")->Expanded());
    EXPECT_EQ("T:\\A", FocusedPath());
    Key(VK_RETURN);
    EXPECT_EQ(std::vector<TObject *>{nullptr}, selects);
}

TEST_F(FolderViewTest, TypeAheadFindsAndRetriesWithTheNewPiece)
{
    LoadModel(Sample);
    Type("w");
    EXPECT_EQ("T:\\Windows", FocusedPath());
    Type("i");
    EXPECT_EQ("T:\\Windows", FocusedPath());
    EXPECT_EQ("wi", view->FindText());
    Type("x"); // "wix" matches nothing: "x" alone from the next folder, round to the top
    EXPECT_EQ("T:\\A\\X", FocusedPath());
    EXPECT_EQ("x", view->FindText());
    Type("\b");
    EXPECT_EQ("", view->FindText());
    Type("W"); // a capital without Caps Lock is a command, not a search
    EXPECT_EQ("T:\\A\\X", FocusedPath());
    Type("qz"); // "qz" and "z" match nothing: the text is cleared
    EXPECT_EQ("T:\\B\\Q", FocusedPath());
    EXPECT_EQ("", findTexts.back());

    // From the last folder the search wraps round to the one just before it.
    view->SetFocused(Item("T:\\Windows\\Wow"));
    view->DoFindChange("");
    Type("s");
    EXPECT_EQ("T:\\Windows\\System", FocusedPath());
    view->DoFindChange("");
    Type("w");
    view->FindNext();
    EXPECT_EQ("T:\\Windows", FocusedPath());
}

TEST_F(FolderViewTest, TypeAheadReachesCollapsedFoldersOnlyWhenAsked)
{
    LoadModel(Sample);
    Item("T:\\Windows")->Collapse(false);
    Type("s");
    EXPECT_EQ("T:\\", FocusedPath());
    view->SetSearchCollapsed(true);
    Type("s");
    EXPECT_EQ("T:\\Windows\\System", FocusedPath());
    EXPECT_TRUE(Item("T:\\Windows")->Expanded());
}

TEST_F(FolderViewTest, ClicksFocusToggleAndDoubleClicksSelect)
{
    LoadModel(Sample);
    changes = 0;
    const TPoint b = NamePoint(Item("T:\\B"));
    SendMessageA(view->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(b.x, b.y));
    SendMessageA(view->Handle(), WM_LBUTTONUP, 0, At(b.x, b.y));
    EXPECT_EQ("T:\\B", FocusedPath());
    EXPECT_EQ(1, changes);
    SendMessageA(view->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(b.x, b.y));
    SendMessageA(view->Handle(), WM_LBUTTONUP, 0, At(b.x, b.y));
    EXPECT_EQ(std::vector<TObject *>{nullptr}, selects);

    // The button of A (left of its picture) collapses it; the focus inside moves to A.
    view->SetFocused(Item("T:\\A\\X\\Deep"));
    const TPoint a = view->GetItemPos(Item("T:\\A"));
    const int mid = a.y + view->RowHeight() / 2;
    EXPECT_EQ(Item("T:\\A"), view->GetButtonAt(a.x - 8, mid));
    EXPECT_EQ(nullptr, view->GetButtonAt(a.x - 14, mid));
    SendMessageA(view->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(a.x - 8, mid));
    SendMessageA(view->Handle(), WM_LBUTTONUP, 0, At(a.x - 8, mid));
    EXPECT_FALSE(Item("T:\\A")->Expanded());
    EXPECT_EQ("T:\\A", FocusedPath());
    // Hidden folders are never hit.
    EXPECT_EQ(nullptr, view->GetItemAt(view->RootWidth() + view->ColWidth() + 24, mid));
    EXPECT_EQ(view->Items()->Root(), view->GetItemAt(10, mid));
    EXPECT_EQ(1u, selects.size());
}

// A tall tree of 55,550 folders: root, 50 first-level folders (collapsed), each with 10 below,
// each with 10 below, each with 10 below. Expanded, it takes 50,000 rows.
Lines TallTree()
{
    Lines lines{"1 0T:"};
    for (int f = 0; f < 50; ++f)
    {
        lines.push_back(Format("0 1F%02d", f));
        for (int g = 0; g < 10; ++g)
        {
            lines.push_back(Format("1 2G%d", g));
            for (int h = 0; h < 10; ++h)
            {
                lines.push_back(Format("1 3H%d", h));
                for (int s = 0; s < 10; ++s)
                    lines.push_back(Format("0 4S%d", s));
            }
        }
    }
    return lines;
}

TEST_F(FolderViewTest, WheelScrollsLinesPerNotchOrAPage)
{
    LoadModel(TallTree());
    Item("T:\\F00")->Expand(true);
    const int rows = view->Rows();
    ASSERT_GT(rows, 3);
    struct Case
    {
        UINT Lines;
        int Delta;
        int Moved;
    };
    const Case cases[] = {
        {3, -WHEEL_DELTA, 3},     {3, -2 * WHEEL_DELTA, 6}, {WHEEL_PAGESCROLL, -WHEEL_DELTA, rows},
        {1, -WHEEL_DELTA / 2, 0}, // half a notch waits for the other half
        {1, -WHEEL_DELTA / 2, 1}, {3, WHEEL_DELTA, -3},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.Lines);
        FolderViewWheelLines = [&c] { return c.Lines; };
        const int before = view->VertPos();
        SendMessageA(view->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, c.Delta), 0);
        EXPECT_EQ(before + c.Moved, view->VertPos());
        EXPECT_EQ(view->VertPos(), view->TopItem()->Row);
    }
}

TEST_F(FolderViewTest, FiftyThousandFoldersCollapseExpandScrollAndPage)
{
    LoadModel(TallTree());
    ASSERT_EQ(55551, view->Items()->Count());
    TTreeItem *first = Item("T:\\F00");
    first->Expand(true); // every first-level folder and its siblings: no recursion per sibling
    EXPECT_EQ(49999, view->LastItem()->Row);
    Key(VK_END);
    EXPECT_EQ("T:\\F49\\G9\\H9\\S9", FocusedPath());
    EXPECT_EQ(view->LastItem()->Row - view->Rows() + 1, view->VertPos());
    SendMessageA(view->Handle(), WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(0, view->VertPos());
    view->SetFocused(view->Items()->Root());
    Key(VK_NEXT);
    Key(VK_NEXT);
    EXPECT_EQ(2 * view->Rows() - 1, view->Focused()->Row);
    UpdateWindow(view->Handle());

    first->Collapse(true);
    EXPECT_EQ(49, view->LastItem()->Row);
    EXPECT_EQ("T:\\F00", FocusedPath()); // the focus was hidden: the nearest visible folder
    Key(VK_END);
    EXPECT_EQ("T:\\F49", FocusedPath());
}

TEST_F(FolderViewTest, DeletingTheFirstAndLastRowsShownKeepsLiveItems)
{
    LoadModel(TallTree());
    Item("T:\\F00")->Expand(true);
    view->SetFocused(Item("T:\\F49\\G5\\H0\\S0"));
    ASSERT_TRUE(view->TopItem()->IsChildOf(Item("T:\\F49")));
    view->Items()->Delete(Item("T:\\F49"));
    ASSERT_NE(nullptr, view->TopItem());
    EXPECT_EQ(view->TopItem(), view->Items()->FindPath(view->TopItem()->GetPath()));
    EXPECT_EQ("T:\\F48\\G9\\H9\\S9", view->LastItem()->GetPath());
    EXPECT_EQ("T:\\", FocusedPath());
    UpdateWindow(view->Handle());
    // Scrolling and painting from there stay inside the tree.
    Key(VK_END);
    SendMessageA(view->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    UpdateWindow(view->Handle());
    EXPECT_EQ("T:\\F48\\G9\\H9\\S9", FocusedPath());
}

TEST_F(FolderViewTest, FocusedItemIsPaintedInTheFocusColour)
{
    TFolderColors colors;
    colors.Focus = 0x0000C0;
    view->SetColors(colors);
    LoadModel(Sample);
    form->Show();
    view->SetFocused(Item("T:\\B"));
    UpdateWindow(view->Handle());
    const TPoint p = view->GetItemPos(Item("T:\\B"));
    HDC dc = GetDC(view->Handle());
    const COLORREF inside = GetPixel(dc, p.x + 19, p.y + 2);
    const COLORREF background = GetPixel(dc, view->ClientWidth() - 2, view->ClientHeight() - 2);
    ReleaseDC(view->Handle(), dc);
    EXPECT_EQ(0x0000C0u, inside);
    EXPECT_EQ(0xFFFFFFu, background);
    form->Hide();
}

TEST(FolderColorsTest, MissingKeysKeepTheDefaults)
{
    fwtest::TempFolder temp;
    temp.WriteFile("none.col", "[Basic]\r\nBACK=255\r\n");
    temp.WriteFile("some.col", "[Basic]\r\nTBACK=255\r\nTHINT=65280\r\n");
    const TFolderColors defaults;
    const TFolderColors none = ReadFolderColors(temp / "none.col");
    EXPECT_EQ(defaults.Back, none.Back);
    EXPECT_EQ(defaults.Open, none.Open);
    EXPECT_EQ(0xFFFFFF, int(none.Back));
    const TFolderColors some = ReadFolderColors(temp / "some.col");
    EXPECT_EQ(255, int(some.Back));
    EXPECT_EQ(65280, int(some.Hint));
    EXPECT_EQ(0xC0C0C0, int(some.Line));
    EXPECT_EQ(0xFFFFFF, int(ReadFolderColors(temp / "missing.col").Back));
}

} // namespace
