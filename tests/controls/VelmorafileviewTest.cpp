// Folder loading and opening through the real file list control, on temporary folders.
#include "controls/Velmorafileview.h"

#include "controls/Sysimagelist.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <stdexcept>

namespace
{

// Fixture that builds a small tree in a fresh temporary folder: a holds the folders b and zeta and
// the files x.txt, w.doc and b.txt; b holds c and in-b.txt. Every file holds five bytes, which the
// SelSize checks rely on.
class VelmoraFileViewTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // SetFolder also moves the process's current directory (the first test compares
        // GetCurrentDir with the shown folder), so it is saved here and put back in TearDown,
        // letting every test start from the same place.
        char current[MAX_PATH + 1] = {};
        GetCurrentDirectoryA(MAX_PATH, current);
        FSavedDir = current;
        // Parents are listed before their children, so CreateDirectoryA never meets a missing
        // parent folder.
        for (const char *folder : {"a", "a\\b", "a\\b\\c", "a\\zeta"})
            ASSERT_TRUE(CreateDirectoryA((Temp / folder).c_str(), nullptr));
        for (const char *file : {"a\\x.txt", "a\\w.doc", "a\\b.txt", "a\\b\\in-b.txt"})
            Temp.WriteFile(file, "12345");
        // Both handlers only count calls, so a test can compare the counts before and after an
        // action. The refresh counter skips change notices whose sender is not the view itself.
        View.OnChangeDir = [this](TObject *) { ++ChangeDirs; };
        View.OnChangeSelected = [this](TObject *Sender) {
            if (Sender == &View)
                ++Refreshes;
        };
    }
    // Restores the directory saved in SetUp. It runs after every test, whatever SetFolder did to
    // the process directory.
    void TearDown() override { SetCurrentDirectoryA(FSavedDir.c_str()); }

    // The full names of the entries that are not drive items, in list order.
    std::vector<AnsiString> Entries() const
    {
        // Drive items are left out so each expected vector lists only the folder, parent and file
        // names, whatever drives the machine has.
        std::vector<AnsiString> names;
        for (int i = 0; i < View.Files()->Count(); ++i)
            if (View.Files()->Get(i)->GetKind() != fkDrive)
                names.push_back(View.Files()->Get(i)->GetFullName());
        return names;
    }
    AnsiString Focused() const
    {
        const TFile *f = View.GetItemFocused();
        return f ? f->GetFullName() : AnsiString("<none>");
    }
    // Counted with CountOf. ShowsParentFolders... uses it to prove that every item other than the
    // six named entries is a drive item.
    int DriveItems() const { return View.Files()->CountOf(fkDrive); }
    void FocusName(const AnsiString &Name)
    {
        // The ASSERT inside this void helper only returns from the helper: SetFocused is skipped
        // and the calling test goes on, reporting the missing name.
        const int i = View.Files()->IndexOfName(Name);
        ASSERT_NE(-1, i) << Name;
        View.SetFocused(i);
    }

    // Temp is declared before View, so View is destroyed first and the temporary folder is removed
    // only after it.
    fwtest::TempFolder Temp;
    // The view has no owner and is never shown; these tests drive it through its methods and
    // events alone.
    TVelmoraFileView View{nullptr};
    int ChangeDirs = 0;
    int Refreshes = 0;

  private:
    AnsiString FSavedDir;
};

// Shows a: ".." leads, then the folders, then the files, each group by name, and the drive items
// come last, the final one named "/". The focus starts on index 0, and one change-dir notice and
// one refresh notice go out.
TEST_F(VelmoraFileViewTest, ShowsParentFoldersFilesThenDrivesSortedByName)
{
    View.SetFolder(Temp / "a");
    EXPECT_EQ(Temp / "a", View.Folder());
    EXPECT_EQ(ExtractFileDrive(Temp.Path()), View.Drive());
    EXPECT_EQ(Temp / "a", GetCurrentDir());
    EXPECT_EQ("a", View.Title());
    EXPECT_EQ((std::vector<AnsiString>{"..", "b", "zeta", "b.txt", "w.doc", "x.txt"}), Entries());
    // Entries() holds six names here, so all remaining items must be drive items.
    EXPECT_EQ(View.Files()->Count() - 6, DriveItems());
    EXPECT_EQ(fkDrive, View.Files()->Get(View.Files()->Count() - 1)->GetKind());
    EXPECT_EQ("/", View.Files()->Get(View.Files()->Count() - 1)->Name());
    EXPECT_EQ(0, View.ItemIndex());
    EXPECT_EQ(1, ChangeDirs);
    EXPECT_EQ(1, Refreshes);
    EXPECT_FALSE(View.Files()->IsUpdating());
    // The folder is remembered under the upper-case drive plus a backslash, for example "C:\" for
    // a temp folder on drive c.
    EXPECT_EQ(Temp / "a", View.DriveFolders()->Values(UpperCase(View.Drive()) + "\\"));
}

TEST_F(VelmoraFileViewTest, GoingUpFocusesTheFolderJustLeft)
{
    View.SetFolder(Temp / "a\\b");
    // ".." from b shows a with "b" focused, so the user lands on the folder just left.
    View.SetFolder("..");
    EXPECT_EQ(Temp / "a", View.Folder());
    EXPECT_EQ("b", Focused());

    View.SetFolder(Temp / "a\\b\\c");
    // "\\" jumps from three levels down straight to the root of the shown drive.
    View.SetFolder("\\");
    EXPECT_EQ(Fileutil::RootPath(Temp.Path()), View.Folder());
    // The first folder below the root on the way to where we were.
    const AnsiString below = Temp.Path().substr(3);
    EXPECT_TRUE(SameText(below.substr(0, below.find('\\')), Focused())) << Focused();
    EXPECT_EQ(Fileutil::GetVolumeName(View.Folder()) + "(" + View.Drive() + ")", View.Title());
    // A drive root has no parent entry.
    EXPECT_EQ(-1, View.Files()->IndexOfName(".."));
}

// At a drive root, "..", "\\" and "" all leave the folder as it is, and a missing folder is
// refused. The unchanged ChangeDirs count proves that none of them sent a change-dir notice.
TEST_F(VelmoraFileViewTest, NothingHappensForRootParentEmptyOrMissingFolders)
{
    View.SetFolder(Fileutil::RootPath(Temp.Path()));
    const AnsiString root = View.Folder();
    const int before = ChangeDirs;
    for (const char *path : {"..", "\\", ""})
    {
        View.SetFolder(path);
        EXPECT_EQ(root, View.Folder()) << path;
    }
    View.SetFolder(Temp / "missing");
    EXPECT_EQ(root, View.Folder());
    EXPECT_EQ(before, ChangeDirs);
}

TEST_F(VelmoraFileViewTest, RelativePathsStartFromTheShownFolder)
{
    View.SetFolder(Temp / "a");
    // The process directory is moved away before each relative SetFolder. A correct result can
    // then only come from the shown folder, not from the process directory.
    SetCurrentDirectoryA("C:\\windows");
    View.SetFolder("b");
    EXPECT_EQ(Temp / "a\\b", View.Folder());
    SetCurrentDirectoryA("C:\\windows");
    // "..\\zeta" is resolved from a\b, so a\b\..\zeta gives a\zeta.
    View.SetFolder("..\\zeta");
    EXPECT_EQ(Temp / "a\\zeta", View.Folder());
}

TEST_F(VelmoraFileViewTest, PathsFromTheRootStayOnTheShownFoldersDrive)
{
    // A file dialog may leave the process's current directory on another drive.
    const AnsiString elsewhere = std::toupper(Temp.Path()[0]) == 'C' ? "Z:\\" : "C:\\windows";
    const AnsiString inner = Temp / "a\\b";
    const struct
    {
        AnsiString Path;
        AnsiString Shown;
    } cases[] = {
        {"\\", Fileutil::RootPath(Temp.Path())}, {inner.substr(2), inner}, // "\users\...\a\b"
    };
    for (const auto &c : cases)
    {
        // Each case starts from a on the temp drive, and only then moves the process directory to
        // the other drive.
        View.SetFolder(Temp / "a");
        ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.c_str()));
        EXPECT_TRUE(View.SetFolder(c.Path)) << c.Path;
        // Compared with SameText because the shown folder may differ in letter case from the path
        // built here.
        EXPECT_TRUE(SameText(c.Shown, View.Folder())) << c.Path << " -> " << View.Folder();
    }
}

