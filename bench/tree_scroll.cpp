// Folder-tree scrolling benchmark: whether scrolling, paging and focus moves cost the same in a
// tree of 100,000 folders as in one of 1,000.
//
// Builds two models in memory (10 folders below each folder, every folder expanded), shows each
// in the real folder tree control on a visible form, and times, per step and with the window
// repainted after each, (a) line scrolls down, (b) thumb jumps across the whole range, (c) the
// Page Down and Page Up keys, (d) the Down key. It prints the time per step for both sizes and the
// ratio large/small of each; a flat cost gives ratios near 1.
//
//   tree_scroll [steps]           the benchmark (default 400 steps per kind)
//   tree_scroll --show            a form with a tree and a button status bar, left open for a
//                                 screenshot (closes itself after 60 seconds)
#include "bench/Timing.h"
#include "controls/Btnstatusbar.h"
#include "controls/Velmorafolderview.h"
#include "framework/Forms.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "framework/Timers.h"

#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace
{

// Root "C:", then Levels levels of 10 folders each, expanded: 10^Levels folders at the bottom.
void MakeTree(TStrings &Lines, int Levels)
{
    Lines.Add("1 0C:");
    std::function<void(int)> add = [&](int Level) {
        for (int i = 0; i < 10; ++i)
        {
            Lines.Add(Format("1%2dFolder %d-%d", Level, Level, i));
            if (Level < Levels)
                add(Level + 1);
        }
    };
    add(1);
}

struct TFigures
{
    int Folders = 0;
    double Line = 0, Thumb = 0, Page = 0, Down = 0; // seconds per step
};

TFigures Measure(int Levels, int Steps)
{
    TForm form(nullptr);
    form.SetBounds(20, 20, 500, 600);
    auto *view = new TVelmoraFolderView(&form);
    view->SetAlign(alClient);
    view->SetParent(&form);
    form.Show();
    TStringList lines;
    MakeTree(lines, Levels);
    view->Items()->Load(&lines);
    view->SetFocused(view->Items()->Root());
    Application->ProcessMessages();
    const HWND wnd = view->Handle();
    TFigures f;
    f.Folders = view->Items()->Count();
    const int lastRow = view->LastItem()->Row;

    double start = Seconds();
    for (int i = 0; i < Steps; ++i)
    {
        SendMessageA(wnd, WM_VSCROLL, SB_LINEDOWN, 0);
        UpdateWindow(wnd);
    }
    f.Line = (Seconds() - start) / Steps;

    start = Seconds();
    for (int i = 0; i < Steps; ++i)
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        info.nPos = static_cast<int>(static_cast<long long>(lastRow) * (i * 37 % Steps) / Steps);
        SetScrollInfo(wnd, SB_VERT, &info, FALSE);
        // The bar's track position outside a drag is its position, set above.
        SendMessageA(wnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, info.nPos & 0xFFFF), 0);
        UpdateWindow(wnd);
    }
    f.Thumb = (Seconds() - start) / Steps;

    view->SetFocused(view->Items()->Root());
    start = Seconds();
    // Down and up by turns, so that the small tree's end is never reached.
    for (int i = 0; i < Steps; ++i)
    {
        SendMessageA(wnd, WM_KEYDOWN, i % 4 < 2 ? VK_NEXT : VK_PRIOR, 1);
        UpdateWindow(wnd);
    }
    f.Page = (Seconds() - start) / Steps;

    view->SetFocused(view->Items()->Root());
    start = Seconds();
    for (int i = 0; i < Steps; ++i)
    {
        SendMessageA(wnd, WM_KEYDOWN, VK_DOWN, 1);
        UpdateWindow(wnd);
    }
    f.Down = (Seconds() - start) / Steps;
    form.Hide();
    return f;
}

int Show()
{
    auto *form = new TForm(nullptr);
    form->SetCaption("Folder tree");
    form->SetBounds(40, 40, 560, 420);
    auto *bar = new TBtnStatusBar(form);
    bar->SetParent(form);
    for (const char *item : {"F2=Rename", "F5=Refresh", "F7=New", "F8=Delete", "F10=Close"})
        bar->Items()->Add(item);
    auto *view = new TVelmoraFolderView(form);
    view->SetAlign(alClient);
    view->SetParent(form);
    TStringList lines;
    for (const char *line : {"1 0C:",
                             "1 1Documents and Settings",
                             "1 2All Users",
                             "0 3Application Data",
                             "1 2Default User",
                             "1 1Program Files",
                             "1 2Common Files",
                             "0 3Microsoft Shared",
                             "1 2Internet Explorer",
                             "1 2Velmora",
                             "1 3Trees",
                             "1 4Saved",
                             "1 1Temp",
                             "1 1Windows",
                             "1 2Fonts",
                             "1 2System",
                             "1 2System32",
                             "1 3Drivers",
                             "1 4Etc",
                             "1 3Spool",
                             "1 2Temp"})
        lines.Add(line);
    view->Items()->Load(&lines);
    view->DriveFolders()->SetValues("C:\\", "C:\\Program Files\\Velmora");
    view->SetFocused(view->Items()->FindPath("C:\\Windows\\System32\\Drivers\\Etc"));
    form->Show();
    view->SetFocus();
    TTimer timer(nullptr);
    timer.SetInterval(60000);
    timer.OnTimer = [](TObject *) { Application->Terminate(); };
    Application->SetMainForm(form);
    Application->Run();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--show") == 0)
        return Show();
    const int steps = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
    const TFigures small = Measure(3, steps);
    const TFigures large = Measure(5, steps);
    const auto us = [](double Seconds) { return Seconds * 1e6; };
    std::printf("folders          %10d %10d\n", small.Folders, large.Folders);
    std::printf("line scroll (us) %10.1f %10.1f  ratio %.2f\n", us(small.Line), us(large.Line),
                large.Line / small.Line);
    std::printf("thumb jump (us)  %10.1f %10.1f  ratio %.2f\n", us(small.Thumb), us(large.Thumb),
                large.Thumb / small.Thumb);
    std::printf("Page keys (us)   %10.1f %10.1f  ratio %.2f\n", us(small.Page), us(large.Page),
                large.Page / small.Page);
    std::printf("Down key (us)    %10.1f %10.1f  ratio %.2f\n", us(small.Down), us(large.Down),
                large.Down / small.Down);
    return 0;
}
