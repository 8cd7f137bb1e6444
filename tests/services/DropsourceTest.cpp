/*
 * Tests TDropFileSource both as an IDataObject and as an IDropSource, with OLE initialised. Each
 * fixture test writes three files to a temporary folder and starts with a source whose Files list
 * holds their paths. Rendered formats are pulled back through GetData and checked as raw bytes
 * (BlockBytes) or through the shell's own reader (QueryFiles). FakeDragSource replaces the system
 * drag loop with scripted answers, so Execute runs without a mouse. Further groups cover format
 * enumeration, reference counts, the drag-image settings, and both the plain and the OLE
 * clipboard.
 */
#include "services/Dropsource.h"

#include "framework/Forms.h"
#include "framework/ImgList.h"
#include "services/Pidl.h"
#include "services/Shellutil.h"
#include "support/TempFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <shlobj.h>
#include <string>
#include <vector>

namespace
{

using vcl::GlobalMemoryLock;

FORMATETC FormatOf(UINT Format, DWORD Aspect = DVASPECT_CONTENT, DWORD Medium = TYMED_HGLOBAL)
{
    // No target device and lindex -1 ask for the whole content. Aspect and medium default to what
    // the source offers, so each case changes only the field it tests.
    return FORMATETC{static_cast<CLIPFORMAT>(Format), nullptr, Aspect, -1, Medium};
}

// The bytes of a global block (as many as the system allocated).
std::string BlockBytes(HGLOBAL Block)
{
    GlobalMemoryLock lock(Block);
    // The size is that of the whole allocation, which can exceed what was written, so callers
    // compare prefixes or use at-least checks. A null lock pointer gives an empty string.
    return lock.Data() ? std::string(static_cast<const char *>(lock.Data()), lock.Size())
                       : std::string();
}

// The names of a CF_HDROP block through the shell's own reader, at their full length.
std::vector<AnsiString> QueryFiles(HDROP Drop)
{
    std::vector<AnsiString> names;
    // Index 0xFFFFFFFF makes DragQueryFileA return the file count. For each file, a first call
    // with no buffer returns the length without the terminator, so the buffer gets one extra byte,
    // which is trimmed afterwards.
    const UINT count = DragQueryFileA(Drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
    {
        const UINT length = DragQueryFileA(Drop, i, nullptr, 0);
        std::string name(length + 1, '\0');
        DragQueryFileA(Drop, i, name.data(), length + 1);
        name.resize(length);
        names.push_back(name);
    }
    return names;
}

// A medium from GetData, released at the end of the test.
struct Medium
{
    // Zero-initialising leaves tymed as TYMED_NULL, so a failed GetData leaves nothing for the
    // destructor to release.
    STGMEDIUM m{};
    ~Medium()
    {
        if (m.tymed != TYMED_NULL)
            ReleaseStgMedium(&m);
    }
};

// The source with its drag loop replaced: the test says what the system would answer.
class FakeDragSource : public TDropFileSource
{
  public:
    using TDropFileSource::TDropFileSource;
    // AllowedSeen records the effects Execute offered. Status and FinalEffect are the scripted
    // answer, by default a drop with no effect.
    DWORD AllowedSeen = 0;
    HRESULT Status = DRAGDROP_S_DROP;
    DWORD FinalEffect = DROPEFFECT_NONE;

  protected:
    HRESULT RunDragDrop(DWORD Allowed, DWORD &Effect) override
    {
        AllowedSeen = Allowed;
        Effect = FinalEffect;
        return Status;
    }
};

class DropSourceTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // OLE must be up for the clipboard and shell calls. TearDown frees the source before
        // OleUninitialize, so the source is gone while OLE is still initialised.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        for (const char *name : {"alpha.txt", "beta.txt", "gamma with space.txt"})
        {
            folder.WriteFile(name, "data");
            paths.push_back(folder / name);
        }
        source = std::make_unique<TDropFileSource>(nullptr);
        for (const AnsiString &p : paths)
            source->Files()->Add(p);
    }
    void TearDown() override
    {
        source.reset();
        OleUninitialize();
    }

    IDataObject *Data() { return static_cast<IDataObject *>(source.get()); }
    HRESULT Get(UINT Format, Medium &Out)
    {
        FORMATETC format = FormatOf(Format);
        return Data()->GetData(&format, &Out.m);
    }

    fwtest::TempFolder folder;
    std::vector<AnsiString> paths;
    std::unique_ptr<TDropFileSource> source;
};

// ---- Rendered formats ------------------------------------------------------------------------

