// UnRAR.dll, UnACE.dll and the console archivers arj.exe, rar.exe and ace32.exe, driven as the
// program drives them: libraries loaded by name from the executable's folder, programs started
// with command lines and list files. Foreign archives are written byte by byte from the
// published formats, independently of the stand-ins' own code.
#include "libraries/UnaceParams.h"
#include "libraries/UnrarParams.h"

#include "support/HandMadeArchives.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace fwtest;

// Each fixture or case gets a fresh scratch folder whose name starts with this prefix.
struct TempDir : ScratchFolder
{
    TempDir() : ScratchFolder("velmora-arc-") {}
};

// What a folder below Dir holds, relative to it.
std::vector<std::string> Below(const TempDir &Dir, const std::string &Sub)
{
    // Dir.List(Sub) gives paths relative to Dir that begin with Sub, with folders ending in a
    // backslash; cutting the prefix turns "out\sub\deeper\" into "sub\deeper\".
    std::vector<std::string> all;
    for (const std::string &p : Dir.List(Sub))
        all.push_back(p.substr(Sub.size()));
    return all;
}

// Runs one of the archivers in Folder; its exit status, or -1 when it did not start or end.
int RunArchiver(const std::string &Program, const std::string &Arguments, const std::string &Folder)
{
    // The program path is quoted because the executable's folder may hold spaces; Arguments follow
    // as given, for the program to split.
    std::string line = "\"" + ExeFolder() + "\\" + Program + "\" " + Arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // Standard output and error go to NUL; the handle is made inheritable because CreateFileA
    // without security attributes gives one that is not, and CreateProcessA below is told to
    // inherit handles.
    HANDLE nul =
        CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    (void)sa;
    SetHandleInformation(nul, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    startup.hStdOutput = startup.hStdError = nul;
    PROCESS_INFORMATION process = {};
    // line.data() is passed because CreateProcessA may write into its command-line buffer; Folder
    // becomes the working folder, so relative names in Arguments resolve there.
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        Folder.c_str(), &startup, &process);
    // Once started, the child holds its own copy of NUL, so the parent's is closed at once,
    // whether or not the start succeeded.
    CloseHandle(nul);
    if (!started)
        return -1;
    DWORD code = DWORD(-1);
    // A run longer than 30 seconds leaves code at DWORD(-1), which comes back as -1, the same as a
    // failed start.
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(code);
}

// --- the UnRAR library
// ----------------------------------------------------------------------------

template <class F> F Proc(HMODULE Module, const char *Name)
{
    // Casts GetProcAddress's result to the wanted function type by way of void *; a missing export
    // gives null.
    return reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(Module, Name)));
}

// Binds the UnRAR.dll entry points the tests call; each fixture holds one, and the destructor
// frees the library.
struct UnRar
{
    // Loads the library by full path from the test executable's folder; when that fails, every
    // pointer stays null, Loaded reports false, and SetUp turns that into a failed assertion.
    UnRar()
    {
        Module = LoadLibraryA((ExeFolder() + "\\UnRAR.dll").c_str());
        if (!Module)
            return;
        Open = Proc<decltype(Open)>(Module, "RAROpenArchive");
        Close = Proc<decltype(Close)>(Module, "RARCloseArchive");
        ReadHeader = Proc<decltype(ReadHeader)>(Module, "RARReadHeader");
        Process = Proc<decltype(Process)>(Module, "RARProcessFile");
        SetChangeVol = Proc<decltype(SetChangeVol)>(Module, "RARSetChangeVolProc");
        SetProcessData = Proc<decltype(SetProcessData)>(Module, "RARSetProcessDataProc");
        SetPassword = Proc<decltype(SetPassword)>(Module, "RARSetPassword");
    }
    ~UnRar()
    {
        if (Module)
            FreeLibrary(Module);
    }
    // True only when all seven exports were found, so a library that lacks any one of them also
    // fails SetUp.
    bool Loaded() const
    {
        return Open && Close && ReadHeader && Process && SetChangeVol && SetProcessData &&
               SetPassword;
    }

    HMODULE Module = nullptr;
    HANDLE(WINAPI *Open)(RAROpenArchiveData *) = nullptr;
    int(WINAPI *Close)(HANDLE) = nullptr;
    int(WINAPI *ReadHeader)(HANDLE, RARHeaderData *) = nullptr;
    int(WINAPI *Process)(HANDLE, int, char *, char *) = nullptr;
    void(WINAPI *SetChangeVol)(HANDLE, RarChangeVolProc) = nullptr;
    void(WINAPI *SetProcessData)(HANDLE, RarProcessDataProc) = nullptr;
    void(WINAPI *SetPassword)(HANDLE, char *) = nullptr;
};

