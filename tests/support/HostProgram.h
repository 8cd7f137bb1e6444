// Whether a program of the host (Linux) system that a test starts is installed, for a test to
// check before it starts it:
//
//     ASSERT_TRUE(fwtest::HostProgram("zip"));
//
// so that a missing program fails the test with its name rather than with an assertion on the
// result further on. The host shell is asked ("command -v"), so its own search path decides, as
// it will when the test starts the program. Wine cannot wait for a Unix process: the shell
// writes its answer to a file, which is polled for.
#pragma once

#include "framework/SysUtils.h"
#include "support/TempFolder.h"
#include "support/WineDrive.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <string>

namespace fwtest
{

inline ::testing::AssertionResult HostProgram(const char *Name)
{
    TempFolder folder;
    const AnsiString unixFolder = UnixPath(folder.Path());
    if (unixFolder.empty())
        return ::testing::AssertionFailure()
               << "cannot look for the host program " << Name << ": not running under Wine";
    const AnsiString answer = folder / "answer";
    const AnsiString script = AnsiString("cd '") + unixFolder + "' && if command -v '" + Name +
                              "' >/dev/null 2>&1; then echo yes; else echo no; fi > part && mv "
                              "part answer";
    if (!StartUnixProgram("/bin/sh", "sh -c \"" + script + "\""))
        return ::testing::AssertionFailure()
               << "cannot look for the host program " << Name << ": /bin/sh did not start";
    for (int i = 0; i < 500 && GetFileAttributesA(answer.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(20);
    const std::string said = folder.ReadFile("answer");
    if (said.compare(0, 3, "yes") == 0)
        return ::testing::AssertionSuccess() << "the host program " << Name << " is installed";
    if (said.compare(0, 2, "no") == 0)
        return ::testing::AssertionFailure()
               << "the host program " << Name << " is not installed (scripts/setup installs it)";
    return ::testing::AssertionFailure()
           << "cannot look for the host program " << Name << ": the host shell gave no answer";
}

} // namespace fwtest
