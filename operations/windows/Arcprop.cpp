/*
 * Builds the controls of the properties dialog and leaves every value label empty for the caller
 * to fill. SetFileIcon paints the archive type's icon into Image1, and closing the form frees it.
 */
#include "operations/windows/Arcprop.h"

#include "controls/Xpbutton.h"
#include "controls/Xpgauge.h"
#include "controls/Xpgroupbox.h"
#include "framework/ExtCtrls.h"
#include "framework/Handles.h"
#include "framework/StdCtrls.h"

#include <windows.h>
#include <shellapi.h>

TfArcProp *fArcProp = nullptr;

TfArcProp::TfArcProp(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("Archive Properties");
    SetBorderStyle(bsDialog);
    SetClientSize(300, 226);

    Image1 = PlaceControl<TImage>(this, this, 14, 12, 32, 32);
    FileName = PlaceFixedLabel(this, this, 58, 22, 230, 13);
    FileName->SetShowAccelChar(false); // a file name may hold '&'

    XPGroupBox1 = PlaceControl<TXPGroupBox>(this, this, 12, 54, 276, 122);
    XPGroupBox1->SetCaption("Properties");
    // Each row places a caption and a right-aligned value label on one line, 22 pixels below the
    // row before. After three rows top is 88, so the gauge sits at 92, just below the last row.
    struct Row
    {
        TLabel **Caption;
        TLabel **Value;
        const char *Text;
    } rows[] = {{&Label1, &Count, "Total Files : "},
                {&Label3, &OriginalSize, "Original Size :"},
                {&Label4, &PackedSize, "Packed Size :"}};
    int top = 22;
    for (const Row &row : rows)
    {
        *row.Caption = PlaceFixedLabel(XPGroupBox1, this, 14, top, 96, 13);
        (*row.Caption)->SetCaption(row.Text);
        *row.Value = PlaceFixedLabel(XPGroupBox1, this, 112, top, 150, 13);
        (*row.Value)->SetAlignment(taRightJustify);
        top += 22;
    }
    Ratio = PlaceControl<TXPGauge>(XPGroupBox1, this, 14, top + 4, 248, 18);
    Ratio->SetMaxValue(100);

    XPButton1 = PlaceControl<TXPButton>(this, this, 213, 189, 75, 25);
    XPButton1->SetCaption("OK");
    XPButton1->SetDefault(true);
    // Default and Cancel together make both Enter and Escape close the form with mrOk.
    XPButton1->SetCancel(true);
    XPButton1->SetModalResult(mrOk);

    OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
    SetActiveControl(XPButton1);
}

void TfArcProp::SetFileIcon(const AnsiString &Path)
{
    const int size = GetSystemMetrics(SM_CXICON);
    TBitmap *picture = Image1->Picture();
    // Filling with the button face before drawing means a type without an icon shows a plain
    // square, not an earlier picture.
    picture->SetSize(size, size);
    TCanvas *canvas = picture->Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(Rect(0, 0, size, size));
    // By the name alone: the file need not be read for its type's icon.
    SHFILEINFOA info{};
    if (SHGetFileInfoA(Path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                       SHGFI_ICON | SHGFI_LARGEICON | SHGFI_USEFILEATTRIBUTES) &&
        info.hIcon)
    {
        const vcl::IconHandle icon(info.hIcon);
        DrawIcon(canvas->Handle(), 0, 0, icon.get());
    }
    Image1->Invalidate();
}

void TfArcProp::FormClose(TObject *, TCloseAction &Action)
{
    // With caFree the form frees itself on close, so the caller must not use or delete its pointer
    // afterwards.
    Action = caFree;
}
