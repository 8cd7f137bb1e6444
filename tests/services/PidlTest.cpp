/*
 * Tests the Pidl helpers for shell item ID lists: blocks of items, each led by a two-byte count,
 * low byte first, that includes the count itself, and ended by a zero count. The first group
 * builds such lists by hand with ListBytes and checks size, item count and stepping, including
 * malformed lists and an explicit size limit. The second group creates, copies, joins and cuts
 * lists made by Pidl and owned by TPIDLOwner. The last group turns real paths under a temporary
 * folder into lists and back through the shell, binds folders and asks them for names, kinds,
 * sub-items and capabilities.
 */
#include "services/Pidl.h"

#include "framework/SysUtils.h"
#include "support/TempFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Pidl::TPIDLOwner;

// Bytes of a list made of items with the given payloads (each item: count, then payload).
std::vector<BYTE> ListBytes(const std::vector<std::string> &Payloads, bool Terminate = true)
{
    std::vector<BYTE> bytes;
    for (const auto &p : Payloads)
    {
        // The count covers its own two bytes plus the payload, so "abc" gives 5, stored low byte
        // first.
        USHORT cb = static_cast<USHORT>(p.size() + 2);
        bytes.push_back(static_cast<BYTE>(cb & 0xFF));
        bytes.push_back(static_cast<BYTE>(cb >> 8));
        bytes.insert(bytes.end(), p.begin(), p.end());
    }
    // Leaving the terminator out builds the malformed lists used below.
    if (Terminate)
        bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

LPITEMIDLIST AsList(std::vector<BYTE> &Bytes)
{
    // A view of the vector's bytes in place: it stays valid only while the vector is neither
    // resized nor destroyed.
    return reinterpret_cast<LPITEMIDLIST>(Bytes.data());
}

// A list of the given payloads from the shell allocator.
LPITEMIDLIST MakeList(const std::vector<std::string> &Payloads)
{
    // The bytes are copied into a block from Pidl::CreatePIDL of exactly their size, so the result
    // can be handed to TPIDLOwner like any list Pidl makes.
    std::vector<BYTE> bytes = ListBytes(Payloads);
    LPITEMIDLIST list = Pidl::CreatePIDL(bytes.size());
    std::memcpy(list, bytes.data(), bytes.size());
    return list;
}

std::vector<BYTE> Content(LPCITEMIDLIST List)
{
    const BYTE *p = reinterpret_cast<const BYTE *>(List);
    // Copies GetPIDLSize bytes, terminator included, so two lists compare equal only byte for
    // byte; a null or malformed list gives an empty vector.
    return std::vector<BYTE>(p, p + Pidl::GetPIDLSize(List));
}

// ---- Walking ---------------------------------------------------------------------------------

TEST(PidlWalk, SizeAndCountOfWellFormedLists)
{
    // Sizes include the two-byte terminator: an empty list is 2, "a" is 3 + 2 = 5, and "abc", "",
    // "xy" is 5 + 2 + 4 + 2 = 13, where the empty payload still counts as an item.
    struct
    {
        std::vector<std::string> payloads;
        std::size_t size;
        int count;
    } cases[] = {
        {{}, 2, 0},
        {{"a"}, 5, 1},
        {{"abc", "", "xy"}, 5 + 2 + 4 + 2, 3},
    };
    for (auto &c : cases)
    {
        std::vector<BYTE> bytes = ListBytes(c.payloads);
        EXPECT_EQ(Pidl::GetPIDLSize(AsList(bytes)), c.size);
        EXPECT_EQ(Pidl::GetItemCount(AsList(bytes)), c.count);
    }
    // Null walks as nothing: size 0, not the 2 of an empty list, and no items.
    EXPECT_EQ(Pidl::GetPIDLSize(nullptr), 0u);
    EXPECT_EQ(Pidl::GetItemCount(nullptr), 0);
}

TEST(PidlWalk, NextPIDLStepsOverOneItemAndEndsAtTheTerminator)
{
    // "abc" takes bytes 0..4 and "d" bytes 5..7, so the terminator sits at 8, and stepping past
    // the terminator gives null.
    std::vector<BYTE> bytes = ListBytes({"abc", "d"});
    LPITEMIDLIST second = Pidl::NextPIDL(AsList(bytes));
    ASSERT_EQ(reinterpret_cast<BYTE *>(second), bytes.data() + 5);
    LPITEMIDLIST end = Pidl::NextPIDL(second);
    ASSERT_EQ(reinterpret_cast<BYTE *>(end), bytes.data() + 8);
    EXPECT_EQ(Pidl::NextPIDL(end), nullptr);
    EXPECT_EQ(Pidl::NextPIDL(nullptr), nullptr);
}

// A count of 1 cannot hold itself; stepping by it would walk into the item's own bytes. A list
// whose terminator lies beyond the known block size must not be read further.
TEST(PidlWalk, MalformedListsAreTreatedAsNull)
{
    std::vector<BYTE> badCount = ListBytes({"ab"});
    // The four-byte "ab" item is followed at offset 4 by an item whose count is 1, ahead of the
    // original terminator.
    badCount.insert(badCount.begin() + 4, {1, 0, 'x', 0, 0});
    // "abcd" (6 bytes) and "ef" (4 bytes) fill exactly the limit of 10 with no terminator; the
    // 0x55 filler stands for memory after the block.
    std::vector<BYTE> noEnd = ListBytes({"abcd", "ef"}, false);
    noEnd.insert(noEnd.end(), 64, 0x55); // what lies after the block must not be used

    struct
    {
        const char *what;
        std::vector<BYTE> *bytes;
        std::size_t limit;
    } cases[] = {
        {"count below 2", &badCount, Pidl::kMaxPIDLSize},
        {"terminator beyond the block", &noEnd, 10},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        LPITEMIDLIST list = AsList(*c.bytes);
        EXPECT_EQ(Pidl::GetPIDLSize(list, c.limit), 0u);
        EXPECT_EQ(Pidl::GetItemCount(list, c.limit), 0);
        // StripLastID on a malformed list must leave every byte unchanged, checked against this
        // copy.
        std::vector<BYTE> before = *c.bytes;
        Pidl::StripLastID(list, c.limit);
        EXPECT_EQ(*c.bytes, before);
    }
    // Stepping from the count-1 item itself also gives null instead of a pointer one byte further
    // on.
    EXPECT_EQ(Pidl::NextPIDL(reinterpret_cast<LPITEMIDLIST>(badCount.data() + 4)), nullptr);
    // Copying, joining and taking the last item all refuse the malformed list with null instead of
    // a partial list.
    TPIDLOwner copy(Pidl::CopyPIDL(AsList(badCount)));
    EXPECT_EQ(copy.get(), nullptr);
    TPIDLOwner joined(Pidl::ConcatPIDLs(AsList(badCount), nullptr));
    EXPECT_EQ(joined.get(), nullptr);
    TPIDLOwner last(Pidl::RelativeFromAbsolute(AsList(badCount)));
    EXPECT_EQ(last.get(), nullptr);
}

TEST(PidlWalk, AListThatEndsExactlyAtTheLimitIsWellFormed)
{
    std::vector<BYTE> bytes = ListBytes({"abcd"});
    // The "abcd" list is 8 bytes: a limit of 8 accepts it, while a limit of 7 leaves the
    // terminator's second byte outside and gives 0.
    EXPECT_EQ(Pidl::GetPIDLSize(AsList(bytes), bytes.size()), bytes.size());
    EXPECT_EQ(Pidl::GetPIDLSize(AsList(bytes), bytes.size() - 1), 0u);
}

// ---- Making lists ----------------------------------------------------------------------------

TEST(PidlMake, CreatePIDLGivesAnEmptyListOrNull)
{
    for (std::size_t size : {2u, 3u, 4u, 64u})
    {
        TPIDLOwner list(Pidl::CreatePIDL(size));
        ASSERT_NE(list.get(), nullptr) << size;
        // Every block of 2 bytes or more holds the terminator, and the new list reads as empty,
        // size 2, even when the block is larger.
        EXPECT_EQ(Pidl::GetPIDLSize(list.get(), size), 2u);
    }
    // Too small for the terminator: writing the four zero bytes would overrun the block.
    EXPECT_EQ(Pidl::CreatePIDL(0), nullptr);
    EXPECT_EQ(Pidl::CreatePIDL(1), nullptr);
}

TEST(PidlMake, CopyAndConcat)
{
    TPIDLOwner x(MakeList({"one", "two"}));
    TPIDLOwner y(MakeList({"three"}));
    TPIDLOwner empty(MakeList({}));

    TPIDLOwner copy(Pidl::CopyPIDL(x.get()));
    // The copy is a separate block with identical bytes.
    ASSERT_NE(copy.get(), x.get());
    EXPECT_EQ(Content(copy.get()), Content(x.get()));

    struct
    {
        const char *what;
        LPCITEMIDLIST first, second;
        std::vector<std::string> expected;
    } cases[] = {
        {"null, x", nullptr, x.get(), {"one", "two"}},
        {"x, empty", x.get(), empty.get(), {"one", "two"}},
        {"x, null", x.get(), nullptr, {"one", "two"}},
        {"x, y", x.get(), y.get(), {"one", "two", "three"}},
        {"empty, empty", empty.get(), empty.get(), {}},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Null or empty lists on either side add no items, and the result is still a new non-null
        // list, terminator included.
        TPIDLOwner joined(Pidl::ConcatPIDLs(c.first, c.second));
        ASSERT_NE(joined.get(), nullptr);
        EXPECT_EQ(Content(joined.get()), ListBytes(c.expected));
    }
    EXPECT_EQ(Pidl::CopyPIDL(nullptr), nullptr);
}

TEST(PidlMake, StripLastIDCutsInPlace)
{
    struct
    {
        std::vector<std::string> list, expected;
    } cases[] = {
        {{"a"}, {}},
        {{"a", "bc", "d"}, {"a", "bc"}},
        {{}, {}},
    };
    for (auto &c : cases)
    {
        TPIDLOwner list(MakeList(c.list));
        // StripLastID moves the terminator over the last item in the same block; an empty list
        // stays empty.
        Pidl::StripLastID(list.get());
        EXPECT_EQ(Content(list.get()), ListBytes(c.expected));
    }
    Pidl::StripLastID(nullptr); // nothing to do, no crash
}

TEST(PidlMake, RelativeFromAbsoluteIsTheLastItemAlone)
{
    TPIDLOwner three(MakeList({"a", "bb", "ccc"}));
    // Only the last item is copied, with its own terminator; an empty list gives an empty list,
    // while null gives null.
    TPIDLOwner last(Pidl::RelativeFromAbsolute(three.get()));
    EXPECT_EQ(Content(last.get()), ListBytes({"ccc"}));

    TPIDLOwner empty(MakeList({}));
    TPIDLOwner none(Pidl::RelativeFromAbsolute(empty.get()));
    EXPECT_EQ(Content(none.get()), ListBytes({}));
    EXPECT_EQ(Pidl::RelativeFromAbsolute(nullptr), nullptr);
}

TEST(PidlMake, CreatePIDLListHoldsTheAncestorsFromTheRootDown)
{
    TPIDLOwner three(MakeList({"a", "bb", "ccc"}));
    // One new list per item: the empty root list, then each longer prefix, stopping short of the
    // full list. DestroyPIDLList frees them and accepts null; a null input still yields an
    // allocated, empty TList.
    TList *ancestors = Pidl::CreatePIDLList(three.get());
    ASSERT_EQ(ancestors->Count(), 3);
    EXPECT_EQ(Content(static_cast<LPITEMIDLIST>(ancestors->Items(0))), ListBytes({}));
    EXPECT_EQ(Content(static_cast<LPITEMIDLIST>(ancestors->Items(1))), ListBytes({"a"}));
    EXPECT_EQ(Content(static_cast<LPITEMIDLIST>(ancestors->Items(2))), ListBytes({"a", "bb"}));
    Pidl::DestroyPIDLList(ancestors);
    Pidl::DestroyPIDLList(nullptr);

    TList *none = Pidl::CreatePIDLList(nullptr);
    EXPECT_EQ(none->Count(), 0);
    Pidl::DestroyPIDLList(none);
}

TEST(PidlMake, ObjectFlags)
{
    using Pidl::TShellObjectTypes;
    // One bit per type, combined: otFolders alone is 0x20, otNonFolders with otHidden is 0xC0, so
    // all three give 0x20 | 0xC0 = 0xE0, and the empty set gives 0.
    EXPECT_EQ(Pidl::ObjectFlags({Pidl::otFolders, Pidl::otNonFolders, Pidl::otHidden}), 0xE0u);
    EXPECT_EQ(Pidl::ObjectFlags({Pidl::otFolders}), 0x20u);
    EXPECT_EQ(Pidl::ObjectFlags({Pidl::otNonFolders, Pidl::otHidden}), 0xC0u);
    EXPECT_EQ(Pidl::ObjectFlags(TShellObjectTypes()), 0u);
}

// ---- With the shell --------------------------------------------------------------------------

AnsiString PathOf(LPCITEMIDLIST List)
{
    char path[MAX_PATH] = "";
    // Lists with no file system path read as an empty string.
    if (!SHGetPathFromIDListA(List, path))
        return AnsiString();
    return path;
}

class PidlShell : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A file a.txt beside a folder a, so names that differ only by extension are tested, plus
        // a folder with no entries.
        Temp.WriteFile("a.txt", "hello");
        CreateDirectoryA((Temp / "a").c_str(), nullptr);
        CreateDirectoryA((Temp / "empty").c_str(), nullptr);
        Temp.WriteFile("a\\inner.txt", "x");
    }
    fwtest::TempFolder Temp;
};

