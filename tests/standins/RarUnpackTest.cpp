// Compressed RAR 4 and RAR 5 members through UnRAR.dll, on archives made by the real archiver
// (tests/standins/data/rar, with md5 manifests of what Debian's bsdtar extracts), volume sets
// read through from their first volume (tests/standins/data/rar-volumes), and the unpacker's
// guard against a library that stops making progress.
#include "standins/RarUnpack.h"
#include "libraries/UnrarParams.h"
#include "standins/RarVolumes.h"

#include "support/FileBytes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <wincrypt.h>

namespace
{

using namespace fwtest;

// The fixtures' folder, through Wine's drive for the whole Linux file system.
std::string DataFolder()
{
    std::string path = "Z:" VELMORA_TEST_DATA;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string Md5(const std::string &Bytes)
{
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    std::string hex;
    if (CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
        CryptCreateHash(provider, CALG_MD5, 0, 0, &hash) &&
        CryptHashData(hash, reinterpret_cast<const BYTE *>(Bytes.data()), DWORD(Bytes.size()), 0))
    {
        BYTE digest[16];
        DWORD size = sizeof digest;
        if (CryptGetHashParam(hash, HP_HASHVAL, digest, &size, 0))
            for (DWORD i = 0; i < size; ++i)
            {
                char two[3];
                std::snprintf(two, sizeof two, "%02x", digest[i]);
                hex += two;
            }
    }
    if (hash)
        CryptDestroyHash(hash);
    if (provider)
        CryptReleaseContext(provider, 0);
    return hex;
}

// A UTF-8 manifest path as the library names the member: ANSI, backslashes; "" when a character
// does not fit the ANSI code page.
std::string AnsiPath(const std::string &Utf8)
{
    wchar_t wide[MAX_PATH];
    const int n = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), int(Utf8.size()), wide, MAX_PATH);
    char ansi[MAX_PATH * 2];
    BOOL lossy = FALSE;
    const int m = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, n, ansi, sizeof ansi,
                                      nullptr, &lossy);
    if (lossy || m <= 0)
        return "";
    std::string out(ansi, size_t(m));
    for (char &c : out)
        if (c == '/')
            c = '\\';
    return out;
}

// "md5  path" lines.
std::map<std::string, std::string> Manifest(const std::string &Path)
{
    std::map<std::string, std::string> sums;
    std::string text = ReadAll(Path), line;
    for (size_t at = 0; at < text.size();)
    {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() > 34)
            sums[line.substr(34)] = line.substr(0, 32);
    }
    return sums;
}

template <class F> F Proc(HMODULE Module, const char *Name)
{
    return reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(Module, Name)));
}

struct Library
{
    Library() : Module(LoadLibraryA((ExeFolder() + "\\UnRAR.dll").c_str()))
    {
        Open = Proc<decltype(Open)>(Module, "RAROpenArchive");
        Close = Proc<decltype(Close)>(Module, "RARCloseArchive");
        ReadHeader = Proc<decltype(ReadHeader)>(Module, "RARReadHeader");
        Process = Proc<decltype(Process)>(Module, "RARProcessFile");
        SetProcessData = Proc<decltype(SetProcessData)>(Module, "RARSetProcessDataProc");
        SetChangeVolume = Proc<decltype(SetChangeVolume)>(Module, "RARSetChangeVolProc");
        SetPassword = Proc<decltype(SetPassword)>(Module, "RARSetPassword");
    }
    ~Library()
    {
        if (Module)
            FreeLibrary(Module);
    }
    HMODULE Module;
    HANDLE(WINAPI *Open)(RAROpenArchiveData *) = nullptr;
    int(WINAPI *Close)(HANDLE) = nullptr;
    int(WINAPI *ReadHeader)(HANDLE, RARHeaderData *) = nullptr;
    int(WINAPI *Process)(HANDLE, int, char *, char *) = nullptr;
    void(WINAPI *SetProcessData)(HANDLE, RarProcessDataProc) = nullptr;
    void(WINAPI *SetChangeVolume)(HANDLE, RarChangeVolProc) = nullptr;
    void(WINAPI *SetPassword)(HANDLE, char *) = nullptr;
};

struct Outcome
{
    std::string Name;
    uint32_t Flags = 0, Size = 0;
    int Result = 0;
    uint64_t Reported = 0; // bytes the process-data callback saw
};

struct RunResult
{
    uint32_t OpenResult = 0;
    int LastRead = 0;
    std::vector<Outcome> Members;
};

