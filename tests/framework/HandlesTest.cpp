/*
 * Tests the scope-bound handle and state helpers: each is built inside a block, and what it
 * closes, restores or calls is checked once the block ends, including when an exception leaves the
 * block. SeamHandle is given a RecordingCloser, so the test sees which handles are closed and in
 * what order without a real file system. The other helpers are checked against real GDI objects,
 * the process error mode, or a plain Target struct.
 */
#include "framework/Handles.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace
{

// Stands in for a file system: records what it closes and answers with a set result.
struct RecordingCloser
{
    std::vector<HANDLE> Closed;
    // The value Close returns, which lets a test make a close fail.
    bool Result = true;
    bool Close(HANDLE h)
    {
        Closed.push_back(h);
        return Result;
    }
};

HANDLE Fake(int n)
{
    // Turns a small integer into a distinct handle value that the test only compares and never
    // passes to the system.
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(n));
}

} // namespace

TEST(SeamHandleTest, ClosesEachHandleOnceThroughItsCloserAndReportsAFailedClose)
{
    RecordingCloser closer;
    {
        vcl::SeamHandle<RecordingCloser> handle(closer, Fake(1));
        // reset closes the held Fake(1) before taking Fake(2).
        handle.reset(Fake(2));
        closer.Result = false;
        // Close passes on the closer's false result and still leaves the handle empty.
        EXPECT_FALSE(handle.Close());
        EXPECT_FALSE(handle);
        // Closed already: nothing more to close, and nothing failed.
        EXPECT_TRUE(handle.Close());
        // INVALID_HANDLE_VALUE counts as empty, so nothing reaches the closer.
        vcl::SeamHandle<RecordingCloser> none(closer, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(none.Close());
        // Its destructor closes it at the end of the block, giving the third recorded entry.
        vcl::SeamHandle<RecordingCloser> last(closer, Fake(3));
    }
    EXPECT_EQ(closer.Closed, (std::vector<HANDLE>{Fake(1), Fake(2), Fake(3)}));
}

TEST(ScopeExitTest, RunsWhenAnExceptionLeavesTheScopeAndNotOnceDismissed)
{
    int runs = 0;
    EXPECT_THROW(
        {
            vcl::ScopeExit count([&] { ++runs; });
            throw std::runtime_error("left");
        },
        std::runtime_error);
    EXPECT_EQ(runs, 1);
    {
        vcl::ScopeExit count([&] { ++runs; });
        count.Dismiss();
    }
    EXPECT_EQ(runs, 1);
}

TEST(SelectObjectScopeTest, PutsThePreviousObjectBack)
{
    vcl::MemoryDcHandle dc(::CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    vcl::FontHandle font(
        ::CreateFontA(20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    ASSERT_TRUE(font);
    const HGDIOBJ before = ::GetCurrentObject(dc.get(), OBJ_FONT);
    {
        vcl::SelectObjectScope select(dc.get(), font.get());
        EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_FONT), font.get());
    }
    EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_FONT), before);
}

TEST(ErrorModeScopeTest, SetsTheGivenModeAndRestoresTheOldOne)
{
    // SetErrorMode returns the previous mode, so reading the mode always sets a new one; here 0 is
    // set for the scope to replace.
    const UINT outside = ::SetErrorMode(0);
    {
        vcl::ErrorModeScope quiet(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
        const UINT inside = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
        EXPECT_EQ(inside, static_cast<UINT>(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX));
    }
    // After the scope the mode is 0 again, and this call puts the outside value back.
    EXPECT_EQ(::SetErrorMode(outside), 0u);
}

namespace
{

struct Target
{
    int Depth = 0;
    bool Flag = false;
    void Begin() { ++Depth; }
    void End() { --Depth; }
    bool GetFlag() const { return Flag; }
    void SetFlag(bool Value) { Flag = Value; }
};

} // namespace

TEST(MemberScopesTest, BracketAndPropertyAreGivenBackWhenAnExceptionLeaves)
{
    Target target;
    target.Flag = false;
    try
    {
        // Begin runs now and End during unwinding, and the flag's old value is saved and restored
        // the same way.
        vcl::MemberBracket<Target, &Target::Begin, &Target::End> bracket(target);
        vcl::PropertyScope<Target, bool, &Target::GetFlag, &Target::SetFlag> flag(target, true);
        EXPECT_EQ(target.Depth, 1);
        EXPECT_TRUE(target.Flag);
        throw std::runtime_error("left");
    }
    catch (const std::runtime_error &)
    {
    }
    EXPECT_EQ(target.Depth, 0);
    EXPECT_FALSE(target.Flag);
}
