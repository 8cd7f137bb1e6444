#include "operations/windows/Fileexists.h"

#include "controls/Files.h"
#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "framework/ExtCtrls.h"
#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "operations/windows/Opwindow.h"
#include "resources/resource.h"
#include "services/Localtime.h"

#include <cstring>
#include <memory>
#include <shellapi.h>

TfFileExists *fFileExists = nullptr;

namespace
{

// The shell's large icon for a file name on the dialog's colour.
void LoadFileIcon(TBitmap *Picture, const AnsiString &Name)
{
    LoadSystemIcon(Picture, nullptr, clBtnFace);
    SHFILEINFOA info{};
    // By the name alone: the file may not exist (an archive member) or be slow to reach.
    if (SHGetFileInfoA(Name.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                       SHGFI_ICON | SHGFI_LARGEICON | SHGFI_USEFILEATTRIBUTES) &&
        info.hIcon)
    {
        const vcl::IconHandle icon(info.hIcon);
        DrawIcon(Picture->Canvas()->Handle(), 0, 0, icon.get());
    }
}

// A name for the message line: a name wider than the line is shortened in the middle, so the
// message (which puts the name on a line of its own at worst) keeps to its two lines.
AnsiString FitName(TWrapLabel *Line, const AnsiString &Name)
{
    TBitmap measure;
    measure.SetSize(1, 1);
    TCanvas *canvas = measure.Canvas();
    canvas->SetFont(Line->Font());
    return EllipsizeMiddle(Name, Line->Width() - canvas->TextWidth("''"),
                           [canvas](const AnsiString &S) { return canvas->TextWidth(S); });
}

// The message line: Ident's text with the (fitted) name of Path.
void SetMessageLine(TWrapLabel *Line, int Ident, const AnsiString &Name)
{
    Line->SetCaption(Format(LoadStr(Ident).c_str(), FitName(Line, Name).c_str()));
}

AnsiString DateText(const SYSTEMTIME &Time)
{
    int length = GetDateFormatA(LOCALE_SYSTEM_DEFAULT, DATE_LONGDATE, &Time, nullptr, nullptr, 0);
    if (length <= 0)
        return "";
    AnsiString text(static_cast<std::size_t>(length), '\0');
    GetDateFormatA(LOCALE_SYSTEM_DEFAULT, DATE_LONGDATE, &Time, nullptr, text.data(), length);
    text.resize(std::strlen(text.c_str()));
    return text;
}

AnsiString TimeText(const SYSTEMTIME &Time)
{
    int length =
        ::GetTimeFormatA(LOCALE_SYSTEM_DEFAULT, LOCALE_NOUSEROVERRIDE, &Time, nullptr, nullptr, 0);
    if (length <= 0)
        return "";
    AnsiString text(static_cast<std::size_t>(length), '\0');
    ::GetTimeFormatA(LOCALE_SYSTEM_DEFAULT, LOCALE_NOUSEROVERRIDE, &Time, nullptr, text.data(),
                     length);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The name of the existing item at Path as the disk stores it: on a disk that ignores case
// "Index.html" may be taken by "index.html", and the question names the file that is there.
AnsiString StoredName(const AnsiString &Path)
{
    WIN32_FIND_DATAA found;
    vcl::FindHandle find(FindFirstFileA(Path.c_str(), &found));
    return find ? AnsiString(found.cFileName) : ExtractFileName(Path);
}

// A UTC file time as local calendar fields, by the offset of its own date, as the file list
// shows it.
bool LocalSystemTime(const FILETIME &Utc, SYSTEMTIME &Time)
{
    return Localtime::UtcToLocal(Utc, Time);
}

// Centres the dialog, runs it and turns the result into answer bits; a rename is copied into
// Target. The dialog is freed on every path.
int RunFileExists(std::unique_ptr<TfFileExists> Dialog, TCustomForm *Owner, char *Target,
                  std::size_t TargetSize)
{
    vcl::ScopeExit published([] { fFileExists = nullptr; });
    fFileExists = Dialog.get();
    Dialog->CenterOn(Owner);
    // The box is read after the dialog ran (arguments have no order of evaluation).
    TModalResult result = Dialog->ShowModal();
    int answer = FileExistsAnswer(result, Dialog->All->Checked());
    if (answer & feRename)
    {
        const AnsiString &name = Dialog->NewName();
        // RenameClick accepted only names that fit; checked again so the copy can never overrun.
        if (name.size() >= TargetSize)
            return feCancel;
        std::memcpy(Target, name.c_str(), name.size() + 1);
    }
    return answer;
}
} // namespace

int FileExistsAnswer(TModalResult Result, bool All)
{
    int answer = 0;
    switch (Result)
    {
    case mrCancel:
        answer = feCancel;
        break;
    case mrRename:
        return feRename;
    case mrYes:
        answer = feOverwrite;
        break;
    case mrNo:
        answer = feSkip;
        break;
    default:
        return 0;
    }
    return All ? answer | feAll : answer;
}

bool IsValidNewName(const AnsiString &Name, const AnsiString &Folder, std::size_t BufferSize)
{
    if (Trim(Name).empty() || Name == "." || Name == ".." || Name.size() > 254)
        return false;
    for (char c : Name)
        if (static_cast<unsigned char>(c) < 32 || std::strchr("\\/:*?\"<>|", c))
            return false;
    return Folder.size() + Name.size() < BufferSize;
}

AnsiString FileInfoLine(uint64_t Size, const SYSTEMTIME &Time)
{
    return Format("%s bytes ( %s, %s )", FormatNumber(static_cast<int64_t>(Size)).c_str(),
                  DateText(Time).c_str(), TimeText(Time).c_str());
}

AnsiString FileInfoText(const AnsiString &Path)
{
    // The attributes query needs no open handle, so a file another program holds open for
    // writing is described as well.
    WIN32_FILE_ATTRIBUTE_DATA data;
    SYSTEMTIME time;
    if (!GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &data) ||
        !LocalSystemTime(data.ftLastWriteTime, time))
        return "";
    uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return FileInfoLine(size, time);
}