TEST_F(VelmoraFileViewTest, OpenEntersFoldersAndGoesUpThroughTheParent)
{
    View.SetFolder(Temp / "a");
    // For a focused folder, GetFileName gives its full path inside the shown folder.
    FocusName("b");
    EXPECT_EQ(Temp / "a\\b", View.GetFileName());
    View.Open();
    EXPECT_EQ(Temp / "a\\b", View.Folder());
    EXPECT_EQ((std::vector<AnsiString>{"..", "c", "in-b.txt"}), Entries());
    // Index 0 is the ".." entry. Opening it goes up like SetFolder("..") and focuses "b" again.
    View.SetFocused(0);
    View.Open();
    EXPECT_EQ(Temp / "a", View.Folder());
    EXPECT_EQ("b", Focused());

    // A file is started through the shell, relative to the shown folder; the list stays.
    Temp.WriteFile("a\\mark.cmd", "echo done> opened.txt\r\n");
    // A Refresh given a name focuses that entry after the rescan, so the new mark.cmd can be
    // opened without FocusName.
    View.Refresh("mark.cmd", false);
    EXPECT_EQ(Temp / "a\\mark.cmd", View.GetFileName());
    // The shell runs mark.cmd with a as its directory, so its echo writes opened.txt into a. The
    // view itself stays on a.
    View.Open();
    EXPECT_EQ(Temp / "a", View.Folder());
    const AnsiString marker = Temp / "a\\opened.txt";
    // The started command runs on its own, so the marker is polled: at most 200 waits of 50 ms,
    // about ten seconds, before the final check.
    for (int i = 0; i < 200 && GetFileAttributesA(marker.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(50);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(marker.c_str()));
}

TEST_F(VelmoraFileViewTest, OpenEventCanTakeOverAndDriveItemsGiveTheirRoot)
{
    View.SetFolder(Temp / "a");
    int opened = 0;
    // Setting Handled tells the view that the owner has opened the entry. The view then does
    // nothing more, so the folder stays a although "b" is a folder.
    View.OnOpen = [&opened](TObject *, bool &Handled) {
        ++opened;
        Handled = true;
    };
    FocusName("b");
    View.Open();
    EXPECT_EQ(1, opened);
    EXPECT_EQ(Temp / "a", View.Folder());

    // Drive items are found by lower-case names such as "c:\\", while their file name is the
    // upper-case root. This part needs a drive C.
    FocusName("c:\\");
    EXPECT_EQ("C:\\", View.GetFileName());
}

TEST_F(VelmoraFileViewTest, DrivesRememberTheirLastFolder)
{
    View.SetFolder(Temp / "a\\b");
    // The ASSERT stops the test here if Z:\tmp cannot be shown on this machine.
    View.SetFolder("Z:\\tmp");
    ASSERT_EQ("Z:\\tmp", View.Folder());
    // SetDrive returns to the folder last shown on that drive. The expected a\b assumes the temp
    // folder lies on drive C.
    View.SetDrive("C:");
    EXPECT_EQ(Temp / "a\\b", View.Folder());
    // A lower-case letter without a colon names the drive as well.
    View.SetDrive("z");
    EXPECT_EQ("Z:\\tmp", View.Folder());
    // One remembered folder per drive visited: C and Z.
    EXPECT_EQ(2, View.DriveFolders()->Count());

    // The drive shown again, or a drive that does not exist: nothing happens.
    const int before = ChangeDirs;
    // "Z:\\" names the drive already shown, and "Q:" a drive that is not there. Neither one
    // changes the folder or sends a change-dir notice.
    View.SetDrive("Z:\\");
    View.SetDrive("Q:");
    EXPECT_EQ("Z:\\tmp", View.Folder());
    EXPECT_EQ(before, ChangeDirs);

    // A drive item opens its drive.
    FocusName("c:\\");
    // Opening a drive item acts like SetDrive on its letter, so C brings back a\b.
    View.Open();
    EXPECT_EQ(Temp / "a\\b", View.Folder());
}

TEST_F(VelmoraFileViewTest, ForgottenFolderOfADriveFallsBackToItsRoot)
{
    // DriveFolders holds "drive=folder" lines. This one points Z at a folder that does not exist,
    // so SetDrive must fall back to Z's root.
    View.DriveFolders()->Add("Z:\\=Z:\\no\\such\\folder");
    View.SetFolder(Temp / "a");
    View.SetDrive("Z:");
    EXPECT_EQ("Z:\\", View.Folder());
}

TEST_F(VelmoraFileViewTest, FilterListsEachMatchingFileOnceAndIgnoresCaseChanges)
{
    View.SetFolder(Temp / "a");
    // x.txt matches both *.txt and x.*, yet it is listed once. "..\\*.doc" does not match w.doc in
    // a, so w.doc is left out, while ".." and the folders are never filtered.
    View.SetFilter("*.txt;x.*;..\\*.doc");
    EXPECT_EQ((std::vector<AnsiString>{"..", "b", "zeta", "b.txt", "x.txt"}), Entries());
    const int before = Refreshes;
    // A filter that differs only in case sends no refresh notice and keeps the spelling first
    // given.
    View.SetFilter("*.TXT;X.*;..\\*.DOC");
    EXPECT_EQ(before, Refreshes);
    EXPECT_EQ("*.txt;x.*;..\\*.doc", View.Filter());
}

TEST_F(VelmoraFileViewTest, SortKeepsTheFocusedEntry)
{
    View.SetFolder(Temp / "a");
    FocusName("w.doc");
    // Descending order reverses the folders and the files separately. ".." stays first and folders
    // stay before files.
    View.SetDescend(true);
    EXPECT_EQ((std::vector<AnsiString>{"..", "zeta", "b", "x.txt", "w.doc", "b.txt"}), Entries());
    EXPECT_EQ("w.doc", Focused());
    // By extension and still descending, txt comes before doc, and within txt x.txt comes before
    // b.txt.
    View.SetSortType(fstExt);
    EXPECT_EQ((std::vector<AnsiString>{"..", "zeta", "b", "x.txt", "b.txt", "w.doc"}), Entries());
    EXPECT_EQ("w.doc", Focused());
}

TEST_F(VelmoraFileViewTest, UnsortedListKeepsGroupsAndSelection)
{
    View.SetFolder(Temp / "a");
    FocusName("x.txt");
    // w.doc is marked directly on its item, not through Select.
    View.Files()->Get(View.Files()->IndexOfName("w.doc"))->SetSelected(true);
    // fstNone keeps the listing order, yet ".." first and the folders after it remain. The focus
    // and the mark survive the re-sort.
    View.SetSortType(fstNone);
    const std::vector<AnsiString> entries = Entries();
    ASSERT_EQ(6u, entries.size());
    EXPECT_EQ("..", entries[0]);
    EXPECT_EQ(fkFolder, View.Files()->Get(1)->GetKind());
    EXPECT_EQ(fkFolder, View.Files()->Get(2)->GetKind());
    EXPECT_EQ("x.txt", Focused());
    EXPECT_TRUE(View.Files()->Get(View.Files()->IndexOfName("w.doc"))->Selected());
    EXPECT_EQ(1, View.SelCount());
    // The selection is w.doc alone: five bytes.
    EXPECT_EQ(5u, View.SelSize());
}

TEST_F(VelmoraFileViewTest, HiddenEntriesFollowViewHiddenAndTheFocusStays)
{
    // SetFileAttributesA replaces all attributes, leaving x.txt hidden only.
    SetFileAttributesA((Temp / "a\\x.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    View.SetFolder(Temp / "a");
    EXPECT_EQ(-1, View.Files()->IndexOfName("x.txt"));
    FocusName("zeta");
    // Turning ViewHidden on rescans. The focus stays on zeta by name even though x.txt now joins
    // the list.
    View.SetViewHidden(true);
    EXPECT_NE(-1, View.Files()->IndexOfName("x.txt"));
    EXPECT_EQ("zeta", Focused());
}

TEST_F(VelmoraFileViewTest, OwnerDataFillsTheListAndNeverOpensFromTheDisk)
{
    View.SetFolder(Temp / "a");
    bool addDrives = true;
    // The handler replaces the whole listing. Handled decides whether drive items follow it: true
    // adds them, false leaves them out, as the last lines check.
    View.OnOwnerData = [this, &addDrives](TObject *, bool &Handled) {
        View.Files()->Clear();
        View.Files()->Add("..", "", FILE_ATTRIBUTE_DIRECTORY, FILETIME{}, 0);
        View.Files()->Add("b", "", FILE_ATTRIBUTE_DIRECTORY, FILETIME{}, 0);
        View.Files()->AddFile("inside.txt", 7, 0, FILETIME{});
        Handled = addDrives;
    };
    // OnGetTitle supplies the title for the owner's folder, since it is not a disk folder.
    View.OnGetTitle = [](TObject *, AnsiString &Title) { Title = "archive.zip"; };
    View.SetOwnerData(true);
    // With OwnerData on, "archive.zip\\" is not looked up on disk and is shown exactly as given.
    View.SetFolder("archive.zip\\");
    EXPECT_EQ("archive.zip\\", View.Folder());
    EXPECT_EQ("archive.zip", View.Title());
    View.Refresh("inside.txt", false);
    EXPECT_EQ((std::vector<AnsiString>{"..", "b", "inside.txt"}), Entries());
    EXPECT_GT(DriveItems(), 0);
    EXPECT_EQ("inside.txt", Focused());

    // "b" is also a folder on the disk beside us: opening it must not go there.
    FocusName("b");
    View.Open();
    EXPECT_EQ("archive.zip\\", View.Folder());
    // The process directory is still a, so no disk folder was entered.
    EXPECT_EQ(Temp / "a", GetCurrentDir());

    // The next listing returns Handled false, so no drive items are added.
    addDrives = false;
    View.Refresh("", false);
    EXPECT_EQ(0, DriveItems());
}

TEST_F(VelmoraFileViewTest, RefreshMarksAgainEveryMarkedNameSpelledAsItWas)
{
    // An archive may hold names that differ only in case; another program may change a name's
    // case meanwhile.
    struct Case
    {
        // Before and After are the names listed by two successive refreshes. Marked names are
        // selected in between, and Expected lists the names marked afterwards, in list order.
        std::vector<AnsiString> Before, Marked, After, Expected;
    };
    // Four cases. Two names that differ only in case both keep their marks. A mark on "A.txt" does
    // not spill onto "a.txt". A name re-cased by another program (Readme.txt to README.TXT) keeps
    // its mark under the new spelling. A name gone from the listing drops its mark.
    const Case cases[] = {
        {{"a.txt", "A.txt", "b.txt"},
         {"a.txt", "A.txt"},
         {"a.txt", "A.txt", "b.txt"},
         {"a.txt", "A.txt"}},
        {{"a.txt", "A.txt"}, {"A.txt"}, {"a.txt", "A.txt"}, {"A.txt"}},
        {{"Readme.txt", "x.txt"}, {"Readme.txt"}, {"x.txt", "README.TXT"}, {"README.TXT"}},
        {{"gone.txt", "x.txt"}, {"gone.txt", "x.txt"}, {"x.txt"}, {"x.txt"}},
    };
    std::vector<AnsiString> listing;
    // The handler reads listing by reference, so each Refresh lists whatever the loop stored last.
    View.OnOwnerData = [this, &listing](TObject *, bool &) {
        View.Files()->Clear();
        View.Files()->Add("..", "", FILE_ATTRIBUTE_DIRECTORY, FILETIME{}, 0);
        for (const AnsiString &name : listing)
            View.Files()->AddFile(name, 1, 0, FILETIME{});
    };
    // Unsorted order keeps the listing order, so the marked names can be compared as sequences.
    View.SetSortType(fstNone);
    View.SetOwnerData(true);
    for (const Case &c : cases)
    {
        listing = c.Before;
        // The first Refresh passes false; the later one passes true after the listing changes, and
        // the check shows which marks it carried over.
        View.Refresh("", false);
        for (const AnsiString &name : c.Marked)
            for (int i = 0; i < View.Files()->Count(); ++i)
                if (View.Files()->Get(i)->GetFullName() == name)
                    View.Select(i);
        listing = c.After;
        View.Refresh("", true);
        std::vector<AnsiString> marked;
        for (int i = 0; i < View.Files()->Count(); ++i)
            if (View.Files()->Get(i)->Selected())
                marked.push_back(View.Files()->Get(i)->GetFullName());
        EXPECT_EQ(c.Expected, marked) << c.Before[0] << " " << c.Marked[0];
        // SelCount must equal the marks counted item by item.
        EXPECT_EQ(static_cast<int>(c.Expected.size()), View.SelCount());
    }
}

TEST_F(VelmoraFileViewTest, RefreshClosesItsBracketWhenTheListingFails)
{
    View.SetFolder(Temp / "a");
    View.SetOwnerData(true);
    // The handler throws on every listing, as a broken archive would.
    View.OnOwnerData = [](TObject *, bool &) { throw std::runtime_error("bad archive"); };
    const int before = Refreshes;
    EXPECT_THROW(View.Refresh("", false), std::runtime_error);
    // IsUpdating is false, so the update bracket closed while the exception passed through.
    // Refreshes rose by exactly one, so the change notice still went out once.
    EXPECT_FALSE(View.Files()->IsUpdating());
    EXPECT_EQ(before + 1, Refreshes);
}

// The control with its shell lookups open to the tests.
class TShellFileView : public TVelmoraFileView
{
  public:
    using TVelmoraFileView::GetFileType;
    using TVelmoraFileView::GetImageIndex;
    using TVelmoraFileView::TVelmoraFileView;

    // Gives nullptr when no entry has that full name.
    TFile *Entry(const AnsiString &FullName) const
    {
        const int i = Files()->IndexOfName(FullName);
        return i >= 0 ? Files()->Get(i) : nullptr;
    }
    // Gives -2 for a missing entry, so a failed lookup cannot be mistaken for an unset index or a
    // real image. Large picks LargeImages, otherwise SmallImages.
    int ImageOf(const AnsiString &FullName, bool Large = false)
    {
        TFile *item = Entry(FullName);
        if (!item)
            return -2;
        GetImageIndex(item, Large ? LargeImages() : SmallImages());
        return item->ImageIndex;
    }
    AnsiString TypeOf(const AnsiString &FullName)
    {
        // Gives "<no entry>" for a missing name, then runs GetFileType and reads back the item's
        // type name.
        TFile *item = Entry(FullName);
        if (!item)
            return "<no entry>";
        GetFileType(item);
        return item->TypeName();
    }
};

TEST_F(VelmoraFileViewTest, ShellGivesIconsAndTypeNamesTheParentItsOwnArrow)
{
    // A private view of the test's own type, so the protected lookups can be called.
    TShellFileView view(nullptr);
    view.SetFolder(Temp / "a");
    // Every check in the loop runs once for the small image list and once for the large one.
    for (const bool large : {false, true})
    {
        SCOPED_TRACE(large ? "large" : "small");
        // The parent entry gets UpImage in both sizes. The next line also pins the value of that
        // constant.
        EXPECT_EQ(TSysImageList::UpImage, view.ImageOf("..", large));
        EXPECT_EQ(0x7FFFFFFF, view.ImageOf("..", large));
        // A folder, two files and a drive item get shell image indices: not negative and below
        // OwnImageBase.
        for (const char *name : {"b", "x.txt", "w.doc", "c:\\"})
        {
            const int index = view.ImageOf(name, large);
            EXPECT_GE(index, 0) << name;
            EXPECT_LT(index, TSysImageList::OwnImageBase) << name;
        }
    }
    // Two files of one extension share the icon; the cache holds each extension once.
    Temp.WriteFile("a\\y.TXT", "");
    view.Refresh("", false);
    EXPECT_EQ(view.ImageOf("x.txt"), view.ImageOf("y.TXT"));

    // The parent's type name comes from the IDS_FILELIST_PARENT_TYPE resource, which reads "Parent
    // Folder" here.
    EXPECT_EQ(LoadStr(IDS_FILELIST_PARENT_TYPE), view.TypeOf(".."));
    EXPECT_EQ("Parent Folder", view.TypeOf(".."));
    EXPECT_NE("", view.TypeOf("b"));
    EXPECT_NE("", view.TypeOf("x.txt"));
    EXPECT_NE("", view.TypeOf("c:\\"));
}

TEST_F(VelmoraFileViewTest, ArchiveMembersGoByNameAlone)
{
    TShellFileView view(nullptr);
    view.SetFolder(Temp / "a");
    // Archive members are listed by the owner with no disk files behind them, two executables
    // among them.
    view.OnOwnerData = [&view](TObject *, bool &) {
        view.Files()->Clear();
        view.Files()->Add("..", "", FILE_ATTRIBUTE_DIRECTORY, FILETIME{}, 0);
        view.Files()->Add("inner", "", FILE_ATTRIBUTE_DIRECTORY, FILETIME{}, 0);
        view.Files()->AddFile("setup.exe", 7, 0, FILETIME{});
        view.Files()->AddFile("other.EXE", 7, 0, FILETIME{});
    };
    view.SetOwnerData(true);
    view.SetFolder("archive.zip\\");
    view.Refresh("", false);
    EXPECT_EQ(TSysImageList::UpImage, view.ImageOf(".."));
    EXPECT_GE(view.ImageOf("inner"), 0);
    // Even executables inside an archive get the generic icon of their extension.
    EXPECT_GE(view.ImageOf("setup.exe"), 0);
    // setup.exe and other.EXE share one index: members are looked up by extension, case aside, not
    // as individual files. ShellAttributes stays 0.
    EXPECT_EQ(view.ImageOf("setup.exe"), view.ImageOf("other.EXE"));
    EXPECT_EQ(0u, view.Entry("setup.exe")->ShellAttributes);
    EXPECT_EQ("File Folder", view.TypeOf("inner"));
    // A member folder's type also comes from a resource string. Owner data loads no descriptions,
    // so HasDescript is false.
    EXPECT_EQ(LoadStr(IDS_FILELIST_FOLDER_TYPE), view.TypeOf("inner"));
    EXPECT_FALSE(view.HasDescript());
}

TEST_F(VelmoraFileViewTest, DescriptionsLoadWithEveryScanAndSaveBack)
{
    // descript.dat holds name=description lines. "X.TXT" finds x.txt whatever the case, and "not
    // listed" matches no entry.
    Temp.WriteFile("a\\descript.dat",
                   "X.TXT=the x file\r\nzeta=last folder\r\nnot listed=gone\r\n");
    View.SetFolder(Temp / "a");
    EXPECT_TRUE(View.HasDescript());
    const auto description = [this](const AnsiString &Name) {
        return View.Files()->Get(View.Files()->IndexOfName(Name))->Description();
    };
    EXPECT_EQ("the x file", description("x.txt"));
    EXPECT_EQ("last folder", description("zeta"));
    EXPECT_EQ("", description("b.txt"));

    View.Files()->Get(View.Files()->IndexOfName("b.txt"))->SetDescription("new");
    View.SaveDescript();
    // Saved in list order (the folder zeta, then the files b.txt and x.txt) and spelled as listed,
    // with CRLF endings. The unmatched "not listed" line is dropped, and the file is given the
    // hidden attribute.
    EXPECT_EQ("zeta=last folder\r\nb.txt=new\r\nx.txt=the x file\r\n",
              Temp.ReadFile("a\\descript.dat"));
    EXPECT_TRUE(GetFileAttributesA((Temp / "a\\descript.dat").c_str()) & FILE_ATTRIBUTE_HIDDEN);

    // A folder without the file has no descriptions.
    View.SetFolder("b");
    EXPECT_FALSE(View.HasDescript());
    // Back in a, the rescan loads the file again.
    View.SetFolder("..");
    EXPECT_TRUE(View.HasDescript());

    // Removing the last description removes the file.
    for (int i = 0; i < View.Files()->Count(); ++i)
        View.Files()->Get(i)->SetDescription("");
    View.SaveDescript();
    EXPECT_FALSE(View.HasDescript());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((Temp / "a\\descript.dat").c_str()));
}

} // namespace

// The control in a window: painting, paging, keyboard and mouse.
#include "controls/Tooltip.h"
#include "support/MessagePump.h"
#include "support/WindowTesting.h"

namespace
{

// Window fixture: a 300 by 200 form with the view filling its client area. The folder many holds
// sub and file00 to file39, all empty, so the list is "..", "sub", the forty files, then the drive
// items, which is more than one page.
class FileViewWindowTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        char current[MAX_PATH + 1] = {};
        GetCurrentDirectoryA(MAX_PATH, current);
        FSavedDir = current;
        ASSERT_TRUE(CreateDirectoryA((Temp / "many").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((Temp / "many\\sub").c_str(), nullptr));
        // %02d keeps the names in numeric order when sorted, file00 to file39.
        for (int i = 0; i < 40; ++i)
            Temp.WriteFile(Format("many\\file%02d.txt", i), "");
        // The form owns the view, so View is never deleted here; resetting form in TearDown takes
        // it down.
        form.reset(MakeTestForm(300, 200));
        View = new TVelmoraFileView(form.get());
        View->SetParent(form.get());
        View->SetAlign(alClient);
        form->Show();
        View->SetFolder(Temp / "many");
        View->SetFocus();
        // Pump handles the pending messages, so the view is laid out and focused before each test
        // starts.
        Pump();
    }
    void TearDown() override
    {
        form.reset();
        SetCurrentDirectoryA(FSavedDir.c_str());
        WindowTest::TearDown();
    }
    AnsiString Focused() const
    {
        const TFile *f = View->GetItemFocused();
        return f ? f->GetFullName() : AnsiString("<none>");
    }
    // A client point in the middle of the row that shows entry Index of the page.
    TPoint RowPoint(int Row) const
    {
        // x = 20 lies past the selection area, where SelectAreaAt gives -1. Each row starts 24 + 1
        // pixels down, and half a row height centres the point. With 18-pixel rows, row 2 gives y
        // = 25 + 36 + 9 = 70.
        return Point(20, 24 + 1 + Row * View->RowHeight() + View->RowHeight() / 2);
    }

    fwtest::TempFolder Temp;
    std::unique_ptr<TForm> form;
    TVelmoraFileView *View = nullptr;

  private:
    AnsiString FSavedDir;
};

TEST_F(FileViewWindowTest, ArrowsHomeEndAndPagesMoveTheFocus)
{
    // The page must hold more than two rows and fewer than all entries, so paging has room to
    // move.
    const int page = View->PageSize();
    ASSERT_GT(page, 2);
    ASSERT_LT(page, View->Files()->Count());
    const HWND wnd = View->Handle();
    PressKey(wnd, VK_DOWN);
    EXPECT_EQ(1, View->ItemIndex());
    PressKey(wnd, VK_NEXT); // first to the end of the page shown
    EXPECT_EQ(page - 1, View->ItemIndex());
    EXPECT_EQ(0, View->TopIndex());
    PressKey(wnd, VK_NEXT); // then a page on
    EXPECT_EQ(2 * page - 1, View->ItemIndex());
    EXPECT_EQ(page, View->TopIndex()); // the page that holds the focus is shown
    // End goes to the last item, which is a drive item.
    PressKey(wnd, VK_END);
    EXPECT_EQ(View->Files()->Count() - 1, View->ItemIndex());
    PressKey(wnd, VK_UP);
    EXPECT_EQ(View->Files()->Count() - 2, View->ItemIndex());
    PressKey(wnd, VK_HOME);
    EXPECT_EQ(0, View->ItemIndex());
    EXPECT_EQ(0, View->TopIndex());
    // PgUp at the top stays at 0.
    PressKey(wnd, VK_PRIOR);
    EXPECT_EQ(0, View->ItemIndex());
}

TEST_F(FileViewWindowTest, EnterOpensAndBackspaceGoesUp)
{
    const HWND wnd = View->Handle();
    PressKey(wnd, VK_DOWN);
    ASSERT_EQ("sub", Focused());
    // Enter opens "sub". Backspace goes up again and focuses "sub".
    PressKey(wnd, VK_RETURN);
    EXPECT_EQ(Temp / "many\\sub", View->Folder());
    PressKey(wnd, VK_BACK);
    EXPECT_EQ(Temp / "many", View->Folder());
    EXPECT_EQ("sub", Focused());
}

TEST_F(FileViewWindowTest, ClickFocusesAndDoubleClickOpens)
{
    const HWND wnd = View->Handle();
    TPoint p = RowPoint(2);
    // A plain click on row 2 focuses file00.txt without opening it.
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(2, View->ItemIndex());

    // The double click opens the entry under the mouse (the folder "sub").
    p = RowPoint(1);
    const TPoint screen = View->ClientToScreen(p);
    // The real cursor is placed on the same point the messages name. The messages follow a real
    // double click: down, up, double-click, up.
    SetCursorPos(screen.x, screen.y);
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    SendMessageA(wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    Pump();
    EXPECT_EQ(Temp / "many\\sub", View->Folder());
}

TEST_F(FileViewWindowTest, DoubleClickInTheSelectionAreaOpensNothing)
{
    const HWND wnd = View->Handle();
    const TPoint p = Point(4, RowPoint(1).y); // the first pixels of the row of "sub"
    // x = 4 lies in row 1's selection area, so SelectAreaAt gives 1; at x = 20 it gives -1.
    EXPECT_EQ(1, View->SelectAreaAt(p.x, p.y));
    EXPECT_EQ(-1, View->SelectAreaAt(20, p.y));
    const TPoint screen = View->ClientToScreen(p);
    SetCursorPos(screen.x, screen.y);
    SendMessageA(wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    Pump();
    // A double click in the selection area does not open "sub".
    EXPECT_EQ(Temp / "many", View->Folder());
}

TEST_F(FileViewWindowTest, ScrollBarAndWheelTurnWholePages)
{
    const HWND wnd = View->Handle();
    const int page = View->PageSize();
    // Scrolling goes by whole pages: one page-down moves TopIndex by a page and the scroll
    // position by 1.
    SendMessageA(wnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(page, View->TopIndex());
    EXPECT_EQ(1, GetScrollPos(wnd, SB_VERT));
    // One positive wheel notch scrolls back a page.
    SendMessageA(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(0, View->TopIndex());
    SendMessageA(wnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 99), 0);
    // Thumb position 99 is past the end and ends on the last page. With 46 entries and pages of 10
    // rows, (46 - 1) / 10 = 4, so TopIndex is 40.
    const int lastPage = (View->Files()->Count() - 1) / page;
    EXPECT_EQ(lastPage * page, View->TopIndex());
    // Scrolling does not move the focus; the next focus move brings its page back.
    EXPECT_EQ(0, View->ItemIndex());
    PressKey(wnd, VK_DOWN);
    // VK_DOWN only brings the focused page back, so TopIndex returns to 0.
    EXPECT_EQ(0, View->TopIndex());
}

TEST_F(FileViewWindowTest, PaintMarksTheFocusedRowInOneCopy)
{
    const TRect client = View->ClientRect();
    TBitmap bitmap;
    bitmap.SetSize(client.right, client.bottom);
    // WM_PAINT with an HDC in wParam paints into the bitmap instead of the window.
    View->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.Canvas()->Handle()));
    // The focused parent entry in the folder colour on the default black background.
    const int x = View->Layout().ColumnWidth - 6;
    EXPECT_EQ(0x4040FF, bitmap.Canvas()->Pixels(x, RowPoint(0).y));
    // Row 3 has no focus, so the same x shows the black background.
    EXPECT_EQ(0x000000, bitmap.Canvas()->Pixels(x, RowPoint(3).y));
    EXPECT_EQ(0x000000, View->Color());
}

TEST_F(FileViewWindowTest, PaintLooksUpTheIconsOfThePageAndDrawsThem)
{
    const TRect client = View->ClientRect();
    TBitmap bitmap;
    bitmap.SetSize(client.right, client.bottom);
    const int page = View->PageSize();
    ASSERT_LT(page, View->Files()->Count());
    View->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.Canvas()->Handle()));
    // Painting looks up icons only for the entries on the page: the first page gets indices, and
    // the rest stay negative until they are shown.
    for (int i = 0; i < View->Files()->Count(); ++i)
        EXPECT_EQ(i < page, View->Files()->Get(i)->ImageIndex >= 0) << i;
    // The parent entry's up-arrow sits in the icon column of the first row: green in the
    // middle, the list's background around it.
    const int top = 24 + 1 + (View->RowHeight() - 16) / 2;
    const TColor arrow = bitmap.Canvas()->Pixels(10 + 8, top + 8);
    EXPECT_GT(GetGValue(arrow), GetRValue(arrow));
    EXPECT_GT(GetGValue(arrow), GetBValue(arrow));
    // The icon cell's top-left corner still shows the background.
    EXPECT_EQ(0x000000, bitmap.Canvas()->Pixels(10, top));
    // A file's icon in a later row draws something in that row's icon column.
    const int row = 3;
    int drawn = 0;
    // Counts the non-black pixels in the 16 by 16 icon cell of row 3.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            drawn += bitmap.Canvas()->Pixels(10 + x, top + row * View->RowHeight() + y) != 0;
    EXPECT_GT(drawn, 0);

    // A second paint draws the known icons into the off-screen copy and asks nothing more.
    TBitmap again;
    again.SetSize(client.right, client.bottom);
    View->Perform(WM_PAINT, reinterpret_cast<WPARAM>(again.Canvas()->Handle()));
    EXPECT_EQ(arrow, again.Canvas()->Pixels(10 + 8, top + 8));
}