// Header fields copied per member in the order RunRar fills them: Packed comes from PackSize and
// Size from UnpSize.
struct Listed
{
    std::string Name;
    uint32_t Flags, Packed, Size, Time, Attributes;
};

// Lists (Operation skip) or processes every member; the codes of the open, each process call
// and the last read.
struct RarRun
{
    // LastRead stays 0 when the open fails and no header is read; otherwise it holds the non-zero
    // code that ended the loop.
    uint32_t OpenResult = 0;
    std::vector<Listed> Members;
    std::vector<int> Results;
    int LastRead = 0;
};

RarRun RunRar(UnRar &L, const std::string &Archive, int Operation, const std::string &Target,
              const char *Password = nullptr)
{
    RarRun run;
    RAROpenArchiveData open = {};
    open.ArcName = Archive.c_str();
    // Only RarSkip opens for listing; any other operation opens for extraction.
    open.OpenMode = Operation == RarSkip ? RarOmList : RarOmExtract;
    HANDLE h = L.Open(&open);
    run.OpenResult = open.OpenResult;
    if (h)
    {
        // The password is set before the first header is read.
        if (Password)
            L.SetPassword(h, const_cast<char *>(Password));
        RARHeaderData header;
        // Every header read with code 0 is followed by exactly one Process call, so Members and
        // Results stay aligned by index.
        while ((run.LastRead = L.ReadHeader(h, &header)) == 0)
        {
            run.Members.push_back({header.FileName, header.Flags, header.PackSize, header.UnpSize,
                                   header.FileTime, header.FileAttr});
            // Copied for each call because Process takes a writable char *; an empty target passes
            // null.
            std::string target = Target;
            run.Results.push_back(
                L.Process(h, Operation, target.empty() ? nullptr : target.data(), nullptr));
        }
    }
    // Close runs even when Open returned null; the damaged-input test shows the library answers a
    // null handle with RarCloseError.
    L.Close(h);
    return run;
}

// Every fixture test starts with the library loaded and a fresh scratch folder.
class ArchiveStandins : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(Rar.Loaded())
            << "UnRAR.dll is not beside the tests, which the build makes it with";
    }
    UnRar Rar;
    TempDir Dir;
};

TEST_F(ArchiveStandins, UnrarListsRar4HeadersAndExtractsStoredMembers)
{
    Dir.Write("a.rar", HandMadeRar4({{"docs\\readme.txt", "hello rar 4"},
                                     {"docs", "", 0x30, 0xE0, 0x10},
                                     {"unix/tool.sh", "#!/bin/sh\n", 0x30, 0, 0100755, 3}}));
    // Listing first: the first member's time must equal the shared Stamp, and 0x20 is
    // FILE_ATTRIBUTE_ARCHIVE.
    RarRun list = RunRar(Rar, Dir / "a.rar", RarSkip, "");
    ASSERT_EQ(0u, list.OpenResult);
    EXPECT_EQ(RarEndArchive, list.LastRead);
    ASSERT_EQ(3u, list.Members.size());
    EXPECT_EQ("docs\\readme.txt", list.Members[0].Name);
    EXPECT_EQ(11u, list.Members[0].Size);
    EXPECT_EQ(Stamp, list.Members[0].Time);
    EXPECT_EQ(0x20u, list.Members[0].Attributes);
    EXPECT_EQ("docs", list.Members[1].Name);
    // Only the directory bit is checked for the folder member, so its other attribute bits may
    // vary.
    EXPECT_EQ(0x10u, list.Members[1].Attributes & 0x10);
    EXPECT_EQ(RarFlagDirectory, list.Members[1].Flags & RarFlagDirectory);
    // A Unix mode becomes Windows attributes: a plain file, not a folder.
    EXPECT_EQ("unix\\tool.sh", list.Members[2].Name);
    EXPECT_EQ(0x20u, list.Members[2].Attributes);

    // Extraction returns 0 for all three members, the folder included, and the forward slash in
    // "unix/tool.sh" lands as a backslash path.
    RarRun extract = RunRar(Rar, Dir / "a.rar", RarExtract, Dir / "out");
    EXPECT_EQ((std::vector<int>{0, 0, 0}), extract.Results);
    EXPECT_EQ("hello rar 4", Dir.Read("out\\docs\\readme.txt"));
    EXPECT_EQ("#!/bin/sh\n", Dir.Read("out\\unix\\tool.sh"));
}

