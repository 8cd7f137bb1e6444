// The system's common dialogs (colour, font, open and save) as the preferences dialog shows them:
// through one replaceable function, so that tests can answer in place of the user. The form
// still fills and reads the real dialog components, so what it hands over is what a user would
// see. (Folders are asked through the program's one folder picker, PickFolder in
// dialogs/Common.h.)
#pragma once

#include <functional>

class TCommonDialog;

// Shows a common dialog; true on OK, with the dialog's properties holding the answer.
using TExecuteDialogFunc = std::function<bool(TCommonDialog *Dialog)>;
extern TExecuteDialogFunc ExecuteDialogFunc;
bool ExecuteDialog(TCommonDialog *Dialog);