TEST_F(FileViewWindowTest, ColumnCountIsFixedOrAutomaticAndSurvivesTheIconView)
{
    EXPECT_TRUE(View->AutoColumn());
    // A fixed count of 2 turns AutoColumn off and gives each column half the client width.
    View->SetColumn(2);
    EXPECT_FALSE(View->AutoColumn());
    EXPECT_EQ(2, View->Column());
    const int width = View->ClientRect().right;
    EXPECT_EQ(width / 2, View->Layout().ColumnWidth);
    TBitmap bitmap;
    bitmap.SetSize(width, View->ClientRect().bottom);
    View->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.Canvas()->Handle()));
    // The line between the columns, in LINE colour.
    EXPECT_EQ(0xFF8080, bitmap.Canvas()->Pixels(width / 2, 60));

    // Painted again so entry 1 surely has an index whose reset can be checked.
    View->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.Canvas()->Handle()));
    ASSERT_GE(View->Files()->Get(1)->ImageIndex, 0);
    // Switching to the icon view resets every image index to -1, and the column count becomes
    // width / 75. A 284-pixel client gives 3.
    View->SetViewStyle(vsIcon);
    for (int i = 0; i < View->Files()->Count(); ++i)
        EXPECT_EQ(-1, View->Files()->Get(i)->ImageIndex) << i;
    EXPECT_EQ(width / 75, View->Column());
    // Row by row: the second cell of the first row holds entry 1.
    const TFile *second = View->GetItemAt(View->Layout().ColumnWidth + 5, 24 + 10);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(1, second->Index());
    // The next paint looks up the icon view's images again.
    View->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.Canvas()->Handle()));
    EXPECT_GE(View->Files()->Get(1)->ImageIndex, 0);
    // Spacing changes take effect at once in the icon view.
    View->SetIconHSpacing(8);
    // An icon spacing of 8 gives width / 40 columns at once, without a repaint.
    EXPECT_EQ(width / 40, View->Column());

    View->SetViewStyle(vsList);
    // Back in the list view, the fixed count of 2 returns.
    EXPECT_EQ(2, View->Column());
    View->SetColumn(0);
    EXPECT_TRUE(View->AutoColumn());
    View->SetAutoColumn(false); // ignored: a fixed count is set through Column
    EXPECT_TRUE(View->AutoColumn());
}

