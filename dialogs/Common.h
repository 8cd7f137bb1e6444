// The modal front ends through which the rest of the program opens the small dialogs, and the
// centring rule they share.
//
// A front end makes its form with the application's form factory (which sets the form's
// global pointer), places and fills it, runs it modally, copies the answer out and deletes the
// form again on every path, an exception included; the exception then goes on to the caller.
// So a dialog's global pointer is valid only while its front end runs.
#pragma once

#include "framework/Forms.h"
#include "framework/StdCtrls.h"

#include <functional>
#include <memory>

class TStrings;

// Where a form of FormWidth x FormHeight goes to sit in the middle of OwnerBounds: the owner's
// left plus half its width minus half the form's width (and so for the top), each half a
// signed division by 2 that truncates toward zero.
TPoint CenterPosition(const TRect &OwnerBounds, int FormWidth, int FormHeight);

// Moves Form to the middle of Owner by CenterPosition; without an owner, to the middle of the
// screen's work area. The main window centres its dialogs over itself through this too.
void CenterForm(TCustomForm *Form, const TControl *Owner);

// The background of the dialogs' tool bars: the plain colour for the top 14 rows, then every
// second row a little darker than the one before (each channel less 0.8 %, rounded).
void DrawToolbarGradient(TCanvas *Canvas, int Width, int Height, TColor Base);

// Makes a form of type T through Application->CreateForm (setting Global), lets Fill prepare
// it, shows it modally, hands the form and the modal result to Read to copy the answer out, and
// deletes the form on every path. Returns the modal result.
template <class T, class FillFunc, class ReadFunc>
TModalResult RunModalForm(T *&Global, FillFunc Fill, ReadFunc Read)
{
    Application->CreateForm(Global);
    // Deleting the form clears Global (the factory arranged that), also while unwinding.
    std::unique_ptr<T> form(Global);
    Fill(form.get());
    TModalResult result = form->ShowModal();
    Read(form.get(), result);
    return result;
}

// The arguments of InputString, in the order callers give them.
struct TInputStringParams
{
    TCustomForm *Owner = nullptr; // the box is centred over it (over the screen when nullptr)
    AnsiString Caption;           // the box's title
    AnsiString Prompt;            // the text above the edit box
    AnsiString *Text = nullptr;   // the initial text, and the answer on OK
    bool SelectAll = false;       // start with the whole text selected (else the caret at its end)
    TEditCharCase CharCase = ecNormal;
};

// Asks for one line of text in the text-input box (TfGetString). Returns the modal result:
// 1 (OK) writes the edited text to *Params.Text; anything else leaves it untouched. A nullptr
// Text starts the box empty and receives nothing.
TModalResult InputString(TInputStringParams Params);

// The archive password prompt: the text-input box captioned "Confirm password" (30401) with the
// prompt "\n\npassword" (30400, 24 pixels high), an empty edit showing '*', and a check box
// " &Hide Password Character" above the edit, checked, that shows or hides the typed text. It is
// centred over the application's main window. A Note that is not empty (a password given before
// was wrong) is the prompt's first line. Out gets the edit's text whatever the answer; true only
// for OK. This unit installs it as the archive classes' prompt (ArchivePasswordPrompt) when the
// program starts, so the password question of an archive reaches the user.
bool AskArchivePasswordDialog(AnsiString &Out, const AnsiString &Note = AnsiString());

// The add dialog's password confirmation: the text-input box captioned "Confirm Password" with
// the prompt "Please retype password to confirm" and an empty edit showing '*', centred over
// Owner. Text gets the edit's text whatever the answer; true only for OK. Installed as the add
// dialog's confirmation (ConfirmPasswordSlot) when the program starts, like the prompt above.
bool ConfirmArchivePassword(TCustomForm *Owner, AnsiString &Text);

// Runs the drive chooser (TfDrive): centred over Owner when X is 0, else with its top left at
// the screen point (X, Y). WorkFolders (three paths, or null) adds their rows; Excluded (a
// zero-terminated text of row characters such as "AB/", or null; at most 32 are used) leaves
// rows out. Drive is the current drive or path going in and the dialog's drive text coming out,
// also when it was cancelled: test the result (1 when a row was chosen, else 2) before using
// it. A chosen drive is its letter ("C"), a work folder its digit ("2"), the network a share.
TModalResult SelectDrive(TCustomForm *Owner, AnsiString &Drive, const AnsiString *WorkFolders,
                         int X, int Y, const char *Excluded);

// Runs the network browser (TfNetwork) centred over Owner, starting at StartPath's server
// (the network neighbourhood for a path shorter than 3 characters). Path receives the chosen
// share ("\\server\share"), or the empty text when none was chosen.
void BrowseNetwork(AnsiString &Path, TCustomForm *Owner, const AnsiString &StartPath);

// The arguments of SelectFolder, in the order callers give them.
struct TSelectFolderParams
{
    AnsiString *Folder = nullptr;     // receives the answer (empty unless a folder was picked)
    AnsiString StartDrive;            // the drive shown first, e.g. "C:"
    TStrings *DriveFolders = nullptr; // root=last-folder lines copied into the tree, or nullptr
    AnsiString Caption;               // the window's title
    AnsiString StartFolder;           // when not empty it wins over StartDrive
};

// Runs the folder tree window (TfTree) as a folder picker and writes the picked folder (or the
// empty text when it was closed without one) into *Params.Folder.
void SelectFolder(TSelectFolderParams Params);

// The one folder picker of the program's commands: the copy and move target, the extraction
// target, the split dialog's "..." button and the main window's Tree command all ask here. It
// is SelectFolder unless replaced (tests put scripted answers in it).
std::function<void(TSelectFolderParams Params)> &FolderPickerSlot();

// Asks FolderPickerSlot for a folder under Caption, starting at StartFolder when it is not
// empty, else on StartDrive ("C:", or a letter alone); DriveFolders as in TSelectFolderParams.
// Returns the picked folder, empty when none was picked.
AnsiString PickFolder(const AnsiString &Caption, const AnsiString &StartDrive,
                      TStrings *DriveFolders, const AnsiString &StartFolder = AnsiString());
