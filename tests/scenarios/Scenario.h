// The fixture of the scenarios: a program folder and two data folders, each mapped to a drive
// letter of its own, so that the drive chooser and the folder picker work on small trees
// instead of scanning a whole drive.
#pragma once

#include "scenarios/Driver.h"
#include "support/TempFolder.h"
#include "support/WineDrive.h"

#include <gtest/gtest.h>
#include <memory>

namespace scenario
{

class ScenarioTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(First.Mapped());
        ASSERT_TRUE(Second.Mapped());
    }

    // A path on the first or the second drive ("P:\src\a.txt").
    AnsiString OnFirst(const AnsiString &Path) const { return First.Root() + Path; }
    AnsiString OnSecond(const AnsiString &Path) const { return Second.Root() + Path; }

    // Starts the program in Folder; the run ends with the fixture or with Restart.
    TVelmora &Start(const AnsiString &Folder)
    {
        Program.reset();
        Program = std::make_unique<TVelmora>(Programs, Folder);
        return *Program;
    }

    TProgramFolder Programs;
    fwtest::TempFolder FirstData, SecondData;
    fwtest::WineDrive First{FirstData.Path(), fwtest::WineDrive::Listed},
        Second{SecondData.Path(), fwtest::WineDrive::Listed};
    std::unique_ptr<TVelmora> Program;
};

} // namespace scenario
