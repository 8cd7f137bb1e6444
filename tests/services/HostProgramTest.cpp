// The check a test makes before it starts a program of the host system: an installed program
// passes, a missing one fails naming it.
#include "support/HostProgram.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

TEST(HostProgram, PassesForAnInstalledProgramAndNamesAMissingOne)
{
    EXPECT_TRUE(fwtest::HostProgram("sh"));
    const ::testing::AssertionResult missing = fwtest::HostProgram("velmora-no-such-program");
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("velmora-no-such-program is not installed"),
              std::string::npos)
        << missing.message();
}

} // namespace