TEST_F(FileViewWindowTest, TinyWindowsAndShrinkingListsStayOnAPageThatExists)
{
    // With a 6 by 6 client area, the page still holds at least one row, no item lies at (3, 3),
    // and End still reaches the last entry.
    form->SetClientSize(6, 6);
    Pump();
    TBitmap bitmap;
    bitmap.SetSize(6, 6);
    View->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.Canvas()->Handle()));
    EXPECT_GT(View->PageSize(), 0);
    EXPECT_EQ(nullptr, View->GetItemAt(3, 3));
    PressKey(View->Handle(), VK_END);
    EXPECT_EQ(View->Files()->Count() - 1, View->ItemIndex());

    // Back at full size, End scrolls, so TopIndex leaves 0.
    form->SetClientSize(300, 200);
    Pump();
    PressKey(View->Handle(), VK_END);
    ASSERT_GT(View->TopIndex(), 0);
    {
        // TFilesUpdate brackets the deletions. When the scope ends, the view finds only three
        // entries left and brings TopIndex and the scroll position back to 0.
        TFilesUpdate update(*View->Files());
        while (View->Files()->Count() > 3)
            View->Files()->Delete(View->Files()->Count() - 1);
    }
    EXPECT_EQ(0, View->TopIndex());
    EXPECT_EQ(0, GetScrollPos(View->Handle(), SB_VERT));
    bitmap.SetSize(300, 200);
    // Painting must still work on the shortened list.
    View->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.Canvas()->Handle()));
}

