#include "operations/windows/Archiveadd.h"

#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpedit.h"
#include "controls/Xpgroupbox.h"
#include "framework/Buttons.h"
#include "framework/IniFiles.h"
#include "framework/StdCtrls.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"
#include "operations/Sizetext.h"

#include <windows.h>
#include <commdlg.h>

TfArchive *fArchive = nullptr;

const char *const ArchiveFormatItems[ArchiveFormatCount] = {"ZIP", "RAR", "ARJ", "ACE"};
const char *const CompressionItems[CompressionCount] = {"Best", "Normal", "Fast"};
const char *const VolumeSizeItems[VolumeSizeCount] = {"None",  "1440 KB", "2880 KB", "5 MB",
                                                      "10 MB", "20 MB",   "50 MB",   "100 MB"};

TConfirmPasswordFunc &ConfirmPasswordSlot()
{
    static TConfirmPasswordFunc confirm;
    return confirm;
}

namespace
{

TXPComboBox *PlaceList(TWinControl *Parent, TComponent *Owner, int Left, int Top, int Width,
                       const char *const *Items, int Count, TComboBoxStyle Style)
{
    auto *box = PlaceControl<TXPComboBox>(Parent, Owner, Left, Top, Width, 21);
    box->SetStyle(Style);
    box->SetBorderColor(12164479);
    for (int i = 0; i < Count; ++i)
        box->Items()->Add(Items[i]);
    return box;
}

TLabel *PlaceCaption(TWinControl *Parent, TComponent *Owner, int Left, int Top, int Width,
                     const char *Caption, TWinControl *Control)
{
    auto *label = PlaceControl<TLabel>(Parent, Owner, Left, Top, Width, 13);
    label->SetCaption(Caption);
    label->SetFocusControl(Control);
    return label;
}

// Shows Refusal, when there is one, and puts the focus on the entry it is about; true then.
template <class TEntry> bool Refused(TfArchive &Dialog, const AnsiString &Refusal, TEntry *Entry)
{
    if (Refusal.empty())
        return false;
    Application->MessageBox(Refusal, Application->Title(), MB_OK | MB_ICONEXCLAMATION);
    Entry->SelectAll();
    if (Entry->CanFocus() || !Dialog.Showing())
        Entry->SetFocus();
    return true;
}

} // namespace

TfArchive::TfArchive(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("Add");
    SetBorderStyle(bsDialog);
    SetClientSize(336, 226);

    FileName = PlaceControl<TXPEdit>(this, this, 12, 28, 280, 21);
    FileName->SetBorderColor(12164479);
    FileName->SetText("Archive.zip");
    Label1 = PlaceCaption(this, this, 12, 12, 120, "&Filename :", FileName);
    Browse = PlaceControl<TXPButton>(this, this, 298, 27, 26, 23);
    Browse->SetCaption("...");
    Browse->OnClick = [this](TObject *Sender) { BrowseClick(Sender); };

    XPGroupBox1 = PlaceControl<TXPGroupBox>(this, this, 12, 62, 312, 114);
    XPGroupBox1->SetCaption("Options");

    // The left column: the three lists; the right one: the password and the subfolders.
    Format = PlaceList(XPGroupBox1, this, 96, 20, 84, ArchiveFormatItems, ArchiveFormatCount,
                       csDropDownList);
    Format->OnChange = [this](TObject *Sender) { FormatChange(Sender); };
    Label5 = PlaceCaption(XPGroupBox1, this, 12, 24, 80, "Fo&rmat :", Format);
    Compression = PlaceList(XPGroupBox1, this, 96, 50, 84, CompressionItems, CompressionCount,
                            csDropDownList);
    Label3 = PlaceCaption(XPGroupBox1, this, 12, 54, 80, "&Compression :", Compression);
    // A size may be typed as well as chosen.
    Volume = PlaceList(XPGroupBox1, this, 96, 80, 84, VolumeSizeItems, VolumeSizeCount, csDropDown);
    Volume->SetText("1440 KB");
    Label4 = PlaceCaption(XPGroupBox1, this, 12, 84, 80, "&Volume :", Volume);

    Password = PlaceControl<TXPEdit>(XPGroupBox1, this, 194, 36, 106, 21);
    Password->SetBorderColor(12164479);
    Password->SetPasswordChar('*');
    Label2 = PlaceCaption(XPGroupBox1, this, 194, 20, 100, "&Password :", Password);
    Recursive = PlaceControl<TXPCheckBox>(XPGroupBox1, this, 194, 82, 112, 17);
    Recursive->SetCaption("Include &Subfolders");

    Help = PlaceControl<TSpeedButton>(this, this, 12, 189, 25, 25);
    Help->SetCaption("?");
    Help->SetFlat(true);
    // It has nothing to show: a flat "?" that does nothing reads as a stray label.
    Help->SetVisible(false);
    Start = PlaceControl<TXPButton>(this, this, 168, 189, 75, 25);
    Start->SetCaption("Start");
    Start->SetDefault(true);
    Start->OnClick = [this](TObject *Sender) { StartClick(Sender); };
    Cancel = PlaceControl<TXPButton>(this, this, 249, 189, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);

    Format->SetItemIndex(0);
    Compression->SetItemIndex(1);
    OnShow = [this](TObject *Sender) { FormShow(Sender); };
    OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
    SetActiveControl(FileName);
}