TEST_F(DropSourceTest, FileListHoldsEveryPathAfterTheHeaderAndEndsInTwoZeros)
{
    Medium medium;
    ASSERT_EQ(S_OK, Get(CF_HDROP, medium));
    EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), medium.m.tymed);
    EXPECT_EQ(nullptr, medium.m.pUnkForRelease);
    EXPECT_EQ(paths, QueryFiles(static_cast<HDROP>(medium.m.hGlobal)));

    // The expected size counts the header, each path with its NUL, and one closing NUL. The last
    // two bytes are then the final path's NUL and the list's closing NUL.
    std::size_t expected = sizeof(DROPFILES) + 1;
    for (const AnsiString &p : paths)
        expected += p.size() + 1;
    const std::string bytes = BlockBytes(medium.m.hGlobal);
    ASSERT_GE(bytes.size(), expected);
    DROPFILES header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // 20 is sizeof(DROPFILES), so the names start right after the header. fWide false marks them
    // as ANSI.
    EXPECT_EQ(20u, header.pFiles);
    EXPECT_FALSE(header.fWide);
    EXPECT_EQ(0, header.pt.x);
    EXPECT_EQ(0, header.pt.y);
    EXPECT_EQ(std::string("\0\0", 2), bytes.substr(expected - 2, 2));
    EXPECT_EQ(paths[0], AnsiString(bytes.c_str() + 20));
}

TEST_F(DropSourceTest, PathsLongerThanAnyFixedBufferKeepTheirLength)
{
    // The list is sized from the names: nothing is cut at 256 or 260 characters.
    const AnsiString longPath = "C:\\" + std::string(400, 'n') + ".txt";
    // The three fixture files are dropped so that only the two paths below are listed.
    source->Files()->Clear();
    source->Files()->Add(longPath);
    source->Files()->Add("C:\\short.txt");
    Medium medium;
    ASSERT_EQ(S_OK, Get(CF_HDROP, medium));
    EXPECT_EQ((std::vector<AnsiString>{longPath, "C:\\short.txt"}),
              QueryFiles(static_cast<HDROP>(medium.m.hGlobal)));
}

TEST_F(DropSourceTest, EmptyLinesDoNotEndTheFileListEarly)
{
    // An empty entry would write two NULs in a row, which a reader takes as the end of the list.
    // The expected result is therefore the three real paths only.
    source->Files()->Insert(1, "");
    Medium medium;
    ASSERT_EQ(S_OK, Get(CF_HDROP, medium));
    EXPECT_EQ(paths, QueryFiles(static_cast<HDROP>(medium.m.hGlobal)));
}

TEST_F(DropSourceTest, IdListArrayNamesTheFolderAndEachFileInIt)
{
    Medium medium;
    // The block holds a count, then count+1 offsets (the folder first, then each file), then the
    // ID lists themselves.
    ASSERT_EQ(S_OK, Get(DragDrop::CF_IDLIST, medium));
    const std::string bytes = BlockBytes(medium.m.hGlobal);
    // At least the count and four offsets, which is 20 bytes for three files.
    ASSERT_GE(bytes.size(), 4u * 5);
    UINT count = 0;
    std::memcpy(&count, bytes.data(), sizeof count);
    ASSERT_EQ(3u, count);
    std::vector<UINT> offsets(count + 1);
    std::memcpy(offsets.data(), bytes.data() + 4, offsets.size() * sizeof(UINT));
    // The first list starts right after the count and its count+1 offsets. For 3 files that is 4 ×
    // (1 + 4) = 20.
    EXPECT_EQ(4u * (count + 2), offsets[0]);

    auto listAt = [&](UINT Offset) {
        return reinterpret_cast<LPCITEMIDLIST>(bytes.data() + Offset);
    };
    // The lists are packed one after the other and the block ends with the last.
    for (UINT i = 0; i < count; ++i)
        EXPECT_EQ(offsets[i] + Pidl::GetPIDLSize(listAt(offsets[i])), offsets[i + 1]);
    EXPECT_LE(offsets[count] + Pidl::GetPIDLSize(listAt(offsets[count])), bytes.size());

    char path[MAX_PATH] = {};
    // The first list names the folder in full, while each file's list is relative to it. Each
    // file's path is therefore rebuilt by joining the two before comparing.
    ASSERT_TRUE(SHGetPathFromIDListA(listAt(offsets[0]), path));
    // Both sides drop any trailing backslash and are compared case-insensitively, so only the
    // folder itself must agree.
    EXPECT_TRUE(SameText(ExcludeTrailingBackslash(folder.Path()), ExcludeTrailingBackslash(path)));
    for (UINT i = 0; i < count; ++i)
    {
        Pidl::TPIDLOwner full(Pidl::ConcatPIDLs(listAt(offsets[0]), listAt(offsets[i + 1])));
        ASSERT_TRUE(SHGetPathFromIDListA(full.get(), path));
        EXPECT_TRUE(SameText(paths[i], path)) << path;
    }
}

