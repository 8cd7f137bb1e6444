/*
 * Tests the file delete operation: a TFileDelete gets a selection of paths and a sink, Execute
 * runs the deletion and returns a result code, and the sink records progress counts, questions,
 * answers and error texts for the tests to check. The fixture builds files and folders in a
 * temporary folder. Parameterised suites drive attribute confirmation, missing items, folder links
 * and the shell outcomes of recycle mode through a recording sink with preset answers. A
 * TFileSystem subclass answers removals as set up, and a final suite runs the operation against
 * the program's progress window and error box.
 */
#include "operations/Operation.h"

#include "controls/Xpgauge.h"
#include "framework/Handles.h"
#include "framework/StringList.h"
#include "operations/Consolesink.h"
#include "operations/windows/Delprogress.h"
#include "operations/windows/Opsink.h"
#include "support/FolderLink.h"
#include "support/RecordingSink.h"
#include "support/ScopedOverride.h"
#include "support/TempFolder.h"
#include "support/WindowTesting.h"
#include <memory>

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

using FakeSink = fwtest::RecordingSink;

using fwtest::Exists;

using fwtest::CurrentDir;

// Members are initialised in declaration order, so Sink exists before Delete takes it by
// reference, and keepShell wraps ShellFileOperationFunc before any test assigns a replacement.
class DeleteTest : public ::testing::Test
{
  protected:
    fwtest::TempFolder Temp;
    FakeSink Sink;
    TFileDelete Delete{nullptr, Sink};
    // Captured at construction, before any run, so TearDown can compare the process's folder after
    // the test with the one it started in.
    AnsiString StartDir = CurrentDir();
    fwtest::ScopedOverride<TShellFileOperationFunc> keepShell{ShellFileOperationFunc};

    void SetUp() override
    {
        // A made-up handle; the recycle request test expects it back as the request's hwnd, so the
        // request takes its window from the sink.
        Sink.Window = reinterpret_cast<HWND>(0x1234);
        // Every fixture test starts with permanent deletion; the recycle tests switch it on
        // themselves.
        Delete.SetRecycle(false);
    }
    void TearDown() override
    {
        // The engine never leaves the process in another folder.
        EXPECT_EQ(CurrentDir(), StartDir);
    }

    // Writes a small file under Temp and returns its full path; Attributes of 0 leaves the file as
    // written, any other value is set afterwards, e.g. FILE_ATTRIBUTE_READONLY to make the run ask
    // before deleting.
    AnsiString File(const AnsiString &Name, DWORD Attributes = 0)
    {
        Temp.WriteFile(Name, "data");
        if (Attributes)
            SetFileAttributesA((Temp / Name).c_str(), Attributes);
        return Temp / Name;
    }
    // CreateDirectoryA makes one level only, so parents must be made first, as the tests do with
    // "d" before "d\\e".
    AnsiString Folder(const AnsiString &Name)
    {
        CreateDirectoryA((Temp / Name).c_str(), nullptr);
        return Temp / Name;
    }
    // Adds in the given order, and GetItemResult indexes follow that order.
    void Select(std::initializer_list<AnsiString> Paths)
    {
        for (const AnsiString &p : Paths)
            Delete.Selection->Add(p);
    }
};

// A file and a folder tree with two files are selected: Total and Steps are 3 because progress
// counts the three files and not the folders, while GetDoneCount counts the two selected items.
TEST_F(DeleteTest, DeletesFilesAndNestedFoldersPermanentlyWithProgress)
{
    Folder("d");
    Folder("d\\e");
    File("d\\e\\f.txt");
    File("d\\g.txt");
    Select({File("a.txt"), Temp / "d"});

    EXPECT_EQ(Delete.Execute(), 0);

    EXPECT_FALSE(Exists(Temp / "a.txt"));
    EXPECT_FALSE(Exists(Temp / "d"));
    EXPECT_EQ(Delete.GetDoneCount(), 2);
    EXPECT_EQ(Delete.GetItemResult(0), 1);
    EXPECT_EQ(Delete.GetItemResult(1), 1);
    EXPECT_EQ(Delete.GetItemResult(2), 0); // out of range
    EXPECT_EQ(Sink.DeleteBegun, 1);
    EXPECT_EQ(Sink.DeleteEnded, 1);
    EXPECT_EQ(Sink.Total, 3); // the files, folders by their content
    EXPECT_EQ(Sink.Steps, 3);
    EXPECT_TRUE(Sink.Errors.empty());
    EXPECT_TRUE(Sink.Questions.empty());
}

