// TfFileExists: the question a copy, move or extraction asks when its target already exists
// (overwrite, skip, rename, cancel, with "All" for the rest of the run), and its front end
// AskFileExists, which turns the choice into the conflict answer bits below.
#pragma once

#include "framework/Forms.h"
#include "operations/Operation.h" // the answer bits fe*, FileExistsPathSize

#include <cstddef>
#include <cstdint>
#include <functional>

class TEllipsisLabel;
class TFile;
class TImage;
class TLabel;
class TWrapLabel;
class TXPButton;
class TXPCheckBox;

// The dialog's modal result after a valid rename.
constexpr TModalResult mrRename = 4;

// The answer bits for the dialog's modal result and its "All" box. All goes with overwrite,
// skip and cancel; never with a rename (a new name fits one entry only), and never alone (an
// "All" with no action would make the run retry the same entry without asking again).
int FileExistsAnswer(TModalResult Result, bool All);

// Whether Name can replace the file name part of a target in Folder: not empty or blank, not
// "." or "..", no path separator or other character file names cannot hold (\ / : * ? " < > |
// and control characters), at most 254 characters, and Folder + Name shorter than BufferSize
// (the buffer the caller copies the new path into, its terminating NUL included).
bool IsValidNewName(const AnsiString &Name, const AnsiString &Folder, std::size_t BufferSize);

// "<size> bytes ( <long date>, <time> )", the date and time in the system's formats.
AnsiString FileInfoLine(uint64_t Size, const SYSTEMTIME &Time);
// FileInfoLine of an existing file or folder (its last-write time in local time); empty when
// the path cannot be read.
AnsiString FileInfoText(const AnsiString &Path);

// Asks the user for a new name: the owner window, caption, prompt and the name to start from (all
// of it selected); true with Name replaced when the user confirmed. The caller gives the text-input
// box (operations cannot reach the dialogs themselves); without one the Rename button is
// disabled.
using TAskNewNameFunc = std::function<bool(HWND Owner, const AnsiString &Caption,
                                           const AnsiString &Prompt, AnsiString &Name)>;

class TfFileExists : public TForm
{
  public:
    explicit TfFileExists(TComponent *AOwner);

    TImage *Image1 = nullptr;
    TWrapLabel *FileName = nullptr;   // the message line
    TLabel *Label2 = nullptr;         // "Origin :"
    TEllipsisLabel *Origin = nullptr; // the existing target's size and time
    TLabel *Label4 = nullptr;         // "New :"
    TEllipsisLabel *New = nullptr;    // the incoming file's size and time
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TWrapLabel *FolderOverConfirm = nullptr;
    TXPButton *Overwrite = nullptr; // modal result 6
    TXPButton *Skip = nullptr;      // 7
    TXPButton *Rename = nullptr;    // asks for a new name; 4 when one was given
    TXPButton *Cancel = nullptr;    // 2, also Esc
    TXPCheckBox *All = nullptr;

    // The full path of the existing target; after a rename, the new full path.
    const AnsiString &NewName() const { return FNewName; }
    void SetNewName(const AnsiString &Value) { FNewName = Value; }
    // The size of the buffer the answer is copied into (limits a new name's length).
    std::size_t TargetSize = FileExistsPathSize;
    // The new-name question of Rename; Rename is enabled only with one.
    const TAskNewNameFunc &AskNewName() const { return FAskNewName; }
    void SetAskNewName(TAskNewNameFunc Value);

    // Shows the folder question in place of the size lines.
    void ShowFolderQuestion(const AnsiString &Text);
    void RenameClick(TObject *Sender);

  private:
    AnsiString FNewName;
    TAskNewNameFunc FAskNewName;
};

// Valid only while AskFileExists shows the dialog.
extern TfFileExists *fFileExists;

// Asks about Source (a file or folder path) meeting the existing Target (a full path in a
// buffer of TargetSize bytes). Rename asks AskNewName (without it Rename is disabled) and writes
// the new full path into Target. Returns the answer bits.
int AskFileExists(TCustomForm *Owner, const AnsiString &Source, char *Target,
                  const TAskNewNameFunc &AskNewName, std::size_t TargetSize = FileExistsPathSize);
// The same for an archive member being extracted over Target; renaming is not offered.
int AskFileExists(TCustomForm *Owner, const TFile *Member, char *Target,
                  std::size_t TargetSize = FileExistsPathSize);
