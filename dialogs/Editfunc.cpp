/*
 * Builds the function-key editor's controls in code and converts between a stored function-key
 * string and the editor's fields. SetFunction parses a string with ParseFunctionString and pushes
 * the fields into the controls through SetFields. The radio buttons' handlers switch the notebook
 * page and resize the form between the two layouts. OKClick reads the controls back with Fields,
 * checks the display name and stores the string from BuildFunctionString as the result before
 * closing with mrOk; until then Result keeps the string SetFunction was given.
 */
#include "dialogs/Editfunc.h"

#include "controls/Xpbutton.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "controls/Xpgroupbox.h"
#include "controls/Xpradiobutton.h"
#include "dialogs/Functionstring.h"
#include "framework/Dialogs.h"
#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"
#include "resources/resource.h"
#include "services/Fileutil.h"

TfEditFunc *fEditFunc = nullptr;

namespace
{

// The names the combo shows, in command-id order.
const char *const DisplayNames[fcNone] = {
    "Copy",      "Move",        "Delete",         "Rename",  "New Folder", "Select All",
    "Text View", "Attrib/Time", "Archive (Copy)", "Extract", "Desktop",    "My Documents",
    "Find Next", "TextEdit",    "Archive (Move)", "Refresh"};

// The form's sizes for the two pages: the link page has the macro legend under its edits.
struct TPageLayout
{
    int FormHeight;
    int ButtonTop;
    int GroupHeight;
    int PagesHeight;
};
// Switching to the function page takes 95 pixels off the form, group box and notebook heights
// alike (300 to 205, 200 to 105, 180 to 85), since that page has only its two rows and no legend.
constexpr TPageLayout LinkLayout{300, 247, 200, 180};
constexpr TPageLayout FunctionLayout{205, 150, 105, 85};

constexpr int FormWidth = 436;
constexpr int EditLeft = 96;

AnsiString Bracketed(const AnsiString &DisplayName)
{
    // An empty display name adds nothing, so the stored string starts straight with the quoted
    // program or "#".
    return DisplayName.empty() ? AnsiString() : "[" + DisplayName + "]";
}

TLabel *PlaceCaption(TWinControl *Parent, TComponent *Owner, int Top, const char *Caption)
{
    // The caption sits 4 pixels below its edit's top and spans x 4 to 92, ending 4 pixels left of
    // the edits at EditLeft 96.
    TLabel *label = PlaceFixedLabel(Parent, Owner, 4, Top + 4, EditLeft - 8, 13);
    label->SetCaption(Caption);
    return label;
}

} // namespace

TEditFuncFields ParseFunctionString(const AnsiString &S)
{
    TEditFuncFields fields;
    fields.Link = IsProgramCommand(S);
    if (fields.Link)
    {
        fields.LinkDisplayName = GetFunctionCaption(S);
        Fileutil::SplitCommand(GetFunctionCommand(S), fields.Command, fields.Parameters);
        return fields;
    }
    fields.FuncDisplayName = GetFunctionCaption(S);
    const int id = GetFunctionId(GetFunctionCommand(S));
    // fcNone, the id of every unknown name and of "#none", becomes -1, so the combo, which has no
    // "none" item, shows no selection.
    fields.FunctionIndex = id < fcNone ? id : -1;
    return fields;
}

std::optional<AnsiString> BuildFunctionString(const TEditFuncFields &Fields)
{
    AnsiString text;
    if (Fields.Link)
    {
        // Display name "Ed", command C:\ed.exe and parameters !.! give [Ed]"C:\ed.exe" !.!; the
        // program is quoted even when it holds no blank.
        text = Bracketed(Fields.LinkDisplayName) + '"' + Fields.Command + '"';
        if (!Fields.Parameters.empty())
            text += ' ' + Fields.Parameters;
    }
    else
    {
        // With no command chosen the key does nothing, as an unknown name would.
        const int id = Fields.FunctionIndex >= 0 && Fields.FunctionIndex < fcNone
                           ? Fields.FunctionIndex
                           : static_cast<int>(fcNone);
        // Index 12 with display name "Find Next" gives [Find Next]#findnext; index -1 gives #none.
        text = Bracketed(Fields.FuncDisplayName) + '#' + GetFunctionName(id);
    }
    if (text.size() > MaxFunctionStringLength)
        return std::nullopt;
    return text;
}

