// Copy, move and delete of names made on the Linux side that Windows programs cannot use as
// listed, and of paths longer than the ANSI functions take, on a drive letter of their own.
//
// What Wine shows for them (measured with FindFirstFileA and CreateFileA on a mapped drive):
// - "Ωmega.txt" lists as "Omega.txt" (a look-alike), which opens nothing (error 2) or another
//   file of that name; "日本.txt" lists as "??.txt" (error 123). The program's listing gives '?'
//   for both ("?mega.txt").
// - "name." and "name " list as they are, but every file function strips the dot or blank:
//   reading "name." reads "name", DeleteFileA("name.") deletes "name"; with no "name" beside
//   them they open nothing.
// - "CON", "aux.txt", "nul.txt", "com1" list with attributes 0x20, but open the device:
//   GetFullPathNameA("nul.txt") is "\\.\nul"; reading "aux.txt" never returns; reading
//   "nul.txt" gives 0 bytes and a new "nul.doc" takes any write and keeps nothing.
// - A path of 260 characters or more fails in the ANSI functions with 206; a folder whose own
//   path is shorter lists such entries by name all the same.
// Every case below must end with a clear error and the disk as it was.
#include "operations/Copy.h"

#include "framework/StringList.h"
#include "support/ForeignNames.h"
#include "support/RecordingSink.h"
#include "support/ScopedOverride.h"

#include <gtest/gtest.h>

namespace
{

using fwtest::ForeignFolder;
using fwtest::ForeignName;
using fwtest::ForeignNames;

using TSnapshot = std::map<std::string, std::string>;

// A sixty-letter folder name: four of them make a path near the limit.
const std::string Segment(60, 'a');

class ForeignNamesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Disk.Ready());
        ASSERT_TRUE(fwtest::MakeForeignNames(Disk, "src"));
        ASSERT_TRUE(Disk.Shell("mkdir dst far"));
        Before = Disk.Snapshot();
        // dst, far, src and in src "name" and the table's names.
        ASSERT_EQ(Before.size(), 3u + 1u + std::size(ForeignNames));
    }

    // Reports the target folder "far" on another volume, so that a move there copies first
    // and deletes the sources only after the whole copy succeeded.
    class OtherVolume : public TFileSystem
    {
      public:
        AnsiString Far;
        bool GetIdentity(const AnsiString &Path, TFileIdentity &Identity) override
        {
            if (!TFileSystem::GetIdentity(Path, Identity))
                return false;
            if (Path.compare(0, Far.size(), Far) == 0)
                Identity.Volume ^= 0x5a5a;
            return true;
        }
    };

    ForeignFolder Disk;
    fwtest::RecordingSink Sink;
    TSnapshot Before;
};

TEST_F(ForeignNamesTest, CopyMoveAndDeleteRefuseEachNameAndLeaveTheDiskAsItWas)
{
    int shellCalls = 0;
    fwtest::ScopedOverride shell(ShellFileOperationFunc,
                                 TShellFileOperationFunc([&](SHFILEOPSTRUCTA &) {
                                     ++shellCalls;
                                     return 0;
                                 }));
    for (const ForeignName &n : ForeignNames)
    {
        SCOPED_TRACE(n.Label);
        const AnsiString source = Disk / "src\\" + n.Listed;
        struct Action
        {
            const char *What;
            std::function<int()> Run;
        };
        const Action actions[] = {
            {"copy",
             [&] {
                 TFileCopy copy(nullptr, Sink);
                 copy.Selection->Add(source);
                 return copy.Copy(Disk / "dst");
             }},
            {"move",
             [&] {
                 TFileCopy copy(nullptr, Sink);
                 copy.Selection->Add(source);
                 return copy.Move(Disk / "dst");
             }},
            {"move to another volume",
             [&] {
                 OtherVolume other;
                 other.Far = Disk / "far";
                 TFileCopy copy(nullptr, Sink);
                 copy.FileSystem = &other;
                 copy.Selection->Add(source);
                 return copy.Move(other.Far);
             }},
            {"delete",
             [&] {
                 TFileDelete deleter(nullptr, Sink);
                 deleter.SetRecycle(false);
                 deleter.Selection->Add(source);
                 return deleter.Execute();
             }},
            {"delete to the recycle bin",
             [&] {
                 TFileDelete deleter(nullptr, Sink);
                 deleter.Selection->Add(source);
                 return deleter.Execute();
             }},
        };
        for (const Action &a : actions)
        {
            SCOPED_TRACE(a.What);
            Sink.Texts.clear();
            EXPECT_EQ(a.Run(), ERROR_INVALID_NAME);
            ASSERT_EQ(Sink.Texts.size(), 1u);
            EXPECT_NE(Sink.Texts[0].find(AnsiString("src\\") + n.Listed), AnsiString::npos)
                << Sink.Texts[0];
            EXPECT_NE(Sink.Texts[0].find("cannot be used"), AnsiString::npos) << Sink.Texts[0];
            EXPECT_EQ(Disk.Snapshot(), Before);
        }
    }
    EXPECT_EQ(shellCalls, 0);
}