// Even with nothing selected, the end notification is still sent once.
TEST_F(DeleteTest, EmptySelectionDoesNothing)
{
    EXPECT_EQ(Delete.GetDoneCount(), 0); // before any run
    EXPECT_EQ(Delete.Execute(), 0);
    EXPECT_EQ(Delete.GetDoneCount(), 0);
    EXPECT_TRUE(Sink.Errors.empty());
    EXPECT_EQ(Sink.DeleteEnded, 1);
}

// One row per answer to the first question: FirstAnswer is the sink's reply about r1.txt, Result
// the expected Execute return, FirstGone and SecondGone which files should be deleted, Questions
// how many questions the sink should see, Cancelled the expected Delete.Cancelled.
struct ConfirmCase
{
    int FirstAnswer;
    int Result;
    bool FirstGone, SecondGone;
    size_t Questions;
    bool Cancelled;
};

class DeleteConfirmTest : public DeleteTest, public ::testing::WithParamInterface<ConfirmCase>
{
};

TEST_P(DeleteConfirmTest, ImportantAttributesAreDeletedOnlyAfterTheAnswer)
{
    const ConfirmCase &c = GetParam();
    Select({File("r1.txt", FILE_ATTRIBUTE_READONLY), File("r2.txt", FILE_ATTRIBUTE_HIDDEN)});
    // The second answer equals the Yes row's answer, so r2.txt goes whenever a second question is
    // asked; the All row asks once because its answer covers r2.txt as well.
    Sink.Answers = {c.FirstAnswer, 6};

    EXPECT_EQ(Delete.Execute(), c.Result);

    EXPECT_EQ(Exists(Temp / "r1.txt"), !c.FirstGone);
    EXPECT_EQ(Exists(Temp / "r2.txt"), !c.SecondGone);
    EXPECT_EQ(Delete.GetItemResult(0), c.FirstGone ? 1 : 0);
    EXPECT_EQ(Delete.GetItemResult(1), c.SecondGone ? 1 : 0);
    ASSERT_EQ(Sink.Questions.size(), c.Questions);
    // The question text starts with the file's own path on a line of its own.
    EXPECT_EQ(Sink.Questions[0].rfind("r1.txt\n", 0), 0u);
    EXPECT_NE(Sink.Questions[0].find("important attributes"), AnsiString::npos);
    EXPECT_EQ(Delete.Cancelled, c.Cancelled);
    EXPECT_TRUE(Sink.Errors.empty());
    if (!c.FirstGone)
    { // a kept file keeps its attribute
        EXPECT_TRUE(GetFileAttributesA((Temp / "r1.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    }
}

// Yes and No ask twice; All deletes both after one question; Cancel stops at the first file, keeps
// both, returns the cancel result and sets Cancelled.
INSTANTIATE_TEST_SUITE_P(Answers, DeleteConfirmTest,
                         ::testing::Values(ConfirmCase{6, 0, true, true, 2, false},    // Yes
                                           ConfirmCase{7, 0, false, true, 2, false},   // No
                                           ConfirmCase{8, 0, true, true, 1, false},    // All
                                           ConfirmCase{2, 1223, false, false, 1, true} // Cancel
                                           ));

// ConfirmAttributes falls to false after the All answer and stays false, so the second Execute on
// the same object deletes the read-only file without a new question, leaving one question in
// total.
TEST_F(DeleteTest, AllAnswerHoldsForLaterRunsOfTheSameObject)
{
    Select({File("r1.txt", FILE_ATTRIBUTE_SYSTEM)});
    Sink.Answers = {8};
    EXPECT_EQ(Delete.Execute(), 0);
    EXPECT_FALSE(Delete.ConfirmAttributes);
    Delete.Selection->Clear();
    Select({File("r2.txt", FILE_ATTRIBUTE_READONLY)});
    EXPECT_EQ(Delete.Execute(), 0);
    EXPECT_EQ(Sink.Questions.size(), 1u);
    EXPECT_FALSE(Exists(Temp / "r2.txt"));
}

// Answering No for ro.txt keeps it, so sub and d stay while every other file goes and no error is
// reported; a selected folder kept this way makes Execute return -1, where a skipped single file
// in the No row above leaves 0.
TEST_F(DeleteTest, SkippedItemKeepsItsFoldersWithoutAnErrorWhateverCameLast)
{
    Folder("d");
    Folder("d\\sub");
    File("d\\sub\\a.txt");
    File("d\\sub\\ro.txt", FILE_ATTRIBUTE_READONLY);
    File("d\\sub\\z.txt");
    File("d\\y.txt");
    Select({Temp / "d"});
    Sink.Answers = {7};

    EXPECT_EQ(Delete.Execute(), -1);

    EXPECT_TRUE(Exists(Temp / "d\\sub\\ro.txt"));
    EXPECT_FALSE(Exists(Temp / "d\\sub\\a.txt"));
    EXPECT_FALSE(Exists(Temp / "d\\sub\\z.txt"));
    EXPECT_FALSE(Exists(Temp / "d\\y.txt"));
    EXPECT_EQ(Delete.GetItemResult(0), 0); // the folder was not deleted
    EXPECT_TRUE(Sink.Errors.empty());
}

// Here the folder itself carries the attributes, so the one question is about the folder, and No
// keeps it with all its content.
TEST_F(DeleteTest, FolderWithImportantAttributesIsAskedAboutAndNoKeepsItsContent)
{
    Folder("ro");
    File("ro\\inside.txt");
    // Wine keeps no read-only bit on folders; hidden and system it keeps where it can.
    SetFileAttributesA((Temp / "ro").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // Where the file system drops both bits no question would be asked, so the test is skipped
    // rather than failed.
    if (!(GetFileAttributesA((Temp / "ro").c_str()) &
          (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
        GTEST_SKIP() << "folder attributes are not kept here";
    Select({Temp / "ro"});
    Sink.Answers = {7};
    EXPECT_EQ(Delete.Execute(), -1);
    EXPECT_TRUE(Exists(Temp / "ro\\inside.txt"));
    EXPECT_EQ(Sink.Questions.size(), 1u);
}

// CancelAfterSteps of 2 lets a.txt and b.txt count their steps, then the cancel is seen before d
// is entered, so d's files and c.txt stay and only items 0 and 1 count as done.
TEST_F(DeleteTest, CancelStopsBetweenItemsAndKeepsEarlierResults)
{
    Folder("d");
    File("d\\1.txt");
    File("d\\2.txt");
    Select({File("a.txt"), File("b.txt"), Temp / "d", File("c.txt")});
    Sink.CancelAfterSteps = 2;

    EXPECT_EQ(Delete.Execute(), 1223);

    EXPECT_FALSE(Exists(Temp / "a.txt"));
    EXPECT_FALSE(Exists(Temp / "b.txt"));
    EXPECT_TRUE(Exists(Temp / "d\\1.txt"));
    EXPECT_TRUE(Exists(Temp / "d\\2.txt"));
    EXPECT_TRUE(Exists(Temp / "c.txt"));
    EXPECT_EQ(Delete.GetItemResult(0), 1);
    EXPECT_EQ(Delete.GetItemResult(1), 1);
    EXPECT_EQ(Delete.GetItemResult(2), 0);
    EXPECT_EQ(Delete.GetItemResult(3), 0);
    EXPECT_TRUE(Sink.Errors.empty()); // a cancel is no error
    EXPECT_EQ(Sink.DeleteEnded, 1);
}

// A cancel after the first step inside d leaves d in place, and the folder item is not counted as
// done.
TEST_F(DeleteTest, CancelInsideAFolderKeepsTheFolder)
{
    Folder("d");
    File("d\\1.txt");
    File("d\\2.txt");
    File("d\\3.txt");
    Select({Temp / "d"});
    Sink.CancelAfterSteps = 1;
    EXPECT_EQ(Delete.Execute(), 1223);
    EXPECT_TRUE(Exists(Temp / "d"));
    EXPECT_EQ(Temp.EntryCount(), 1);
    EXPECT_EQ(Delete.GetDoneCount(), 0);
}

// GoOn is the sink's reply to the go-on question after the missing item's error; Result and
// OtherGone are what should follow for Execute and for b.txt.
struct MissingCase
{
    bool GoOn;
    int Result;
    bool OtherGone;
};

class DeleteMissingTest : public DeleteTest, public ::testing::WithParamInterface<MissingCase>
{
};

TEST_P(DeleteMissingTest, MissingItemShowsItsErrorAndAsksWhetherToGoOn)
{
    const MissingCase &c = GetParam();
    Select({Temp / "missing.txt", File("b.txt")});
    Sink.GoOn = c.GoOn;

    EXPECT_EQ(Delete.Execute(), c.Result);

    ASSERT_EQ(Sink.Errors.size(), 1u);
    EXPECT_EQ(Sink.Errors[0], static_cast<int>(ERROR_FILE_NOT_FOUND));
    // The missing item is the first of two, so its error is not flagged as the last item and may
    // offer to go on.
    EXPECT_FALSE(Sink.LastItems[0]);
    EXPECT_EQ(Exists(Temp / "b.txt"), !c.OtherGone);
    EXPECT_EQ(Delete.GetItemResult(0), 0);
    EXPECT_EQ(Delete.GetItemResult(1), c.OtherGone ? 1 : 0);
}

// Going on deletes b.txt and ends with 0; stopping returns the missing file's error code and keeps
// b.txt.
INSTANTIATE_TEST_SUITE_P(GoOn, DeleteMissingTest,
                         ::testing::Values(MissingCase{true, 0, true},
                                           MissingCase{false, ERROR_FILE_NOT_FOUND, false}));

// The handle opened with share mode 0 makes deleting g.txt fail with a sharing violation; the one
// error text names g.txt's own path, not D, then a blank line and the message.
TEST_F(DeleteTest, TheErrorBoxNamesTheFileInsideAFolderThatCouldNotGo)
{
    Folder("D");
    Folder("D\\E");
    const AnsiString locked = File("D\\E\\g.txt");
    // Held open without sharing: it cannot be deleted.
    vcl::KernelHandle lock(CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock);
    Select({Temp / "D"});
    EXPECT_EQ(Delete.Execute(), ERROR_SHARING_VIOLATION);
    ASSERT_EQ(Sink.Texts.size(), 1u);
    EXPECT_EQ(Sink.Texts[0], locked + "\n\nThere has been sharing violation. File or Folder is "
                                      "being used by another program");
    EXPECT_TRUE(Exists(locked));
}

// The only selected item is also the last, so its error carries the last-item flag and Execute
// returns that error.
TEST_F(DeleteTest, LastItemErrorBoxHasNoGoOnQuestion)
{
    Select({Temp / "missing"});
    EXPECT_EQ(Delete.Execute(), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(Sink.Errors.size(), 1u);
    EXPECT_TRUE(Sink.LastItems[0]);
}

TEST_F(DeleteTest, OverlongPathIsRefusedNotCut)
{
    // A path cut at the ANSI limit could name the folder "x" that does exist.
    Folder("x");
    // Temp / x followed by 300 characters is beyond the ANSI path length, so the run refuses it
    // with ERROR_FILENAME_EXCED_RANGE and x survives.
    Select({Temp / "x" + AnsiString(300, 'y')});
    EXPECT_EQ(Delete.Execute(), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_TRUE(Exists(Temp / "x"));
    ASSERT_EQ(Sink.Errors.size(), 1u);
}

// The link selected itself, and a link inside a selected folder.
struct LinkCase
{
    // Link is where the link is made under Temp; Selected is what goes into the selection, either
    // the link itself or the folder holding it.
    const char *Link;
    const char *Selected;
};

class DeleteLinkTest : public DeleteTest, public ::testing::WithParamInterface<LinkCase>
{
};

// What the link leads to is never entered. The link itself goes where the system can remove it;
// Wine 8 cannot (RemoveDirectory answers that the folder is not empty), and then the run must
// say so and leave the link whole, never report the item deleted.
TEST_P(DeleteLinkTest, FolderLinkIsRemovedWithoutTouchingItsTarget)
{
    const LinkCase &c = GetParam();
    Folder("target");
    File("target\\keep.txt");
    Folder("holder");
    // The link points at target; the ASSERT stops the test where no link could be made.
    fwtest::FolderLink link(Temp / c.Link, Temp / "target");
    ASSERT_TRUE(link.Made());
    Select({Temp / c.Selected});

    const int result = Delete.Execute();

    EXPECT_TRUE(Exists(Temp / "target\\keep.txt"));
    const bool removed = !Exists(Temp / c.Link);
    // Success and removal must agree: a zero result with the link still there, or a removed link
    // with an error, both fail.
    EXPECT_EQ(result == 0, removed) << "result " << result;
    EXPECT_EQ(Exists(Temp / c.Selected), !removed);
    EXPECT_EQ(Delete.GetItemResult(0), removed ? 1 : 0);
    EXPECT_EQ(Sink.Errors.size(), removed ? 0u : 1u);
    // A link that stays must still lead to target, so keep.txt is reachable through it.
    if (!removed)
        EXPECT_TRUE(Exists(Temp / c.Link + "\\keep.txt"));
}

INSTANTIATE_TEST_SUITE_P(Where, DeleteLinkTest,
                         ::testing::Values(LinkCase{"link", "link"},
                                           LinkCase{"holder\\link", "holder"}));

// The console tools have no one to ask: an item that would need a yes stays, and the run stops
// there.
TEST(ConsoleSinkDelete, AnItemWithImportantAttributesIsKept)
{
    fwtest::TempFolder temp;
    temp.WriteFile("plain.txt", "data");
    temp.WriteFile("ro.txt", "data");
    temp.WriteFile("later.txt", "data");
    SetFileAttributesA((temp / "ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    TConsoleSink sink(false);
    TFileDelete deleter(nullptr, sink);
    deleter.SetRecycle(false);
    for (const char *name : {"plain.txt", "ro.txt", "later.txt"})
        deleter.Selection->Add(temp / name);

    // plain.txt is deleted before ro.txt is reached; ro.txt gets no yes, so it stays with its
    // attribute, the run stops and later.txt is never touched.
    EXPECT_EQ(deleter.Execute(), ERROR_CANCELLED);

    EXPECT_FALSE(Exists(temp / "plain.txt"));
    EXPECT_TRUE(Exists(temp / "ro.txt"));
    EXPECT_EQ(GetFileAttributesA((temp / "ro.txt").c_str()) & FILE_ATTRIBUTE_READONLY,
              DWORD{FILE_ATTRIBUTE_READONLY});
    EXPECT_TRUE(Exists(temp / "later.txt"));
}

// The console tools write an error in the system's words, beside its code.
TEST(ConsoleSinkDelete, AnErrorIsWrittenInTheSystemsWords)
{
    fwtest::TempFolder temp;
    TConsoleSink sink(false);
    TFileDelete deleter(nullptr, sink);
    deleter.SetRecycle(false);
    deleter.Selection->Add(temp / "missing.txt");

    EXPECT_EQ(deleter.Execute(), ERROR_FILE_NOT_FOUND);

    // Messages is compared whole: the error code from ERROR_FILE_NOT_FOUND, a colon, then
    // SysErrorMessage's text for that code.
    EXPECT_EQ(sink.Messages, "error 2: " + SysErrorMessage(ERROR_FILE_NOT_FOUND));
}

// ---- A removal the system reports and does not make ---------------------------------------------

// Removals that answer as set up: a read-only mount under Wine says a delete worked and keeps
// the file; a write-protected disk says why it failed.
class RemovalsRefused : public TFileSystem
{
  public:
    DWORD FileError = 0;   // 0: the file "is deleted" and stays
    DWORD FolderError = 0; // the same for folders
    bool RemoveFile(const AnsiString &) override { return Answer(FileError); }
    bool RemoveFolder(const AnsiString &) override { return Answer(FolderError); }

  private:
    // Leaves Error as the thread's last error, so the caller reads it as it would after a real
    // removal, and reports success only for 0.
    static bool Answer(DWORD Error)
    {
        SetLastError(Error);
        return Error == 0;
    }
};

// One deleter runs each case over the same tree; since no removal really happens, the files made
// before the loop are still there for every case. A removal that reports success with the item
// still present becomes ERROR_ACCESS_DENIED with a still-there reason, while a refused removal
// keeps the error it set.
TEST_F(DeleteTest, ARemovalThatLeavesTheItemFailsNamingTheItemAndTheReason)
{
    struct Case
    {
        const char *What;
        DWORD FileError, FolderError;
        const char *Selected, *Named, *Reason;
        int Result;
    } cases[] = {
        {"file said deleted", 0, 0, "a.txt", "a.txt", "the file is still there",
         ERROR_ACCESS_DENIED},
        {"file refused", ERROR_WRITE_PROTECT, 0, "a.txt", "a.txt", "Disk is write-protected",
         ERROR_WRITE_PROTECT},
        // The folder's first file names the reason, not the folder that is "not empty".
        {"folder whose file is said deleted", 0, 0, "d", "d\\in.txt", "the file is still there",
         ERROR_ACCESS_DENIED},
        {"empty folder said removed", 0, 0, "e", "e", "the folder is still there",
         ERROR_ACCESS_DENIED},
        {"empty folder refused", 0, ERROR_WRITE_PROTECT, "e", "e", "Disk is write-protected",
         ERROR_WRITE_PROTECT},
    };
    Folder("d");
    File("d\\in.txt");
    Folder("e");
    File("a.txt");
    RemovalsRefused fs;
    TFileDelete deleter(nullptr, Sink);
    deleter.SetRecycle(false);
    // Pointing the deleter at fs means every removal answers as the case sets it and never reaches
    // the disk.
    deleter.FileSystem = &fs;
    for (const Case &c : cases)
    {
        // The sink is shared by all cases, so its errors and texts are cleared to judge each case
        // on its own.
        Sink.Errors.clear();
        Sink.Texts.clear();
        fs.FileError = c.FileError;
        fs.FolderError = c.FolderError;
        deleter.Selection->Clear();
        deleter.Selection->Add(Temp / c.Selected);

        EXPECT_EQ(deleter.Execute(), c.Result) << c.What;

        EXPECT_EQ(deleter.GetDoneCount(), 0) << c.What;
        EXPECT_EQ(Sink.Errors, std::vector<int>{c.Result}) << c.What;
        ASSERT_EQ(Sink.Texts.size(), 1u) << c.What;
        // The item that stayed on a line of its own, then the reason.
        EXPECT_EQ(Sink.Texts[0].rfind(Temp / c.Named + "\n\n", 0), 0u)
            << c.What << ": " << Sink.Texts[0];
        EXPECT_NE(Sink.Texts[0].find(c.Reason), AnsiString::npos)
            << c.What << ": " << Sink.Texts[0];
        EXPECT_TRUE(Exists(Temp / c.Named)) << c.What;
    }
}

// ---- Recycle bin ------------------------------------------------------------------------------

TEST_F(DeleteTest, RecycleModePreparesTheShellRequest)
{
    // With permanent deletion there is no shell request; switching recycle on builds one and
    // switching it off drops it again.
    EXPECT_EQ(Delete.ShellRequest(), nullptr);
    Delete.SetRecycle(true);
    ASSERT_NE(Delete.ShellRequest(), nullptr);
    EXPECT_EQ(Delete.ShellRequest()->wFunc, static_cast<UINT>(FO_DELETE));
    EXPECT_EQ(Delete.ShellRequest()->fFlags, 0x54);
    // The request's window is the sink's window set in SetUp.
    EXPECT_EQ(Delete.ShellRequest()->hwnd, reinterpret_cast<HWND>(0x1234));
    Delete.SetRecycle(false);
    EXPECT_EQ(Delete.ShellRequest(), nullptr);
}

// Each file is sent alone as a one-name list ending in two NULs, even a name of 204 characters; d
// itself is never sent, only its file, and d is removed once emptied.
TEST_F(DeleteTest, RecycleSendsEachFileAsADoubleNulListAndRemovesEmptiedFolders)
{
    std::vector<std::string> lists;
    // The replacement deletes the first name itself, so the run finds the file gone, and returns 0
    // as the shell's success.
    ShellFileOperationFunc = [&](SHFILEOPSTRUCTA &Request) {
        EXPECT_EQ(Request.wFunc, static_cast<UINT>(FO_DELETE));
        EXPECT_EQ(Request.fFlags, FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO);
        // The whole list: names until the empty one, each with its NUL, plus the final NUL.
        const char *p = Request.pFrom;
        std::string list;
        while (*p)
        {
            list.append(p, strlen(p) + 1);
            p += strlen(p) + 1;
        }
        list.push_back('\0');
        lists.push_back(list);
        DeleteFileA(Request.pFrom);
        return 0;
    };
    Delete.SetRecycle(true);
    Folder("d");
    File("d\\in.txt");
    const AnsiString longName = AnsiString(200, 'n') + ".txt";
    Select({File(longName), Temp / "d"});

    EXPECT_EQ(Delete.Execute(), 0);

    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0], Temp / longName + std::string(2, '\0'));
    EXPECT_EQ(lists[1], Temp / "d\\in.txt" + std::string(2, '\0'));
    EXPECT_FALSE(Exists(Temp / "d"));
    EXPECT_EQ(Delete.GetDoneCount(), 2);
}

// Return is the shell's return value, LastError what it leaves for GetLastError, Aborted the
// fAnyOperationsAborted flag, DeleteIt whether the file really goes, Result the expected Execute
// return.
struct ShellCase
{
    int Return;
    DWORD LastError;
    BOOL Aborted;
    bool DeleteIt;
    int Result;
};

class DeleteShellTest : public DeleteTest, public ::testing::WithParamInterface<ShellCase>
{
};

TEST_P(DeleteShellTest, ShellOutcomeBecomesTheItemResult)
{
    const ShellCase &c = GetParam();
    ShellFileOperationFunc = [&](SHFILEOPSTRUCTA &Request) {
        if (c.DeleteIt)
            DeleteFileA(Request.pFrom);
        Request.fAnyOperationsAborted = c.Aborted;
        SetLastError(c.LastError);
        return c.Return;
    };
    Delete.SetRecycle(true);
    Select({File("f.txt")});
    EXPECT_EQ(Delete.Execute(), c.Result);
    EXPECT_EQ(Delete.GetItemResult(0), c.Result == 0 ? 1 : 0);
    // Only a real error is reported to the sink; success and the abort result report nothing.
    EXPECT_EQ(Sink.Errors.size(), c.Result > 0 && c.Result != 1223 ? 1u : 0u);
}

// A nonzero return yields the system's last error when one is set and the shell's own return value
// when not; a zero return still fails when the file remains.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, DeleteShellTest,
    ::testing::Values(ShellCase{0, 0, FALSE, true, 0},                    // done
                      ShellCase{1, ERROR_ACCESS_DENIED, FALSE, false, 5}, // the system's code
                      ShellCase{0x7C, 0, FALSE, false, 0x7C},             // no code: the shell's
                      ShellCase{0, 0, TRUE, false, 1223},                 // aborted
                      ShellCase{0, 0, FALSE, false, ERROR_ACCESS_DENIED}  // "done" but still there
                      ));

// ---- The program's windows as the sink ---------------------------------------------------------

class DeleteWindowsTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The run updates this fDeleting, as the gauge checks after Execute show; it is deleted
        // before the owner in TearDown.
        fDeleting = new TfDeleting(nullptr);
        Owner.reset(MakeTestForm(500, 400));
        Owner->Show();
    }
    void TearDown() override
    {
        delete fDeleting;
        fDeleting = nullptr;
        Owner.reset();
        WindowTest::TearDown();
    }
    fwtest::TempFolder Temp;
    std::unique_ptr<TForm> Owner;
};

TEST_F(DeleteWindowsTest, ProgressWindowAndErrorBoxServeTheRun)
{
    // The run is tied to the owner form; afterwards the owner must be enabled again, the progress
    // window hidden and the cursor back to default.
    TFileDelete Delete(Owner->Handle(), WindowOperationSink());
    Delete.SetRecycle(false);
    Temp.WriteFile("b.txt", "data");
    Delete.Selection->Add(Temp / "missing.txt");
    Delete.Selection->Add(Temp / "b.txt");
    // boxAnswer answers the error box for missing.txt; the yes goes on, so b.txt is deleted and
    // Execute returns 0.
    boxAnswer = IDYES;

    EXPECT_EQ(Delete.Execute(), 0);

    EXPECT_EQ(GetFileAttributesA((Temp / "b.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(boxes.size(), 1u);
    // Each box is recorded as its caption, a bar, then its text.
    EXPECT_EQ(boxes[0].rfind("Error|", 0), 0u);
    EXPECT_NE(boxes[0].find("Do you want to process the rest of files?"), AnsiString::npos);
    EXPECT_EQ(boxes[0].rfind("Error|" + Temp / "missing.txt\n\n", 0), 0u) << boxes[0];
    EXPECT_EQ(fDeleting->Gauge->MaxValue(), 1u); // the missing entry counts nothing
    EXPECT_EQ(fDeleting->Gauge->Progress(), 1u);
    EXPECT_FALSE(fDeleting->Visible());
    EXPECT_TRUE(Owner->Enabled());
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

} // namespace