uint64_t reportedBytes;

RunResult ProcessAll(const Library &L, const std::string &Archive, int Operation,
                     const std::string &Target, const char *Password = nullptr,
                     RarChangeVolProc ChangeVolume = nullptr, uint32_t OpenMode = RarOmExtract)
{
    RunResult run;
    RAROpenArchiveData open = {};
    open.ArcName = Archive.c_str();
    open.OpenMode = OpenMode;
    HANDLE h = L.Open(&open);
    run.OpenResult = open.OpenResult;
    if (!h)
        return run;
    if (Password)
        L.SetPassword(h, const_cast<char *>(Password));
    if (ChangeVolume)
        L.SetChangeVolume(h, ChangeVolume);
    L.SetProcessData(h, [](unsigned char *, int Size) -> int CALLBACK {
        reportedBytes += uint64_t(Size);
        return 1;
    });
    RARHeaderData header;
    while ((run.LastRead = L.ReadHeader(h, &header)) == RarSuccess)
    {
        reportedBytes = 0;
        std::string target = Target;
        const int result =
            L.Process(h, Operation, target.empty() ? nullptr : target.data(), nullptr);
        run.Members.push_back(
            {header.FileName, header.Flags, header.UnpSize, result, reportedBytes});
    }
    L.Close(h);
    return run;
}

class RarUnpacking : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Rar.Open && Rar.Process && Rar.SetProcessData)
            << "UnRAR.dll is not beside the tests, which the build makes it with";
    }
    Library Rar;
    ScratchFolder Dir{"velmora-unrar-"};
};