// --- Keyboard, type-ahead and selection on the real window ------------------------------------

// Sends the characters of Text as WM_CHAR, as TranslateMessage would hand them over.
static void TypeText(HWND Wnd, const AnsiString &Text)
{
    // The BYTE cast sends characters above 0x7F as 128 to 255 rather than as sign-extended values.
    // lParam 1 is a repeat count of one.
    for (const char c : Text)
        SendMessageA(Wnd, WM_CHAR, static_cast<BYTE>(c), 1);
}

TEST_F(FileViewWindowTest, WantsCharactersAndArrows)
{
    // The view asks only for characters and arrow keys from the dialog manager.
    const LRESULT code = SendMessageA(View->Handle(), WM_GETDLGCODE, 0, 0);
    EXPECT_EQ(DLGC_WANTCHARS | DLGC_WANTARROWS, code);
}

TEST_F(FileViewWindowTest, TypingSearchesNamesAndCapitalsWithoutCapsLockDoNothing)
{
    std::vector<AnsiString> texts;
    // Records every change of the search text, so the tests can check what was reported.
    View->OnFindChange = [&texts](TObject *, const AnsiString &Text) { texts.push_back(Text); };
    const HWND wnd = View->Handle();
    TypeText(wnd, "SU"); // Shift+S, Shift+U with Caps Lock off: commands, not a search
    EXPECT_EQ(0, View->ItemIndex());
    EXPECT_TRUE(texts.empty());
    TypeText(wnd, "su");
    // Lower-case "su" finds "sub".
    EXPECT_EQ("sub", Focused());
    EXPECT_EQ("su", View->FindText());
    TypeText(wnd, "\x1b"); // Escape clears the text, the focus stays
    EXPECT_EQ("", View->FindText());
    EXPECT_EQ("sub", Focused());

    // Searches from the focus for a name that starts with "file12".
    TypeText(wnd, "file12");
    EXPECT_EQ("file12.txt", Focused());
    // Backspace edits the search: "file1" finds file12.txt itself (from the focus on).
    TypeText(wnd, "\b");
    EXPECT_EQ("file1", View->FindText());
    EXPECT_EQ("file12.txt", Focused());
    // Nothing begins with "file1q", nor with "q": the text stays for Backspace, the focus too.
    texts.clear();
    TypeText(wnd, "q");
    EXPECT_EQ("file1q", View->FindText());
    EXPECT_EQ("file12.txt", Focused());
    EXPECT_EQ(std::vector<AnsiString>{"file1q"}, texts);
    // A dot with an empty text searches nothing: only the empty text is reported.
    TypeText(wnd, "\x1b");
    texts.clear();
    TypeText(wnd, ".");
    // "." on an empty text searches nothing: only the empty text is reported and the focus stays.
    EXPECT_EQ(std::vector<AnsiString>{""}, texts);
    EXPECT_EQ("file12.txt", Focused());

    // With Caps Lock on, capitals search too.
    SetKey(VK_CAPITAL, true);
    TypeText(wnd, "FILE3");
    // "FILE3" now searches and lands on file30.txt, the first of file30 to file39.
    EXPECT_EQ("file30.txt", Focused());
}