// Sets the user's "hide extensions of known file types" for its lifetime.
class HideExtensions
{
  public:
    HideExtensions()
    {
        // Opens or creates the key, remembers whether HideFileExt existed and its old value, then
        // sets it to 1.
        RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &FKey, nullptr);
        DWORD size = sizeof FOld;
        FHadValue = RegQueryValueExA(FKey, kValue, nullptr, nullptr,
                                     reinterpret_cast<BYTE *>(&FOld), &size) == ERROR_SUCCESS;
        DWORD hide = 1;
        RegSetValueExA(FKey, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&hide),
                       sizeof hide);
    }
    ~HideExtensions()
    {
        // Puts back the old value, or deletes the value if there was none.
        if (FHadValue)
            RegSetValueExA(FKey, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&FOld),
                           sizeof FOld);
        else
            RegDeleteValueA(FKey, kValue);
        RegCloseKey(FKey);
    }
    HideExtensions(const HideExtensions &) = delete;
    HideExtensions &operator=(const HideExtensions &) = delete;

  private:
    static constexpr const char *kKey =
        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
    static constexpr const char *kValue = "HideFileExt";
    HKEY FKey = nullptr;
    DWORD FOld = 0;
    bool FHadValue = false;
};

TEST_F(PidlShell, PathToListAndBack)
{
    // "a.txt" beside a folder "a": the list must name the file also while the shell's display
    // names drop known extensions (then "a.txt" shows as "a").
    HideExtensions hide;
    SHFILEINFOA info{};
    SHGetFileInfoA((Temp / "a.txt").c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME);
    // If the shell still shows "a.txt", the case of display names without extensions is not being
    // exercised.
    EXPECT_STREQ(info.szDisplayName, "a") << "the shell shows extensions here anyway";
    for (const char *name : {"a.txt", "a", "a\\inner.txt"})
    {
        SCOPED_TRACE(name);
        TPIDLOwner list(Pidl::GetPIDLFromPath(Temp / name));
        ASSERT_NE(list.get(), nullptr);
        EXPECT_GT(Pidl::GetItemCount(list.get()), 1);
        // The path read back from the list must be the one given, compared without regard to case.
        EXPECT_EQ(UpperCase(PathOf(list.get())), UpperCase(Temp / name));
    }
}