void TfArchive::FormShow(TObject *)
{
    Volume->SetItemIndex(0);
    FormatChange(Format);
}

void TfArchive::FormatChange(TObject *)
{
    // ZIP archives are not split into volumes.
    const bool volumes = Format->ItemIndex() > 0;
    Volume->SetEnabled(volumes);
    Volume->Font()->SetColor(volumes ? clBtnText : clGrayText);
}

void TfArchive::StartClick(TObject *)
{
    // What the chosen format's archiver program cannot be given is refused now, before the
    // confirmation and before anything is written: the dialog stays open with everything
    // typed, for another password or volume size.
    const AnsiString password = Password->Text();
    const int format = Format->ItemIndex();
    if (format >= 0)
    {
        const auto kind = static_cast<uint8_t>(format);
        if (Refused(*this, ArchiverPasswordRefusal(kind, password), Password) ||
            Refused(*this, ArchiverVolumeRefusal(kind, ParseSizeText(Volume->Text())), Volume))
            return;
    }
    if (password.empty())
    {
        SetModalResult(mrOk);
        return;
    }
    // A mismatch or a cancelled confirmation keeps the dialog open, without a message: the
    // user types again.
    AnsiString again;
    const TConfirmPasswordFunc &confirm = ConfirmPasswordSlot();
    if (confirm && confirm(this, again) && again == password)
        SetModalResult(mrOk);
}

void TfArchive::BrowseClick(TObject *)
{
    char file[MAX_PATH] = "";
    const AnsiString current = FileName->Text();
    const AnsiString folder = ExtractFilePath(current);
    if (current.size() < sizeof file)
        lstrcpynA(file, ExtractFileName(current).c_str(), sizeof file);
    static const char filter[] = "ZIP file(*.zip)\0*.zip\0ARJ file(*.arj)\0*.arj\0"
                                 "RAR file(*.rar)\0*.rar\0ACE file(*.ace)\0*.ace\0"
                                 "All(*.*)\0*.*\0";
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = Handle();
    request.lpstrFilter = filter;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    // The names to add are relative to the current folder (the folder shown): the dialog must
    // leave it where it is.
    request.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (GetOpenFileNameA(&request))
        FileName->SetText(file);
}

void TfArchive::FormClose(TObject *, TCloseAction &)
{
    if (!IniFile)
        return;
    // A settings file that cannot be written only loses the preselection.
    try
    {
        IniFile->WriteInteger("Archive", "Type", Format->ItemIndex());
        IniFile->WriteInteger("Archive", "Compression", Compression->ItemIndex());
        IniFile->UpdateFile();
    }
    catch (...)
    {
    }
}