// Every archive with a manifest: each member it names extracts to the same bytes (or, when its
// name does not fit the ANSI code page, is refused instead of written misnamed); each encrypted
// member is refused and leaves nothing; a test writes nothing and reports every byte.
TEST_F(RarUnpacking, RealArchivesExtractByteForByteAndTestWithEveryByteReported)
{
    std::vector<std::string> archives;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((DataFolder() + "\\rar\\*.rar.md5").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    do
        archives.push_back(std::string(found.cFileName, std::strlen(found.cFileName) - 4));
    while (FindNextFileA(find, &found));
    FindClose(find);
    ASSERT_FALSE(archives.empty());

    for (const std::string &name : archives)
    {
        SCOPED_TRACE(name);
        const std::string archive = DataFolder() + "\\rar\\" + name;
        const std::map<std::string, std::string> sums = Manifest(archive + ".md5");
        ASSERT_FALSE(sums.empty());
        const std::string out = Dir / name;

        const RunResult tested = ProcessAll(Rar, archive, RarTest, "");
        ASSERT_EQ(0u, tested.OpenResult);
        EXPECT_EQ(RarEndArchive, tested.LastRead);
        for (const Outcome &m : tested.Members)
            if (!(m.Flags & (RarFlagDirectory | RarFlagEncrypted)))
            {
                EXPECT_EQ(RarSuccess, m.Result) << m.Name;
                EXPECT_EQ(m.Size, m.Reported) << m.Name;
            }
        EXPECT_FALSE(Dir.Exists(name)) << "a test writes nothing";

        const RunResult extracted = ProcessAll(Rar, archive, RarExtract, out);
        std::map<std::string, int> results;
        for (const Outcome &m : extracted.Members)
        {
            results[m.Name] = m.Result;
            if (m.Flags & RarFlagEncrypted)
            {
                // No password given: the data cannot be right.
                EXPECT_EQ(RarBadData, m.Result) << m.Name;
                EXPECT_EQ("<missing>", ReadAll(out + "\\" + m.Name, "<missing>")) << m.Name;
            }
        }
        for (const auto &[path, md5] : sums)
        {
            const std::string ansi = AnsiPath(path);
            if (ansi.empty())
            {
                // A name the ANSI code page cannot hold is refused, not written misnamed.
                std::string marked;
                for (const auto &[listed, result] : results)
                    if (listed.find('?') != std::string::npos && result == RarSuccess)
                        marked = listed;
                EXPECT_EQ("", marked) << path;
                continue;
            }
            EXPECT_EQ(RarSuccess, results.count(ansi) ? results[ansi] : -1) << path;
            EXPECT_EQ(md5, Md5(ReadAll(out + "\\" + ansi, "<missing>"))) << path;
        }
    }
}

TEST_F(RarUnpacking, DamagedArchivesEndWithBadDataAndOnlyWholeMembers)
{
    for (const char *name :
         {"rar5_bad_window_sz_in_mltarc_file", "rar5_dirdata", "rar5_huge_block"})
    {
        SCOPED_TRACE(name);
        ScratchFolder out("velmora-unrar-bad-");
        const RunResult run =
            ProcessAll(Rar, DataFolder() + "\\rar\\" + name + ".rar", RarExtract, out.Path);
        bool damageReported = run.OpenResult == RarBadData || run.LastRead == RarBadData;
        for (const Outcome &m : run.Members)
        {
            damageReported |= m.Result == RarBadData;
            if (m.Result != RarSuccess)
            {
                EXPECT_EQ(RarBadData, m.Result) << m.Name;
                EXPECT_FALSE(out.Exists(m.Name)) << m.Name;
            }
        }
        EXPECT_TRUE(damageReported);
    }
}

// --- volume sets ---------------------------------------------------------------------------------

TEST(RarVolumeNames, TheNextVolumeIsNamedInTheSchemeOfTheOneBefore)
{
    struct Case
    {
        const char *Path;
        std::vector<std::string> Next;
    } cases[] = {
        {"C:\\a\\set.part1.rar", {"C:\\a\\set.part2.rar", "C:\\a\\set.part1.r00"}},
        {"set.part9.rar", {"set.part10.rar", "set.part9.r00"}},
        {"set.part09.rar", {"set.part10.rar", "set.part09.r00"}},
        {"set.part0001.rar", {"set.part0002.rar", "set.part0001.r00"}},
        {"SET.PART99.RAR", {"SET.PART100.RAR", "SET.PART99.R00"}},
        {"set.rar", {"set.r00"}},
        {"set.r00", {"set.r01"}},
        {"set.r09", {"set.r10"}},
        {"set.r99", {"set.s00"}},
        {"C:\\v1.2\\set", {}},
        {"set.zip", {}},
        {"set.part.rar", {"set.part.r00"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Next, arc::NextVolumeNames(c.Path)) << c.Path;
    EXPECT_EQ("set.part01.rar", arc::NumberedVolume("set.rar", 1, 2));
    EXPECT_EQ("set.part12.rar", arc::NumberedVolume("set", 12, 1));
}

// The change-volume callback's calls in the test that runs, and its answer (null: go on).
struct VolumeCall
{
    int Mode;
    std::string Name;
    bool operator==(const VolumeCall &O) const { return Mode == O.Mode && Name == O.Name; }
};
std::vector<VolumeCall> volumeCalls;
std::function<int(const std::string &Name, int Mode)> volumeAnswer;

int CALLBACK RecordVolume(char *Name, int Mode)
{
    volumeCalls.push_back({Mode, Name});
    return volumeAnswer ? volumeAnswer(Name, Mode) : 1;
}

void PrintTo(const VolumeCall &C, std::ostream *Out)
{
    *Out << "(" << C.Mode << ", " << C.Name << ")";
}

// The volumes of a set in the data folder, in order.
std::vector<std::string> SetVolumes(const std::string &Set)
{
    std::vector<std::string> volumes;
    WIN32_FIND_DATAA found;
    HANDLE find =
        FindFirstFileA((DataFolder() + "\\rar-volumes\\" + Set + ".part*.rar").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return volumes;
    do
        volumes.push_back(DataFolder() + "\\rar-volumes\\" + found.cFileName);
    while (FindNextFileA(find, &found));
    FindClose(find);
    std::sort(volumes.begin(), volumes.end());
    return volumes;
}

// How a copy of a set names its volumes: numbered with Width digits, or (0) in the extension.
std::string SchemeName(const std::string &Base, size_t Number, size_t Width)
{
    if (Width > 0)
        return arc::NumberedVolume(Base, Number, Width);
    if (Number == 1)
        return Base + ".rar";
    char ext[8];
    std::snprintf(ext, sizeof ext, ".r%02u", unsigned(Number - 2));
    return Base + ext;
}

const char *const VolumeSets[] = {"rar_multivolume_single_file",
                                  "rar_multivolume_uncompressed_files", "rar5_multiarchive"};

class RarVolumeSets : public RarUnpacking
{
  protected:
    void SetUp() override
    {
        RarUnpacking::SetUp();
        volumeCalls.clear();
        volumeAnswer = nullptr;
    }
    void TearDown() override { volumeAnswer = nullptr; }

    // Copies the set's volumes into the scratch folder under the scheme's names; the paths.
    std::vector<std::string> CopySet(const std::string &Set, size_t Width)
    {
        std::vector<std::string> copies;
        const std::vector<std::string> volumes = SetVolumes(Set);
        for (size_t i = 0; i < volumes.size(); ++i)
        {
            copies.push_back(SchemeName(Dir / Set, i + 1, Width));
            EXPECT_TRUE(CopyFileA(volumes[i].c_str(), copies.back().c_str(), FALSE));
        }
        return copies;
    }

    // Every member of the set's manifest has its bytes below Out.
    void ExpectManifest(const std::string &Set, const std::string &Out)
    {
        const auto sums = Manifest(DataFolder() + "\\rar-volumes\\" + Set + ".md5");
        ASSERT_FALSE(sums.empty());
        for (const auto &[path, md5] : sums)
            EXPECT_EQ(md5, Md5(ReadAll(Out + "\\" + AnsiPath(path), "<missing>"))) << path;
    }
};

// From the first volume of each set, in each naming scheme, every member extracts byte for byte;
// each later volume is announced once, in order, as it is opened, and none is asked for.
TEST_F(RarVolumeSets, ExtractFromTheFirstVolumeThroughEveryNamingScheme)
{
    for (const char *set : VolumeSets)
        for (const size_t width : {size_t(1), size_t(2), size_t(4), size_t(0)})
        {
            SCOPED_TRACE(std::string(set) + " width " + std::to_string(width));
            ScratchFolder out("velmora-unrar-vol-");
            const std::vector<std::string> volumes = CopySet(set, width);
            ASSERT_GT(volumes.size(), 2u);
            volumeCalls.clear();
            const RunResult run =
                ProcessAll(Rar, volumes[0], RarExtract, out.Path, nullptr, RecordVolume);
            ASSERT_EQ(0u, run.OpenResult);
            EXPECT_EQ(RarEndArchive, run.LastRead);
            for (const Outcome &m : run.Members)
                EXPECT_EQ(RarSuccess, m.Result) << m.Name;
            ExpectManifest(set, out.Path);
            std::vector<VolumeCall> announced;
            for (size_t i = 1; i < volumes.size(); ++i)
                announced.push_back({RarVolNotify, volumes[i]});
            EXPECT_EQ(announced, volumeCalls);
            for (const std::string &v : volumes)
                DeleteFileA(v.c_str());
        }
}

// A missing volume is asked for by name. Told to stop, the member that goes on in it is refused
// and nothing of it is written; answered once the volume is there, the extraction goes on with
// it and the member comes out whole.
TEST_F(RarVolumeSets, AMissingVolumeIsAskedForAndTheAnswerStopsOrGoesOn)
{
    for (const char *set : {"rar_multivolume_single_file", "rar5_multiarchive"})
        for (const bool insert : {false, true})
        {
            SCOPED_TRACE(std::string(set) + (insert ? " inserted" : " refused"));
            ScratchFolder out("velmora-unrar-miss-");
            const std::vector<std::string> volumes = CopySet(set, 2);
            const std::string last = volumes.back();
            const std::string kept = Dir / "kept.rar";
            ASSERT_TRUE(MoveFileA(last.c_str(), kept.c_str()));
            volumeCalls.clear();
            volumeAnswer = [&](const std::string &Name, int Mode) {
                if (Mode == RarVolAsk && insert)
                    MoveFileA(kept.c_str(), Name.c_str());
                return Mode == RarVolAsk ? int(insert) : 1;
            };
            const RunResult run =
                ProcessAll(Rar, volumes[0], RarExtract, out.Path, nullptr, RecordVolume);
            ASSERT_FALSE(run.Members.empty());
            const Outcome &cut = run.Members.back();
            std::vector<VolumeCall> expected;
            for (size_t i = 1; i + 1 < volumes.size(); ++i)
                expected.push_back({RarVolNotify, volumes[i]});
            expected.push_back({RarVolAsk, last});
            if (insert)
            {
                expected.push_back({RarVolNotify, last});
                EXPECT_EQ(RarSuccess, cut.Result) << cut.Name;
                ExpectManifest(set, out.Path);
            }
            else
            {
                EXPECT_EQ(RarOpenError, cut.Result) << cut.Name;
                EXPECT_FALSE(out.Exists(cut.Name)) << cut.Name;
                // Said once: the walk ends there without asking again.
                EXPECT_EQ(RarEndArchive, run.LastRead);
            }
            EXPECT_EQ(expected, volumeCalls);
            for (const std::string &v : volumes)
                DeleteFileA(v.c_str());
            DeleteFileA(kept.c_str());
        }
}

// A listing lists the opened volume's members when the callback refuses to go on; let go on, it
// lists each member of the set once.
TEST_F(RarVolumeSets, AListingGoesOnOnlyWhereTheCallbackLetsIt)
{
    struct Case
    {
        const char *Set;
        std::vector<std::string> FirstVolume, All;
    } cases[] = {
        {"rar_multivolume_single_file",
         {"LibarchiveAddingTest.html"},
         {"LibarchiveAddingTest.html"}},
        {"rar5_multiarchive",
         {"home\\antek\\temp\\build\\unrar5\\libarchive\\bin\\bsdcat_test"},
         {"home\\antek\\temp\\build\\unrar5\\libarchive\\bin\\bsdcat_test",
          "home\\antek\\temp\\build\\unrar5\\libarchive\\bin\\bsdtar_test"}},
    };
    for (const Case &c : cases)
        for (const bool goOn : {false, true})
        {
            SCOPED_TRACE(std::string(c.Set) + (goOn ? " on" : " refused"));
            volumeCalls.clear();
            volumeAnswer = [goOn](const std::string &, int) { return int(goOn); };
            const std::vector<std::string> volumes = SetVolumes(c.Set);
            const RunResult run =
                ProcessAll(Rar, volumes[0], RarSkip, "", nullptr, RecordVolume, RarOmList);
            std::vector<std::string> names;
            for (const Outcome &m : run.Members)
                names.push_back(m.Name);
            EXPECT_EQ(goOn ? c.All : c.FirstVolume, names);
            EXPECT_EQ(RarEndArchive, run.LastRead);
            EXPECT_EQ(goOn ? volumes.size() - 1 : 1u, volumeCalls.size());
        }
}

// Opened at a later volume, the member that began before it is refused; the others extract.
TEST_F(RarVolumeSets, AMemberThatBeganBeforeTheOpenedVolumeIsRefused)
{
    for (const char *set : {"rar_multivolume_uncompressed_files", "rar5_multiarchive"})
    {
        SCOPED_TRACE(set);
        ScratchFolder out("velmora-unrar-later-");
        const std::vector<std::string> volumes = CopySet(set, 2);
        const RunResult run =
            ProcessAll(Rar, volumes[2], RarExtract, out.Path, nullptr, RecordVolume);
        ASSERT_GT(run.Members.size(), 1u);
        EXPECT_TRUE(run.Members[0].Flags & RarFlagSplitBefore);
        EXPECT_EQ(RarOpenError, run.Members[0].Result);
        EXPECT_FALSE(out.Exists(run.Members[0].Name));
        for (size_t i = 1; i < run.Members.size(); ++i)
            EXPECT_EQ(RarSuccess, run.Members[i].Result) << run.Members[i].Name;
        EXPECT_EQ(RarEndArchive, run.LastRead);
        for (const std::string &v : volumes)
            DeleteFileA(v.c_str());
    }
}

// Bytes whose reads wait until the test lets them go, as a library stuck inside would.
class StuckBytes : public arc::ByteSource
{
  public:
    explicit StuckBytes(HANDLE Release) : Release_(Release) {}
    uint64_t Size() const override { return 1000; }
    bool Read(uint64_t, void *, size_t) const override
    {
        WaitForSingleObject(Release_, INFINITE);
        return false;
    }

  private:
    HANDLE Release_;
};

TEST(RarUnpacker, AStalledLibraryEndsTheMemberAsDamagedAndRefusesTheRest)
{
    // Left open on purpose: the worker left behind may still be waiting on it.
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    arc::RarUnpacker unpacker(
        [release](arc::InFile &File) {
            File.Attach(std::make_unique<StuckBytes>(release));
            return true;
        },
        std::chrono::milliseconds(300));
    arc::Member m;
    m.Size = 10;
    bool delivered = false;
    const arc::DataSink sink = [&](const uint8_t *, size_t) { return delivered = true; };
    EXPECT_EQ(arc::Status::BadData, unpacker.Unpack(0, m, sink));
    EXPECT_TRUE(unpacker.LeftWorkerRunning());
    EXPECT_FALSE(unpacker.LastError().empty());
    EXPECT_EQ(arc::Status::BadData, unpacker.Unpack(1, m, sink));
    EXPECT_FALSE(delivered);
    SetEvent(release); // the worker finds a read error and ends by itself
}

} // namespace