TEST_F(PidlShell, PathsThatCannotBeListsGiveNull)
{
    // A 260-character name alone is past MAX_PATH, so together with the folder it cannot become a
    // list; an empty path and a missing file give null as well.
    const AnsiString tooLong = Temp.Path() + "\\" + AnsiString(260, 'x');
    for (const AnsiString &path : {AnsiString(), tooLong, Temp / "missing.txt"})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(Pidl::GetPIDLFromPath(path), nullptr);
    }
}

TEST_F(PidlShell, SplittingAndJoiningRealLists)
{
    TPIDLOwner file(Pidl::GetPIDLFromPath(Temp / "a\\inner.txt"));
    ASSERT_NE(file.get(), nullptr);
    // The parent comes from copying the list and cutting its last item, and the last item alone is
    // its relative list; joining them must rebuild the original bytes and path.
    TPIDLOwner parent(Pidl::CopyPIDL(file.get()));
    Pidl::StripLastID(parent.get());
    EXPECT_EQ(Pidl::GetItemCount(parent.get()), Pidl::GetItemCount(file.get()) - 1);
    EXPECT_EQ(UpperCase(PathOf(parent.get())), UpperCase(Temp / "a"));

    TPIDLOwner last(Pidl::RelativeFromAbsolute(file.get()));
    TPIDLOwner joined(Pidl::ConcatPIDLs(parent.get(), last.get()));
    EXPECT_EQ(Content(joined.get()), Content(file.get()));
    EXPECT_EQ(UpperCase(PathOf(joined.get())), UpperCase(Temp / "a\\inner.txt"));

    TList *ancestors = Pidl::CreatePIDLList(file.get());
    ASSERT_EQ(ancestors->Count(), Pidl::GetItemCount(file.get()));
    // The deepest ancestor in the list is the parent, since the full list itself is not included.
    EXPECT_EQ(Content(static_cast<LPITEMIDLIST>(ancestors->Items(ancestors->Count() - 1))),
              Content(parent.get()));
    Pidl::DestroyPIDLList(ancestors);
}

