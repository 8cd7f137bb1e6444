/*
 * Builds the scan window's controls in code and keeps the number of folders read in the Count
 * label's Tag, which Step raises once per folder and shows alongside the folder's name. Closing
 * frees the window through caFree.
 */
#include "dialogs/Scan.h"

#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"
#include "framework/SysUtils.h"

TfScan *fScan = nullptr;

TfScan::TfScan(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("Scanning...");
    SetBorderStyle(bsDialog);
    // No border icons leaves no close box, so only the tree window ends the scan window.
    SetBorderIcons(TBorderIcons{});
    SetBounds(Left(), Top(), 330, 130);
    // The form is freed on close, so any pointer kept to it must be cleared before then, as the
    // tree window does with fScan.
    OnClose = [](TObject *, TCloseAction &Action) { Action = caFree; };

    Panel1 = PlaceControl<TPanel>(this, this, 0, 0, ClientWidth(), 34);
    Panel1->SetAlign(alTop);
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetColor(clWhite);
    Panel1->SetParentColor(false);
    Panel1->SetCaption("Scanning folders for making folder tree");
    Image1 = PlaceControl<TImage>(this, this, 12, 46, 16, 16);
    Image1->Picture()->LoadFromResourceName(GetModuleHandleA(nullptr), "OPENDIR");
    Image1->SetTransparent(true);
    FolderName = PlaceFixedLabel(this, this, 36, 48, ClientWidth() - 48, 13);
    Count = PlaceFixedLabel(this, this, 36, 70, ClientWidth() - 48, 13);
    Count->Tag = 0;
    Count->SetCaption("0");
}

void TfScan::Step(const AnsiString &Folder)
{
    ++Count->Tag;
    // The Tag is read back after the increment, so the label shows 1 after the first folder.
    Count->SetCaption(IntToStr(Count->Tag));
    FolderName->SetCaption(Folder);
}
