// Folder-tree load benchmark: whether reading, scanning and patching a folder tree costs in
// proportion to its folders (and not to their square) when folders are wide.
//
// Two trees: 5 and 50 first-level folders of 1,000 subfolders each (5,000 and 50,000 folders).
// For each it times, the median of several runs:
// - file load:   TTreeItems::Load of the lines as a saved tree file holds them (sorted);
// - scan load:   the same lines with every folder's children in a shuffled order, as a scan
//                gives them in the file system's order;
// - disk scan:   TVelmoraFolderView::ScanDirectory of a real folder tree of that shape and
//                Load of its lines (only with a folder argument; bench/run-tree-load makes it);
// - rename:      RenameTreeInfo of every subfolder;
// - delete:      DeleteTreeInfo of every second subfolder;
// - move:        MoveTreeInfo of the subfolders of every odd first-level folder into the first;
// - one folder:  Load of all the subfolders as children of one folder (5,000 and 50,000), in
//                the shuffled order.
// It prints both times and the ratio large/small of each; a cost in proportion to the folders
// gives ratios near 10 (a little more for the sorts), one in proportion to their square near 100.
// Each line ends with a hash of the resulting tree's lines, so that two builds can be checked
// to give the same trees.
//
//   tree_load [disk-folder [runs]]   disk-folder holds "w5" and "w50"; "-" for none
#include "bench/Timing.h"
#include "controls/Treeinfo.h"
#include "controls/Ttreeitems.h"
#include "controls/Velmorafolderview.h"
#include "framework/Forms.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"