TEST_F(PidlShell, QuestionsToTheFolder)
{
    TPIDLOwner folderList(Pidl::GetPIDLFromPath(Temp.Path()));
    // The items are asked of the bound temporary folder through their one-item relative lists;
    // display names with true give the full path.
    vcl::ComPtr<IShellFolder> folder = Pidl::BindToFolder(folderList.get());
    ASSERT_TRUE(folder);
    struct
    {
        const char *name;
        bool isFolder, hasSubItems;
    } cases[] = {{"a.txt", false, false}, {"a", true, true}, {"empty", true, false}};
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        TPIDLOwner abs(Pidl::GetPIDLFromPath(Temp / c.name));
        TPIDLOwner rel(Pidl::RelativeFromAbsolute(abs.get()));
        EXPECT_EQ(Pidl::IsFolder(folder.get(), rel.get()), c.isFolder);
        EXPECT_EQ(UpperCase(Pidl::GetDisplayName(folder.get(), rel.get(), true)),
                  UpperCase(Temp / c.name));
        EXPECT_GE(Pidl::GetShellImage(abs.get(), false, false), 0);
        if (c.isFolder)
        {
            vcl::ComPtr<IShellFolder> sub = Pidl::BindToFolder(abs.get());
            // With all three object types, "a" reports a sub-item (inner.txt) and "empty" reports
            // none.
            EXPECT_EQ(Pidl::HasSubItems(
                          sub.get(),
                          Pidl::ObjectFlags({Pidl::otFolders, Pidl::otNonFolders, Pidl::otHidden})),
                      c.hasSubItems);
        }
    }
    TPIDLOwner abs(Pidl::GetPIDLFromPath(Temp / "a"));
    TPIDLOwner rel(Pidl::RelativeFromAbsolute(abs.get()));
    EXPECT_EQ(Pidl::GetDisplayName(folder.get(), rel.get(), false), "a");
    // "a" holds a file and no folder.
    EXPECT_FALSE(Pidl::HasSubItems(Pidl::BindToFolder(abs.get()).get(),
                                   Pidl::ObjectFlags({Pidl::otFolders})));

    // A null folder gives the empty answer to each question instead of failing.
    EXPECT_FALSE(Pidl::HasSubItems(nullptr, 0xE0));
    EXPECT_TRUE(Pidl::SHGetFolderProperties(nullptr, rel.get()).Empty());
    EXPECT_EQ(Pidl::GetDisplayName(nullptr, rel.get(), true), "");
    EXPECT_FALSE(Pidl::IsFolder(nullptr, rel.get()));
}