TEST_F(ArchiveStandins, UnrarListsRar5HeadersAndRefusesUndecodableOrEncryptedMembers)
{
    Dir.Write("b.rar",
              HandMadeRar5({{"dir", "", true},
                            {"dir/plain.txt", "stored in rar 5"},
                            {"dir/packed.bin", "not really packed", false, 3},
                            {"caf\xC3\xA9.txt", "accented"},
                            {"secret.txt", "xxxx", false, 0, 1, 0100644, 1623753000, true}}));
    // The newer format's names map the same way: "dir/plain.txt" is listed with a backslash, and
    // 15 is the length of "stored in rar 5".
    RarRun list = RunRar(Rar, Dir / "b.rar", RarSkip, "");
    ASSERT_EQ(0u, list.OpenResult);
    EXPECT_EQ(RarEndArchive, list.LastRead);
    ASSERT_EQ(5u, list.Members.size());
    EXPECT_EQ("dir", list.Members[0].Name);
    EXPECT_EQ(0x10u, list.Members[0].Attributes);
    EXPECT_EQ("dir\\plain.txt", list.Members[1].Name);
    EXPECT_EQ(15u, list.Members[1].Size);
    // Only that some time was set is checked.
    EXPECT_NE(0u, list.Members[1].Time);
    EXPECT_EQ("caf\xE9.txt", list.Members[3].Name); // UTF-8 name in the ANSI code page
    // Listing needs no password: the encrypted member still shows up, carrying its flag.
    EXPECT_EQ(RarFlagEncrypted, list.Members[4].Flags & RarFlagEncrypted);

    // Results follow the five members in order: the folder, plain.txt, packed.bin, the accented
    // name, and secret.txt, which is encrypted and refused with the same bad-data code.
    RarRun extract = RunRar(Rar, Dir / "b.rar", RarExtract, Dir / "out");
    // "packed.bin" claims compression but holds plain text: damaged data.
    EXPECT_EQ((std::vector<int>{0, 0, RarBadData, 0, RarBadData}), extract.Results);
    EXPECT_EQ("stored in rar 5", Dir.Read("out\\dir\\plain.txt"));
    EXPECT_EQ("accented", Dir.Read("out\\caf\xE9.txt"));
    // Nothing partial of the refused members.
    EXPECT_EQ((std::vector<std::string>{"caf\xE9.txt", "dir\\", "dir\\plain.txt"}),
              Below(Dir, "out\\"));
}

TEST_F(ArchiveStandins, UnrarRefusesPathsLeavingTheTargetAndWritesNothingOutside)
{
    Dir.Write("evil.rar", HandMadeRar4({{"..\\up.txt", "x"},
                                        {"\\rooted.txt", "x"},
                                        {"C:drive.txt", "x"},
                                        {"ok\\..\\..\\deep.txt", "x"},
                                        {"fine.txt", "fine"}}));
    RarRun run = RunRar(Rar, Dir / "evil.rar", RarExtract, Dir / "in\\target");
    // Each escaping form (a parent step, a rooted path, a drive-relative path, and parent steps
    // after a folder) fails with RarCreateError, while the plain member still extracts.
    EXPECT_EQ((std::vector<int>{RarCreateError, RarCreateError, RarCreateError, RarCreateError, 0}),
              run.Results);
    EXPECT_EQ(
        (std::vector<std::string>{"evil.rar", "in\\", "in\\target\\", "in\\target\\fine.txt"}),
        Dir.List());
}