TEST_F(ForeignNamesTest, FolderHoldingSuchNamesIsNotMovedApartOrDeleted)
{
    // Copying the folder copies what it can and names what it could not.
    {
        TFileCopy copy(nullptr, Sink);
        copy.Selection->Add(Disk / "src");
        EXPECT_EQ(copy.Copy(Disk / "dst"), ERROR_INVALID_NAME);
        TSnapshot after = Disk.Snapshot();
        for (const auto &[name, content] : Before)
            if (name.compare(0, 4, "src/") == 0)
            {
                EXPECT_EQ(after[name], content) << name;
            }
        // What was copied is what the source holds under that name.
        for (const auto &[name, content] : after)
            if (name.compare(0, 4, "dst/") == 0)
            {
                EXPECT_EQ(content, Before[name.substr(4)]) << name;
            }
        ASSERT_TRUE(Disk.Shell("rm -rf dst/*"));
    }
    // A move to another volume copies and deletes: nothing of the source may go.
    {
        OtherVolume other;
        other.Far = Disk / "far";
        TFileCopy copy(nullptr, Sink);
        copy.FileSystem = &other;
        copy.Selection->Add(Disk / "src");
        EXPECT_NE(copy.Move(other.Far), 0);
        TSnapshot after = Disk.Snapshot();
        for (const auto &[name, content] : Before)
            if (name.compare(0, 4, "src/") == 0)
            {
                EXPECT_EQ(after[name], content) << name;
            }
        ASSERT_TRUE(Disk.Shell("rm -rf far/*"));
    }
    // Deleting the folder stops at the first such name: the folder stays, "name" among what
    // may have gone before it, but never in place of "name." or "name ".
    {
        TFileDelete deleter(nullptr, Sink);
        deleter.SetRecycle(false);
        deleter.Selection->Add(Disk / "src");
        Sink.Texts.clear();
        EXPECT_EQ(deleter.Execute(), ERROR_INVALID_NAME);
        EXPECT_EQ(Sink.Texts.size(), 1u);
        TSnapshot after = Disk.Snapshot();
        EXPECT_EQ(after.count("src/"), 1u);
        for (const ForeignName &n : ForeignNames)
            if (after.count(std::string("src/") + n.Utf8))
            {
                EXPECT_EQ(after[std::string("src/") + n.Utf8], n.Label);
            }
    }
}

TEST_F(ForeignNamesTest, RenameAnswerNamingADeviceKeepsTheSource)
{
    ASSERT_TRUE(Disk.Shell("printf keep > src/plain.txt; printf old > dst/plain.txt"));
    for (bool moving : {false, true})
    {
        SCOPED_TRACE(moving ? "move" : "copy");
        TFileCopy copy(nullptr, Sink);
        copy.Selection->Add(Disk / "src\\plain.txt");
        const AnsiString renamed = Disk / "dst\\nul.doc";
        copy.OnFileExists = [&](TObject *, const char *, int *Flags, char *Target) {
            *Flags = feRename;
            lstrcpynA(Target, renamed.c_str(), FileExistsPathSize);
        };
        Sink.Texts.clear();
        EXPECT_EQ(moving ? copy.Move(Disk / "dst") : copy.Copy(Disk / "dst"), ERROR_INVALID_NAME);
        EXPECT_EQ(Sink.Texts.size(), 1u);
        TSnapshot after = Disk.Snapshot();
        EXPECT_EQ(after["src/plain.txt"], "keep");
        EXPECT_EQ(after["dst/plain.txt"], "old");
        EXPECT_EQ(after.count("dst/nul.doc"), 0u);
    }
}

TEST_F(ForeignNamesTest, PathsBeyondTheLimitAreAnErrorAndStay)
{
    // long/a.../a.../a.../a... is 252 characters on the drive; f.txt inside still fits, the
    // longer name beside it and the folder below do not.
    const std::string deep = "long/" + Segment + "/" + Segment + "/" + Segment + "/" + Segment;
    ASSERT_TRUE(Disk.Shell(("mkdir -p " + deep + "/" + Segment + " && printf fits > " + deep +
                            "/f.txt && printf beyond > " + deep + "/" + std::string(30, 'b') +
                            ".txt && printf deeper > " + deep + "/" + Segment + "/g.txt")
                               .c_str()));
    const TSnapshot before = Disk.Snapshot("long");
    ASSERT_EQ(before.size(), 8u);

    {
        TFileCopy copy(nullptr, Sink);
        copy.Selection->Add(Disk / "long");
        EXPECT_EQ(copy.Copy(Disk / "dst"), ERROR_FILENAME_EXCED_RANGE);
        EXPECT_EQ(Disk.Snapshot("long"), before);
    }
    {
        OtherVolume other;
        other.Far = Disk / "far";
        TFileCopy copy(nullptr, Sink);
        copy.FileSystem = &other;
        copy.Selection->Add(Disk / "long");
        EXPECT_EQ(copy.Move(other.Far), ERROR_FILENAME_EXCED_RANGE);
        EXPECT_EQ(Disk.Snapshot("long"), before);
    }
    {
        // What fits may go; what does not stays, and so does every folder above it.
        TFileDelete deleter(nullptr, Sink);
        deleter.SetRecycle(false);
        deleter.Selection->Add(Disk / "long");
        EXPECT_EQ(deleter.Execute(), ERROR_FILENAME_EXCED_RANGE);
        TSnapshot after = Disk.Snapshot("long");
        EXPECT_EQ(after[deep.substr(5) + "/" + std::string(30, 'b') + ".txt"], "beyond");
        EXPECT_EQ(after[deep.substr(5) + "/" + Segment + "/g.txt"], "deeper");
    }
}

} // namespace
