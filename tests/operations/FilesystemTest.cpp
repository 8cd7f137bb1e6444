// The file-system seam's own calls that go past the Win32 functions: the folder listing with file
// indexes and attributes, which a merging copy trusts in place of asking for each target, the
// rename of a file still open, by which a finished copy takes the old file's place, and a new
// file made inside a folder held open, where a copy replacing many files writes them first.
#include "operations/Filesystem.h"

#include "framework/Handles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{

using fwtest::Exists;

TEST(FilesystemTest, TheListingGivesEveryNameableEntryTheIndexItsPathHas)
{
    fwtest::TempFolder temp;
    temp.WriteFile("a.txt", "a");
    temp.WriteFile("b.bin", "bee");
    ASSERT_TRUE(CreateDirectoryA((temp / "sub").c_str(), nullptr));
    const std::wstring wide(temp.Path().begin(), temp.Path().end());
    vcl::KernelHandle(CreateFileW((wide + L"\\\x4e2d.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));

    TFileSystem &fs = DefaultFileSystem();
    SetFileAttributesA((temp / "b.bin").c_str(), FILE_ATTRIBUTE_READONLY);
    std::map<AnsiString, std::uint64_t> listed;
    std::map<AnsiString, DWORD> attributes;
    EXPECT_EQ(
        fs.ListFileIndexes(temp.Path(),
                           [&](const AnsiString &Path, std::uint64_t Index, DWORD Attributes) {
                               EXPECT_TRUE(listed.emplace(Path, Index).second) << Path;
                               attributes[Path] = Attributes;
                           }),
        static_cast<DWORD>(ERROR_SUCCESS));

    // The name the code page cannot hold is left out, and so are "." and "..".
    ASSERT_EQ(listed.size(), 3u);
    for (const char *name : {"a.txt", "b.bin", "sub"})
    {
        const AnsiString path = temp / name;
        ASSERT_EQ(listed.count(path), 1u) << path;
        std::uint64_t index = 0;
        ASSERT_TRUE(fs.GetFileIndex(path, index)) << path;
        EXPECT_EQ(listed[path], index) << path;
        EXPECT_EQ(attributes[path], GetFileAttributesA(path.c_str())) << path;
    }
    SetFileAttributesA((temp / "b.bin").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(fs.ListFileIndexes(temp / "missing", [](const AnsiString &, std::uint64_t, DWORD) {}),
              static_cast<DWORD>(ERROR_SUCCESS));
}

TEST(FilesystemTest, AnOpenFileTakesItsNewNameAndReplacesOnlyWhenAskedTo)
{
    fwtest::TempFolder temp;
    TFileSystem &fs = DefaultFileSystem();
    struct Case
    {
        const char *What;
        bool Replace;
        bool Renamed;
    } cases[] = {{"replace", true, true}, {"keep", false, false}};
    for (const Case &c : cases)
    {
        temp.WriteFile("old.txt", "the old file");
        const HANDLE file = fs.CreateNew(temp / "~new.tmp");
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.What;
        DWORD put = 0;
        ASSERT_TRUE(fs.Write(file, "the new file", 12, put)) << c.What;

        SetLastError(0);
        EXPECT_EQ(fs.RenameOpenFile(file, temp / "old.txt", c.Replace), c.Renamed) << c.What;
        if (!c.Renamed)
        {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << c.What;
        }
        EXPECT_TRUE(fs.Close(file)) << c.What;

        EXPECT_EQ(temp.ReadFile("old.txt"), c.Renamed ? "the new file" : "the old file") << c.What;
        EXPECT_EQ(Exists(temp / "~new.tmp"), !c.Renamed) << c.What;
        DeleteFileA((temp / "~new.tmp").c_str());
    }
}

TEST(FilesystemTest, AFileMadeInAnOpenFolderIsThereAndCanTakeAnotherFoldersName)
{
    fwtest::TempFolder temp;
    TFileSystem &fs = DefaultFileSystem();
    ASSERT_TRUE(CreateDirectoryA((temp / "scratch").c_str(), nullptr));
    temp.WriteFile("scratch\\Taken.TXT", "someone's");
    temp.WriteFile("target.txt", "the old file");
    EXPECT_EQ(fs.OpenFolder(temp / "missing"), INVALID_HANDLE_VALUE);
    const HANDLE folder = fs.OpenFolder(temp / "scratch");
    ASSERT_NE(folder, INVALID_HANDLE_VALUE);

    // A taken name, in any case, is refused as CreateNew refuses it; so is anything that is no
    // plain name of that folder.
    struct Refused
    {
        const char *Name;
        DWORD Error;
    } refused[] = {{"Taken.TXT", ERROR_FILE_EXISTS},       {"taken.txt", ERROR_FILE_EXISTS},
                   {"..\\target.txt", ERROR_INVALID_NAME}, {"sub/x.txt", ERROR_INVALID_NAME},
                   {"nul.txt", ERROR_INVALID_NAME},        {"", ERROR_INVALID_NAME}};
    for (const Refused &r : refused)
    {
        SetLastError(0);
        EXPECT_EQ(fs.CreateNewIn(folder, r.Name), INVALID_HANDLE_VALUE) << r.Name;
        EXPECT_EQ(GetLastError(), r.Error) << r.Name;
    }
    EXPECT_EQ(temp.ReadFile("scratch\\Taken.TXT"), "someone's");
    EXPECT_EQ(temp.ReadFile("target.txt"), "the old file");

    // The file is in the folder; written, it takes the name of a file in the folder above.
    const HANDLE file = fs.CreateNewIn(folder, "~new.tmp");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    ASSERT_TRUE(fs.Write(file, "the new file", 12, put));
    EXPECT_TRUE(Exists(temp / "scratch\\~new.tmp"));
    EXPECT_TRUE(fs.RenameOpenFile(file, temp / "target.txt", true));
    EXPECT_TRUE(fs.Close(file));
    EXPECT_TRUE(fs.Close(folder));
    EXPECT_EQ(temp.ReadFile("target.txt"), "the new file");
    EXPECT_FALSE(Exists(temp / "scratch\\~new.tmp"));
    // Closed, the folder is held no longer.
    ASSERT_TRUE(DeleteFileA((temp / "scratch\\Taken.TXT").c_str()));
    EXPECT_TRUE(fs.RemoveFolder(temp / "scratch"));
}

} // namespace