TEST_F(DropSourceTest, IdListArrayIsRefusedWhenItCannotDescribeTheFiles)
{
    struct Case
    {
        const char *What;
        std::vector<AnsiString> Files;
        HRESULT Expected;
    };
    fwtest::TempFolder other;
    other.WriteFile("alpha.txt", "same name, other folder");
    // Files from two folders and a missing file are refused with DV_E_FORMATETC, while a missing
    // folder gives E_OUTOFMEMORY. No block is handed out in any case, yet CF_HDROP still lists
    // exactly the given names.
    const Case cases[] = {
        {"files of two folders", {paths[0], other / "alpha.txt"}, DV_E_FORMATETC},
        {"a missing file", {paths[0], folder / "missing.txt"}, DV_E_FORMATETC},
        {"a missing folder", {folder / "none\\x.txt"}, E_OUTOFMEMORY},
    };
    for (const Case &c : cases)
    {
        source->Files()->Clear();
        for (const AnsiString &f : c.Files)
            source->Files()->Add(f);
        Medium idlist;
        EXPECT_EQ(c.Expected, Get(DragDrop::CF_IDLIST, idlist)) << c.What;
        EXPECT_EQ(nullptr, idlist.m.hGlobal) << c.What;
        // The file list is still given.
        Medium files;
        EXPECT_EQ(S_OK, Get(CF_HDROP, files)) << c.What;
        EXPECT_EQ(c.Files, QueryFiles(static_cast<HDROP>(files.m.hGlobal))) << c.What;
    }
}

TEST_F(DropSourceTest, PreferredDropEffectIsTheLastEffectShown)
{
    // The effect is the first DWORD of the block. It stays 0xFFFF when the block is shorter than
    // four bytes, so a short block fails the comparison.
    auto effectNow = [&] {
        Medium medium;
        EXPECT_EQ(S_OK, Get(DragDrop::CF_PREFERREDDROPEFFECT, medium));
        const std::string bytes = BlockBytes(medium.m.hGlobal);
        DWORD effect = 0xFFFF;
        if (bytes.size() >= 4)
            std::memcpy(&effect, bytes.data(), 4);
        return effect;
    };
    // Before any feedback the effect is 0 (DROPEFFECT_NONE). Each GiveFeedback call replaces it.
    EXPECT_EQ(0u, effectNow());
    source->GiveFeedback(DROPEFFECT_MOVE);
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_MOVE), effectNow());
    source->GiveFeedback(DROPEFFECT_LINK);
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_LINK), effectNow());
}

TEST_F(DropSourceTest, NameMapsHoldTheNewNamesInBothForms)
{
    // "Übersicht" in the system code page (1252) becomes U+00DC in the wide map.
    const std::vector<AnsiString> names = {"one.txt",
                                           "\xDC"
                                           "bersicht.txt",
                                           std::string(300, 'l')};
    for (const AnsiString &n : names)
        source->MappedNames()->Add(n);

    Medium ansi;
    ASSERT_EQ(S_OK, Get(DragDrop::CF_FILENAMEMAP, ansi));
    // The ANSI map is each name followed by NUL, plus one closing NUL. It is compared as a prefix
    // because the block can be larger.
    std::string expected;
    for (const AnsiString &n : names)
        expected += n + std::string(1, '\0');
    expected.push_back('\0');
    EXPECT_EQ(expected, BlockBytes(ansi.m.hGlobal).substr(0, expected.size()));

    Medium wide;
    ASSERT_EQ(S_OK, Get(DragDrop::CF_FILENAMEMAPW, wide));
    // The 300-character name shows that the names have no fixed-length limit. The wide block is
    // compared byte for byte at two bytes per character.
    std::wstring expectedWide = std::wstring(L"one.txt") + L'\0' + L"\u00DCbersicht.txt" + L'\0' +
                                std::wstring(300, L'l') + L'\0' + L'\0';
    const std::string bytes = BlockBytes(wide.m.hGlobal);
    ASSERT_GE(bytes.size(), expectedWide.size() * 2);
    EXPECT_EQ(0, std::memcmp(bytes.data(), expectedWide.data(), expectedWide.size() * 2));
}

TEST_F(DropSourceTest, NameMapsAreNotGivenWithoutANameForEveryFile)
{
    struct Case
    {
        const char *What;
        std::vector<AnsiString> Names;
    };
    // Three files are listed, so the maps are served only when there are exactly three names and
    // none is empty. All four cases break that rule.
    const Case cases[] = {
        {"no names", {}},
        {"fewer names than files", {"a", "b"}},
        {"more names than files", {"a", "b", "c", "d"}},
        {"an empty name", {"a", "", "c"}},
    };
    for (const Case &c : cases)
    {
        source->MappedNames()->Clear();
        for (const AnsiString &n : c.Names)
            source->MappedNames()->Add(n);
        for (UINT format : {DragDrop::CF_FILENAMEMAP, DragDrop::CF_FILENAMEMAPW})
        {
            Medium medium;
            // GetData refuses both the ANSI and the wide map, yet QueryGetData still reports them,
            // because the offer list does not change.
            EXPECT_EQ(DV_E_FORMATETC, Get(format, medium)) << c.What;
            // Still offered: a receiver learns only by asking.
            FORMATETC query = FormatOf(format);
            EXPECT_EQ(S_OK, Data()->QueryGetData(&query)) << c.What;
        }
    }
}

