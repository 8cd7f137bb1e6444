/*
 * Helpers the dialogs share: centring a form over its owner or the screen's work area, painting a
 * toolbar's darkening gradient, and wrappers that fill a shared dialog form, show it and hand its
 * answer back. Most wrappers go through RunModalForm, setting the form up in the first lambda and
 * reading it in the second, which also receives the modal result. BrowseNetwork creates and frees
 * its form itself because Browse shows it modally. The archive password boxes are plugged into the
 * archive code's slots during this unit's static initialization, so any program linking the unit
 * gets them.
 */
#include "dialogs/Common.h"

#include "controls/Velmorafolderview.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpedit.h"
#include "dialogs/Drive.h"
#include "dialogs/Getstring.h"
#include "dialogs/Network.h"
#include "dialogs/Tree.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "operations/Archive.h"
#include "operations/windows/Archiveadd.h"
#include "resources/resource.h"

#include <cmath>

TPoint CenterPosition(const TRect &OwnerBounds, int FormWidth, int FormHeight)
{
    int ownerWidth = OwnerBounds.right - OwnerBounds.left;
    int ownerHeight = OwnerBounds.bottom - OwnerBounds.top;
    // Each half is taken with integer division, so odd sizes lean to the top-left: owner left 100,
    // width 801 and form width 301 give 100 + 400 - 150 = 350.
    return TPoint{OwnerBounds.left + ownerWidth / 2 - FormWidth / 2,
                  OwnerBounds.top + ownerHeight / 2 - FormHeight / 2};
}

void CenterForm(TCustomForm *Form, const TControl *Owner)
{
    // Without an owner the form is centred on the work area of the screen.
    TRect over = Owner ? Owner->BoundsRect() : Screen->WorkAreaRect();
    TPoint origin = CenterPosition(over, Form->Width(), Form->Height());
    Form->SetBounds(origin.x, origin.y, Form->Width(), Form->Height());
}

void DrawToolbarGradient(TCanvas *Canvas, int Width, int Height, TColor Base)
{
    // ColorToRGB turns a system colour into a plain RGB value before its channels are taken apart.
    const COLORREF rgb = static_cast<COLORREF>(ColorToRGB(Base));
    double r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    Canvas->Brush()->SetColor(Base);
    Canvas->FillRect(TRect{0, 0, Width, Height});
    // The top 14 rows keep the base colour; below, each two-pixel band is 0.8% darker than the one
    // above, rounded each step: a channel of 200 goes 198, 196, 194. Below 63 a channel never
    // changes, as 62 - 0.496 rounds back to 62.
    for (int y = 14; y < Height; y += 2)
    {
        r = std::round(r - r * 0.008);
        g = std::round(g - g * 0.008);
        b = std::round(b - b * 0.008);
        Canvas->Pen()->SetColor(static_cast<TColor>(
            RGB(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b))));
        // The second bound keeps the last band from drawing past the bottom when the height is
        // odd.
        for (int line = y; line <= y + 1 && line < Height; ++line)
        {
            Canvas->MoveTo(0, line);
            Canvas->LineTo(Width, line);
        }
    }
}

TModalResult InputString(TInputStringParams Params)
{
    return RunModalForm(
        fGetString,
        [&](TfGetString *Box) {
            Box->SetCaption(Params.Caption);
            Box->Descript->SetCaption(Params.Prompt);
            Box->Edit->SetText(Params.Text ? *Params.Text : AnsiString());
            // The case style re-makes the edit's window, which would drop a selection made
            // before it; the text already there is converted with it.
            Box->Edit->SetCharCase(Params.CharCase);
            // Focusing the edit from the keyboard selects all only when the caller asked so.
            Box->Edit->SetAutoSelect(Params.SelectAll);
            if (Params.SelectAll)
                Box->Edit->SelectAll();
            else
                Box->Edit->SetSelStart(static_cast<int>(Box->Edit->Text().size()));
            CenterForm(Box, Params.Owner);
        },
        [&](TfGetString *Box, TModalResult Result) {
            // Text is written back only on OK and only when given; a null Text also makes the edit
            // start empty.
            if (Result == mrOk && Params.Text)
                *Params.Text = Box->Edit->Text();
        });
}