TfFileExists::TfFileExists(TComponent *AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsDialog);
    SetCaption("Confirm Replace file");
    SetClientSize(480, 178);

    Image1 = PlaceControl<TImage>(this, 14, 14, 32, 32);
    LoadSystemIcon(Image1->Picture(), IDI_QUESTION, clBtnFace);
    FileName = PlaceControl<TWrapLabel>(this, 60, 14, 408, 34);

    Label2 = PlaceControl<TLabel>(this, 60, 66, 48, 16);
    Label2->SetCaption("Origin :");
    Image2 = PlaceControl<TImage>(this, 110, 56, 32, 32);
    Origin = PlaceControl<TEllipsisLabel>(this, 150, 66, 318, 16);
    Label4 = PlaceControl<TLabel>(this, 60, 106, 48, 16);
    Label4->SetCaption("New :");
    Image3 = PlaceControl<TImage>(this, 110, 96, 32, 32);
    New = PlaceControl<TEllipsisLabel>(this, 150, 106, 318, 16);
    FolderOverConfirm = PlaceControl<TWrapLabel>(this, 60, 56, 408, 72);
    FolderOverConfirm->SetVisible(false);

    struct
    {
        TXPButton *&Button;
        const char *Caption;
        int Result;
    } buttons[] = {{Overwrite, "Over&write", mrYes},
                   {Skip, "&Skip", mrNo},
                   {Rename, "&Rename", mrNone},
                   {Cancel, "&Cancel", mrCancel}};
    int left = 480 - 12 - 4 * 75 - 3 * 8;
    for (auto &b : buttons)
    {
        b.Button = PlaceControl<TXPButton>(this, left, 142, 75, 25);
        b.Button->SetCaption(b.Caption);
        b.Button->SetModalResult(b.Result);
        b.Button->SetTabStop(true);
        left += 83;
    }
    Cancel->SetCancel(true);
    // After the buttons, so that Overwrite comes first in tab order and has the focus.
    All = PlaceControl<TXPCheckBox>(this, 14, 146, 60, 17);
    All->SetCaption(" &All");
    Rename->SetEnabled(false);
    Rename->OnClick = [this](TObject *Sender) { RenameClick(Sender); };
}

