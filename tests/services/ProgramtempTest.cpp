#include "services/Programtemp.h"

#include "framework/SysUtils.h"
#include "services/Fileutil.h"
#include "support/TempFolder.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace
{

// The run's folder is made below the given temporary folder when first asked for, again after
// something took it away, and goes with everything in it (read-only files and subfolders too)
// when it is removed or its owner goes.
TEST(ProgramTempFolder, MadeWhenAskedForAndRemovedWithAllItHolds)
{
    fwtest::TempFolder system;
    const AnsiString expected =
        system / Format("$Velmora%lu$\\", static_cast<unsigned long>(GetCurrentProcessId()));
    AnsiString path;
    {
        TProgramTempFolder run([&] { return system.Path() + "\\"; });
        EXPECT_EQ(0, system.EntryCount()); // nothing until it is needed
        path = run.Path();
        EXPECT_EQ(expected, path);
        ASSERT_TRUE(Fileutil::DirExists(path));
        EXPECT_EQ(path, run.Path());

        run.Remove();
        EXPECT_FALSE(Fileutil::DirExists(path));
        ASSERT_EQ(expected, run.Path());
        ASSERT_TRUE(CreateDirectoryA((path + "doc").c_str(), nullptr));
        system.WriteFile(ExtractFileName(ExcludeTrailingBackslash(path)) + "\\doc\\copyright",
                         "text");
        ASSERT_TRUE(SetFileAttributesA((path + "doc\\copyright").c_str(), FILE_ATTRIBUTE_READONLY));
    }
    EXPECT_FALSE(Fileutil::DirExists(path));
    EXPECT_EQ(0, system.EntryCount());
}

TEST(ProgramTempFolder, NoSystemTemporaryFolderGivesNone)
{
    TProgramTempFolder run([] { return AnsiString(); });
    EXPECT_EQ("", run.Path());
    run.Remove();
}

} // namespace