TEST_F(DropSourceTest, RequestsThatCannotBeServed)
{
    struct Case
    {
        const char *What;
        FORMATETC Format;
        HRESULT Expected;
    };
    // The aspect must be content and the medium mask must include the global-memory bit; other
    // bits may be set as well. CF_FILECONTENTS is registered but not among the formats offered.
    const Case cases[] = {
        {"another aspect", FormatOf(CF_HDROP, DVASPECT_ICON), DV_E_FORMATETC},
        {"a stream medium", FormatOf(CF_HDROP, DVASPECT_CONTENT, TYMED_ISTREAM), DV_E_FORMATETC},
        {"text", FormatOf(CF_TEXT), DV_E_FORMATETC},
        {"a registered format not offered", FormatOf(DragDrop::CF_FILECONTENTS), DV_E_FORMATETC},
        {"global memory among other media",
         FormatOf(CF_HDROP, DVASPECT_CONTENT, TYMED_HGLOBAL | TYMED_ISTREAM), S_OK},
    };
    for (const Case &c : cases)
    {
        Medium medium;
        FORMATETC format = c.Format;
        EXPECT_EQ(c.Expected, Data()->GetData(&format, &medium.m)) << c.What;
    }

    // With no files, GetData gives E_UNEXPECTED and leaves the medium at TYMED_NULL.
    source->Files()->Clear();
    Medium medium;
    EXPECT_EQ(E_UNEXPECTED, Get(CF_HDROP, medium));
    EXPECT_EQ(static_cast<DWORD>(TYMED_NULL), medium.m.tymed);
}

// ---- IDataObject -----------------------------------------------------------------------------

TEST_F(DropSourceTest, QueryGetDataMatchesFormatAspectAndAMediumBit)
{
    struct Case
    {
        FORMATETC Format;
        HRESULT Expected;
    };
    // QueryGetData reports mismatches with E_FAIL, not the DV_E_FORMATETC that GetData returns for
    // the same requests.
    const Case cases[] = {
        {FormatOf(CF_HDROP), S_OK},
        {FormatOf(DragDrop::CF_IDLIST), S_OK},
        {FormatOf(DragDrop::CF_PREFERREDDROPEFFECT, DVASPECT_CONTENT, TYMED_HGLOBAL | TYMED_FILE),
         S_OK},
        {FormatOf(CF_HDROP, DVASPECT_THUMBNAIL), E_FAIL},
        {FormatOf(CF_HDROP, DVASPECT_CONTENT, TYMED_ISTREAM), E_FAIL},
        {FormatOf(CF_TEXT), E_FAIL},
    };
    for (const Case &c : cases)
    {
        FORMATETC format = c.Format;
        EXPECT_EQ(c.Expected, Data()->QueryGetData(&format)) << format.cfFormat;
    }
}

TEST_F(DropSourceTest, EnumeratorWalksTheOfferedFormatsInOrder)
{
    IEnumFORMATETC *raw = nullptr;
    ASSERT_EQ(S_OK, Data()->EnumFormatEtc(DATADIR_GET, &raw));
    vcl::ComPtr<IEnumFORMATETC> walk(raw);

    FORMATETC got[8] = {};
    ULONG fetched = 0;
    // Asking for 8 of the 5 offered formats gives S_FALSE with 5 fetched, in the order CF_HDROP,
    // ID list, preferred effect, then the ANSI and wide name maps.
    EXPECT_EQ(S_FALSE, walk->Next(8, got, &fetched));
    ASSERT_EQ(5u, fetched);
    const UINT expected[] = {CF_HDROP, DragDrop::CF_IDLIST, DragDrop::CF_PREFERREDDROPEFFECT,
                             DragDrop::CF_FILENAMEMAP, DragDrop::CF_FILENAMEMAPW};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(expected[i], got[i].cfFormat);
        EXPECT_EQ(nullptr, got[i].ptd);
        EXPECT_EQ(static_cast<DWORD>(DVASPECT_CONTENT), got[i].dwAspect);
        EXPECT_EQ(-1, got[i].lindex);
        EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), got[i].tymed);
    }

    // After Reset and Skip(3) the walk stands at CF_FILENAMEMAP, and the clone starts from that
    // same position.
    EXPECT_EQ(S_OK, walk->Reset());
    EXPECT_EQ(S_OK, walk->Skip(3));
    IEnumFORMATETC *rawClone = nullptr;
    ASSERT_EQ(S_OK, walk->Clone(&rawClone));
    vcl::ComPtr<IEnumFORMATETC> clone(rawClone);
    EXPECT_EQ(S_OK, clone->Next(1, got, nullptr));
    EXPECT_EQ(DragDrop::CF_FILENAMEMAP, got[0].cfFormat);
    // Only two formats remained, so Skip(5) reports S_FALSE and leaves the walk at its end.
    EXPECT_EQ(S_FALSE, walk->Skip(5)); // two were left: the walk is at its end now
    EXPECT_EQ(S_FALSE, walk->Next(1, got, &fetched));
    EXPECT_EQ(0u, fetched);
    // The clone walks on its own.
    EXPECT_EQ(S_OK, clone->Next(1, got, &fetched));
    EXPECT_EQ(DragDrop::CF_FILENAMEMAPW, got[0].cfFormat);

    // The out pointer starts as a non-null dummy, so the test proves the refused call clears it.
    // The value 7 is not a DATADIR value and is refused with E_INVALIDARG.
    IEnumFORMATETC *none = reinterpret_cast<IEnumFORMATETC *>(1);
    EXPECT_EQ(E_NOTIMPL, Data()->EnumFormatEtc(DATADIR_SET, &none));
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(E_INVALIDARG, Data()->EnumFormatEtc(7, &none));
}

