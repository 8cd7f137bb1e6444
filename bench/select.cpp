// Selection benchmark: whether the commands that mark many entries at once cost about what
// Select All costs. On a real, shown main window listing a folder of 100,000 files and 1,000
// folders (the folder-load benchmark's folder) it times, from nothing marked,
//
//   - Select All (every file marked, the status panels updated once),
//   - Invert Selection (every file marked again, entry by entry), and
//   - Select Group with a two-pattern mask ("*.txt;File01*": a sixth of the files by the
//     first, a tenth by the second, a quarter in all),
//
// each through the menu command's handler and up to the repainted window, the median of
// several runs, and prints the times and the ratios invert / select-all and group / select-all.
// It also times Refresh (Ctrl+R: the folder read again, the selection kept) with nothing marked
// and with every file marked, and prints their ratio: keeping 100,000 marks should cost little
// beside reading the folder.
//
// Last, the list's update after a delete or move of every file (TFileCommands::RemoveDone with
// all 100,000 operands done, the window repainted) against the same update with none done, and
// their ratio: taking 100,000 entries out should cost about what the list's own update costs.
//
//   select folder [runs]
#include "app/commands/Commandcontext.h"
#include "app/roles/Navigation.h"
#include "app/roles/Selectioncommands.h"
#include "app/window/Main.h"
#include "bench/Timing.h"
#include "controls/Velmorafileview.h"
#include "dialogs/Common.h"
#include "framework/Forms.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"

#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{

const char *const GroupMask = "*.txt;File01*";
const double RemoveGoal = 3.0;

// Stands for the Select Group menu item (its tag 1 marks; 0 would unmark).
struct TSelectItem : TComponent
{
    TSelectItem() : TComponent(nullptr) { Tag = 1; }
};

// The command, then everything it left for the window: the status panels' layout and the
// list's repaint.
double Timed(TMainForm &Form, const std::function<void()> &Command)
{
    const double start = Seconds();
    Command();
    Application->ProcessMessages();
    ::RedrawWindow(Form.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return Seconds() - start;
}

void Clear(TMainForm &Form)
{
    Form.FileView->DeselectAll(true);
    Application->ProcessMessages();
    ::RedrawWindow(Form.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: select folder [runs]\n");
        return 2;
    }
    const AnsiString folder = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    Application->Initialize(); // the common controls the window's bars are made of
    TMainForm form(nullptr);
    form.Context().Dialogs.Input = [](const TInputStringParams &Params) {
        *Params.Text = GroupMask;
        return static_cast<int>(mrOk);
    };
    form.Show();
    if (!form.FileView->SetFolder(folder))
    {
        std::fprintf(stderr, "select: cannot show %s\n", folder.c_str());
        return 1;
    }
    const int files = form.FileView->Files()->CountOf(fkFile);
    if (files < 100000)
    {
        std::fprintf(stderr, "select: %s holds %d files, expected 100,000\n", folder.c_str(),
                     files);
        return 1;
    }
    Application->ProcessMessages();

    TSelectionCommands &commands = form.SelectionCommands();
    TSelectItem selectGroup;
    std::vector<double> all, invert, group, refreshNone, refreshAll;
    int allMarked = 0, invertMarked = 0, groupMarked = 0, refreshMarked = 0;
    // The three take turns, so that a busy machine slows them alike.
    for (int run = 0; run < runs; ++run)
    {
        Clear(form);
        all.push_back(Timed(form, [&] { commands.SelectAll1Click(nullptr); }));
        allMarked = form.FileView->SelCount();
        Clear(form);
        invert.push_back(Timed(form, [&] { commands.InvertSelection1Click(nullptr); }));
        invertMarked = form.FileView->SelCount();
        Clear(form);
        group.push_back(Timed(form, [&] { commands.SelectGroup1Click(&selectGroup); }));
        groupMarked = form.FileView->SelCount();
        Clear(form);
        refreshNone.push_back(Timed(form, [&] { form.Navigation().Refresh1Click(nullptr); }));
        Clear(form);
        commands.SelectAll1Click(nullptr);
        refreshAll.push_back(Timed(form, [&] { form.Navigation().Refresh1Click(nullptr); }));
        refreshMarked = form.FileView->SelCount();
    }
    // The operands of a delete of every file: their paths, each with its entry.
    std::vector<double> removeAll, removeNone;
    int left = -1;
    for (int run = 0; run < runs; ++run)
    {
        const auto removeDone = [&](bool Done) {
            TStringList operands;
            form.Context().GetSelection(operands, true);
            return Timed(form, [&] {
                TFilesUpdate update(*form.FileView->Files());
                form.Context().RemoveDone(operands, [Done](int) { return Done; });
            });
        };
        Clear(form);
        commands.SelectAll1Click(nullptr);
        removeNone.push_back(removeDone(false));
        removeAll.push_back(removeDone(true));
        left = form.FileView->Files()->CountOf(fkFile);
        form.Navigation().Refresh1Click(nullptr);
    }
    Clear(form);
    if (left != 0)
    {
        std::fprintf(stderr, "select: %d files left after removing all\n", left);
        return 1;
    }
    if (allMarked != files || invertMarked != files || groupMarked == 0 || refreshMarked != files)
    {
        std::fprintf(stderr, "select: marked %d, %d, %d and %d of %d files\n", allMarked,
                     invertMarked, groupMarked, refreshMarked, files);
        return 1;
    }

    const double a = Median(all), i = Median(invert), g = Median(group);
    const double rn = Median(refreshNone), ra = Median(refreshAll);
    std::printf("entries:                     %d files, %d folders\n", files,
                form.FileView->Files()->CountOf(fkFolder) - 1);
    std::printf("runs:                        %d (medians below)\n", runs);
    std::printf("select all:                  %8.2f ms (%d marked)\n", a * 1000, allMarked);
    std::printf("invert selection:            %8.2f ms (%d marked)\n", i * 1000, invertMarked);
    std::printf("select group \"%s\": %8.2f ms (%d marked)\n", GroupMask, g * 1000, groupMarked);
    std::printf("ratio invert/select-all:     %8.2f (goal <= 1.5: %s)\n", i / a,
                i / a <= 1.5 ? "met" : "MISSED");
    std::printf("ratio group/select-all:      %8.2f (goal <= 2.0: %s)\n", g / a,
                g / a <= 2.0 ? "met" : "MISSED");
    std::printf("refresh, none marked:        %8.2f ms\n", rn * 1000);
    std::printf("refresh, all marked:         %8.2f ms (%d kept)\n", ra * 1000, refreshMarked);
    std::printf("ratio refresh all/none:      %8.2f (goal <= 1.5: %s)\n", ra / rn,
                ra / rn <= 1.5 ? "met" : "MISSED");
    const double dn = Median(removeNone), da = Median(removeAll);
    std::printf("remove done, none:           %8.2f ms\n", dn * 1000);
    std::printf("remove done, all:            %8.2f ms (%d removed)\n", da * 1000, files);
    std::printf("ratio remove all/none:       %8.2f (goal <= %.1f: %s)\n", da / dn, RemoveGoal,
                da / dn <= RemoveGoal ? "met" : "MISSED");
    return 0;
}