TfEditFunc::TfEditFunc(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("Edit Function Key");
    SetBorderStyle(bsDialog);
    SetBounds(Left(), Top(), FormWidth, LinkLayout.FormHeight);
    const int clientWidth = ClientWidth();

    gbOptions =
        PlaceControl<TXPGroupBox>(this, this, 8, 32, clientWidth - 16, LinkLayout.GroupHeight);
    gbOptions->SetCaption("Options");

    Link = PlaceControl<TXPRadioButton>(this, this, 16, 8, 150, 17);
    Link->SetCaption("&Link with Program");
    Link->OnClick = [this](TObject *Sender) { LinkClick(Sender); };
    VelmoraFunc = PlaceControl<TXPRadioButton>(this, this, 180, 8, 150, 17);
    VelmoraFunc->SetCaption("&Velmora Function");
    VelmoraFunc->OnClick = [this](TObject *Sender) { VelmoraFuncClick(Sender); };

    // OK starts 164 pixels from the client's right edge and Cancel 83: two 75-pixel buttons with a
    // 6-pixel gap between them and 8 pixels to the border.
    OK = PlaceControl<TXPButton>(this, this, clientWidth - 164, LinkLayout.ButtonTop, 75, 25);
    OK->SetCaption("OK");
    OK->SetDefault(true);
    OK->OnClick = [this](TObject *Sender) { OKClick(Sender); };
    Cancel = PlaceControl<TXPButton>(this, this, clientWidth - 83, LinkLayout.ButtonTop, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);

    const int pageWidth = gbOptions->ClientWidth() - 16;
    // The edits end 4 pixels inside the page: a 404-pixel page gives 404 - 96 - 4 = 304-pixel
    // edits.
    const int editWidth = pageWidth - EditLeft - 4;

    Pages = PlaceControl<TNotebook>(gbOptions, this, 8, 16, pageWidth, LinkLayout.PagesHeight);
    for (const char *page : {"Link", "VelmoraFunc"})
        Pages->Pages()->Add(page);
    TPage *linkPage = Pages->PageByName("Link");
    TPage *functionPage = Pages->PageByName("VelmoraFunc");

    // The internal-command page.
    Label6 = PlaceCaption(functionPage, this, 8, "Display Name :");
    dDisplayName = PlaceControl<TXPEdit>(functionPage, this, EditLeft, 8, editWidth, 21);
    Label6->SetFocusControl(dDisplayName);
    Label7 = PlaceCaption(functionPage, this, 40, "Function :");
    VelmoraFunction = PlaceControl<TXPComboBox>(functionPage, this, EditLeft, 40, editWidth, 21);
    VelmoraFunction->SetStyle(csDropDownList);
    // The table has fcNone names in command-id order, so an item's index is its command id; "none"
    // has no item.
    for (const char *name : DisplayNames)
        VelmoraFunction->Items()->Add(name);
    VelmoraFunction->OnChange = [this](TObject *Sender) { VelmoraFunctionChange(Sender); };
    Label7->SetFocusControl(VelmoraFunction);

    // The program page.
    Label8 = PlaceCaption(linkPage, this, 4, "Display Name :");
    lDisplayName = PlaceControl<TXPEdit>(linkPage, this, EditLeft, 4, editWidth, 21);
    Label8->SetFocusControl(lDisplayName);
    Label9 = PlaceCaption(linkPage, this, 32, "Command :");
    // Command is 28 pixels narrower than the other edits, so the 24-pixel Browse button fits after
    // a 4-pixel gap and ends at their right edge.
    Command = PlaceControl<TXPEdit>(linkPage, this, EditLeft, 32, editWidth - 28, 21);
    Label9->SetFocusControl(Command);
    Browse = PlaceControl<TXPButton>(linkPage, this, EditLeft + editWidth - 24, 32, 24, 21);
    Browse->SetCaption("...");
    Browse->OnClick = [this](TObject *Sender) { BrowseClick(Sender); };
    Label10 = PlaceCaption(linkPage, this, 60, "Parameters :");
    Parameters = PlaceControl<TXPEdit>(linkPage, this, EditLeft, 60, editWidth, 21);
    Label10->SetFocusControl(Parameters);

    XPGroupBox2 = PlaceControl<TXPGroupBox>(linkPage, this, 0, 92, pageWidth, 84);
    XPGroupBox2->SetCaption("Parameters");
    Label1 = PlaceFixedLabel(XPGroupBox2, this, 10, 24, pageWidth - 20, 16);
    Label1->SetCaption("!: - Curr Drive   !.! - Name.Ext   !, - Name  !..! - Selected files");
    Label2 = PlaceFixedLabel(XPGroupBox2, this, 10, 48, pageWidth - 20, 16);
    Label2->SetCaption("!\\ - Curr Path     %P - Edit Before Execute     ,! - Ext");

    Link->SetChecked(true);
    SetActiveControl(lDisplayName);
}

void TfEditFunc::SetFunction(const AnsiString &S)
{
    // Stored before parsing, so Result returns the given string unchanged when the dialog is
    // cancelled.
    FResult = S;
    SetFields(ParseFunctionString(S));
}

