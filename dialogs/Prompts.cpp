/*
 * Routes each common dialog through ExecuteDialogFunc, or through the dialog's own Execute when
 * that is empty.
 */
#include "dialogs/Prompts.h"

#include "framework/Dialogs.h"

TExecuteDialogFunc ExecuteDialogFunc = [](TCommonDialog *Dialog) { return Dialog->Execute(); };

bool ExecuteDialog(TCommonDialog *Dialog)
{
    return ExecuteDialogFunc ? ExecuteDialogFunc(Dialog) : Dialog->Execute();
}
