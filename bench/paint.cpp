// Painting benchmark: whether painting the file list grows with the folder it shows.
//
// Shows two folders in the real file list control, each on a form of its own side by side, one
// of 1,000 entries and one of 101,000, and times in both the list view and the icon view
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
#include "bench/Timing.h"
#include "controls/Velmorafileview.h"
#include "framework/Forms.h"
#include "framework/SysUtils.h"

#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

// Each control's client area; the two forms stand side by side, so neither covers the other.
constexpr int ClientWidth = 620;
constexpr int ClientHeight = 700;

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

// One control showing one folder, on a form of its own.
struct TShown
{
    std::unique_ptr<TForm> Form;
    TVelmoraFileView *View = nullptr;
};

TShown Show(const AnsiString &Folder, int Left)
{
    TShown shown;
    shown.Form.reset(new TForm(nullptr));
    shown.Form->SetBounds(Left, 0, 100, 100);
    shown.Form->SetClientSize(ClientWidth, ClientHeight);
    shown.View = new TVelmoraFileView(shown.Form.get());
    shown.View->SetParent(shown.Form.get());
    shown.View->SetAlign(alClient);
    shown.Form->Show();
    shown.View->SetFolder(Folder);
    Pump();
    return shown;
}

// Shows the style and lets the first two pages look up their icons and type names.
void Prepare(TVelmoraFileView &View, TViewStyle Style)
{
    View.SetViewStyle(Style);
    for (int i = 0; i < 2; ++i)
    {
        View.SetFocused(0);
        View.Invalidate();
        PaintNow(View);
        View.SetFocused(View.GetPageEnd());
        ::SendMessageA(View.Handle(), WM_KEYDOWN, VK_NEXT, 1);
        PaintNow(View);
    }
}

// One run: a full repaint of the first page, then a Page Down that turns it.
TTimes MeasureOnce(TVelmoraFileView &View)
{
    TTimes times;
    View.SetFocused(0);
    PaintNow(View);
    double start = Seconds();
    View.Invalidate();
    PaintNow(View);
    times.Repaint = Seconds() - start;

    // From the last entry of the first page, Page Down turns the page.
    View.SetFocused(View.GetPageEnd());
    PaintNow(View);
    start = Seconds();
    ::SendMessageA(View.Handle(), WM_KEYDOWN, VK_NEXT, 1);
    PaintNow(View);
    times.PageDown = Seconds() - start;
    return times;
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
    TShown shown[2] = {Show(small, 0), Show(large, ClientWidth + 20)};

    // The two folders take turns run by run, so that a busy machine slows both alike.
    TTimes times[2][2]; // [view][folder]
    for (const TViewStyle style : {vsList, vsIcon})
    {
        for (TShown &s : shown)
            Prepare(*s.View, style);
        std::vector<double> repaint[2], pageDown[2];
        for (int i = 0; i < runs; ++i)
            for (int f = 0; f < 2; ++f)
            {
                const TTimes once = MeasureOnce(*shown[f].View);
                repaint[f].push_back(once.Repaint);
                pageDown[f].push_back(once.PageDown);
            }
        for (int f = 0; f < 2; ++f)
            times[style][f] = {Median(repaint[f]), Median(pageDown[f])};
    }
    const int counts[2] = {shown[0].View->Files()->Count(), shown[1].View->Files()->Count()};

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
