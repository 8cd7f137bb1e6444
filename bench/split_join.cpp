// Split and join benchmark: TFileSplit's split and join of one large file against CopyFileA of
// the same file in one process. Each run does all three in turn (the copy first, between or
// last, by turns), so that a busy machine slows them alike; each time includes flushing what it
// wrote to the disk (FlushFileBuffers of every file written), so that none of them is timed as a
// write into the cache alone. The source is read once before the runs, so every run reads it from
// the cache. Everything written is removed between runs, and the removal is committed (not timed).
// Prints the medians, MB/s of all three and the ratios (CopyFileA time / split time, CopyFileA time
// / join time).
//
//   split_join folder [runs [cache]]
//
// folder holds "big.bin" (bench/run-split-join makes it); the parts go to "parts", the joined
// file to "joined" and the copy to "api" beside it.
#include "bench/Quietsink.h"
#include "bench/Timing.h"
#include "operations/Splitfile.h"

#include "framework/SysUtils.h"

#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Says yes to everything and names the joined file.
class Answers : public TSplitJoinPrompts
{
  public:
    AnsiString Output;
    bool AskSplit(const AnsiString &, AnsiString &, AnsiString &) override { return false; }
    bool Confirm(const AnsiString &, TDefaultAnswer) override { return true; }
    bool AskOutputName(const AnsiString &, const AnsiString &, AnsiString &Path) override
    {
        Path = Output;
        return true;
    }
    void PlayCompletionSound() override {}
};

// Every file of Folder written through to the disk.
void FlushFolder(const std::string &Folder)
{
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((Folder + "\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            HANDLE file =
                CreateFileA((Folder + "\\" + fd.cFileName).c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            if (file == INVALID_HANDLE_VALUE || !FlushFileBuffers(file))
                std::printf("  cannot flush %s: %lu\n", fd.cFileName, GetLastError());
            if (file != INVALID_HANDLE_VALUE)
                CloseHandle(file);
        }
    while (FindNextFileA(find, &fd));
    FindClose(find);
}

// Reads the whole file, so that it is in the cache.
void ReadThrough(const std::string &Path)
{
    HANDLE file = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    std::vector<char> block(1 << 20);
    DWORD got = 0;
    while (ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &got, nullptr) && got)
        ;
    CloseHandle(file);
}

void RemoveFolder(const std::string &Folder)
{
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((Folder + "\\*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE)
    {
        do
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((Folder + "\\" + fd.cFileName).c_str());
        while (FindNextFileA(find, &fd));
        FindClose(find);
    }
    RemoveDirectoryA(Folder.c_str());
}

// Waits until the disk has taken the removal of the last run's files. The file system commits
// a removal, and gives the freed blocks back to the disk, at its next commit, which the first
// flush of a new file forces: without this, whichever operation came first after a removal
// would wait on the gigabytes of the last run in its own flush. One small file written and
// flushed forces that commit here, outside the timed part.
void Settle(const std::string &Folder)
{
    const std::string path = Folder + "\\settle.tmp";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD put = 0;
    WriteFile(file, "settle", 6, &put, nullptr);
    FlushFileBuffers(file);
    CloseHandle(file);
    DeleteFileA(path.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
    {
        std::printf("usage: split_join folder [runs]\n");
        return 2;
    }
    const std::string base = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 6;
    // "cache": nothing flushed, the writes timed into the cache only (to see the engine's own
    // cost apart from the disk's).
    const bool flush = !(argc > 3 && std::string(argv[3]) == "cache");
    const std::string source = base + "\\big.bin";
    const std::string parts = base + "\\parts", joined = base + "\\joined", api = base + "\\api";
    // The largest size of the dialog's list: 100,000,000 bytes per part.
    const std::int64_t partSize = 100000000;

    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(source.c_str(), GetFileExInfoStandard, &data))
    {
        std::printf("no %s\n", source.c_str());
        return 2;
    }
    const std::uint64_t bytes = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;

    ReadThrough(source);
    QuietSink sink;
    Answers answers;
    answers.Output = (joined + "\\big.bin").c_str();
    std::vector<double> splits, joins, copies;
    bool same = true;
    for (int run = 0; run < runs; ++run)
    {
        RemoveFolder(parts);
        RemoveFolder(joined);
        RemoveFolder(api);
        CreateDirectoryA(parts.c_str(), nullptr);
        CreateDirectoryA(joined.c_str(), nullptr);
        CreateDirectoryA(api.c_str(), nullptr);
        Settle(base);

        TFileSplit split(nullptr, sink, answers);
        auto doSplit = [&] {
            const double start = Seconds();
            const int result = split.SplitFile(source.c_str(), parts.c_str(), partSize);
            if (flush)
                FlushFolder(parts);
            splits.push_back(Seconds() - start);
            if (result != 0)
                std::printf("  split returned %d\n", result);
        };
        auto doCopy = [&] {
            const double start = Seconds();
            if (!CopyFileA(source.c_str(), (api + "\\big.bin").c_str(), TRUE))
                std::printf("  CopyFileA failed: %lu\n", GetLastError());
            if (flush)
                FlushFolder(api);
            copies.push_back(Seconds() - start);
        };
        auto doJoin = [&] {
            const double start = Seconds();
            const int result = split.Join({parts.c_str(), "big.001", true});
            if (flush)
                FlushFolder(joined);
            joins.push_back(Seconds() - start);
            if (result != 0)
                std::printf("  join returned %d\n", result);
        };
        // The copy takes each place in turn (first, between, last), so that none of the three
        // always runs right after the removal of the last run's files.
        switch (run % 3)
        {
        case 0:
            doCopy();
            doSplit();
            doJoin();
            break;
        case 1:
            doSplit();
            doCopy();
            doJoin();
            break;
        default:
            doSplit();
            doJoin();
            doCopy();
            break;
        }

        WIN32_FILE_ATTRIBUTE_DATA out;
        same = same && GetFileAttributesExA(answers.Output.c_str(), GetFileExInfoStandard, &out) &&
               ((std::uint64_t{out.nFileSizeHigh} << 32) | out.nFileSizeLow) == bytes;
    }
    RemoveFolder(parts);
    RemoveFolder(joined);
    RemoveFolder(api);

    const double split = Median(splits), join = Median(joins), copy = Median(copies);
    const double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
    std::printf("big.bin: %.1f MiB in parts of %lld bytes, median of %d runs, %s\n", mb,
                static_cast<long long>(partSize), runs, flush ? "flushed" : "not flushed");
    std::printf("  split:     %8.1f ms  %8.1f MB/s\n", split * 1000, mb / split);
    std::printf("  join:      %8.1f ms  %8.1f MB/s\n", join * 1000, mb / join);
    std::printf("  CopyFileA: %8.1f ms  %8.1f MB/s\n", copy * 1000, mb / copy);
    std::printf("  split ratio (CopyFileA time / split time): %.2f (goal at least 0.9: %s)\n",
                copy / split, copy / split >= 0.9 ? "met" : "MISSED");
    std::printf("  join ratio (CopyFileA time / join time): %.2f (goal at least 0.9: %s)\n",
                copy / join, copy / join >= 0.9 ? "met" : "MISSED");
    if (!same)
    {
        std::printf("the joined file has not the size of the original\n");
        return 1;
    }
    return 0;
}