TEST_F(DropSourceTest, EnumeratorOutlivesItsSource)
{
    IEnumFORMATETC *raw = nullptr;
    ASSERT_EQ(S_OK, Data()->EnumFormatEtc(DATADIR_GET, &raw));
    vcl::ComPtr<IEnumFORMATETC> walk(raw);
    // The enumerator keeps working after the source is freed, and its final Release returns 0, so
    // it held the last reference to itself.
    source.reset();
    FORMATETC got[5] = {};
    ULONG fetched = 0;
    EXPECT_EQ(S_OK, walk->Next(5, got, &fetched));
    EXPECT_EQ(5u, fetched);
    EXPECT_EQ(static_cast<UINT>(CF_HDROP), got[0].cfFormat);
    EXPECT_EQ(0u, walk.release()->Release());
}

TEST_F(DropSourceTest, ATwentyFirstFormatIsIgnored)
{
    // Twenty more formats on top of the five defaults fill the table to MaxFormats. The walk then
    // holds exactly twenty entries.
    for (int i = 0; i < 20; ++i)
        source->AddFormatEtc(static_cast<CLIPFORMAT>(CF_TEXT), nullptr, DVASPECT_CONTENT, -1,
                             TYMED_HGLOBAL);
    EXPECT_EQ(TDropSource::MaxFormats, source->FormatCount());
    IEnumFORMATETC *raw = nullptr;
    ASSERT_EQ(S_OK, Data()->EnumFormatEtc(DATADIR_GET, &raw));
    vcl::ComPtr<IEnumFORMATETC> walk(raw);
    EXPECT_EQ(S_OK, walk->Skip(20));
    EXPECT_EQ(S_FALSE, walk->Skip(1));
}

TEST_F(DropSourceTest, UnsupportedDataObjectCalls)
{
    FORMATETC format = FormatOf(CF_HDROP);
    STGMEDIUM medium{};
    EXPECT_EQ(E_NOTIMPL, Data()->GetDataHere(&format, &medium));
    EXPECT_EQ(E_NOTIMPL, Data()->SetData(&format, &medium, FALSE));
    FORMATETC canonical{};
    // GetCanonicalFormatEtc answers DATA_S_SAMEFORMATETC. EnumDAdvise must also clear its non-null
    // dummy out pointer.
    EXPECT_EQ(DATA_S_SAMEFORMATETC, Data()->GetCanonicalFormatEtc(&format, &canonical));
    DWORD connection = 0;
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, Data()->DAdvise(&format, 0, nullptr, &connection));
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, Data()->DUnadvise(1));
    IEnumSTATDATA *advise = reinterpret_cast<IEnumSTATDATA *>(1);
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, Data()->EnumDAdvise(&advise));
    EXPECT_EQ(nullptr, advise);
}

// ---- Reference counting ----------------------------------------------------------------------

TEST_F(DropSourceTest, ReferencesAreBalancedAndCOMNeverFreesTheComponent)
{
    // Each successful QueryInterface adds one to the source's own starting reference, so the three
    // calls raise it to 4. Both IUnknown pointers must be equal because COM requires one identity.
    EXPECT_EQ(1, source->RefCount()); // its own
    IUnknown *fromData = nullptr;
    IUnknown *fromSource = nullptr;
    IDropSource *dropSource = nullptr;
    ASSERT_EQ(S_OK,
              Data()->QueryInterface(IID_IDropSource, reinterpret_cast<void **>(&dropSource)));
    ASSERT_EQ(S_OK, Data()->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&fromData)));
    ASSERT_EQ(S_OK,
              dropSource->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&fromSource)));
    EXPECT_EQ(fromData, fromSource); // one identity
    EXPECT_EQ(4, source->RefCount());
    void *none = reinterpret_cast<void *>(1);
    EXPECT_EQ(E_NOINTERFACE, Data()->QueryInterface(IID_IDropTarget, &none));
    // A refused QueryInterface clears the out pointer and adds no reference.
    EXPECT_EQ(nullptr, none);
    fromSource->Release();
    fromData->Release();
    // The last outside Release returns 1, not 0. The source's own reference keeps it alive, so the
    // unique_ptr stays its only owner.
    EXPECT_EQ(1u, dropSource->Release());
    EXPECT_EQ(1, source->RefCount());
}

