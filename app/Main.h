// TMainForm: the program's one main window. This unit covers its life: construction, what
// happens when it is first shown (window placement, start folder, saved lists), what it saves
// when it closes, what it frees, and the window messages it handles itself. The address box
// (cbAddress) sits above the file list (FileView).
//
// Files kept beside the program are named from ProgramFolder: "velmora.ini" (settings),
// "last.dir" (last folder of each drive, then the drive shown at close) and "history.dat"
// (the command-line panel's history, one item per line).
#pragma once

#include "app/Settings.h"
#include "framework/Forms.h"

#include <memory>

class TComboBox;
class TIniFile;
class TPanel;
class TShellChangeNotify;
class TStringHistory;
class TStringList;
class TVelmoraFileView;

// The executable's folder with its trailing backslash; empty when the name has no folder.
extern char ProgramFolder[MAX_PATH];

class TMainForm : public TForm
{
  public:
    explicit TMainForm(TComponent *AOwner);
    ~TMainForm() override;

    TPanel *AddressPanel = nullptr;
    TComboBox *cbAddress = nullptr;
    TVelmoraFileView *FileView = nullptr;
    // Watches the shown folder, so the list follows changes made by other programs.
    TShellChangeNotify *SHChangeNotify = nullptr;

    void FormShow(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
    void FormDestroy(TObject *Sender);
    // Places the window and shows the start folder.
    void RestoreWindowAndFolder();
    // Reads the [Option] settings again and applies them: the file list's font, view options and
    // colour set, the window title and the folder watcher. At start and after the preferences.
    void LoadOptions();
    // The application's message hook.
    void AppMessage(MSG &Msg, bool &Handled);
    void Dispatch(TMessage &Message) override;

    void FileViewChangeDir(TObject *Sender);
    void cbAddressKeyPress(TObject *Sender, char &Key);
    void SHChangeNotifyChange(TObject *Sender);

    // The settings file, open for the life of the window.
    TIniFile *IniFile() const { return FIniFile.get(); }
    // The [Option] settings as LoadOptions read them last, and the [Window] settings as read
    // at start. Options for parts of the window still to come are kept here for them.
    const TOptions &Options() const { return FOptions; }
    const TWindowSettings &WindowSettings() const { return FWindowSettings; }

    // The smallest size the user (or the program) can give the window.
    static constexpr int MinWidth = 450;
    static constexpr int MinHeight = 400;

  private:
    bool FNavigating = false;
    AnsiString FLastFolder;
    AnsiString FLastDestination;
    std::unique_ptr<TStringList> FLastSelection;
    std::unique_ptr<TStringHistory> FHistory;
    AnsiString FWorkFolders[3];
    AnsiString FFunctionBarText;
    bool FFindActive = false;
    AnsiString FFindText;
    std::unique_ptr<TIniFile> FIniFile;
    TOptions FOptions;
    TWindowSettings FWindowSettings;
    // The command-line panel's history: read from and written back to "history.dat".
    std::unique_ptr<TStringList> FCommandHistory;
};

extern TMainForm *MainForm;
