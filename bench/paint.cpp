// Painting benchmark: whether painting the file list grows with the folder it shows.
//
// Shows two folders in the real file list control on a form, one of 1,000 entries and one of
// 101,000, and times in both the list view and the icon view
//
// - a full repaint (the whole client area invalidated, then painted), and
// - one Page Down from the last entry of the first page (the key through the control's window
//   procedure, which turns the page, then the paint it causes),
//
// each the median of several runs, after a warm-up that lets the shell icons and type names of
// the pages shown be looked up (they are cached in the entries, as they are for the user). It
// prints the times and, per view and action, the ratio of the large folder's time to the
// small one's.
//
//   paint small-folder large-folder [runs]
#include "controls/Velmorafileview.h"
#include "framework/Forms.h"
#include "framework/SysUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include <windows.h>

namespace
{

double Seconds()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t n = Values.size();
    return n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

void Pump()
{
    for (int i = 0; i < 20; ++i)
        Application->ProcessMessages();
}

struct TTimes
{
    double Repaint = 0;
    double PageDown = 0;
};

// Paints what is invalid now, as the message loop would.
void PaintNow(TVelmoraFileView &View)
{
    ::UpdateWindow(View.Handle());
}

TTimes Measure(TVelmoraFileView &View, const AnsiString &Folder, TViewStyle Style, int Runs)
{
    View.SetViewStyle(Style);
    View.SetFolder(Folder);
    Pump();
    // Warm-up: the first two pages get their icons and type names.
    for (int i = 0; i < 2; ++i)
    {
        View.SetFocused(0);
        View.Invalidate();
        PaintNow(View);
        View.SetFocused(View.GetPageEnd());
        ::SendMessageA(View.Handle(), WM_KEYDOWN, VK_NEXT, 1);
        PaintNow(View);
    }
    std::vector<double> repaint, pageDown;
    for (int i = 0; i < Runs; ++i)
    {
        View.SetFocused(0);
        PaintNow(View);
        double start = Seconds();
        View.Invalidate();
        PaintNow(View);
        repaint.push_back(Seconds() - start);

        // From the last entry of the first page, Page Down turns the page.
        View.SetFocused(View.GetPageEnd());
        PaintNow(View);
        start = Seconds();
        ::SendMessageA(View.Handle(), WM_KEYDOWN, VK_NEXT, 1);
        PaintNow(View);
        pageDown.push_back(Seconds() - start);
    }
    return {Median(repaint), Median(pageDown)};
}

} // namespace

int main(int argc, char **argv)
try
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: paint small-folder large-folder [runs]\n");
        return 2;
    }
    const AnsiString small = argv[1];
    const AnsiString large = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;

    Application->Initialize();
    std::unique_ptr<TForm> form(new TForm(nullptr));
    form->SetBounds(0, 0, 100, 100);
    form->SetClientSize(1000, 700);
    auto *view = new TVelmoraFileView(form.get());
    view->SetParent(form.get());
    view->SetAlign(alClient);
    form->Show();
    Pump();

    int counts[2] = {0, 0};
    TTimes times[2][2]; // [view][folder]
    for (const TViewStyle style : {vsList, vsIcon})
        for (int f = 0; f < 2; ++f)
        {
            times[style][f] = Measure(*view, f == 0 ? small : large, style, runs);
            counts[f] = view->Files()->Count();
        }

    std::printf("entries shown:  %d (small), %d (large), runs: %d (medians below)\n", counts[0],
                counts[1], runs);
    bool met = true;
    for (const TViewStyle style : {vsList, vsIcon})
    {
        const char *name = style == vsList ? "list" : "icon";
        const TTimes &a = times[style][0];
        const TTimes &b = times[style][1];
        const double repaintRatio = b.Repaint / a.Repaint;
        const double pageRatio = b.PageDown / a.PageDown;
        met = met && repaintRatio <= 1.2 && pageRatio <= 1.2;
        std::printf("%s view, full repaint: %7.2f ms small, %7.2f ms large, ratio %.2f\n", name,
                    a.Repaint * 1000, b.Repaint * 1000, repaintRatio);
        std::printf("%s view, Page Down:    %7.2f ms small, %7.2f ms large, ratio %.2f\n", name,
                    a.PageDown * 1000, b.PageDown * 1000, pageRatio);
    }
    std::printf("goal: every ratio <= 1.2: %s\n", met ? "met" : "MISSED");
    return 0;
}
catch (const std::exception &E)
{
    std::fprintf(stderr, "paint: %s\n", E.what());
    return 1;
}
