// Archive-browse benchmark: whether browsing a ZIP in the file list stays quick as the archive
// grows. It writes two ZIP archives of empty stored members into the temporary folder, a small
// one (10 folders of 65 files) and a large one (1,000 folders of 65 files and 535 files at the
// root: 65,535 members, the most a ZIP without the 64-bit extension holds), plus a flat one of
// 65,535 files at the root. On a real main window it then times
//
//   - opening each archive in the list (reading the directory, deriving the folders, filling
//     and sorting the root), and
//   - entering a folder and going back up, per step, over the first 10 folders of each.
//
// Opening may grow with the members; a step inside must not: its time in the large archive
// should be close to the small one's (a cost of members x folders would make it ~100 times).
//
//   archive_browse [runs]
#include "app/roles/Archivebrowsing.h"
#include "app/window/Main.h"
#include "bench/Timing.h"
#include "controls/Velmorafileview.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"
#include "services/Fileutil.h"

#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

void Put16(std::string &S, unsigned V)
{
    S += static_cast<char>(V & 0xFF);
    S += static_cast<char>((V >> 8) & 0xFF);
}
void Put32(std::string &S, unsigned V)
{
    Put16(S, V & 0xFFFF);
    Put16(S, V >> 16);
}

// A ZIP of empty stored members: local headers, the central directory and its end record.
bool WriteZip(const AnsiString &Path, const std::vector<std::string> &Names)
{
    std::string local, central;
    for (const std::string &name : Names)
    {
        const unsigned offset = static_cast<unsigned>(local.size());
        Put32(local, 0x04034b50);
        Put16(local, 10);
        Put16(local, 0);
        Put16(local, 0);
        Put32(local, 0x5A210000); // 2025-01-01 00:00
        Put32(local, 0);
        Put32(local, 0);
        Put32(local, 0);
        Put16(local, static_cast<unsigned>(name.size()));
        Put16(local, 0);
        local += name;

        Put32(central, 0x02014b50);
        Put16(central, 20);
        Put16(central, 10);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, 0x5A210000);
        Put32(central, 0);
        Put32(central, 0);
        Put32(central, 0);
        Put16(central, static_cast<unsigned>(name.size()));
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, 0x20);
        Put32(central, offset);
        central += name;
    }
    std::string end;
    Put32(end, 0x06054b50);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<unsigned>(Names.size()));
    Put16(end, static_cast<unsigned>(Names.size()));
    Put32(end, static_cast<unsigned>(central.size()));
    Put32(end, static_cast<unsigned>(local.size()));
    Put16(end, 0);
    const std::string bytes = local + central + end;
    HANDLE f = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    CloseHandle(f);
    return ok;
}

std::vector<std::string> FolderedNames(int Folders, int RootFiles)
{
    std::vector<std::string> names;
    char buffer[64];
    // Members in a mixed order, as archivers write them: folder by folder, descending.
    for (int d = Folders - 1; d >= 0; --d)
        for (int f = 0; f < 65; ++f)
        {
            std::snprintf(buffer, sizeof buffer, "d%04d/file%02d.txt", d, f);
            names.push_back(buffer);
        }
    for (int f = 0; f < RootFiles; ++f)
    {
        std::snprintf(buffer, sizeof buffer, "root%05d.txt", f);
        names.push_back(buffer);
    }
    return names;
}

struct TFigures
{
    double Open = 0;
    double Step = 0;
    int RootEntries = 0;
};

TFigures Measure(TMainForm &Form, const AnsiString &Zip, int Runs, bool Walk)
{
    TArchiveBrowsing &arc = Form.ArchiveBrowsing();
    std::vector<double> opens, steps;
    TFigures figures;
    for (int run = 0; run < Runs; ++run)
    {
        double start = Seconds();
        arc.OpenArchive(Zip);
        opens.push_back(Seconds() - start);
        figures.RootEntries = Form.FileView->Files()->Count();
        if (Walk)
            for (int d = 0; d < 10; ++d)
            {
                start = Seconds();
                arc.ChangeArchiveFolder(Format("d%04d", d));
                arc.ChangeArchiveFolder("..");
                steps.push_back(Seconds() - start);
            }
        arc.CloseArchive();
    }
    figures.Open = Median(opens);
    figures.Step = Walk ? Median(steps) : 0;
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const AnsiString folder = Fileutil::GetTempDir() + "velmora-archive-browse";
    CreateDirectoryA(folder.c_str(), nullptr);
    const AnsiString small = folder + "\\small.zip", large = folder + "\\large.zip",
                     flat = folder + "\\flat.zip";
    std::vector<std::string> flatNames;
    for (int f = 0; f < 65535; ++f)
        flatNames.push_back(Format("file%05d.txt", 65534 - f));
    if (!WriteZip(small, FolderedNames(10, 0)) || !WriteZip(large, FolderedNames(1000, 535)) ||
        !WriteZip(flat, flatNames))
    {
        std::fprintf(stderr, "archive_browse: cannot write the archives in %s\n", folder.c_str());
        return 1;
    }

    TMainForm form(nullptr);
    form.FileView->SetFolder(folder);
    const TFigures s = Measure(form, small, runs, true);
    const TFigures l = Measure(form, large, runs, true);
    const TFigures f = Measure(form, flat, runs, false);
    if (s.RootEntries < 11 || l.RootEntries < 1536 || f.RootEntries < 65536)
    {
        std::fprintf(stderr, "archive_browse: root entries %d, %d, %d are too few\n", s.RootEntries,
                     l.RootEntries, f.RootEntries);
        return 1;
    }
    std::printf("runs:                          %d (medians below)\n", runs);
    std::printf("open, 650 members, 10 folders: %8.3f s\n", s.Open);
    std::printf("open, 65,535 members, 1,000 f: %8.3f s\n", l.Open);
    std::printf("open, 65,535 members flat:     %8.3f s\n", f.Open);
    std::printf("folder in and out, small:      %8.2f ms\n", s.Step * 1000);
    std::printf("folder in and out, large:      %8.2f ms\n", l.Step * 1000);
    std::printf("step ratio large/small:        %8.2f (near 1 expected; ~100 would mean a cost "
                "of members x folders)\n",
                l.Step / s.Step);
    return 0;
}