TEST_F(FileViewWindowTest, InputMethodCharactersSearchToo)
{
    const HWND wnd = View->Handle();
    // A single-byte character through the input method is taken as typed.
    SendMessageA(wnd, WM_IME_CHAR, 's', 1);
    SendMessageA(wnd, WM_IME_CHAR, 'u', 1);
    EXPECT_EQ("su", View->FindText());
    EXPECT_EQ("sub", Focused());
    // A double-byte character adds both its bytes; no name here begins so: kept, unmatched.
    SendMessageA(wnd, WM_IME_CHAR, 0x82A0, 1);
    EXPECT_EQ("su\x82\xA0", View->FindText());
    EXPECT_EQ("sub", Focused());
}

TEST_F(FileViewWindowTest, TypeAheadFindsAccentedNamesInAnyCase)
{
    Temp.WriteFile("many\\\xC9t\xE9.txt", ""); // Été.txt
    View->Refresh("", false);
    ASSERT_NE(-1, View->Files()->IndexOfName("\xC9t\xE9.txt"));
    TypeText(View->Handle(), "\xE9T"); // éT (Caps Lock off: only ASCII capitals are commands)
    EXPECT_EQ("\xC9t\xE9.txt", Focused());
}

TEST_F(FileViewWindowTest, RetypedLastCharacterRestartsFromTheNextEntry)
{
    const HWND wnd = View->Handle();
    TypeText(wnd, "file05");
    ASSERT_EQ("file05.txt", Focused());
    // "file05f" matches nothing; "f" alone matches from the entry after the focus.
    TypeText(wnd, "f");
    EXPECT_EQ("f", View->FindText());
    // The focus moves to file06.txt, the first entry after file05.txt that begins with "f".
    EXPECT_EQ("file06.txt", Focused());
    // The next match of the text.
    View->FindNext();
    // FindNext moves on to the next match of the same text.
    EXPECT_EQ("file07.txt", Focused());
}

TEST_F(FileViewWindowTest, SpaceMarksTheFocusedEntryAndMovesOn)
{
    int changes = 0;
    // Counts only mark changes. Space on ".." changes nothing, so two marks give 2.
    View->OnChangeSelected = [&changes](TObject *) { ++changes; };
    const HWND wnd = View->Handle();
    PressKey(wnd, VK_SPACE); // ".." is never marked, the focus still moves on
    EXPECT_EQ(1, View->ItemIndex());
    EXPECT_EQ(0, View->SelCount());
    PressKey(wnd, VK_DOWN);
    // Each Space marks the focused entry and moves on: 2 and 3 are marked and the focus ends on 4.
    PressKey(wnd, VK_SPACE);
    PressKey(wnd, VK_SPACE);
    EXPECT_TRUE(View->Files()->Get(2)->Selected());
    EXPECT_TRUE(View->Files()->Get(3)->Selected());
    EXPECT_EQ(4, View->ItemIndex());
    EXPECT_EQ(2, View->SelCount());
    EXPECT_EQ(2, changes);
    PressKey(wnd, VK_UP);
    // Up returns to 3, and Space there removes its mark.
    PressKey(wnd, VK_SPACE); // unmarks
    EXPECT_FALSE(View->Files()->Get(3)->Selected());
    EXPECT_EQ(1, View->SelCount());
}

TEST_F(FileViewWindowTest, KeysTheOwnerClearsAreNotUsedAfterwards)
{
    // Clearing Key in OnKeyDown keeps the view from using it. Down still moves to 1, but Space
    // neither marks nor moves.
    View->OnKeyDown = [](TObject *, WORD &Key, TShiftState) {
        if (Key == VK_SPACE)
            Key = 0;
    };
    PressKey(View->Handle(), VK_DOWN);
    PressKey(View->Handle(), VK_SPACE);
    EXPECT_EQ(0, View->SelCount());
    EXPECT_EQ(1, View->ItemIndex());
}

TEST_F(FileViewWindowTest, CtrlKeysJumpBetweenFoldersFilesAndDrives)
{
    const HWND wnd = View->Handle();
    const int count = View->Files()->Count();
    const int drives = View->Files()->CountOf(fkDrive);
    SetKey(VK_CONTROL, true);
    // Ctrl+Home jumps to the first file, past ".." and "sub". Ctrl+PgDn jumps to the last folder,
    // "sub". Ctrl+End jumps to the first drive item, at count - drives. Ctrl+PgUp jumps to the
    // top.
    PressKey(wnd, VK_HOME);
    EXPECT_EQ("file00.txt", Focused());
    PressKey(wnd, VK_NEXT);
    EXPECT_EQ("sub", Focused());
    PressKey(wnd, VK_END);
    EXPECT_EQ(count - drives, View->ItemIndex());
    PressKey(wnd, VK_PRIOR);
    EXPECT_EQ(0, View->ItemIndex());
    SetKey(VK_CONTROL, false);
    // Without Ctrl, VK_OEM_6 goes to the last item and VK_OEM_4 to the first drive item.
    PressKey(wnd, VK_OEM_6);
    EXPECT_EQ(count - 1, View->ItemIndex());
    PressKey(wnd, VK_OEM_4);
    EXPECT_EQ(count - drives, View->ItemIndex());

    // A folder without files: Ctrl+End does nothing.
    View->SetFolder("sub");
    SetKey(VK_CONTROL, true);
    PressKey(wnd, VK_END);
    EXPECT_EQ(0, View->ItemIndex());
}

TEST_F(FileViewWindowTest, KeyOnAFocusOffThePageOnlyBringsItsPageBack)
{
    const HWND wnd = View->Handle();
    // A page-down scroll leaves the focus on 0, which is now off the page.
    SendMessageA(wnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    ASSERT_GT(View->TopIndex(), 0);
    PressKey(wnd, VK_DOWN);
    EXPECT_EQ(0, View->TopIndex());
    EXPECT_EQ(0, View->ItemIndex()); // the key did nothing else
    PressKey(wnd, VK_DOWN);
    // The second Down acts normally.
    EXPECT_EQ(1, View->ItemIndex());
}

TEST_F(FileViewWindowTest, ShiftClickMarksTheRangeFromTheFocusInclusive)
{
    const HWND wnd = View->Handle();
    // Focus 6 anchors the range. Entry 8 is marked beforehand.
    View->SetFocused(6);
    View->Files()->Get(2)->SetSelected(false);
    View->Select(8); // outside the range: stays marked
    const TPoint p = RowPoint(3);
    // wParam carries MK_SHIFT. Shift-clicking row 3 marks 3 to 6, which with 8 makes five marks,
    // and moves the focus to 3.
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(p.x, p.y));
    SendMessageA(wnd, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(p.x, p.y));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ((i >= 3 && i <= 6) || i == 8, View->Files()->Get(i)->Selected()) << i;
    EXPECT_EQ(5, View->SelCount());
    EXPECT_EQ(3, View->ItemIndex());

    // Shift+click on the focused entry itself marks nothing more.
    View->DeselectAll(true);
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(p.x, p.y));
    SendMessageA(wnd, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(0, View->SelCount());

    // Up to the top: ".." stays unmarked.
    const TPoint top = RowPoint(0);
    // The range 0 to 3 skips "..", leaving three marks.
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(top.x, top.y));
    SendMessageA(wnd, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(top.x, top.y));
    EXPECT_FALSE(View->Files()->Get(0)->Selected());
    EXPECT_EQ(3, View->SelCount()); // sub, file00, file01
}

TEST_F(FileViewWindowTest, CtrlClickOnTheNameAndPlainClickInTheSelectionAreaToggle)
{
    const HWND wnd = View->Handle();
    const TPoint name = RowPoint(4);
    // A Ctrl-click on the name toggles entry 4 on.
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(name.x, name.y));
    SendMessageA(wnd, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(name.x, name.y));
    EXPECT_TRUE(View->Files()->Get(4)->Selected());
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(name.x, name.y));
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(name.x, name.y));
    EXPECT_TRUE(View->Files()->Get(4)->Selected()); // a plain click on the name only focuses

    // x = 4 lies in the selection area: a plain click there toggles entry 5 and focuses it, giving
    // two marks.
    const TPoint area = Point(4, RowPoint(5).y);
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(area.x, area.y));
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(area.x, area.y));
    EXPECT_TRUE(View->Files()->Get(5)->Selected());
    EXPECT_EQ(5, View->ItemIndex());
    EXPECT_EQ(2, View->SelCount());
}

TEST_F(FileViewWindowTest, SweepingDownFiveAndBackTwoLeavesThreeBesidesTheAnchor)
{
    const HWND wnd = View->Handle();
    // Sends a mouse move with the left button held, to the name column of the given row.
    const auto moveTo = [wnd, this](int Row) {
        const TPoint p = RowPoint(Row);
        SendMessageA(wnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    };
    const TPoint area = Point(4, RowPoint(3).y);
    // A press in row 3's selection area marks it and anchors the sweep.
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(area.x, area.y));
    // The sweep down to row 8 marks 4 to 8. Moving back to 6 unmarks 8 and 7, leaving 3 to 6: four
    // marks, three beside the anchor.
    for (int row = 4; row <= 8; ++row)
        moveTo(row);
    moveTo(7);
    moveTo(6);
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(area.x, area.y));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(i >= 3 && i <= 6, View->Files()->Get(i)->Selected()) << i;
    EXPECT_EQ(4, View->SelCount());

    // Sweeping up from "sub" over "..": the parent entry is never marked.
    View->DeselectAll(true);
    const TPoint sub = Point(4, RowPoint(1).y);
    // Anchored on "sub", then dragged up over "..".
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(sub.x, sub.y));
    moveTo(0);
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(sub.x, sub.y));
    EXPECT_FALSE(View->Files()->Get(0)->Selected());
    EXPECT_TRUE(View->Files()->Get(1)->Selected());
}