TEST_F(ArchiveStandins, UnrarGivesCodesForDamagedInputAndSurvivesIt)
{
    // A two-member archive that the cases cut or alter.
    const std::string good = HandMadeRar4({{"one.txt", "first"}, {"two.txt", "second member"}});
    struct Case
    {
        // Open is the expected OpenResult, Listed the number of headers read before the loop
        // ended, and LastRead the code that ended it, checked only when the open succeeded.
        const char *What;
        std::string Bytes;
        uint32_t Open;
        size_t Listed;
        int LastRead;
    } cases[] = {
        {"garbage", std::string(300, 'g'), RarBadArchive, 0, 0},
        {"empty", "", RarBadArchive, 0, 0},
        {"signature only", good.substr(0, 7), RarBadData, 0, 0},
        {"cut in the second header", good.substr(0, good.find("two.txt") - 5), 0, 1, RarBadData},
        {"cut in the last member's data", good.substr(0, good.size() - 12), 0, 2, RarBadData},
        {"bad header CRC",
         [&] {
             std::string s = good;
             // Flipping the low bit of the first name byte leaves the length intact but breaks the
             // header CRC, so not even the first member is listed.
             s[good.find("one.txt")] ^= 1;
             return s;
         }(),
         0, 0, RarBadData},
        {"huge packed size",
         [&] {
             std::string s = HandMadeRar4({{"big.bin", "x"}});
             // Packed size 0xFFFFFFF0 with a matching header CRC.
             const size_t at = 7 + 13;
             // h is the header after its two CRC bytes; its bytes 5 to 8 become F0 FF FF FF, the
             // little-endian 0xFFFFFFF0 named above.
             std::string h = s.substr(at + 2, 30 + 7);
             h[6] = h[7] = h[8] = '\xFF';
             h[5] = '\xF0';
             std::string fixed = s.substr(0, at);
             // The new CRC is the low 16 bits of the CRC-32 over the altered header, written where
             // the old one stood.
             Put16(fixed, Crc32(h) & 0xFFFF);
             return fixed + h + s.substr(at + 2 + h.size());
         }(),
         0, 1, RarBadData},
    };
    // All cases reuse d.rar and the same out folder, so whatever any case extracts stays there for
    // the checks after the loop.
    for (const Case &c : cases)
    {
        Dir.Write("d.rar", c.Bytes);
        RarRun run = RunRar(Rar, Dir / "d.rar", RarExtract, Dir / "out");
        EXPECT_EQ(c.Open, run.OpenResult) << c.What;
        EXPECT_EQ(c.Listed, run.Members.size()) << c.What;
        if (c.Open == 0)
        {
            EXPECT_EQ(c.LastRead, run.LastRead) << c.What;
        }
    }
    // Only whole members ever arrive.
    for (const std::string &p : Dir.List())
        if (p.rfind("out\\", 0) == 0 && p != "out\\")
        {
            EXPECT_TRUE(p == "out\\one.txt" || p == "out\\two.txt") << p;
        }
    // one.txt must exist: cases that list the first member whole, such as the cut in the second
    // header, extract it before they reach the damage.
    EXPECT_NE("<missing>", Dir.Read("out\\one.txt"));
    EXPECT_EQ(RarCloseError, Rar.Close(nullptr)); // a close after a failed open is harmless
}

TEST_F(ArchiveStandins, UnrarReportsDataBlocksAndStopsWhenAsked)
{
    Dir.Write("p.rar", HandMadeRar4({{"a.bin", std::string(200000, 'a')}, {"b.bin", "b"}}));
    // Static because the callback is a capture-less lambda turned into a function pointer; they
    // are reset here because statics keep their values from earlier runs.
    static int blocks, bytes, stopAfter;
    blocks = bytes = 0;
    stopAfter = 2;
    RAROpenArchiveData open = {};
    const std::string path = Dir / "p.rar";
    open.ArcName = path.c_str();
    open.OpenMode = RarOmExtract;
    HANDLE h = Rar.Open(&open);
    ASSERT_NE(nullptr, h);
    // Returns 1 while blocks is below stopAfter, then 0: with stopAfter 2 the first block returns
    // 1 and the second 0, so exactly two blocks of the 200000-byte member arrive.
    Rar.SetProcessData(h, [](unsigned char *, int Size) -> int CALLBACK {
        ++blocks;
        bytes += Size;
        return blocks < stopAfter ? 1 : 0;
    });
    RARHeaderData header;
    ASSERT_EQ(0, Rar.ReadHeader(h, &header));
    std::string target = Dir / "out";
    // A stopped extraction returns a non-zero code.
    EXPECT_NE(0, Rar.Process(h, RarExtract, target.data(), nullptr));
    EXPECT_EQ(2, blocks);
    EXPECT_EQ("<missing>", Dir.Read("out\\a.bin")); // a stopped member leaves nothing
    Rar.Close(h);
}

// --- the console archivers
// ------------------------------------------------------------------------

struct Tool
{
    // Program is started from the executable's folder, Extension names the archive and the test
    // instance, and ListPrefix goes in front of the list file's path on the command line.
    const char *Program, *Extension;
    char ListPrefix;
    // The list naming top.txt, the folder sub with all below it, and the empty folder: ARJ
    // takes a folder's contents as "folder\*.*", and a bare folder name as the folder alone.
    const char *TreeList = "top.txt\r\nsub\r\nempty\r\n";
};

