// TfRename: the rename box. It shows one old name at a time and asks for the new one; the
// rename command (Renamecommand.h) gives it the lists of old and new names, calls ExecuteItem
// for an entry and renames. Its Advanced button opens the advanced rename dialog, which fills
// the new names of all entries at once; the box reaches that dialog through OnAdvanced, which
// starts out connected to it (Arename.h). The button is disabled while nothing is connected.
#pragma once

#include "framework/Forms.h"

#include <functional>

class TLabel;
class TStrings;
class TXPButton;
class TXPCheckBox;
class TXPEdit;

class TfRename : public TForm
{
  public:
    explicit TfRename(TComponent *AOwner);

    TXPEdit *FileName = nullptr;
    TXPButton *Advanced = nullptr;
    TXPButton *OK = nullptr;     // default: stores the new name, modal result 1
    TXPButton *Cancel = nullptr; // cancel, modal result 2
    TXPCheckBox *Extension = nullptr;
    TLabel *OldFileName = nullptr;

    // The caller's lists (not owned): old names without folder, and as many new-name slots.
    void SetLists(TStrings *Names, TStrings *NewNames);

    // Shows entry Index: "name (i/n)" above, the old name (cut at its last dot unless Extension
    // is checked) selected in the edit. Returns 1 with NewNames[Index] stored, 8 when the
    // advanced dialog filled all new names, 2 when cancelled.
    TModalResult ExecuteItem(int Index);

    void OKClick(TObject *Sender);
    // While the box is up: checking appends the old extension to the edited text, unchecking
    // cuts it at its last dot; the focus goes back to the edit.
    void ExtensionClick(TObject *Sender);
    void AdvancedClick(TObject *Sender);

    // Runs the advanced rename dialog over this box for (Names, NewNames, start 0) and answers
    // its modal result; 1 closes this box with 8. ExecuteAdvancedRename unless replaced.
    std::function<TModalResult(TfRename *Box, TStrings *Names, TStrings *NewNames)> OnAdvanced;

  private:
    int ItemIndex = 0;
    TStrings *Names = nullptr;
    TStrings *NewNames = nullptr;
};

// The box while the rename command has it up.
extern TfRename *fRename;
