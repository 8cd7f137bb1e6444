// The questions that the preferences dialog and the favourites organiser put to the user through
// other windows: a folder picker and the system's common dialogs (colour, font, open and save).
// Both go through one replaceable function each, so that the program can install its folder
// tree window as the picker and tests can answer in place of the user; the forms still fill
// and read the real dialog components, so what they hand over is what a user would see.
#pragma once

#include "framework/Forms.h"

#include <functional>

class TCommonDialog;

struct TFolderPromptParams
{
    TCustomForm *Owner = nullptr;
    AnsiString Caption;     // the picker's title
    AnsiString StartDrive;  // the drive it opens on, "C:"
    AnsiString StartFolder; // the folder it selects first; empty: none
};

// Asks for a folder; empty when the user cancels. Until the program installs its folder tree
// window here, the shell's folder browser asks.
using TFolderPromptFunc = std::function<AnsiString(const TFolderPromptParams &Params)>;
extern TFolderPromptFunc FolderPromptFunc;
AnsiString PromptForFolder(const TFolderPromptParams &Params);

// Shows a common dialog; true on OK, with the dialog's properties holding the answer.
using TExecuteDialogFunc = std::function<bool(TCommonDialog *Dialog)>;
extern TExecuteDialogFunc ExecuteDialogFunc;
bool ExecuteDialog(TCommonDialog *Dialog);
