/*
 * Writes, reads and saves a folder's own view settings file and builds the dialog that edits those
 * settings. FolderSettingsLines turns a TFolderSettings into the file's lines, SaveFolderSettings
 * writes such lines into a folder, and ReadFolderSettings reads them back, checking the ranges.
 * TfCustomize's SetSettings and Settings move the same struct into and out of the controls. The
 * combo boxes' item indices equal the stored numbers: the Column index is the column count and the
 * Sort index is the TFileSortType value, so their item lists must keep their order.
 */
#include "dialogs/Customizefolder.h"

#include "controls/Xpbutton.h"
#include "controls/Xpcheckbox.h"
#include "controls/Xpcombobox.h"
#include "controls/Xpgroupbox.h"
#include "controls/Xpradiobutton.h"
#include "framework/ExtCtrls.h"
#include "framework/IniFiles.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "services/Fileutil.h"

#include <windows.h>

TfCustomize *fCustomize = nullptr;

// --- The per-folder settings file -------------------------------------------------------------

void FolderSettingsLines(const TFolderSettings &Settings, TStrings *Lines)
{
    Lines->Clear();
    Lines->Add(AnsiString("[") + FolderSettingsSection + "]");
    Lines->Add("Views=" + IntToStr(Settings.LargeIcons ? 1 : 0));
    Lines->Add("Sort=" + IntToStr(static_cast<int>(Settings.SortType)));
    Lines->Add("Desc=" + IntToStr(Settings.Descend ? 1 : 0));
    Lines->Add("Column=" + IntToStr(Settings.Columns));
    Lines->Add("Icon=" + IntToStr(Settings.OwnIcons ? 1 : 0));
}

TFolderSettings ReadFolderSettings(const AnsiString &Folder)
{
    TFolderSettings settings;
    TIniFile ini(Fileutil::AddToPath(Folder, FolderSettingsFileName));
    // A missing Sort key gives fstExt. A value outside fstName..fstNone is ignored, so the
    // struct's default stays; a file holding Sort=7 reads as sorting by extension.
    int sort = ini.ReadInteger(FolderSettingsSection, "Sort", fstExt);
    if (sort >= fstName && sort <= fstNone)
        settings.SortType = static_cast<TFileSortType>(sort);
    settings.Descend = ini.ReadBool(FolderSettingsSection, "Desc", false);
    // Column=9 or Column=-1 fails the range test and leaves the automatic default 0.
    int columns = ini.ReadInteger(FolderSettingsSection, "Column", 0);
    if (columns >= 0 && columns <= MaxFolderColumns)
        settings.Columns = columns;
    settings.LargeIcons = ini.ReadBool(FolderSettingsSection, "Views", false);
    settings.OwnIcons = ini.ReadBool(FolderSettingsSection, "Icon", false);
    return settings;
}