// Parameterised by Tool; each instance gets its own scratch folder.
class Archivers : public ::testing::TestWithParam<Tool>
{
  protected:
    TempDir Dir;
};

TEST_P(Archivers, AddedTreesExtractToTheSameBytesAndUpdatesReplaceOnlyWhatTheySay)
{
    const Tool t = GetParam();
    // 150000 pseudo-random bytes, each the top byte of a step of a fixed-seed linear congruential
    // sequence, so a failing run repeats exactly.
    std::string noise(150000, '\0');
    uint32_t seed = 7;
    for (char &c : noise)
        c = char((seed = seed * 1103515245u + 12345u) >> 24);
    Dir.Write("src\\top.txt", "top");
    Dir.Write("src\\sub\\noise.bin", noise);
    Dir.Write("src\\sub\\deeper\\leaf.txt", "leaf");
    CreateDirectoryA((Dir / "src\\empty").c_str(), nullptr);
    // Relative to the working folder src, so the archive lands beside src, outside the tree being
    // added.
    const std::string archive = std::string("..\\arc.") + t.Extension;
    Dir.Write("names.lst", t.TreeList);
    // Run in src so the list's relative names resolve there; the list file itself is named by an
    // absolute path.
    ASSERT_EQ(0, RunArchiver(t.Program,
                             std::string("a -y -r -m1 ") + archive + " " + t.ListPrefix +
                                 (Dir / "names.lst"),
                             Dir / "src"));

    ASSERT_EQ(0,
              RunArchiver(t.Program, "x -y " + archive + " " + (Dir / "out") + "\\", Dir / "src"));
    EXPECT_EQ((std::vector<std::string>{"empty\\", "sub\\", "sub\\deeper\\",
                                        "sub\\deeper\\leaf.txt", "sub\\noise.bin", "top.txt"}),
              Below(Dir, "out\\"));
    EXPECT_EQ(noise, Dir.Read("out\\sub\\noise.bin"));
    EXPECT_EQ("leaf", Dir.Read("out\\sub\\deeper\\leaf.txt"));

    // Freshen replaces a changed member and adds nothing new; move deletes what it added.
    Dir.Write("src\\top.txt", "top, changed");
    Touch(Dir / "src\\top.txt", 1);
    Dir.Write("src\\new.txt", "new");
    // Freshen gets both names, but only top.txt is already stored.
    ASSERT_EQ(0, RunArchiver(t.Program, "f -y " + archive + " top.txt new.txt", Dir / "src"));
    // e extracts without folders into flat, and the changed top.txt is among the files.
    ASSERT_EQ(0,
              RunArchiver(t.Program, "e -y " + archive + " " + (Dir / "flat") + "\\", Dir / "src"));
    EXPECT_EQ("top, changed", Dir.Read("flat\\top.txt"));
    EXPECT_EQ("<missing>", Dir.Read("flat\\new.txt"));
    EXPECT_EQ("leaf", Dir.Read("flat\\leaf.txt")); // e drops the folders
    // Move adds new.txt to the archive, then deletes the source file.
    ASSERT_EQ(0, RunArchiver(t.Program, "m -y " + archive + " new.txt", Dir / "src"));
    EXPECT_EQ("<missing>", Dir.Read("src\\new.txt"));
    // Extracting only new.txt into again shows that the move stored it, and nothing else arrives
    // there.
    ASSERT_EQ(0, RunArchiver(t.Program, "x -y " + archive + " " + (Dir / "again") + "\\ new.txt",
                             Dir / "src"));
    EXPECT_EQ((std::vector<std::string>{"again\\", "again\\new.txt"}), [&] {
        std::vector<std::string> all;
        for (const std::string &p : Dir.List())
            if (p.rfind("again", 0) == 0)
                all.push_back(p);
        return all;
    }());
}

// The RAR and ACE stand-ins write stored members only and cannot encrypt (arj.exe is the ARJ
// program itself, which garbles with -g).
using StoredOnlyArchivers = Archivers;

TEST_P(StoredOnlyArchivers, RefusesEncryptionAndLeavesTheArchiveAsItWas)
{
    const Tool t = GetParam();
    Dir.Write("a.txt", "a");
    const std::string archive = std::string("arc.") + t.Extension;
    // A plain add first gives the bytes to compare against.
    ASSERT_EQ(0, RunArchiver(t.Program, "a -y " + archive + " a.txt", Dir.Path));
    const std::string before = Dir.Read(archive);
    // Asking for a password makes the run exit with 2 and leaves the archive as it was, byte for
    // byte.
    EXPECT_EQ(2, RunArchiver(t.Program, "a -y -psecret " + archive + " a.txt", Dir.Path));
    EXPECT_EQ(before, Dir.Read(archive));
}