TEditFuncFields TfEditFunc::Fields()
{
    TEditFuncFields fields;
    fields.Link = Link->Checked();
    fields.LinkDisplayName = lDisplayName->Text();
    fields.Command = Command->Text();
    fields.Parameters = Parameters->Text();
    fields.FuncDisplayName = dDisplayName->Text();
    // Both pages are read whatever the radio buttons say; BuildFunctionString uses only the
    // checked page's fields, and an index of -1 is stored as #none.
    fields.FunctionIndex = VelmoraFunction->ItemIndex();
    return fields;
}

void TfEditFunc::SetFields(const TEditFuncFields &Fields)
{
    // Choosing the page runs its click handler also when the button is checked already.
    TXPRadioButton *page = Fields.Link ? Link : VelmoraFunc;
    if (page->Checked())
        Fields.Link ? LinkClick(page) : VelmoraFuncClick(page);
    else
        page->SetChecked(true);
    // The texts come after the page switch: VelmoraFuncClick sets the combo to item 0, and the
    // parsed index set here replaces that (-1 clears the selection). The other page's controls
    // keep what they held.
    if (Fields.Link)
    {
        lDisplayName->SetText(Fields.LinkDisplayName);
        Command->SetText(Fields.Command);
        Parameters->SetText(Fields.Parameters);
    }
    else
    {
        dDisplayName->SetText(Fields.FuncDisplayName);
        VelmoraFunction->SetItemIndex(Fields.FunctionIndex);
    }
}

void TfEditFunc::LinkClick(TObject *)
{
    Pages->SetActivePage("Link");
    SetHeight(LinkLayout.FormHeight);
    OK->SetTop(LinkLayout.ButtonTop);
    Cancel->SetTop(LinkLayout.ButtonTop);
    gbOptions->SetHeight(LinkLayout.GroupHeight);
    Pages->SetHeight(LinkLayout.PagesHeight);
    // Before the form shows, the page's first edit becomes the one to get the focus.
    if (Visible())
        lDisplayName->SetFocus();
    else
        SetActiveControl(lDisplayName);
}

void TfEditFunc::VelmoraFuncClick(TObject *)
{
    Pages->SetActivePage("VelmoraFunc");
    Pages->SetHeight(FunctionLayout.PagesHeight);
    gbOptions->SetHeight(FunctionLayout.GroupHeight);
    SetHeight(FunctionLayout.FormHeight);
    OK->SetTop(FunctionLayout.ButtonTop);
    Cancel->SetTop(FunctionLayout.ButtonTop);
    // Each switch to this page selects the first command, overwriting an earlier choice.
    VelmoraFunction->SetItemIndex(0);
    if (Visible())
        dDisplayName->SetFocus();
    else
        SetActiveControl(dDisplayName);
}

void TfEditFunc::VelmoraFunctionChange(TObject *)
{
    // Picking a command overwrites any typed display name with the command's combo text, so
    // choosing Find Next yields [Find Next]#findnext unless the name is edited afterwards.
    dDisplayName->SetText(VelmoraFunction->Text());
}

void TfEditFunc::BrowseClick(TObject *)
{
    TOpenDialog dialog(nullptr);
    dialog.Options << ofPathMustExist << ofFileMustExist << ofNoChangeDir;
    dialog.Filter = "Program File(*.exe)|*.exe|All(*.*)|*.*";
    // The folder part of Command; empty when Command holds a bare file name such as notepad.exe.
    dialog.InitialDir = ExtractFilePath(Command->Text());
    if (dialog.Execute())
        Command->SetText(dialog.FileName);
}

void TfEditFunc::OKClick(TObject *)
{
    const TEditFuncFields fields = Fields();
    // Only the checked page's display name is checked, because only that page's fields go into the
    // string.
    TXPEdit *name = fields.Link ? lDisplayName : dDisplayName;
    if (!IsStorableDisplayName(name->Text()))
    {
        // No modal result is set, so the dialog stays open; the focus returns to the name only
        // when the form is on screen.
        Application->MessageBox(LoadStr(IDS_FUNCTION_NAME_BRACKET), Caption(),
                                MB_OK | MB_ICONERROR);
        if (Visible())
            name->SetFocus();
        return;
    }
    const std::optional<AnsiString> text = BuildFunctionString(fields);
    if (!text)
    {
        // The key's string is read back into fixed buffers: a longer one is refused, not cut.
        Application->MessageBox(LoadStr(IDS_FUNCTION_TEXT_TOO_LONG), Caption(),
                                MB_OK | MB_ICONERROR);
        return;
    }
    FResult = *text;
    SetModalResult(mrOk);
}