TEST_F(PidlShell, CapabilitiesOfAFile)
{
    TPIDLOwner abs(Pidl::GetPIDLFromPath(Temp / "a.txt"));
    TPIDLOwner parentList(Pidl::CopyPIDL(abs.get()));
    Pidl::StripLastID(parentList.get());
    // Capabilities are asked of the parent folder for the file's relative list.
    vcl::ComPtr<IShellFolder> folder = Pidl::BindToFolder(parentList.get());
    TPIDLOwner rel(Pidl::RelativeFromAbsolute(abs.get()));
    Pidl::TFolderCapabilities caps = Pidl::SHGetFolderCapabilities(folder.get(), rel.get());
    EXPECT_TRUE(caps.Contains(Pidl::fcCanCopy));
    EXPECT_TRUE(caps.Contains(Pidl::fcCanMove));
    EXPECT_TRUE(Pidl::SHGetFolderCapabilities(nullptr, rel.get()).Empty());
}

TEST_F(PidlShell, ShellFolderNodes)
{
    TPIDLOwner tempList(Pidl::GetPIDLFromPath(Temp.Path()));
    // A node for the temporary folder under the desktop, then its file "a.txt".
    Pidl::TShellFolder top(CSIDL_DESKTOP, tempList.get());
    ASSERT_NE(top.Parent(), nullptr);
    EXPECT_EQ(top.Depth(), 1);
    EXPECT_TRUE(top.IsFolder());
    ASSERT_NE(top.ShellFolder(), nullptr);
    EXPECT_EQ(UpperCase(top.PathName()), UpperCase(Temp.Path()));
    EXPECT_EQ(Content(top.AbsolutePIDL()), Content(tempList.get()));

    TPIDLOwner fileAbs(Pidl::GetPIDLFromPath(Temp / "a.txt"));
    TPIDLOwner fileRel(Pidl::RelativeFromAbsolute(fileAbs.get()));
    Pidl::TShellFolder file(&top, fileRel.get());
    EXPECT_EQ(file.Depth(), 2);
    EXPECT_FALSE(file.IsFolder());
    EXPECT_EQ(file.ShellFolder(), nullptr);
    EXPECT_EQ(Content(file.AbsolutePIDL()), Content(fileAbs.get()));
    EXPECT_EQ(UpperCase(file.PathName()), UpperCase(Temp / "a.txt"));
    // LoadData fills in the size and attributes: "hello" is 5 bytes and the file has no directory
    // bit.
    ASSERT_TRUE(file.LoadData());
    EXPECT_EQ(file.Size(), 5u);
    EXPECT_EQ(file.Attributes() & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(file.DisplayName(), "");
}

} // namespace