// ---- Drag loop answers -----------------------------------------------------------------------

TEST_F(DropSourceTest, QueryContinueDragDecidesByKeysEffectAndDragTypes)
{
    struct Case
    {
        const char *What;
        TDragTypes Types;
        DWORD LastEffect;
        BOOL Escape;
        DWORD Keys;
        HRESULT Expected;
    };
    const TDragTypes all{dtCopy, dtMove, dtLink};
    const Case cases[] = {
        {"escape with the button down", all, DROPEFFECT_COPY, TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
        {"left button down", all, DROPEFFECT_COPY, FALSE, MK_LBUTTON, S_OK},
        {"right button down", all, DROPEFFECT_COPY, FALSE, MK_RBUTTON, S_OK},
        {"released over a copy", all, DROPEFFECT_COPY, FALSE, 0, DRAGDROP_S_DROP},
        {"released over a move", all, DROPEFFECT_MOVE, FALSE, MK_SHIFT, DRAGDROP_S_DROP},
        {"released over a link", all, DROPEFFECT_LINK, FALSE, 0, DRAGDROP_S_DROP},
        {"released over nothing", all, DROPEFFECT_NONE, FALSE, 0, DRAGDROP_S_CANCEL},
        {"move not allowed", TDragTypes{dtCopy, dtLink}, DROPEFFECT_MOVE, FALSE, 0,
         DRAGDROP_S_CANCEL},
        {"copy bit decides first", TDragTypes{dtMove}, DROPEFFECT_COPY | DROPEFFECT_MOVE, FALSE, 0,
         DRAGDROP_S_CANCEL},
    };
    // Escape cancels and any held button continues. On release, the last effect shown must be
    // non-zero and allowed by Dragtypes. With copy and move both set, the copy bit is tested
    // first, so Dragtypes {dtMove} still cancels.
    for (const Case &c : cases)
    {
        source->Dragtypes = c.Types;
        source->GiveFeedback(c.LastEffect);
        EXPECT_EQ(c.Expected, source->QueryContinueDrag(c.Escape, c.Keys)) << c.What;
    }
}

TEST_F(DropSourceTest, OnDropCanRefuseTheDrop)
{
    std::vector<TDragType> seen;
    bool allow = false;
    source->Dragtypes = TDragTypes{dtCopy, dtMove, dtLink};
    // OnDrop runs on release with the drag type taken from the last effect. Setting ContinueDrop
    // to false turns the drop into a cancel.
    source->OnDrop = [&](TObject *Sender, TDragType Type, bool &ContinueDrop) {
        EXPECT_EQ(source.get(), Sender);
        seen.push_back(Type);
        ContinueDrop = allow;
    };
    source->GiveFeedback(DROPEFFECT_MOVE);
    EXPECT_EQ(DRAGDROP_S_CANCEL, source->QueryContinueDrag(FALSE, 0));
    allow = true;
    source->GiveFeedback(DROPEFFECT_LINK);
    EXPECT_EQ(DRAGDROP_S_DROP, source->QueryContinueDrag(FALSE, 0));
    EXPECT_EQ((std::vector<TDragType>{dtMove, dtLink}), seen);
}

TEST_F(DropSourceTest, AnExceptionInOnDropCancelsAndIsReported)
{
    std::vector<AnsiString> reported;
    Application->OnException = [&](TObject *, const std::exception &E) {
        reported.push_back(E.what());
    };
    // The exception does not leave QueryContinueDrag: it reaches Application->OnException and the
    // drop is cancelled. The handler is cleared before the check so later tests do not use it.
    source->OnDrop = [](TObject *, TDragType, bool &) { throw Exception("handler failed"); };
    source->GiveFeedback(DROPEFFECT_COPY);
    EXPECT_EQ(DRAGDROP_S_CANCEL, source->QueryContinueDrag(FALSE, 0));
    Application->OnException = nullptr;
    EXPECT_EQ(std::vector<AnsiString>{"handler failed"}, reported);
}

TEST_F(DropSourceTest, GiveFeedbackLetsTheHandlerDrawTheCursor)
{
    // Without OnFeedback the default cursors are used. A handler that clears UseDefault makes
    // GiveFeedback return S_OK, and the effect is still recorded.
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source->GiveFeedback(DROPEFFECT_COPY));
    int seen = -1;
    source->OnFeedback = [&](TObject *, int Effect, bool &UseDefault) {
        seen = Effect;
        UseDefault = false;
    };
    EXPECT_EQ(S_OK, source->GiveFeedback(DROPEFFECT_LINK));
    EXPECT_EQ(DROPEFFECT_LINK, seen);
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_LINK), source->LastEffect());
}