// Instances are named after Extension, so each shows up as arj, rar or ace in the results.
INSTANTIATE_TEST_SUITE_P(
    Formats, Archivers,
    ::testing::Values(Tool{"arj.exe", "arj", '!', "top.txt\r\nsub\\*.*\r\nempty\r\n"},
                      Tool{"rar.exe", "rar", '@'}, Tool{"ace32.exe", "ace", '@'}),
    [](const auto &Info) { return std::string(Info.param.Extension); });
INSTANTIATE_TEST_SUITE_P(Formats, StoredOnlyArchivers,
                         ::testing::Values(Tool{"rar.exe", "rar", '@'},
                                           Tool{"ace32.exe", "ace", '@'}),
                         [](const auto &Info) { return std::string(Info.param.Extension); });

// rar.exe -v<size> writes a new archive in volumes of at most that size, named "name.partN.rar"
// with as many digits as the last number needs; a member that does not fit goes on in the next
// volume, and UnRAR.dll extracts the whole from the first volume.
TEST_F(ArchiveStandins, RarWritesVolumesThatExtractFromTheFirst)
{
    // The same noise scheme as above with another seed.
    std::string noise(150000, '\0');
    uint32_t seed = 11;
    for (char &c : noise)
        c = char((seed = seed * 1103515245u + 12345u) >> 24);
    // The 150000 noise bytes exceed 3 x 40000 and 16 x 9000, giving 4 and 17 volumes; 17 needs two
    // digits, so the first name is set.part01.rar, while 4 gives set.part1.rar.
    struct Case
    {
        const char *Switch;
        size_t Limit, Volumes;
        const char *First;
    } cases[] = {{"-v40", 40000, 4, "set.part1.rar"}, {"-v9000b", 9000, 17, "set.part01.rar"}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.Switch);
        TempDir dir;
        dir.Write("src\\top.txt", "top");
        dir.Write("src\\sub\\noise.bin", noise);
        dir.Write("src\\sub\\deeper\\leaf.txt", "leaf");
        CreateDirectoryA((dir / "src\\empty").c_str(), nullptr);
        ASSERT_EQ(0,
                  RunArchiver("rar.exe",
                              std::string("a -y -r ") + c.Switch + " ..\\set.rar top.txt sub empty",
                              dir / "src"));
        std::vector<std::string> volumes;
        // Every file with ".rar" in its name is a volume; front() must be the first volume, which
        // holds in List's sorted order since the numbers are padded to equal width.
        for (const std::string &p : dir.List())
            if (p.find(".rar") != std::string::npos)
                volumes.push_back(p);
        ASSERT_EQ(c.Volumes, volumes.size());
        EXPECT_EQ(c.First, volumes.front());
        // No volume exceeds the byte limit its switch stands for.
        for (const std::string &v : volumes)
            EXPECT_LE(dir.Read(v).size(), c.Limit) << v;

        // The header of a member that does not fit says it goes on.
        const RarRun listed = RunRar(Rar, dir / c.First, RarSkip, "");
        EXPECT_TRUE(std::any_of(listed.Members.begin(), listed.Members.end(),
                                [](const Listed &m) { return m.Flags & RarFlagSplitAfter; }));

        // Extracting from the first volume alone must bring the whole tree, the split member
        // included, with success for every member.
        const RarRun run = RunRar(Rar, dir / c.First, RarExtract, dir / "out");
        EXPECT_EQ(RarEndArchive, run.LastRead);
        for (size_t i = 0; i < run.Results.size(); ++i)
            EXPECT_EQ(RarSuccess, run.Results[i]) << run.Members[i].Name;
        EXPECT_EQ((std::vector<std::string>{"empty\\", "sub\\", "sub\\deeper\\",
                                            "sub\\deeper\\leaf.txt", "sub\\noise.bin", "top.txt"}),
                  Below(dir, "out\\"));
        EXPECT_EQ(noise, dir.Read("out\\sub\\noise.bin"));
        EXPECT_EQ("top", dir.Read("out\\top.txt"));
    }
}