TEST_F(FileViewWindowTest, ARefreshDuringASweepEndsIt)
{
    const HWND wnd = View->Handle();
    const TPoint area = Point(4, RowPoint(8).y);
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(area.x, area.y));
    // The press marks entry 8 and anchors the sweep there.
    ASSERT_TRUE(View->Files()->Get(8)->Selected());
    {
        // The anchor entry and all after it go.
        TFilesUpdate update(*View->Files());
        // Deletes everything from entry 4 on, the anchor 8 included.
        while (View->Files()->Count() > 4)
            View->Files()->Delete(View->Files()->Count() - 1);
    }
    const TPoint p = RowPoint(2);
    // With the sweep ended, this move marks nothing and the release finds no sweep.
    SendMessageA(wnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(0, View->SelCount());
    for (int i = 0; i < View->Files()->Count(); ++i)
        EXPECT_FALSE(View->Files()->Get(i)->Selected()) << i;
}

TEST_F(FileViewWindowTest, SelectionTotalsPass4GiBAndFollowSelectAll)
{
    // 1ull << 30 is one GiB. Two 3 GiB entries total 6 GiB, past what 32 bits hold.
    constexpr uint64_t gib = 1ull << 30;
    View->Files()->Get(2)->Size = 3 * gib;
    View->Files()->Get(3)->Size = 3 * gib;
    // Entries 2 and 3 count once each, entry 3 despite two calls. ".." at 0, the drive item at the
    // end, -1 and Count are ignored, so two marks remain.
    View->Select(2);
    View->Select(3);
    View->Select(3);
    View->Select(0);
    View->Select(View->Files()->Count() - 1); // a drive item
    View->Select(-1);
    View->Select(View->Files()->Count());
    EXPECT_EQ(2, View->SelCount());
    EXPECT_EQ(6 * gib, View->SelSize());
    // Removing entry 2 leaves 3 GiB.
    View->Deselect(2);
    EXPECT_EQ(3 * gib, View->SelSize());

    // SelectAll(false) marks files only: forty of them, not "sub". The total is 6 GiB again
    // because the other files are empty.
    View->SelectAll(false);
    EXPECT_EQ(40, View->SelCount());
    EXPECT_EQ(6 * gib, View->SelSize());
    EXPECT_FALSE(View->Files()->Get(1)->Selected());
    // SelectAll(true) adds "sub" as well, giving 41.
    View->SelectAll(true);
    EXPECT_EQ(41, View->SelCount());
    // DeselectAll(false) clears files only, so "sub" stays marked.
    View->DeselectAll(false);
    EXPECT_EQ(1, View->SelCount());
    EXPECT_TRUE(View->Files()->Get(1)->Selected());
}

// --- The name tooltip on the real window --------------------------------------------------------

class FileViewTipTest : public FileViewWindowTest
{
  protected:
    void SetUp() override
    {
        FileViewWindowTest::SetUp();
        // "longname", forty x's and ".txt" give a 52-character name that is wider than a column of
        // the 300-pixel window.
        LongName = "longname" + AnsiString(40, 'x') + ".txt";
        Temp.WriteFile("many\\" + LongName, "");
        View->Refresh("", false);
        // A 20 ms hint pause keeps the waits short.
        View->SetHintPause(20);
        Tip = View->ToolTip();
        LongIndex = View->Files()->IndexOfName(LongName);
    }
    // Moves the focus onto the long name (from elsewhere) and waits for its tip.
    bool ShowLongTip()
    {
        // The focus goes to entry 2 first, so reaching LongIndex is always a change, even on a
        // second call.
        View->SetFocused(2);
        View->SetFocused(LongIndex);
        // Returns false if the tip never shows while PumpUntil is waiting.
        return PumpUntil([this] { return Tip->TipShown(); });
    }
    // Lets a pause of HintPause run out many times over.
    static void Wait()
    {
        // Pumps for 300 ms with a condition that is never met, fifteen times the 20 ms pause.
        PumpUntil([] { return false; }, 300);
    }

    AnsiString LongName;
    int LongIndex = -1;
    TToolTip *Tip = nullptr;
};

TEST_F(FileViewTipTest, ClippedNameGetsItsTipOverTheTextAfterThePause)
{
    ASSERT_EQ(View->Handle(), GetFocus());
    ASSERT_NE(-1, LongIndex);
    // The long name lies on another page: its page is painted before the pause ends.
    ASSERT_GE(LongIndex, View->PageSize());
    ASSERT_TRUE(ShowLongTip());
    EXPECT_TRUE(View->GetItemFocused()->NameClipped);
    // The tip shows the name in upper case and the focused entry is flagged as clipped.
    EXPECT_EQ(UpperCase(LongName), Tip->TipText());
    const TRect cell = View->ItemRect(View->GetItemFocused());
    const TPoint origin = View->ClientToScreen(Point(cell.left, cell.top));
    RECT r{};
    GetWindowRect(Tip->Handle(), &r);
    // The tip starts one pixel left of the cell's icon column at the cell's top. Its height is the
    // cell's less 2 plus 4, so an 18-pixel cell gives 20, and its width is the text width plus 6.
    EXPECT_EQ(origin.x + View->Layout().IconColumn - 1, r.left);
    EXPECT_EQ(origin.y, r.top);
    EXPECT_EQ(origin.y + (cell.bottom - cell.top) - 2 + 4, r.bottom);
    EXPECT_EQ(View->TextWidth(UpperCase(LongName)) + 6, r.right - r.left);

    // The next focus move takes it away.
    PressKey(View->Handle(), VK_UP);
    EXPECT_FALSE(Tip->TipShown());
}

TEST_F(FileViewTipTest, NoTipForANameThatFitsOrAfterTheFocusLeftDuringThePause)
{
    // Entry 3 is file01.txt, which fits its column, so no tip appears.
    View->SetFocused(3);
    Wait();
    EXPECT_FALSE(Tip->TipShown());

    View->SetFocused(LongIndex);
    // Losing the focus during the pause cancels the pending tip.
    SendMessageA(View->Handle(), WM_KILLFOCUS, 0, 0);
    Wait();
    EXPECT_FALSE(Tip->TipShown());
}

