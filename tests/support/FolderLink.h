// A folder link for a test, made as the host makes one: Wine's CreateSymbolicLinkA reports
// success and makes nothing, while a Unix symbolic link to a folder shows to Windows programs as
// a folder with the reparse-point attribute, as a link or junction does on Windows.
//
//     fwtest::FolderLink link(Temp / "link", Temp / "target");
//     ASSERT_TRUE(link.Made());
//
// The host's ln makes it and, if it is still there when the object goes, the host's rm removes
// it (Wine 8 cannot remove a link to a folder itself). Wine cannot wait for a Unix process, so
// both are polled for.
#pragma once

#include "framework/SysUtils.h"
#include "support/WineDrive.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace fwtest
{

class FolderLink
{
  public:
    FolderLink(const AnsiString &Link, const AnsiString &Target) : FLink(Link)
    {
        // The link is not there yet: its folder is, and Wine names that.
        const size_t slash = Link.rfind('\\');
        const AnsiString unixFolder =
            slash == AnsiString::npos ? AnsiString() : UnixPath(Link.substr(0, slash));
        const AnsiString unixTarget = UnixPath(Target);
        if (unixFolder.empty() || unixTarget.empty())
        {
            FProblem = "no Unix path for " + Link + " or " + Target + ": not running under Wine";
            return;
        }
        FUnixLink = unixFolder + "/" + Link.substr(slash + 1);
        if (!StartUnixProgram("/bin/ln", "ln -s \"" + unixTarget + "\" \"" + FUnixLink + "\""))
        {
            FProblem = "the host's ln did not start";
            return;
        }
        for (int i = 0; i < 500 && !Present(); ++i)
            Sleep(20);
        if (!(GetFileAttributesA(FLink.c_str()) & FILE_ATTRIBUTE_DIRECTORY) || !Present())
            FProblem = "the host's ln made no folder link at " + Link;
    }
    ~FolderLink()
    {
        if (FUnixLink.empty() || !Present())
            return;
        StartUnixProgram("/bin/rm", "rm -f \"" + FUnixLink + "\"");
        for (int i = 0; i < 500 && Present(); ++i)
            Sleep(20);
    }
    FolderLink(const FolderLink &) = delete;
    FolderLink &operator=(const FolderLink &) = delete;

    ::testing::AssertionResult Made() const
    {
        if (FProblem.empty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << FProblem;
    }

  private:
    bool Present() const { return GetFileAttributesA(FLink.c_str()) != INVALID_FILE_ATTRIBUTES; }

    AnsiString FLink;
    AnsiString FUnixLink;
    AnsiString FProblem;
};

} // namespace fwtest