void SaveFolderSettings(const AnsiString &Folder, const TStrings *Lines)
{
    AnsiString fileName = Fileutil::AddToPath(Folder, FolderSettingsFileName);
    // hadFile is true only for an existing plain file. A missing file, or a directory of that
    // name, skips both attribute changes.
    DWORD oldAttributes = GetFileAttributesA(fileName.c_str());
    bool hadFile =
        oldAttributes != INVALID_FILE_ATTRIBUTES && (oldAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    // A hidden or read-only copy could not be replaced as it is.
    if (hadFile)
        SetFileAttributesA(fileName.c_str(), FILE_ATTRIBUTE_ARCHIVE);
    // On failure the old attributes are put back before the exception goes on to the caller, so a
    // failed save never leaves the file unhidden.
    try
    {
        Lines->SaveToFile(fileName);
    }
    catch (...)
    {
        // The old file is still there; it keeps its look.
        if (hadFile)
            SetFileAttributesA(fileName.c_str(), oldAttributes);
        throw;
    }
    // After a successful save the file always ends up archive and hidden, whatever attributes it
    // had before.
    SetFileAttributesA(fileName.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
}

// --- TfCustomize ------------------------------------------------------------------------------

TfCustomize::TfCustomize(TComponent *AOwner) : TForm(AOwner)
{
    SetCaption("Customize Folder");
    SetBorderStyle(bsDialog);
    SetClientSize(330, 292);

    Label2 = PlaceControl<TLabel>(this, this, 12, 66, 70, 13);
    Label2->SetCaption("&Column :");
    Column = PlaceControl<TXPComboBox>(this, this, 90, 62, 120, 21);
    Column->SetStyle(csDropDownList);
    // Item n means n columns and item 0 means automatic, matching the Column value stored in the
    // file.
    for (const char *item : {"Auto", "1Col", "2Col", "3Col", "4Col", "5Col", "6Col"})
        Column->Items()->Add(item);
    Label2->SetFocusControl(Column);

    Label3 = PlaceControl<TLabel>(this, this, 12, 94, 70, 13);
    Label3->SetCaption("&Arrange :");
    Sort = PlaceControl<TXPComboBox>(this, this, 90, 90, 120, 21);
    Sort->SetStyle(csDropDownList);
    // This order is the TFileSortType order from fstName to fstNone, because Settings casts the
    // index straight to that enum.
    for (const char *item : {"by Name", "by Ext", "by Size", "by Time", "by None"})
        Sort->Items()->Add(item);
    Label3->SetFocusControl(Sort);

    Descend = PlaceControl<TXPCheckBox>(this, this, 222, 92, 96, 17);
    Descend->SetCaption("&Descend");

    ViewStyle = PlaceControl<TXPGroupBox>(this, this, 12, 122, 306, 70);
    ViewStyle->SetCaption("&View Style");
    List = PlaceControl<TXPRadioButton>(ViewStyle, this, 12, 20, 90, 17);
    List->SetCaption("List");
    List->Tag = 0;
    LargeIcon = PlaceControl<TXPRadioButton>(ViewStyle, this, 120, 20, 110, 17);
    LargeIcon->SetCaption("Large Icon");
    LargeIcon->Tag = 1;
    ViewIcon = PlaceControl<TXPCheckBox>(ViewStyle, this, 12, 44, 110, 17);
    ViewIcon->SetCaption("Vie&w Icon");
    ViewIcon->Tag = 3;
    // Both radio buttons share one handler, so switching in either direction re-evaluates whether
    // ViewIcon is usable.
    List->OnClick = [this](TObject *Sender) { ViewStyleClick(Sender); };
    LargeIcon->OnClick = [this](TObject *Sender) { ViewStyleClick(Sender); };
    List->SetChecked(true);

    lFolderName = PlaceFixedLabel(this, this, 12, 30, 306, 13);
    lFolderName->SetShowAccelChar(false); // a folder name may hold '&'
    lFolderName->Font()->SetStyle(TFontStyles{fsBold});

    bOk = PlaceControl<TXPButton>(this, this, 162, 258, 75, 25);
    bOk->SetCaption("OK");
    bOk->SetDefault(true);
    bOk->SetModalResult(mrOk);
    bCancel = PlaceControl<TXPButton>(this, this, 243, 258, 75, 25);
    bCancel->SetCaption("Cancel");
    bCancel->SetCancel(true);
    bCancel->SetModalResult(mrCancel);

    cbRecursive = PlaceControl<TXPCheckBox>(this, this, 12, 200, 306, 17);
    cbRecursive->SetCaption("Apply this setting to all &subfolders");

    Label1 = PlaceControl<TLabel>(this, this, 12, 10, 306, 13);
    Label1->SetCaption("You can customize this folder's look.");
    Bevel1 = PlaceControl<TBevel>(this, this, 12, 52, 306, 2);
    Bevel1->SetShape(bsTopLine);
    Label4 = PlaceFixedLabel(this, this, 12, 224, 306, 28);
    Label4->SetWordWrap(true);
    Label4->SetCaption(
        "This setting will be saved into \"velmorafolder.ini\" file in each folder.");

    // These are the defaults until SetSettings runs: automatic columns and sort by name. The
    // struct's own default sort is by extension.
    Column->SetItemIndex(0);
    Sort->SetItemIndex(fstName);
    SetActiveControl(Column);
}

void TfCustomize::ViewStyleClick(TObject *)
{
    // ViewIcon keeps its checked state while it is disabled, and Settings reads that state anyway.
    ViewIcon->SetEnabled(List->Checked());
}

void TfCustomize::SetSettings(const TFolderSettings &Settings)
{
    // Columns comes from ReadFolderSettings within 0..6, so it is a valid item index.
    Column->SetItemIndex(Settings.Columns);
    Sort->SetItemIndex(Settings.SortType);
    Descend->SetChecked(Settings.Descend);
    ViewIcon->SetChecked(Settings.OwnIcons);
    if (Settings.LargeIcons)
        LargeIcon->SetChecked(true);
    else
        List->SetChecked(true);
}

TFolderSettings TfCustomize::Settings()
{
    TFolderSettings settings;
    settings.LargeIcons = LargeIcon->Checked();
    // With nothing selected (index -1) the sort keeps the struct's default, fstExt.
    if (Sort->ItemIndex() >= fstName && Sort->ItemIndex() <= fstNone)
        settings.SortType = static_cast<TFileSortType>(Sort->ItemIndex());
    settings.Descend = Descend->Checked();
    // An index of -1 becomes 0, the automatic column count.
    settings.Columns = Column->ItemIndex() > 0 ? Column->ItemIndex() : 0;
    settings.OwnIcons = ViewIcon->Checked();
    return settings;
}
