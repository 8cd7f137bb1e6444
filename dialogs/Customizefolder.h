// TfCustomize: the dialog that edits a folder's own view settings, and the small file
// "velmorafolder.ini" in which a folder keeps them.
//
// The file, as the program writes it, is exactly six lines:
//   [FolderSetting]
//   Views=0|1      0 list, 1 large icons
//   Sort=0..4      name, extension, size, time, none
//   Desc=0|1       descending order
//   Column=0..6    0 columns chosen automatically, else that many
//   Icon=0|1       each file's own icon
// It is hidden (attributes archive and hidden). The main window fills the dialog from the file
// list, writes the file after OK (also into subfolders) and applies it when it enters a folder.
#pragma once

#include "controls/Files.h"
#include "framework/Forms.h"

class TStrings;
class TLabel;
class TBevel;
class TXPButton;
class TXPCheckBox;
class TXPComboBox;
class TXPGroupBox;
class TXPRadioButton;

// --- The per-folder settings file -------------------------------------------------------------

constexpr const char *FolderSettingsFileName = "velmorafolder.ini";
constexpr const char *FolderSettingsSection = "FolderSetting";
constexpr int MaxFolderColumns = 6;

struct TFolderSettings
{
    bool LargeIcons = false;         // Views
    TFileSortType SortType = fstExt; // Sort
    bool Descend = false;            // Desc
    int Columns = 0;                 // Column: 0 automatic, 1..6 fixed
    bool OwnIcons = false;           // Icon
    bool operator==(const TFolderSettings &) const = default;
};

// The six lines of the file for Settings, in the order above.
void FolderSettingsLines(const TFolderSettings &Settings, TStrings *Lines);

// The settings in Folder's file. A missing key has its default (sort by extension, ascending,
// automatic columns, list view, no own icons); so has a missing file, and a sort key or column
// count out of range (a damaged file must not give the list a sort it does not have).
TFolderSettings ReadFolderSettings(const AnsiString &Folder);

// Writes Lines as Folder's settings file, replacing a hidden or read-only copy, and leaves it
// archive and hidden. The new content goes to a file of its own first, so a failure keeps the
// old file whole, with its old attributes; the failure raises EFCreateError.
void SaveFolderSettings(const AnsiString &Folder, const TStrings *Lines);

// --- TfCustomize ------------------------------------------------------------------------------

class TfCustomize : public TForm
{
  public:
    explicit TfCustomize(TComponent *AOwner);

    TLabel *Label2 = nullptr;
    TXPComboBox *Column = nullptr; // index 0 automatic, 1..6 that many columns
    TLabel *Label3 = nullptr;
    TXPComboBox *Sort = nullptr; // index = TFileSortType
    TXPCheckBox *Descend = nullptr;
    TXPGroupBox *ViewStyle = nullptr;
    TXPRadioButton *List = nullptr;      // tag 0
    TXPRadioButton *LargeIcon = nullptr; // tag 1
    TXPCheckBox *ViewIcon = nullptr;     // tag 3
    TLabel *lFolderName = nullptr;       // the caller shows the folder's name here
    TXPButton *bOk = nullptr;
    TXPButton *bCancel = nullptr;
    TXPCheckBox *cbRecursive = nullptr;
    TLabel *Label1 = nullptr;
    TBevel *Bevel1 = nullptr;
    TLabel *Label4 = nullptr;

    // Both view-style buttons: own icons make sense in the list view only.
    void ViewStyleClick(TObject *Sender);

    // Sets the controls from Settings / reads them back.
    void SetSettings(const TFolderSettings &Settings);
    TFolderSettings Settings();
};

// The dialog while the main window has it up.
extern TfCustomize *fCustomize;
