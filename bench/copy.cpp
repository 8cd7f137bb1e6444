// Copy benchmark: TFileCopy against CopyFileA in one process, on one large file and on a tree
// of many small files, the best of several runs each; the targets are removed between runs
// (not timed). Prints MB/s and files/s of both and the ratios (CopyFileA time / ours).
//
//   copy folder [runs]
//
// folder holds "big.bin" and the folder "tree" (bench/run-copy makes them); the copies go to
// "ours" and "api" beside them.
#include "operations/Copy.h"

#include "bench/Quietsink.h"
#include "bench/Timing.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "services/Programtemp.h"

#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// The reference: CopyFileA for each file, CreateDirectoryA for each folder; with Replace an
// existing file is overwritten.
int CopyTreeWithApi(const std::string &Source, const std::string &Target, bool Replace = false)
{
    CreateDirectoryA(Target.c_str(), nullptr);
    int files = 0;
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((Source + "\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do
    {
        const std::string name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            files += CopyTreeWithApi(Source + "\\" + name, Target + "\\" + name, Replace);
        else if (CopyFileA((Source + "\\" + name).c_str(), (Target + "\\" + name).c_str(),
                           !Replace))
            ++files;
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    return files;
}

struct Totals
{
    std::uint64_t Bytes = 0;
    int Files = 0;
};

Totals Measure(const std::string &Folder)
{
    Totals t;
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((Folder + "\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE)
        return t;
    do
    {
        const std::string name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            Totals sub = Measure(Folder + "\\" + name);
            t.Bytes += sub.Bytes;
            t.Files += sub.Files;
        }
        else
        {
            t.Bytes += (std::uint64_t{fd.nFileSizeHigh} << 32) | fd.nFileSizeLow;
            ++t.Files;
        }
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    return t;
}

// Best times of ours and CopyFileA for one item of the folder.
void Compare(const std::string &Base, const char *Item, bool Tree, int Runs)
{
    const std::string source = Base + "\\" + Item;
    const std::string ours = Base + "\\ours", api = Base + "\\api";
    const Totals totals = Tree ? Measure(source) : Measure(Base + "\\" + Item + "\\..");
    std::uint64_t bytes = totals.Bytes;
    int files = totals.Files;
    if (!Tree)
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        GetFileAttributesExA(source.c_str(), GetFileExInfoStandard, &data);
        bytes = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
        files = 1;
    }
    double bestOurs = 1e9, bestApi = 1e9;
    QuietSink sink;
    for (int run = 0; run < Runs; ++run)
    {
        Fileutil::RemoveFolderTree(ours.c_str());
        Fileutil::RemoveFolderTree(api.c_str());
        CreateDirectoryA(ours.c_str(), nullptr);
        CreateDirectoryA(api.c_str(), nullptr);

        TFileCopy copy(nullptr, sink);
        copy.Selection->Add(source.c_str());
        double start = Seconds();
        const int result = copy.Copy(ours.c_str());
        bestOurs = std::min(bestOurs, Seconds() - start);
        if (result != 0)
            std::printf("  TFileCopy returned %d\n", result);

        start = Seconds();
        if (Tree)
            CopyTreeWithApi(source, api + "\\" + Item);
        else if (!CopyFileA(source.c_str(), (api + "\\" + Item).c_str(), TRUE))
            std::printf("  CopyFileA failed: %lu\n", GetLastError());
        bestApi = std::min(bestApi, Seconds() - start);
    }
    Fileutil::RemoveFolderTree(ours.c_str());
    Fileutil::RemoveFolderTree(api.c_str());
    const double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
    std::printf("%s: %d file(s), %.1f MiB, best of %d runs\n", Item, files, mb, Runs);
    std::printf("  TFileCopy: %8.1f ms  %8.1f MB/s  %9.1f files/s\n", bestOurs * 1000,
                mb / bestOurs, files / bestOurs);
    std::printf("  CopyFileA: %8.1f ms  %8.1f MB/s  %9.1f files/s\n", bestApi * 1000, mb / bestApi,
                files / bestApi);
    std::printf("  ratio (CopyFileA time / ours): %.2f (goal at least %s)\n", bestApi / bestOurs,
                Tree ? "0.7" : "0.9");
}

// The same tree copied onto a full copy of itself, every file replaced: what the engine's
// safety costs (each file goes to a temporary name and then takes the old one's place, after a
// check that the two are not one file) against CopyFileA overwriting in place.
void CompareOverwrite(const std::string &Base, const char *Item, int Runs)
{
    const std::string source = Base + "\\" + Item;
    const std::string ours = Base + "\\ours", api = Base + "\\api";
    const Totals totals = Measure(source);
    double bestOurs = 1e9, bestApi = 1e9;
    QuietSink sink;
    Fileutil::RemoveFolderTree(ours.c_str());
    Fileutil::RemoveFolderTree(api.c_str());
    CreateDirectoryA(ours.c_str(), nullptr);
    CreateDirectoryA(api.c_str(), nullptr);
    CopyTreeWithApi(source, ours + "\\" + Item);
    CopyTreeWithApi(source, api + "\\" + Item);
    for (int run = 0; run < Runs; ++run)
    {
        TFileCopy copy(nullptr, sink);
        copy.OnFileExists = [](TObject *, const char *, int *Flags, char *) {
            *Flags = feOverwrite | feAll;
        };
        copy.Selection->Add(source.c_str());
        double start = Seconds();
        const int result = copy.Copy(ours.c_str());
        bestOurs = std::min(bestOurs, Seconds() - start);
        if (result != 0)
            std::printf("  TFileCopy returned %d\n", result);

        start = Seconds();
        CopyTreeWithApi(source, api + "\\" + Item, true);
        bestApi = std::min(bestApi, Seconds() - start);
    }
    Fileutil::RemoveFolderTree(ours.c_str());
    Fileutil::RemoveFolderTree(api.c_str());
    const double mb = static_cast<double>(totals.Bytes) / (1024.0 * 1024.0);
    std::printf(
        "%s onto a copy of itself (Overwrite + All): %d file(s), %.1f MiB, best of %d runs\n", Item,
        totals.Files, mb, Runs);
    std::printf("  TFileCopy: %8.1f ms  %8.1f MB/s  %9.1f files/s\n", bestOurs * 1000,
                mb / bestOurs, totals.Files / bestOurs);
    std::printf("  CopyFileA: %8.1f ms  %8.1f MB/s  %9.1f files/s\n", bestApi * 1000, mb / bestApi,
                totals.Files / bestApi);
    std::printf("  ratio (CopyFileA time / ours), replacing: %.2f (goal at least 0.85)\n",
                bestApi / bestOurs);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
    {
        std::printf("usage: copy folder [runs]\n");
        return 2;
    }
    const std::string base = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    Compare(base, "big.bin", false, runs);
    Compare(base, "tree", true, runs);
    CompareOverwrite(base, "tree", runs);
    return 0;
}