#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace
{

constexpr int Subfolders = 1000;

struct TRandom
{
    uint32_t State = 12345;
    uint32_t Next()
    {
        State = State * 1103515245u + 12345u;
        return State >> 8;
    }
};

uint32_t Hash(const TStrings &Lines)
{
    uint32_t h = 2166136261u;
    for (int i = 0; i < Lines.Count(); ++i)
    {
        for (unsigned char c : Lines[i])
            h = (h ^ c) * 16777619u;
        h = (h ^ '\n') * 16777619u;
    }
    return h;
}

AnsiString FolderName(int F)
{
    return Format("Folder %02d", F);
}

// Names whose case-insensitive order differs from their number order, with the blanks,
// punctuation and accented letters that the system's comparison weighs in its own way; the
// number at the end keeps them apart.
AnsiString SubfolderName(TRandom &Random, int F, int S)
{
    static const char Pool[] = "aAbBzZ-_ .'~0\xE9\xC9\xF6";
    AnsiString prefix;
    const int length = 1 + static_cast<int>(Random.Next() % 3);
    for (int i = 0; i < length; ++i)
        prefix += Pool[Random.Next() % (sizeof Pool - 1)];
    return prefix + Format("%02d-%04d", F, S);
}

// The lines of a tree of Wide folders of 1,000 subfolders each, children in shuffled order.
// With Flat the subfolders all go into the first folder.
void ShuffledLines(TStrings &Lines, int Wide, std::vector<AnsiString> &Paths, bool Flat = false)
{
    TRandom random;
    Lines.Clear();
    Lines.Add("1 0C:");
    for (int f = 0; f < Wide; ++f)
    {
        if (f == 0 || !Flat)
            Lines.Add("1 1" + FolderName(f));
        std::vector<AnsiString> names;
        for (int s = 0; s < Subfolders; ++s)
            names.push_back(SubfolderName(random, f, s));
        for (size_t i = names.size(); i > 1; --i)
            std::swap(names[i - 1], names[random.Next() % i]);
        for (const AnsiString &name : names)
        {
            Lines.Add("0 2" + name);
            Paths.push_back("C:\\" + FolderName(f) + "\\" + name);
        }
    }
}

struct TFigure
{
    double Seconds = 0;
    uint32_t Hash = 0;
};

TFigure Time(int Runs, const std::function<void()> &Prepare, const std::function<uint32_t()> &Run)
{
    std::vector<double> times;
    TFigure figure;
    for (int i = 0; i < Runs; ++i)
    {
        Prepare();
        const double start = Seconds();
        figure.Hash = Run();
        times.push_back(Seconds() - start);
    }
    figure.Seconds = Median(times);
    return figure;
}

uint32_t ModelHash(const TTreeItems &Items)
{
    TStringList lines;
    Items.SaveToList(&lines);
    return Hash(lines);
}

uint32_t FileHash(const AnsiString &File)
{
    TStringList lines;
    lines.LoadFromFile(File);
    return Hash(lines);
}

// One tree of Wide folders and the lists the patches take.
struct TTree
{
    explicit TTree(int AWide) : Wide(AWide)
    {
        ShuffledLines(Shuffled, Wide, Paths);
        std::vector<AnsiString> flatPaths;
        ShuffledLines(Flat, Wide, flatPaths, true);
        for (const AnsiString &path : Paths)
            Renames.Add(path + "=" + ExtractFileName(path) + " renamed");
        for (size_t i = 0; i < Paths.size(); i += 2)
            Deletes.Add(Paths[i]);
        // The subfolders of Folder 01, 03, 05 ...: the digit before the second backslash.
        for (const AnsiString &path : Paths)
            if ((path[3 + FolderName(0).size() - 1] - '0') % 2 == 1)
                Moves.Add(path);
        TTreeItems items;
        items.Load(&Shuffled);
        items.SaveToList(&Saved);
    }
    int Wide;
    TStringList Shuffled, Saved, Renames, Deletes, Moves, Flat;
    std::vector<AnsiString> Paths;
};

const char *const CaseNames[] = {"scan-order load", "file load", "disk scan", "rename",
                                 "delete",          "move",      "one folder"};

TFigure Measure(int Case, TTree &Tree, const AnsiString &DiskFolder, int Runs)
{
    const auto none = [] {};
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const AnsiString file = AnsiString(temp) + "velmora-tree-load.dtf";
    const auto writeFile = [&] { Tree.Saved.SaveToFile(file); };
    switch (Case)
    {
    case 0:
        return Time(Runs, none, [&] {
            TTreeItems items;
            items.Load(&Tree.Shuffled);
            return ModelHash(items);
        });
    case 1:
        return Time(Runs, none, [&] {
            TTreeItems items;
            items.Load(&Tree.Saved);
            return ModelHash(items);
        });
    case 2: {
        TForm form(nullptr);
        auto *view = new TVelmoraFolderView(&form);
        view->SetParent(&form);
        const AnsiString folder = DiskFolder + Format("\\w%d", Tree.Wide);
        return Time(Runs, none, [&] {
            TStringList lines;
            view->ScanDirectory(folder, &lines);
            TTreeItems items;
            items.Load(&lines);
            return items.Count() == Tree.Wide * (Subfolders + 1) + 1 ? ModelHash(items) : 0;
        });
    }
    case 3:
        return Time(Runs, writeFile, [&] {
            RenameTreeInfo(file, &Tree.Renames);
            return FileHash(file);
        });
    case 4:
        return Time(Runs, writeFile, [&] {
            DeleteTreeInfo(file, &Tree.Deletes);
            return FileHash(file);
        });
    case 5:
        return Time(Runs, writeFile, [&] {
            MoveTreeInfo(file, file, &Tree.Moves, "C:\\" + FolderName(0), true);
            return FileHash(file);
        });
    default:
        return Time(Runs, none, [&] {
            TTreeItems items;
            items.Load(&Tree.Flat);
            return ModelHash(items);
        });
    }
}

} // namespace

int main(int argc, char **argv)
{
    const AnsiString disk = argc > 1 ? AnsiString(argv[1]) : AnsiString("-");
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    TTree small(5), large(50);
    std::printf("%-16s %10s %10s\n", "folders", "5x1000", "50x1000");
    std::fflush(stdout);
    for (int i = 0; i < 7; ++i)
    {
        if (i == 2 && disk == "-")
            continue;
        const TFigure a = Measure(i, small, disk, runs);
        const TFigure b = Measure(i, large, disk, runs);
        std::printf("%-16s %9.3fs %9.3fs  ratio %5.1f  (trees %08x %08x)\n", CaseNames[i],
                    a.Seconds, b.Seconds, b.Seconds / a.Seconds, a.Hash, b.Hash);
        std::fflush(stdout);
    }
    return 0;
}
