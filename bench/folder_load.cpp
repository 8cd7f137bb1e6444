// Folder-load benchmark: how much the file list adds to the bare listing of a large folder.
//
// Makes (once) a folder of 100,000 empty files and 1,000 folders, then times in one process
// (a) a bare FindFirstFileA/FindNextFileA loop over it and (b) SetFolder on it through the real
// file list control (scan, sort by name, focus), the median of several runs each, and prints
// both times, their ratio and the process's peak memory per entry (the growth of its peak
// working set over the figure before the control was made, divided by the entries).
//
//   folder_load [folder [runs]]
//
// The folder defaults to "velmora-folder-load" in the temporary folder and is kept for the
// next run (it is made again when its contents are not as expected).
#include "bench/Timing.h"
#include "controls/Velmorafileview.h"
#include "framework/SysUtils.h"
#include "services/Fileutil.h"

#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <psapi.h>
#include <vector>

namespace
{

constexpr int FileCount = 100000;
constexpr int FolderCount = 1000;
constexpr int Entries = FileCount + FolderCount;

// (a): the entries of the folder, "." and ".." left out, by the bare find loop.
int BareListing(const AnsiString &Folder)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(Fileutil::AddToPath(Folder, "*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do
        if (std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0)
            ++count;
    while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

bool MakeFolder(const AnsiString &Folder)
{
    if (BareListing(Folder) == Entries)
        return true;
    std::printf("making %d files and %d folders in %s ...\n", FileCount, FolderCount,
                Folder.c_str());
    std::fflush(stdout);
    CreateDirectoryA(Folder.c_str(), nullptr);
    // Extensions vary so that the name sort meets ties on the name part too.
    static const char *const extensions[] = {"txt", "dat", "log", "cpp", "h", ""};
    for (int i = 0; i < FolderCount; ++i)
        CreateDirectoryA(Format("%s\\folder%04d", Folder.c_str(), (i * 7919) % FolderCount).c_str(),
                         nullptr);
    for (int i = 0; i < FileCount; ++i)
    {
        const int n = (i * 7919) % FileCount;
        const char *ext = extensions[n % 6];
        const AnsiString name = *ext ? Format("%s\\File%06d.%s", Folder.c_str(), n, ext)
                                     : Format("%s\\File%06d", Folder.c_str(), n);
        HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
        {
            std::fprintf(stderr, "cannot create %s\n", name.c_str());
            return false;
        }
        CloseHandle(h);
    }
    return BareListing(Folder) == Entries;
}

PROCESS_MEMORY_COUNTERS Memory()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

} // namespace

int main(int argc, char **argv)
{
    const AnsiString folder =
        argc > 1 ? AnsiString(argv[1]) : Fileutil::GetTempDir() + "velmora-folder-load";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    if (!MakeFolder(folder))
    {
        std::fprintf(stderr, "folder_load: cannot make the test folder %s\n", folder.c_str());
        return 1;
    }

    // Wine reports the private bytes of the moment only (no peak of them), so the memory the
    // listing holds is read while the control is alive, and its peak through the process's
    // peak working set, both against the figures before the control was made.
    const PROCESS_MEMORY_COUNTERS before = Memory();
    PROCESS_MEMORY_COUNTERS alive{};
    std::vector<double> bare, control;
    int listed = 0;
    {
        TVelmoraFileView view(nullptr);
        // (a) and (b) take turns, so that a busy machine slows both alike.
        for (int i = 0; i < runs; ++i)
        {
            double start = Seconds();
            const int found = BareListing(folder);
            bare.push_back(Seconds() - start);
            if (found != Entries)
            {
                std::fprintf(stderr, "folder_load: listed %d entries, expected %d\n", found,
                             Entries);
                return 1;
            }
            start = Seconds();
            view.SetFolder(folder);
            control.push_back(Seconds() - start);
            listed = view.Files()->CountOf(fkFile) + view.Files()->CountOf(fkFolder);
        }
        alive = Memory();
    }
    if (listed != Entries + 1)
    { // the parent entry ".." comes on top
        std::fprintf(stderr, "folder_load: the control listed %d entries, expected %d\n", listed,
                     Entries + 1);
        return 1;
    }

    const double a = Median(bare);
    const double b = Median(control);
    const double ratio = b / a;
    auto perEntry = [](SIZE_T Now, SIZE_T Then) {
        return Now > Then ? static_cast<double>(Now - Then) / Entries : 0.0;
    };
    const double heldPerEntry = perEntry(alive.PagefileUsage, before.PagefileUsage);
    const double peakPerEntry = perEntry(alive.PeakWorkingSetSize, before.WorkingSetSize);
    std::printf("entries:                  %d files, %d folders\n", FileCount, FolderCount);
    std::printf("runs:                     %d (medians below)\n", runs);
    std::printf("(a) bare find loop:       %.3f s\n", a);
    std::printf("(b) SetFolder (control):  %.3f s\n", b);
    std::printf("ratio (b)/(a):            %.2f (goal <= 1.25: %s)\n", ratio,
                ratio <= 1.25 ? "met" : "MISSED");
    std::printf("peak memory per entry:    %.0f bytes (goal <= 239: %s)\n", peakPerEntry,
                peakPerEntry <= 239 ? "met" : "MISSED");
    std::printf("  peak working set %.1f MB, %.1f MB before the control was made\n",
                alive.PeakWorkingSetSize / 1048576.0, before.WorkingSetSize / 1048576.0);
    std::printf(
        "held by the listing:      %.0f bytes per entry (private bytes %.1f MB -> %.1f MB)\n",
        heldPerEntry, before.PagefileUsage / 1048576.0, alive.PagefileUsage / 1048576.0);
    return 0;
}
