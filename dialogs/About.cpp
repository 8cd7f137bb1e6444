/*
 * Builds the About dialog entirely in code: a white top panel painted with the program's icon and
 * carrying the title and subtitle, then a separator, a description and a closing hint, all on a
 * dark background with white text. Key preview lets the form see Esc before any control does and
 * close itself.
 */
#include "dialogs/About.h"

#include "controls/Velmoralabel.h"
#include "controls/Xpanel.h"
#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"

#include <windows.h>

TfAbout *fAbout = nullptr;

namespace
{
constexpr TColor AboutBackground = 0x3A302A; // a dark slate blue
constexpr int IconSize = 32;

} // namespace

TfAbout::TfAbout(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("About Velmora");
    SetBorderStyle(bsDialog);
    SetClientSize(320, 172);
    SetColor(AboutBackground);
    Font()->SetColor(clWhite);
    // With KeyPreview the form's OnKeyDown runs before the focused control gets the key, so Esc
    // closes the dialog wherever the focus is.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject *Sender, WORD &Key, TShiftState Shift) {
        FormKeyDown(Sender, Key, Shift);
    };

    TopPanel = PlaceControl<TXPanel>(this, this, 0, 0, 320, 72);
    TopPanel->SetColor(clWhite);
    TopPanel->OnPaint = [this](TCanvas *Canvas) { PaintTop(Canvas); };

    // The title takes its own black font, not the form's white one, so it can be read on the white
    // panel.
    Title = PlaceControl<TVelmoraLabel>(TopPanel, this, 64, 14, 200, 24);
    Title->SetParentFont(false);
    Title->Font()->SetName("Tahoma");
    Title->Font()->SetSize(14);
    Title->Font()->SetColor(clBlack);
    Title->SetTransparent(true);
    Title->SetCaption("<b><c1E5AB4>Velmora</c></b> <c808080>4.2</c>");

    Subtitle = PlaceControl<TLabel>(TopPanel, this, 64, 44, 240, 13);
    Subtitle->SetParentFont(false);
    Subtitle->Font()->SetColor(clGray);
    Subtitle->SetTransparent(true);
    Subtitle->SetCaption("Windows File Manager");

    Separator = PlaceControl<TBevel>(this, this, 12, 84, 296, 2);
    Separator->SetShape(bsTopLine);

    Description = PlaceFixedLabel(this, this, 12, 96, 296, 42);
    Description->SetWordWrap(true);
    Description->SetShowAccelChar(false);
    Description->SetCaption("A single-window file manager: folders and archives in one list, "
                            "with copy, move, rename and split at hand.");

    CloseHint = PlaceFixedLabel(this, this, 12, 148, 296, 13);
    CloseHint->SetAlignment(taRightJustify);
    CloseHint->Font()->SetColor(clSilver);
    CloseHint->SetCaption("Press Esc to close");
}

void TfAbout::FormKeyDown(TObject *, WORD &Key, TShiftState)
{
    if (Key == VK_ESCAPE)
    {
        // Zeroing Key keeps the Esc from going on to the focused control once the form has handled
        // it.
        Key = 0;
        Close();
    }
}

void TfAbout::PaintTop(TCanvas *Canvas)
{
    Canvas->Brush()->SetColor(clWhite);
    Canvas->FillRect(Rect(0, 0, TopPanel->Width(), TopPanel->Height()));
    // The program's own icon when the module has one, else the system's application icon.
    // Icons from LoadIcon are shared and never destroyed.
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
    if (!icon)
        icon = LoadIconA(nullptr, IDI_APPLICATION);
    // The icon is centred vertically: with the panel 72 high and IconSize 32, its top is at (72 -
    // 32) / 2 = 20, 16 pixels from the left edge.
    DrawIconEx(Canvas->Handle(), 16, (TopPanel->Height() - IconSize) / 2, icon, IconSize, IconSize,
               0, nullptr, DI_NORMAL);
}
