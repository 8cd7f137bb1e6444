// TfARename: the advanced rename dialog. It computes the new names of all entries of the rename
// box's lists at once by one of six actions (Head, Tail, Count, Cut, Change Extension, Replace)
// applied to the name part or the extension part; the rules themselves are in Renamerules.h,
// this form only turns its controls into a TRenameRule. Alt+H, T, C, X, E and R choose the
// action from anywhere in the dialog.
//
// OK computes the names and closes with 1 only when every entry got one. A rule that cannot be
// applied to an entry says "Invalid Format", keeps the dialog open and leaves the new names
// from the start entry on empty, so names of an earlier computation can never be taken for
// this one's.
#pragma once

#include "dialogs/Renamerules.h"
#include "framework/Forms.h"

class TCSpinEdit;
class TLabel;
class TNotebook;
class TStrings;
class TXPButton;
class TXPComboBox;
class TXPEdit;
class TXPGroupBox;
class TXPRadioButton;
class TfRename;

class TfARename : public TForm
{
  public:
    explicit TfARename(TComponent *AOwner);

    TLabel *Label1 = nullptr;
    TXPComboBox *Action = nullptr; // the six actions in TRenameAction order
    TLabel *Label2 = nullptr;      // the Alt key legend
    TXPGroupBox *XPGroupBox1 = nullptr;
    TNotebook *Options = nullptr; // pages "Default", "Count" and "Replace"
    // Page "Default" (Head, Tail, Cut, Change Extension).
    TLabel *EditCaption = nullptr;
    TXPEdit *Edit = nullptr;
    TLabel *Help = nullptr;
    // Page "Count".
    TCSpinEdit *Start = nullptr;
    TCSpinEdit *Step = nullptr;
    TXPComboBox *Digits = nullptr; // "1" to "10"
    TXPRadioButton *Head = nullptr;
    TXPRadioButton *Tail = nullptr;
    // Page "Replace".
    TXPEdit *Find = nullptr;
    TXPEdit *Replace = nullptr;
    // Which part of the names the action works on.
    TXPRadioButton *ChangeName = nullptr;
    TXPRadioButton *ChangeExt = nullptr;
    TXPButton *OK = nullptr;     // default: computes the names, 1 when all were filled
    TXPButton *Cancel = nullptr; // cancel, modal result 2
    TXPButton *Preview = nullptr;

    // The rename box's lists (not owned) and the first entry to compute.
    void SetLists(TStrings *Old, TStrings *New, int Start);
    // The rule the controls describe.
    TRenameRule Rule();

    void FormShow(TObject *Sender);
    // Shows the action's page, its edit caption and help.
    void ActionChange1(TObject *Sender);
    void FormShortCut(TWMKey &Msg, bool &Handled);
    // Fills the new names from the start entry on; false (after the "Invalid Format" box) when
    // the rule could not be applied to one of them.
    bool ComputeNames();
    void OKClick(TObject *Sender);
    void PreviewClick(TObject *Sender);

  private:
    void ChooseAction(TRenameAction Value);

    TStrings *OldNames = nullptr;
    TStrings *NewNames = nullptr;
    int StartIndex = 0;
};

// The dialog while its front end has it up.
extern TfARename *fARename;

// The rename box's Advanced button: runs the advanced dialog centred over Box for its lists
// from the first entry, and answers the dialog's modal result.
TModalResult ExecuteAdvancedRename(TfRename *Box, TStrings *Names, TStrings *NewNames);