// Where volumes are not written, or cannot be, nothing is written at all.
TEST(ArchiverVolumes, AVolumeSizeThatCannotBeHonouredWritesNothing)
{
    struct Case
    {
        const char *Program, *Arguments;
    } cases[] = {
        {"ace32.exe", "a -y -v1440 set.ace a.txt"}, // ACE archives are not written in volumes
        {"rar.exe", "a -y -v set.rar a.txt"},       // no size
        {"rar.exe", "a -y -v20b set.rar a.txt"},    // not even one member's header fits
        {"rar.exe", "a -y -v1440 old.rar a.txt"},   // an existing archive is not made anew
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.Program) + " " + c.Arguments);
        TempDir dir;
        dir.Write("a.txt", "alpha");
        dir.Write("old.rar", HandMadeRar4({{"b.txt", "beta"}}));
        // Exit code 2 in every case, and the folder holds only the two files it started with, with
        // old.rar unchanged to the byte.
        EXPECT_EQ(2, RunArchiver(c.Program, c.Arguments, dir.Path));
        EXPECT_EQ((std::vector<std::string>{"a.txt", "old.rar"}), dir.List());
        EXPECT_EQ(HandMadeRar4({{"b.txt", "beta"}}), dir.Read("old.rar"));
    }
}

TEST(ArchiverSafety, ExtractionNeverWritesOutsideTheTarget)
{
    TempDir dir;
    dir.Write("evil.rar",
              HandMadeRar4({{"..\\up.txt", "x"}, {"\\rooted.txt", "x"}, {"ok.txt", "ok"}}));
    // Exit code 1 reports refused members, while ok.txt is still written; the listing shows
    // nothing beside in\t\ok.txt.
    EXPECT_EQ(1, RunArchiver("rar.exe", "x -y evil.rar " + (dir / "in\\t") + "\\", dir.Path));
    EXPECT_EQ((std::vector<std::string>{"evil.rar", "in\\", "in\\t\\", "in\\t\\ok.txt"}),
              dir.List());
}

// An ARJ archive with a long run of volume labels before its member: each label is skipped like
// any header that is no member, however many there are.
TEST(ArchiverSafety, ArjWalksPastAnyNumberOfLabels)
{
    // 50001 members: 50000 label headers and one real file at the end.
    std::vector<fwtest::ArjMember> members(50000, fwtest::ArjMember{"label", "", 4});
    members.push_back({"kept.txt", "kept"});
    const std::string archive = fwtest::HandMadeArj(members);

    TempDir dir;
    dir.Write("many.arj", archive);
    EXPECT_EQ(0, RunArchiver("arj.exe", "x -y many.arj " + (dir / "out") + "\\", dir.Path));
    EXPECT_EQ("kept", dir.Read("out\\kept.txt"));
}

// --- the ACE library
// ------------------------------------------------------------------------------

TEST(UnaceLibrary, ListsAndExtractsWithCallbacksFilledAfterTheOpen)
{
    HMODULE module = LoadLibraryA((ExeFolder() + "\\UnACE.dll").c_str());
    ASSERT_NE(module, nullptr)
        << "UnACE.dll is not beside the tests, which the build makes it with";
    auto open = Proc<HANDLE(WINAPI *)(ACEOpenArchiveData *)>(module, "ACEOpenArchive");
    auto close = Proc<int(WINAPI *)(HANDLE)>(module, "ACECloseArchive");
    auto read = Proc<int(WINAPI *)(HANDLE, ACEHeaderData *)>(module, "ACEReadHeader");
    auto process = Proc<int(WINAPI *)(HANDLE, int, char *)>(module, "ACEProcessFile");
    // ACESetPassword is only checked for being exported; it is never called.
    ASSERT_TRUE(open && close && read && process && GetProcAddress(module, "ACESetPassword"));

    TempDir dir;
    dir.Write("src\\sub\\x.txt", "ace data");
    // The archive is written inside src, so its path below is src\a.ace.
    ASSERT_EQ(0, RunArchiver("ace32.exe", "a -y -r a.ace sub", dir / "src"));

    static int blocks;
    blocks = 0;
    ACEOpenArchiveData record = {};
    const std::string path = dir / "src\\a.ace";
    record.ArcName = path.c_str();
    record.OpenMode = AceOmExtract;
    // The data callback goes into the open record after ACEOpenArchive returns, so the library has
    // to read it from this same record later; record stays in scope until close.
    HANDLE h = open(&record);
    ASSERT_NE(nullptr, h);
    // Counts blocks and always asks for more; the 8-byte member arrives as one block.
    record.ProcessDataProc = [](unsigned char *, int) -> int CALLBACK { return ++blocks, 1; };
    ACEHeaderData header;
    std::vector<std::string> names;
    std::string target = dir / "out";
    int r;
    while ((r = read(h, &header)) == 0)
    {
        names.push_back(header.FileName);
        // Extraction is also called for the folder member and must succeed.
        EXPECT_EQ(0, process(h, AceExtract, target.data())) << header.FileName;
    }
    EXPECT_EQ(AceEndArchive, r);
    close(h);
    EXPECT_EQ((std::vector<std::string>{"sub", "sub\\x.txt"}), names);
    EXPECT_EQ(1, blocks);
    EXPECT_EQ("ace data", dir.Read("out\\sub\\x.txt"));

    // Damaged input: codes, no crash.
    dir.Write("bad.ace", std::string(100, 'z'));
    // 100 bytes of 'z': the open returns null and reports AceNotAce in the record.
    ACEOpenArchiveData bad = {};
    const std::string badPath = dir / "bad.ace";
    bad.ArcName = badPath.c_str();
    EXPECT_EQ(nullptr, open(&bad));
    EXPECT_EQ(uint32_t(AceNotAce), bad.OpenResult);
    // Closing a null handle only has to not crash; its code is not checked.
    close(nullptr);
    FreeLibrary(module);
}