bool AskArchivePasswordDialog(AnsiString &Out, const AnsiString &Note)
{
    TModalResult result = RunModalForm(
        fGetString,
        [&Note](TfGetString *Box) {
            Box->SetCaption(LoadStr(IDS_PASSWORD_CONFIRM_CAPTION));
            // The label has room for two lines above the check box: the line breaks the prompt
            // starts with would push its word out of sight, and a note takes the first line.
            const AnsiString prompt = TrimLeft(LoadStr(IDS_PASSWORD_PROMPT));
            Box->Descript->SetCaption(Note.empty() ? prompt : Note + "\n" + prompt);
            Box->Descript->SetHeight(24);
            Box->Edit->SetText(AnsiString());
            Box->Edit->SetPasswordChar('*');
            // Owned and parented by Box, placed just above the edit: as wide as it, 17 pixels high
            // and ending 2 pixels over its top.
            auto *hide = new TXPCheckBox(Box);
            hide->SetParent(Box);
            hide->SetCaption(" &Hide Password Character");
            hide->SetBounds(Box->Edit->Left(), Box->Edit->Top() - 2 - 17, Box->Edit->Width(), 17);
            // Starts checked to match the '*' password character set above.
            hide->SetChecked(true);
            hide->OnClick = [Box](TObject *Sender) { Box->HidePasswordClick(Sender); };
            CenterForm(Box, Application->MainForm());
        },
        [&Out](TfGetString *Box, TModalResult) { Out = Box->Edit->Text(); });
    return result == mrOk;
}

bool ConfirmArchivePassword(TCustomForm *Owner, AnsiString &Text)
{
    TModalResult result = RunModalForm(
        fGetString,
        [Owner](TfGetString *Box) {
            Box->SetCaption("Confirm Password");
            Box->Descript->SetCaption("Please retype password to confirm");
            Box->Edit->SetText(AnsiString());
            Box->Edit->SetPasswordChar('*');
            CenterForm(Box, Owner);
        },
        [&Text](TfGetString *Box, TModalResult) { Text = Box->Edit->Text(); });
    return result == mrOk;
}

namespace
{

// The archive classes live below the dialogs and cannot make this box themselves: it is
// installed while the program starts, in every program that links this unit.
const bool PasswordPromptInstalled = [] {
    // From here on, the archive code's requests for a password or its confirmation open these
    // boxes.
    ArchivePasswordPromptSlot() = AskArchivePasswordDialog;
    ConfirmPasswordSlot() = ConfirmArchivePassword;
    return true;
}();

} // namespace

TModalResult SelectDrive(TCustomForm *Owner, AnsiString &Drive, const AnsiString *WorkFolders,
                         int X, int Y, const char *Excluded)
{
    return RunModalForm(
        fDrive,
        [&](TfDrive *Dialog) {
            // An X of 0 means no position was given: the dialog is centred over Owner or the work
            // area, and Y is then ignored.
            if (X == 0)
                CenterForm(Dialog, Owner);
            else
                Dialog->SetBounds(X, Y, Dialog->Width(), Dialog->Height());
            Dialog->SetWorkFolders(WorkFolders);
            Dialog->SetExcluded(Excluded);
            // DriveText carries the drive both ways: seeded from Drive and copied back whatever
            // the modal result.
            Dialog->DriveText = Drive;
        },
        [&](TfDrive *Dialog, TModalResult) { Drive = Dialog->DriveText; });
}

void BrowseNetwork(AnsiString &Path, TCustomForm *Owner, const AnsiString &StartPath)
{
    // Browse shows the browser modally itself; the frame of RunModalForm would show it twice.
    Application->CreateForm(fNetwork);
    // The unique_ptr frees the browser when the function leaves, also when Browse throws.
    std::unique_ptr<TfNetwork> browser(fNetwork);
    CenterForm(browser.get(), Owner);
    AnsiString chosen;
    browser->Browse(StartPath, chosen);
    // Path is overwritten even when nothing was picked, with whatever Browse left in chosen, which
    // starts empty.
    Path = chosen;
}

void SelectFolder(TSelectFolderParams Params)
{
    AnsiString answer;
    RunModalForm(
        fTree,
        [&](TfTree *Tree) {
            // The tree's drive folders are replaced only when given; a non-empty StartFolder wins
            // over StartDrive.
            if (Params.DriveFolders)
                Tree->FolderView->DriveFolders()->Assign(Params.DriveFolders);
            if (!Params.StartFolder.empty())
                Tree->FolderView->SetFolder(Params.StartFolder);
            else
                Tree->FolderView->SetDrive(Params.StartDrive);
            Tree->SetCaption(Params.Caption);
        },
        [&](TfTree *Tree, TModalResult Result) {
            if (Result == mrOk)
                answer = Tree->FolderView->GetFolder();
        });
    // answer stays empty unless the dialog closed with OK, so a cancel clears the caller's Folder.
    if (Params.Folder)
        *Params.Folder = answer;
}

AnsiString PickFolder(const TFolderPicker &Picker, const AnsiString &Caption,
                      const AnsiString &StartDrive, TStrings *DriveFolders,
                      const AnsiString &StartFolder)
{
    AnsiString folder;
    // With no picker set the answer is the empty string; otherwise the picker gets the address of
    // folder and writes the chosen folder through it.
    if (Picker)
        Picker({&folder, StartDrive, DriveFolders, Caption, StartFolder});
    return folder;
}