void TfFileExists::ShowFolderQuestion(const AnsiString &Text)
{
    FolderOverConfirm->SetCaption(Text);
    FolderOverConfirm->SetVisible(true);
    for (TControl *row : {static_cast<TControl *>(Label2), static_cast<TControl *>(Origin),
                          static_cast<TControl *>(Image2), static_cast<TControl *>(Label4),
                          static_cast<TControl *>(New), static_cast<TControl *>(Image3)})
        row->SetVisible(false);
}

void TfFileExists::SetAskNewName(TAskNewNameFunc Value)
{
    FAskNewName = std::move(Value);
    Rename->SetEnabled(static_cast<bool>(FAskNewName));
}

void TfFileExists::RenameClick(TObject *)
{
    if (!FAskNewName)
        return;
    AnsiString folder = ExtractFilePath(FNewName);
    AnsiString name = ExtractFileName(FNewName);
    for (;;)
    {
        // Cancel in the input box leaves this dialog open and unchanged.
        if (!FAskNewName(Handle(), LoadStr(IDS_CONFLICT_RENAME_CAPTION), LoadStr(IDS_RENAME_PROMPT),
                         name))
            return;
        if (IsValidNewName(name, folder, TargetSize))
            break;
        // The refused text comes back in the next question, to be corrected.
        Application->MessageBox(LoadStr(IDS_ERROR_INVALID_NAME), LoadStr(IDS_ERROR_CAPTION),
                                MB_OK | MB_ICONERROR);
    }
    FNewName = folder + name;
    SetModalResult(mrRename);
}

int AskFileExists(TCustomForm *Owner, const AnsiString &Source, char *Target,
                  const TAskNewNameFunc &AskNewName, std::size_t TargetSize)
{
    auto dialog = std::make_unique<TfFileExists>(Application);
    dialog->TargetSize = TargetSize;
    dialog->SetAskNewName(AskNewName);
    AnsiString target(Target, strnlen(Target, TargetSize));
    DWORD sourceAttributes = GetFileAttributesA(Source.c_str());
    DWORD targetAttributes = GetFileAttributesA(target.c_str());
    bool sourceFolder = sourceAttributes != INVALID_FILE_ATTRIBUTES &&
                        (sourceAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (sourceFolder)
    {
        dialog->ShowFolderQuestion(LoadStr(IDS_CONFLICT_FOLDER_QUESTION));
        SetMessageLine(dialog->FileName, IDS_CONFLICT_FOLDER_EXISTS, ExtractFileName(Source));
    }
    else if (sourceAttributes != INVALID_FILE_ATTRIBUTES)
    {
        SetMessageLine(dialog->FileName, IDS_CONFLICT_FILE_EXISTS, ExtractFileName(Source));
        dialog->New->SetCaption(FileInfoText(Source));
        LoadFileIcon(dialog->Image3->Picture(), Source);
    }
    dialog->SetNewName(target);
    if (targetAttributes != INVALID_FILE_ATTRIBUTES &&
        !(targetAttributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        SetMessageLine(dialog->FileName, IDS_CONFLICT_FILE_EXISTS, StoredName(target));
        dialog->Origin->SetCaption(FileInfoText(target));
        LoadFileIcon(dialog->Image2->Picture(), target);
    }
    return RunFileExists(std::move(dialog), Owner, Target, TargetSize);
}

int AskFileExists(TCustomForm *Owner, const TFile *Member, char *Target, std::size_t TargetSize)
{
    auto dialog = std::make_unique<TfFileExists>(Application);
    dialog->TargetSize = TargetSize;
    AnsiString name = ExtractFileName(Member->GetFullName());
    SYSTEMTIME time{};
    dialog->New->SetCaption(
        LocalSystemTime(Member->WriteTime, time)
            ? FileInfoLine(Member->Size, time)
            : Format("%s bytes", FormatNumber(static_cast<int64_t>(Member->Size)).c_str()));
    LoadFileIcon(dialog->Image3->Picture(), name);
    SetMessageLine(dialog->FileName, IDS_CONFLICT_FILE_EXISTS, name);
    dialog->Rename->SetEnabled(false);
    AnsiString target(Target, strnlen(Target, TargetSize));
    dialog->SetNewName(target);
    if (FileExists(target))
    {
        dialog->Origin->SetCaption(FileInfoText(target));
        LoadFileIcon(dialog->Image2->Picture(), target);
    }
    return RunFileExists(std::move(dialog), Owner, Target, TargetSize);
}
