// TfArchive: the "Add" dialog of Add to Archive and Move to Archive. It collects the archive's
// name, its format, the compression level, the volume size, a password (asked a second time
// before the dialog closes with OK) and whether subfolders go in. A password or a volume size
// the format's archiver program cannot be given is refused at Start, and the dialog stays
// open. The main window presets it, reads the answer and makes the archive
// (app/roles/Archivecommands).
//
// Whatever the answer, closing the dialog stores the chosen format and compression under
// [Archive] in the settings file it was given, so the next run preselects them.
#pragma once

#include "framework/Forms.h"

#include <functional>

class TIniFile;
class TLabel;
class TSpeedButton;
class TXPButton;
class TXPCheckBox;
class TXPComboBox;
class TXPEdit;
class TXPGroupBox;

// The items of the three lists, in index order: the Format index is the archive kind (0 ZIP,
// 1 RAR, 2 ARJ, 3 ACE), the Compression index the level (0 Best, 1 Normal, 2 Fast).
constexpr int ArchiveFormatCount = 4;
extern const char *const ArchiveFormatItems[ArchiveFormatCount];
constexpr int CompressionCount = 3;
extern const char *const CompressionItems[CompressionCount];
constexpr int VolumeSizeCount = 8;
extern const char *const VolumeSizeItems[VolumeSizeCount];

// Asks for the password a second time over Owner; true when the user confirmed, with the
// typed text in Text. The dialogs' unit installs the text-input box here when the program
// starts (this layer cannot make it); with none installed a password cannot be confirmed and
// the dialog stays open.
using TConfirmPasswordFunc = std::function<bool(TCustomForm *Owner, AnsiString &Text)>;
TConfirmPasswordFunc &ConfirmPasswordSlot();

class TfArchive : public TForm
{
  public:
    explicit TfArchive(TComponent *AOwner);

    TLabel *Label1 = nullptr; // "&Filename :"
    TXPEdit *FileName = nullptr;
    TXPButton *Browse = nullptr; // "..."
    TXPGroupBox *XPGroupBox1 = nullptr;
    TLabel *Label5 = nullptr; // "Fo&rmat :"
    TXPComboBox *Format = nullptr;
    TLabel *Label3 = nullptr; // "&Compression :"
    TXPComboBox *Compression = nullptr;
    TLabel *Label4 = nullptr;      // "&Volume :"
    TXPComboBox *Volume = nullptr; // a size from the list, or one typed
    TLabel *Label2 = nullptr;      // "&Password :"
    TXPEdit *Password = nullptr;
    TXPCheckBox *Recursive = nullptr;
    TSpeedButton *Help = nullptr;
    TXPButton *Start = nullptr;
    TXPButton *Cancel = nullptr; // modal result Cancel

    // The settings file FormClose writes the choices to; none: nothing is stored.
    TIniFile *IniFile = nullptr;

    void FormShow(TObject *Sender);
    void StartClick(TObject *Sender);
    void FormatChange(TObject *Sender);
    void BrowseClick(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
};

// The dialog while the add command has it up.
extern TfArchive *fArchive;