TEST(DragResult, FromStatusAndEffects)
{
    struct Case
    {
        HRESULT Status;
        DWORD Effect, Allowed;
        TDragResult Expected;
    };
    // A drop maps to the type of its effect only if that effect is allowed: COPY|MOVE with only
    // MOVE allowed gives a move, and LINK with only COPY allowed gives a cancel. E_OUTOFMEMORY
    // gives drOutMemory and any other error gives drUnknown.
    const Case cases[] = {
        {DRAGDROP_S_DROP, DROPEFFECT_COPY, 7, drDropCopy},
        {DRAGDROP_S_DROP, DROPEFFECT_MOVE, 7, drDropMove},
        {DRAGDROP_S_DROP, DROPEFFECT_LINK, 7, drDropLink},
        {DRAGDROP_S_DROP, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE, drDropMove},
        {DRAGDROP_S_DROP, DROPEFFECT_NONE, 7, drCancel},
        {DRAGDROP_S_DROP, DROPEFFECT_LINK, DROPEFFECT_COPY, drCancel},
        {DRAGDROP_S_CANCEL, DROPEFFECT_COPY, 7, drCancel},
        {E_OUTOFMEMORY, DROPEFFECT_NONE, 7, drOutMemory},
        {E_UNEXPECTED, DROPEFFECT_NONE, 7, drUnknown},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Expected, DragResultFrom(c.Status, c.Effect, c.Allowed)) << c.Status;
    // Copy, move and link add up as 1, 2 and 4, giving 7.
    EXPECT_EQ(7u, DragTypesToEffect(TDragTypes{dtCopy, dtMove, dtLink}));
    EXPECT_EQ(2u, DragTypesToEffect(TDragTypes{dtMove}));
    EXPECT_EQ(0u, DragTypesToEffect(TDragTypes{}));
}

TEST_F(DropSourceTest, ExecuteOffersTheDragTypesAndMapsTheResult)
{
    // A separate source on the stack, so the scripted loop does not touch the fixture's source.
    FakeDragSource fake(nullptr);
    fake.Files()->Add(paths[0]);
    fake.Dragtypes = TDragTypes{dtCopy, dtLink};
    fake.FinalEffect = DROPEFFECT_LINK;
    EXPECT_EQ(drDropLink, fake.Execute());
    // Dragtypes {dtCopy, dtLink} reach the loop as COPY|LINK. Afterwards a reference count of 1
    // shows that Execute kept no references.
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY | DROPEFFECT_LINK), fake.AllowedSeen);
    fake.Status = DRAGDROP_S_CANCEL;
    EXPECT_EQ(drCancel, fake.Execute());
    EXPECT_EQ(1, fake.RefCount());
}

TEST_F(DropSourceTest, ExecuteWithADragImageLeavesNoImageBehind)
{
    TImageList images(nullptr);
    TBitmap picture;
    picture.SetSize(16, 16);
    images.Add(&picture, nullptr);
    FakeDragSource fake(nullptr);
    fake.Files()->Add(paths[0]);
    fake.SetImages(&images);
    ASSERT_TRUE(fake.ShowImage());
    fake.FinalEffect = DROPEFFECT_COPY;
    EXPECT_EQ(drDropCopy, fake.Execute());
    POINT position{}, hotSpot{};
    // After Execute no drag image remains in the system image list.
    EXPECT_EQ(nullptr, ImageList_GetDragImage(&position, &hotSpot));
    EXPECT_EQ(1, fake.RefCount());
    fake.SetImages(nullptr);
}

// ---- Drag image settings ---------------------------------------------------------------------

TEST_F(DropSourceTest, ImageSettingsFollowTheImageList)
{
    EXPECT_FALSE(source->ShowImage());
    source->SetShowImage(true); // no image list: nothing to show
    EXPECT_FALSE(source->ShowImage());

    // The list is allocated on the heap so that it can be deleted while the source still refers to
    // it.
    auto *images = new TImageList(nullptr);
    TBitmap picture;
    // The 32 × 16 bitmap splits into two 16 × 16 images, which the assertion below checks.
    picture.SetSize(32, 16); // two 16 x 16 images
    images->Add(&picture, nullptr);
    ASSERT_EQ(2, images->Count());

    source->SetImages(images);
    EXPECT_TRUE(source->ShowImage());
    source->SetImageIndex(1);
    EXPECT_EQ(1, source->ImageIndex());
    source->SetImageIndex(2); // beyond the list: ignored
    EXPECT_EQ(1, source->ImageIndex());
    EXPECT_TRUE(source->ShowImage());
    // Setting -1 resets the index to 0 and turns the image off. It stays off until SetShowImage
    // turns it back on.
    source->SetImageIndex(-1);
    EXPECT_EQ(0, source->ImageIndex());
    EXPECT_FALSE(source->ShowImage());
    source->SetShowImage(true);
    EXPECT_TRUE(source->ShowImage());
    EXPECT_EQ(16, source->ImageHotSpotX);

    delete images; // the source hears of it and lets go
    EXPECT_EQ(nullptr, source->Images());
    EXPECT_FALSE(source->ShowImage());
    EXPECT_EQ(0, source->ImageIndex());
}