TEST(UnaceLibrary, ReadsArchivesLaidOutAsOtherWritersDo)
{
    HMODULE module = LoadLibraryA((ExeFolder() + "\\UnACE.dll").c_str());
    ASSERT_NE(module, nullptr)
        << "UnACE.dll is not beside the tests, which the build makes it with";
    auto open = Proc<HANDLE(WINAPI *)(ACEOpenArchiveData *)>(module, "ACEOpenArchive");
    auto close = Proc<int(WINAPI *)(HANDLE)>(module, "ACECloseArchive");
    auto read = Proc<int(WINAPI *)(HANDLE, ACEHeaderData *)>(module, "ACEReadHeader");
    auto process = Proc<int(WINAPI *)(HANDLE, int, char *)>(module, "ACEProcessFile");
    ASSERT_TRUE(open && close && read && process);

    // Three files and a folder: one file with a member comment, one whose trailer after the name
    // is emptied, and a folder marked with FILE_ATTRIBUTE_DIRECTORY (0x10).
    AceMember plain{"docs\\readme.txt", "hello ace", ""};
    AceMember commented{"note.txt", "with a comment", "a member comment"};
    AceMember bare{"bare.txt", "nothing after the name", ""};
    bare.Trailer.clear();
    AceMember folder{"docs", "", ""};
    folder.Attributes = 0x10;
    // The second case puts 3000 bytes in front of the archive, as a self-extracting stub would, so
    // the reader has to find the archive past them.
    const struct
    {
        const char *Case;
        std::string Bytes;
    } cases[] = {
        {"plain", HandMadeAce({folder, plain, commented, bare})},
        {"self-extracting", HandMadeAce({folder, plain, commented, bare}, std::string(3000, 'M'))},
    };
    for (const auto &c : cases)
    {
        TempDir dir;
        dir.Write("a.ace", c.Bytes);
        const std::string path = dir / "a.ace";
        ACEOpenArchiveData record = {};
        record.ArcName = path.c_str();
        record.OpenMode = AceOmExtract;
        HANDLE h = open(&record);
        ASSERT_NE(nullptr, h) << c.Case << ": open result " << record.OpenResult;
        ACEHeaderData header;
        std::vector<std::string> listed;
        std::string target = dir / "out";
        int r;
        while ((r = read(h, &header)) == 0)
        {
            // Each line is the name, packed size and unpacked size; stored members have equal
            // sizes, e.g. "with a comment" is 14 bytes both ways, and the folder is 0 0.
            listed.push_back(std::string(header.FileName) + " " + std::to_string(header.PackSize) +
                             " " + std::to_string(header.UnpSize));
            EXPECT_EQ(0, process(h, AceExtract, target.data())) << c.Case << " " << header.FileName;
        }
        EXPECT_EQ(AceEndArchive, r) << c.Case;
        close(h);
        EXPECT_EQ((std::vector<std::string>{"docs 0 0", "docs\\readme.txt 9 9", "note.txt 14 14",
                                            "bare.txt 22 22"}),
                  listed)
            << c.Case;
        EXPECT_EQ("hello ace", dir.Read("out\\docs\\readme.txt")) << c.Case;
        // The member comment does not end up in the extracted data.
        EXPECT_EQ("with a comment", dir.Read("out\\note.txt")) << c.Case;
        EXPECT_EQ("nothing after the name", dir.Read("out\\bare.txt")) << c.Case;
    }
    FreeLibrary(module);
}

} // namespace