TEST_F(FileViewTipTest, WheelScrollingAndTheApplicationsMessagesEndIt)
{
    const HWND wnd = View->Handle();
    ASSERT_TRUE(ShowLongTip());
    View->HideToolTipFor(WM_PAINT); // not one that ends it
    EXPECT_TRUE(Tip->TipShown());
    // A wheel notch down ends the tip.
    SendMessageA(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_FALSE(Tip->TipShown());

    ASSERT_TRUE(ShowLongTip());
    SendMessageA(wnd, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_FALSE(Tip->TipShown());

    // HideToolTipFor ends the tip for each of these three messages.
    for (const UINT msg : {CM_APPKEYDOWN, CM_DEACTIVATE, UINT(WM_WINDOWPOSCHANGING)})
    {
        ASSERT_TRUE(ShowLongTip());
        View->HideToolTipFor(msg);
        EXPECT_FALSE(Tip->TipShown()) << std::hex << msg;
    }

    // A rescan (a change of folder) ends it too.
    ASSERT_TRUE(ShowLongTip());
    // A rescan ends the tip even though it focuses the same long name again.
    View->Refresh(LongName, false);
    EXPECT_FALSE(Tip->TipShown());
}

// Painting of the fields and colours in a window wide enough for them.
class FileViewPaintTest : public WindowTest
{
  protected:
    // Paint fixture: a 760 by 260 window wide enough for the size field. list holds sub,
    // hidden.txt (hidden), locked.txt (read-only) and plain.dat with 1,234,567 bytes. ViewHidden
    // is on, so the hidden file is listed.
    void SetUp() override
    {
        WindowTest::SetUp();
        char current[MAX_PATH + 1] = {};
        GetCurrentDirectoryA(MAX_PATH, current);
        FSavedDir = current;
        ASSERT_TRUE(CreateDirectoryA((Temp / "list").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((Temp / "list\\sub").c_str(), nullptr));
        Temp.WriteFile("list\\hidden.txt", "12345");
        Temp.WriteFile("list\\locked.txt", "12345");
        Temp.WriteFile("list\\plain.dat", std::string(1234567, 'x'));
        SetFileAttributesA((Temp / "list\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
        SetFileAttributesA((Temp / "list\\locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        // A colour file in Temp for SetColorFile: BACK=16777215 is 0xFFFFFF, and txt=65280 is
        // 0x00FF00.
        Temp.WriteFile("velmora.col", "[Basic]\r\nBACK=16777215\r\n\r\n[Ext]\r\ntxt=65280\r\n");
        form.reset(MakeTestForm(760, 260));
        View = new TVelmoraFileView(form.get());
        View->SetParent(form.get());
        View->SetAlign(alClient);
        form->Show();
        View->SetViewHidden(true);
        View->SetFolder(Temp / "list");
        Pump();
    }
    void TearDown() override
    {
        form.reset();
        // The read-only attribute is cleared before the temporary folder is removed.
        SetFileAttributesA((Temp / "list\\locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
        SetCurrentDirectoryA(FSavedDir.c_str());
        WindowTest::TearDown();
    }
    void PaintNow()
    {
        const TRect client = View->ClientRect();
        Shot.SetSize(client.right, client.bottom);
        View->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Shot.Canvas()->Handle()));
    }
    // Pixels of Color in the part [Left, Right) of the row of the entry named Name.
    int CountColor(const AnsiString &Name, int Left, int Right, TColor Color)
    {
        // Finds the entry's row with ItemRect and counts matching pixels in the columns from
        // row.left + Left up to, but not including, row.left + Right.
        const TRect row = View->ItemRect(View->Files()->Get(View->Files()->IndexOfName(Name)));
        int found = 0;
        for (int y = row.top; y < row.bottom; ++y)
            for (int x = row.left + Left; x < row.left + Right; ++x)
                found += Shot.Canvas()->Pixels(x, y) == Color;
        return found;
    }
    // The name starts two pixels past the icon column and runs for the name field's width.
    int NameLeft() const { return View->Layout().IconColumn + 2; }
    int NameRight() const { return NameLeft() + View->Layout().Names.Field; }
    int SizeRight() const
    {
        // The size field follows a gap and is wide when SizeMode is 2, narrow otherwise.
        const TTextWidths &w = View->Layout().Widths;
        return NameRight() + w.Gap +
               (View->Layout().Fields.SizeMode == 2 ? w.WideSize : w.NarrowSize);
    }

    fwtest::TempFolder Temp;
    std::unique_ptr<TForm> form;
    TVelmoraFileView *View = nullptr;
    TBitmap Shot;

  private:
    AnsiString FSavedDir;
};

TEST_F(FileViewPaintTest, ColourFileGivesBackgroundNamesAndSizeColours)
{
    View->SetColorFile(Temp / "velmora.col");
    EXPECT_EQ(0xFFFFFF, View->Color());
    PaintNow();
    // A nonzero SizeMode means the size field is drawn, so the size checks have something to find.
    ASSERT_NE(0, View->Layout().Fields.SizeMode);
    // Names in the extension's colour; the size text of a hidden file in HIDDEN, of a
    // read-only file in READONLY, of any other file in NORMAL.
    EXPECT_GT(CountColor("hidden.txt", NameLeft(), NameRight(), 0x00FF00), 0);
    EXPECT_GT(CountColor("hidden.txt", NameRight(), SizeRight(), 0x0000FF), 0);
    EXPECT_EQ(0, CountColor("hidden.txt", NameRight(), SizeRight(), 0x00FF00));
    EXPECT_GT(CountColor("locked.txt", NameRight(), SizeRight(), 0x00FFFF), 0);
    EXPECT_GT(CountColor("plain.dat", NameLeft(), NameRight(), 0xC0C0C0), 0);
    EXPECT_GT(CountColor("sub", NameLeft(), NameRight(), 0x4040FF), 0);
    // The rows' background is the colour set's.
    EXPECT_EQ(0xFFFFFF, Shot.Canvas()->Pixels(View->ClientRect().right - 4,
                                              View->ItemRect(View->Files()->Get(2)).top + 8));
}

TEST_F(FileViewPaintTest, SelectedEntriesCarryTheCheckMark)
{
    // With icons off, the first pixels of a row show only the check mark.
    View->SetViewIcon(false);
    View->Files()->Get(View->Files()->IndexOfName("plain.dat"))->SetSelected(true);
    PaintNow();
    // Inverted over the black background: white in the first pixels of the row.
    EXPECT_GT(CountColor("plain.dat", 2, 10, 0xFFFFFF), 0);
    EXPECT_EQ(0, CountColor("locked.txt", 2, 10, 0xFFFFFF));
}

TEST_F(FileViewPaintTest, TitleCountsFoldersFilesAndBytesWithSeparators)
{
    AnsiString info;
    // OnDrawTitle receives the title and the info line, which is copied out here.
    View->OnDrawTitle = [&info](TObject *, AnsiString &Title, AnsiString &Info, bool &) {
        EXPECT_EQ("list", Title);
        info = Info;
    };
    PaintNow();
    // The file bytes are 5 + 5 + 1,234,567 = 1,234,577, printed with thousands separators.
    EXPECT_EQ("2 Folders, 3 Files (1,234,577 bytes)", info);
}

TEST_F(FileViewPaintTest, NamesThatDoNotFitEndInATildeAndAreMarkedClipped)
{
    // Handled is false, so no drive items follow and entries 0 to 2 are exactly these three files.
    View->OnOwnerData = [this](TObject *, bool &Handled) {
        View->Files()->Clear();
        View->Files()->AddFile("short.txt", 1, 0, FILETIME{});
        // One name has 300 W's before its extension, the other 300 W's as its extension. Both are
        // too wide whether or not the extension is attached.
        View->Files()->AddFile(AnsiString(300, 'W') + ".txt", 1, 0, FILETIME{});
        View->Files()->AddFile("name." + AnsiString(300, 'W'), 1, 0, FILETIME{});
        Handled = false;
    };
    View->SetOwnerData(true);
    View->SetFolder("archive.zip\\");
    View->Refresh("", false);
    for (const bool attach : {false, true})
    {
        SCOPED_TRACE(attach ? "attached" : "separate");
        View->SetAttachExt(attach);
        PaintNow();
        EXPECT_FALSE(View->Files()->Get(0)->NameClipped);
        EXPECT_TRUE(View->Files()->Get(1)->NameClipped);
        EXPECT_TRUE(View->Files()->Get(2)->NameClipped);
    }
}

// The layout measures every name from a table of character widths: the widest name must come
// out as wide as the font measures it, for narrow, wide and accented letters in every case.
TEST_F(FileViewPaintTest, NameFieldIsAsWideAsTheWidestNameMeasuredInTheFont)
{
    // The names mix narrow, wide and accented letters with spaces and punctuation.
    const std::vector<AnsiString> names = {"iiiiiiiiiiiiiiiiiiii.txt", "MMMMMMMMMMMMMMM.doc",
                                           "\xC9t\xE9 \xE0 l'\xEEle (copy 2).txt",
                                           "mixed_Case-NAME 01.dat", "wWmMiIlL1.h"};
    View->OnOwnerData = [this, &names](TObject *, bool &Handled) {
        View->Files()->Clear();
        for (const AnsiString &name : names)
            View->Files()->AddFile(name, 1, 0, FILETIME{});
        Handled = false;
    };
    View->SetOwnerData(true);
    View->SetAttachExt(true);
    View->SetFolder("archive.zip\\");
    // For each case mode, the refresh recomputes the layout.
    for (const TCharCase charCase : {ccNormal, ccUpper, ccLower, ccCapital})
    {
        SCOPED_TRACE(charCase);
        View->SetCharCase(charCase);
        View->Refresh("", false);
        // Starts from the width of "WWWWAAAA.WWW", since the name field is never narrower than
        // that.
        int widest = View->TextWidth("WWWWAAAA.WWW");
        for (AnsiString name : names)
        {
            // FitCharCase applies the current case to the copy before it is measured.
            View->FitCharCase(name);
            widest = std::max(widest, View->TextWidth(name));
        }
        EXPECT_EQ(widest, View->Layout().Names.Name);
    }
}

} // namespace

// Backspace first shortens the typed search. Only once the text is empty does it go up to the
// parent, Temp.
TEST_F(FileViewWindowTest, BackspaceEditsATypedSearchInsteadOfGoingUp)
{
    const HWND wnd = View->Handle();
    TypeText(wnd, "fi");
    ASSERT_EQ("fi", View->FindText());
    PressKey(wnd, VK_BACK);
    EXPECT_EQ(Temp / "many", View->Folder());
    EXPECT_EQ("f", View->FindText());
    PressKey(wnd, VK_BACK);
    EXPECT_EQ(Temp / "many", View->Folder());
    EXPECT_EQ("", View->FindText());
    PressKey(wnd, VK_BACK);
    EXPECT_EQ(Temp.Path(), View->Folder());
}

// After the unmatched "q", Backspace removes the "q" instead of going up, and the focus stays on
// the entry "fi" found.
TEST_F(FileViewWindowTest, BackspaceCorrectsASearchThatFoundNothing)
{
    const HWND wnd = View->Handle();
    TypeText(wnd, "fi");
    const int found = View->ItemIndex();
    TypeText(wnd, "q"); // nothing is called "fiq", nor "q"
    EXPECT_EQ("fiq", View->FindText());
    EXPECT_EQ(found, View->ItemIndex());
    PressKey(wnd, VK_BACK);
    EXPECT_EQ(Temp / "many", View->Folder());
    EXPECT_EQ("fi", View->FindText());
    EXPECT_EQ(found, View->ItemIndex());
}
