// TfEditFunc: the function-key editor ("Edit Function Key"). It edits one function-key string
// (dialogs/Functionstring.h): either a program with parameters ("Link with Program") or one of
// the internal commands ("Velmora Function"), each with an optional display name. The caller
// hands it the key's string with SetFunction, shows it modally and, on 1 (OK), reads Result().
//
// The two pages are the notebook Pages inside gbOptions: "Link" and "VelmoraFunc". Browse
// ("...") picks the program with the system's file-open dialog.
#pragma once

#include "framework/Forms.h"

#include <optional>

class TLabel;
class TNotebook;
class TXPButton;
class TXPComboBox;
class TXPEdit;
class TXPGroupBox;
class TXPRadioButton;

// What the editor's controls hold for a function-key string.
struct TEditFuncFields
{
    bool Link = true; // the program page; else the internal-command page
    // The program page.
    AnsiString LinkDisplayName;
    AnsiString Command;
    AnsiString Parameters;
    // The internal-command page.
    AnsiString FuncDisplayName;
    int FunctionIndex = 0; // the combo's index: a command id 0..15, or -1 for none
    bool operator==(const TEditFuncFields &) const = default;
};

// The fields for a stored string. A program link takes the caption as display name (the
// bracketed name, else the program's file name without extension) and the command split into
// program and parameters. An internal command takes the caption (the bracketed name, else the
// name after "#" as written) and the command's id; an unknown name selects nothing.
TEditFuncFields ParseFunctionString(const AnsiString &S);
// The string for the fields: "[name]" when a display name is given, then the program in double
// quotation marks and, when given, one blank and the parameters; or "#" and the command's
// stored name ("none" when no command is chosen). Nothing when the string would be longer than
// MaxFunctionStringLength.
std::optional<AnsiString> BuildFunctionString(const TEditFuncFields &Fields);

class TfEditFunc : public TForm
{
  public:
    explicit TfEditFunc(TComponent *AOwner);

    TXPGroupBox *gbOptions = nullptr;
    TXPRadioButton *Link = nullptr;
    TXPRadioButton *VelmoraFunc = nullptr;
    TXPButton *OK = nullptr;     // default button; OKClick sets the modal result
    TXPButton *Cancel = nullptr; // cancel button, modal result 2
    TNotebook *Pages = nullptr;  // pages "Link" and "VelmoraFunc"
    TLabel *Label6 = nullptr;
    TXPEdit *dDisplayName = nullptr; // display name on the function page
    TLabel *Label7 = nullptr;
    TXPComboBox *VelmoraFunction = nullptr;
    TLabel *Label8 = nullptr;
    TLabel *Label9 = nullptr;
    TLabel *Label10 = nullptr;
    TXPEdit *Parameters = nullptr;
    TXPEdit *Command = nullptr;
    TXPEdit *lDisplayName = nullptr;    // display name on the link page
    TXPGroupBox *XPGroupBox2 = nullptr; // the macro legend
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TXPButton *Browse = nullptr;

    // Loads a function-key string into the controls.
    void SetFunction(const AnsiString &S);
    // The edited string: what SetFunction was given until OK builds a new one.
    const AnsiString &Result() const { return FResult; }
    // The controls' values as fields, and back.
    TEditFuncFields Fields();
    void SetFields(const TEditFuncFields &Fields);

    void LinkClick(TObject *Sender);
    void VelmoraFuncClick(TObject *Sender);
    void OKClick(TObject *Sender);
    void VelmoraFunctionChange(TObject *Sender);
    // Asks for an existing program file, starting in Command's folder; OK puts it in Command.
    void BrowseClick(TObject *Sender);

  private:
    AnsiString FResult;
};

// The editor while its caller has it up.
extern TfEditFunc *fEditFunc;