// ---- Clipboard -------------------------------------------------------------------------------

TEST_F(DropSourceTest, CutAndCopyLeaveTheFilesAndTheirEffect)
{
    struct Case
    {
        bool Cut;
        DWORD Effect;
    };
    // Cut must leave a move effect and copy a copy effect. The clipboard then holds exactly two
    // formats: the file list and the preferred effect.
    for (const Case &c : {Case{true, DROPEFFECT_MOVE}, Case{false, DROPEFFECT_COPY}})
    {
        ASSERT_TRUE(c.Cut ? source->CutToClipboard() : source->CopyToClipboard());
        EXPECT_EQ(c.Effect, Fileutil::GetDropEffect());
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_EQ(2, CountClipboardFormats());
        EXPECT_EQ(paths, QueryFiles(static_cast<HDROP>(GetClipboardData(CF_HDROP))));
        const std::string effect =
            BlockBytes(GetClipboardData(DragDrop::CF_PREFERREDDROPEFFECT)).substr(0, 4);
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(&c.Effect), 4), effect);
        CloseClipboard();
    }
}

TEST_F(DropSourceTest, NothingToCutLeavesTheClipboardAlone)
{
    // Text is put on the clipboard first. With no files, cut and copy both return false and the
    // text is still there, so they fail without emptying the clipboard.
    ASSERT_TRUE(OpenClipboard(Application->Handle()));
    EmptyClipboard();
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalMemoryLock(text).Data(), "kept!", 6);
    SetClipboardData(CF_TEXT, text);
    CloseClipboard();

    source->Files()->Clear();
    EXPECT_FALSE(source->CutToClipboard());
    EXPECT_FALSE(source->CopyToClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
}

TEST_F(DropSourceTest, OleClipboardReadsEveryFormatBack)
{
    // Three names for the three files, so both name maps are offered.
    source->MappedNames()->Add("a.txt");
    source->MappedNames()->Add("b.txt");
    source->MappedNames()->Add("c.txt");
    source->GiveFeedback(DROPEFFECT_MOVE);
    ASSERT_EQ(S_OK, OleSetClipboard(Data()));
    EXPECT_EQ(S_OK, OleIsCurrentClipboard(Data()));

    IDataObject *raw = nullptr;
    ASSERT_EQ(S_OK, OleGetClipboard(&raw));
    vcl::ComPtr<IDataObject> clip(raw);
    {
        Medium files;
        FORMATETC format = FormatOf(CF_HDROP);
        ASSERT_EQ(S_OK, clip->GetData(&format, &files.m));
        EXPECT_EQ(paths, QueryFiles(static_cast<HDROP>(files.m.hGlobal)));
    }
    {
        Medium effect;
        FORMATETC format = FormatOf(DragDrop::CF_PREFERREDDROPEFFECT);
        ASSERT_EQ(S_OK, clip->GetData(&format, &effect.m));
        // The bytes 2, 0, 0, 0 are DROPEFFECT_MOVE as a little-endian DWORD.
        EXPECT_EQ(std::string("\2\0\0\0", 4), BlockBytes(effect.m.hGlobal).substr(0, 4));
    }
    {
        Medium map;
        FORMATETC format = FormatOf(DragDrop::CF_FILENAMEMAP);
        ASSERT_EQ(S_OK, clip->GetData(&format, &map.m));
        // The length is 3 × (5 characters + NUL) + the closing NUL = 19.
        EXPECT_EQ(std::string("a.txt\0b.txt\0c.txt\0\0", 19),
                  BlockBytes(map.m.hGlobal).substr(0, 19));
    }
    {
        Medium idlist;
        FORMATETC format = FormatOf(DragDrop::CF_IDLIST);
        ASSERT_EQ(S_OK, clip->GetData(&format, &idlist.m));
        UINT count = 0;
        std::memcpy(&count, BlockBytes(idlist.m.hGlobal).data(), 4);
        EXPECT_EQ(3u, count);
    }
    clip.reset();
    EXPECT_GT(source->RefCount(), 1); // the clipboard holds it
    // Clearing the OLE clipboard drops its references, which brings the count back to the source's
    // own single reference.
    ASSERT_EQ(S_OK, OleSetClipboard(nullptr));
    EXPECT_EQ(1, source->RefCount());
}

TEST_F(DropSourceTest, FreeingASourceOnTheOleClipboardLeavesItsDataThere)
{
    ASSERT_EQ(S_OK, OleSetClipboard(Data()));
    // The files are still readable through the plain clipboard after the source is freed.
    source.reset();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(paths, QueryFiles(static_cast<HDROP>(GetClipboardData(CF_HDROP))));
    CloseClipboard();
}

} // namespace
