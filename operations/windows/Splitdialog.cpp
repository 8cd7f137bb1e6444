/*
 * Builds the split dialog in code and answers the split and join commands' questions in windows.
 * AskSplit creates the form, gives it the source, the folder picker and the starting folder, and
 * shows it modally. FormShow then measures the source to preselect a size and fill the name label.
 * OK hands back the folder and the size text. Confirm is a Yes/No box, AskOutputName the system
 * save dialog, and the completion sound goes to a callback.
 */
#include "operations/windows/Splitdialog.h"

#include "controls/Xpbutton.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"
#include "framework/SysUtils.h"
#include "operations/windows/Opwindow.h"
#include "services/Fileutil.h"

#include <windows.h>
#include <commdlg.h>
#include <memory>

TfSplit *fSplit = nullptr;

const char *const SplitSizeItems[SplitSizeCount] = {"1440 KB", "2880 KB", "5 MB",  "10 MB",
                                                    "20 MB",   "50 MB",   "100 MB"};

// Each threshold passed moves one item up: 30,000,000 bytes passes 10,000,000 and 20,000,000 but
// not 50,000,000, giving index 2, "5 MB". A size equal to a threshold does not pass it.
int SplitSizeIndex(std::uint64_t Size)
{
    static const std::uint64_t thresholds[SplitSizeCount - 1] = {10000000,  20000000,  50000000,
                                                                 100000000, 200000000, 400000000};
    int index = 0;
    while (index < SplitSizeCount - 1 && Size > thresholds[index])
        ++index;
    return index;
}

TfSplit::TfSplit(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("Split File");
    SetBorderStyle(bsDialog);
    SetClientSize(356, 196);

    Label1 = PlaceControl<TLabel>(this, this, 12, 12, 120, 13);
    Label1->SetCaption("Path to Sa&ve :");
    Path = PlaceControl<TXPEdit>(this, this, 12, 30, 300, 21);
    Path->SetBorderColor(12164479);
    Label1->SetFocusControl(Path);
    bBrowse = PlaceControl<TXPButton>(this, this, 318, 29, 26, 23);
    bBrowse->SetCaption("...");
    bBrowse->OnClick = [this](TObject *Sender) { bBrowseClick(Sender); };

    Label2 = PlaceControl<TLabel>(this, this, 12, 64, 120, 13);
    Label2->SetCaption("&Size per File :");
    FileSize = PlaceControl<TXPComboBox>(this, this, 12, 82, 120, 21);
    FileSize->SetStyle(csDropDown);
    for (const char *item : SplitSizeItems)
        FileSize->Items()->Add(item);
    Label2->SetFocusControl(FileSize);
    // A long name is shortened in its middle, so that the size at its end stays readable.
    FileName = PlaceControl<TEllipsisLabel>(this, this, 12, 114, 332, 16);
    FileName->SetShowAccelChar(false); // a file name may hold '&'

    Bevel1 = PlaceControl<TBevel>(this, this, 12, 142, 332, 2);
    Bevel1->SetShape(bsTopLine);
    Label3 = PlaceControl<TLabel>(this, this, 12, 164, 150, 13);
    Label3->SetCaption("Compatible with rzJoin");

    OK = PlaceControl<TXPButton>(this, this, 188, 158, 75, 25);
    OK->SetCaption("OK");
    OK->SetDefault(true);
    OK->SetModalResult(mrOk);
    Cancel = PlaceControl<TXPButton>(this, this, 269, 158, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);

    // The size and the name are filled at show time, after AskSplit has set the source.
    OnShow = [this](TObject *Sender) { FormShow(Sender); };
    SetActiveControl(FileSize);
}

void TfSplit::FormShow(TObject *)
{
    // All 64 bits: a file of 4 GiB or more is not a small one.
    const std::uint64_t size = Fileutil::GetFileSize(FSource);
    FileSize->SetItemIndex(SplitSizeIndex(size));
    FileName->SetCaption(Format("%s (%s bytes)", Fileutil::ExtractFileName(FSource).c_str(),
                                FormatNumber(static_cast<std::int64_t>(size)).c_str()));
}

void TfSplit::bBrowseClick(TObject *)
{
    if (!SelectFolder)
        return;
    const AnsiString current = GetCurrentDir();
    // A current folder such as "C:\Work" gives 'C'. A UNC path or an empty one gives '\0' as the
    // start drive.
    const char drive = current.size() >= 2 && current[1] == ':' ? current[0] : '\0';
    const AnsiString folder = SelectFolder(LoadStr(SelectFolderText), drive);
    // A cancelled picker returns empty and leaves the typed path alone.
    if (!folder.empty())
        Path->SetText(folder);
}

// ---- TWindowSplitJoinPrompts --------------------------------------------------------------------

bool TWindowSplitJoinPrompts::AskSplit(const AnsiString &Source, AnsiString &Folder,
                                       AnsiString &SizeText)
{
    // The dialog is reached through fSplit once CreateForm has made it. The unique_ptr frees it on
    // every return, including the cancel path.
    Application->CreateForm(fSplit);
    // Deleting the form clears fSplit (the factory arranged that), also while unwinding.
    std::unique_ptr<TfSplit> dialog(fSplit);
    dialog->SetSource(Source);
    dialog->SelectFolder = SelectFolder;
    dialog->Path->SetText(Folder);
    dialog->CenterOn(Owner);
    // Only OK writes Folder and SizeText. Cancel or closing the window leaves both as they came
    // in.
    if (dialog->ShowModal() != mrOk)
        return false;
    Folder = dialog->Path->Text();
    // This is the combo's text, so a size typed in is returned unparsed for the engine to read.
    SizeText = dialog->FileSize->Text();
    return true;
}

bool TWindowSplitJoinPrompts::Confirm(const AnsiString &Text, TDefaultAnswer Default)
{
    // TDefaultAnswer::No puts the default on the second button, No, so Enter declines.
    const UINT button = Default == TDefaultAnswer::No ? MB_DEFBUTTON2 : MB_DEFBUTTON1;
    return Application->MessageBox(Text, "Confirm", MB_YESNO | MB_ICONQUESTION | button) == IDYES;
}

bool TWindowSplitJoinPrompts::AskOutputName(const AnsiString &Folder, const AnsiString &Name,
                                            AnsiString &Path)
{
    char file[MAX_PATH] = "";
    // A name too long for the buffer is dropped, so the file box starts empty rather than with a
    // cut-off name.
    if (Name.size() < sizeof file)
        lstrcpynA(file, Name.c_str(), sizeof file);
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = Owner ? Owner->Handle() : nullptr;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrInitialDir = Folder.c_str();
    // The engine asks about an existing file itself (and refuses the parts); the dialog must not
    // leave the process in another current folder.
    request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    // Cancel and failure both return false and leave Path unchanged.
    if (!GetSaveFileNameA(&request))
        return false;
    Path = file;
    return true;
}

void TWindowSplitJoinPrompts::PlayCompletionSound()
{
    if (OnCompletionSound)
        OnCompletionSound();
}
