// TMainForm: the program's one main window. It owns the components (address panel and box,
// file list, folder watcher, status area) and the window's life: construction, what happens
// when it is first shown (window placement, start folder, saved lists), what it saves when it
// closes, what it frees, and the window messages it handles itself.
//
// The units around it are grouped in app/ by what they are.
// window/    the window's parts, made and owned by the form:
//   Mainmenu.h           the menu bar, the pop-up menus, the tool bar and the find panel
//   Statuspanels.h       the status area: focused item, selection, disk usage
//   Functionbar.h        the function-key bar, the user function keys, Open with parameters
//   Commandlinepanel.h   the command-line panel and its history
//   Treewindow.h         the folder tree window bound to this window's settings and list
//   Sound.h              playing wave files
// roles/     one unit per role, each holding the handlers its menu items and buttons call:
//   Navigation.h         address box, opening, Back/Forward, Up/Root, work folders, after a
//                        change
//   Viewcommands.h       view style, sort, columns, filters, hidden files, Find
//   Foldersettings.h     per-folder view settings
//   Filecommands.h       copy, move, delete, new folder and file, last destination and selection
//   Selectioncommands.h  selection, clipboard, list file and description commands
//   Dragdrop.h           drag and drop on the file list, its context menus and the drop menu
//   Archivebrowsing.h    an archive file shown like a folder in the list
//   Archivecommands.h    extract, install, add to archive, view and edit text
//   Renamecommands.h     rename, attributes and time, name case, shortcuts, properties
//   Splitcommands.h      split and join
//   Keyboard.h           the file list's keys, the shortcuts, the edit boxes' keys
//   Commandlinesite.h    what the function keys and the command line ask of the window
//   Favoritescommands.h  the favourites menu, Add/Organize Favorites, Shift+F1..F12
//   Systemmenu.h         system folders and tools, network drives, recycle bin, format, help,
//                        about (through Systemcommands.h)
// rules/     the pure rules of roles and parts, no window: Navigationrules.h, Viewrules.h,
//            Statustexts.h, Filerules.h, Chromerules.h, Favoritesmenu.h, Functionkeys.h and
//            Commandlinerules.h (and the rules at the top of roles/Archivebrowsing.h)
// commands/  how a command reaches its role:
//   Commandids.h         every command by id
//   Commandtable.h       each command's handler, caption, picture and state rule, and the
//                        binding of items, keys and buttons to it
//   Keymap.h             which key runs which command
//   Commandcontext.h     how every role sees the file list (entries, marks, focus, folder,
//                        archive) and what their commands share: operands, target, tree files,
//                        dialogs, the engines' sink, the protected block of a command; the
//                        window's own context is in Maincontext.cpp
// settings/  the settings file (Settings.h), the preferences' record and pages
//            (Preferencesfile.h, Preferencespages.h) and the start-up rules (Startup.h)
//
// Files kept beside the program are named from ProgramFolder: "velmora.ini" (settings),
// "last.dir" (last folder of each drive, then the drive shown at close) and "history.dat"
// (the command-line panel's history, one item per line).
#pragma once

#include "app/rules/Viewrules.h"
#include "app/settings/Settings.h"
#include "framework/Forms.h"
#include "framework/Handles.h"

#include <memory>
#include <shlobj.h>

class TArchive;
class TArchiveBrowsing;

class TArchiveCommands;
class TComboBox;
class TLabel;
class TCommandPanel;
class TCommandContext;
class TCommands;
class TFunctionBar;
class TKeyboard;
class TMainCommandSite;
class TDragDropCommands;
class TDropFileSource;
class TDropFileTarget;
class TFavoritesCommands;
class TFileCommands;
class TFolderSettingsCommands;
class TIniFile;
class TMenusAndToolBar;
class TNavigation;
class TPanel;
class TProgramTempFolder;
class TRenameCommands;
class TShape;
class TShellChangeNotify;
class TSelectionCommands;
class TSplitCommands;
class TStatusPanels;
class TStringList;
class TSystemMenuCommands;
class TVelmoraFileView;
class TViewCommands;

// The executable's folder with its trailing backslash; empty when the name has no folder.
extern char ProgramFolder[MAX_PATH];
// When not empty, the folder (with its trailing backslash) that the next main window takes as
// ProgramFolder instead of the executable's: tests give each window a settings folder of its
// own, whatever a run of the program left beside the binaries.
extern AnsiString ProgramFolderOverride;

class TMainForm : public TForm
{
  public:
    explicit TMainForm(TComponent *AOwner);
    ~TMainForm() override;

    TPanel *AddressPanel = nullptr;
    TComboBox *cbAddress = nullptr;
    // "Address :" left of the box; a click on it opens the folder chooser.
    TLabel *Label1 = nullptr;
    // Separator lines under the address panel, shaded from the button face.
    TShape *Shape1 = nullptr;
    TShape *Shape2 = nullptr;
    TShape *Shape3 = nullptr;
    // The file list. The roles see it through Context(); the few that adapt the control itself
    // (its look, its mouse, its owner-data filling) are handed it when they are made.
    TVelmoraFileView *FileView = nullptr;
    // Watches the shown folder, so the list follows changes made by other programs.
    TShellChangeNotify *SHChangeNotify = nullptr;
    // The file list's drag source (also the clipboard writer) and drop target.
    TDropFileSource *DropSource = nullptr;
    TDropFileTarget *DropTarget = nullptr;

    // The command table's binding: every menu item, key and tool button runs its command
    // through it.
    TCommands &Commands() { return *FCommands; }
    // How every role sees the list, and what their commands share: operands, target, tree
    // files, dialogs, the sink.
    TCommandContext &Context() { return *FContext; }
    // The roles.
    TNavigation &Navigation() { return *FNavigation; }
    TViewCommands &View() { return *FView; }
    TFolderSettingsCommands &FolderSettings() { return *FFolderSettings; }
    TStatusPanels &Status() { return *FStatus; }
    TFileCommands &FileCommands() { return *FFileCommands; }
    TSelectionCommands &SelectionCommands() { return *FSelectionCommands; }
    TDragDropCommands &DragDrop() { return *FDragDrop; }
    TMenusAndToolBar &MenusAndToolBar() { return *FMenusAndToolBar; }
    TArchiveBrowsing &ArchiveBrowsing() { return *FArchiveBrowsing; }

    TArchiveCommands &ArchiveCommands() { return *FArchiveCommands; }
    TRenameCommands &RenameCommands() { return *FRenameCommands; }
    TSplitCommands &SplitCommands() { return *FSplitCommands; }
    TMainCommandSite &CommandSite() { return *FCommandSite; }
    TKeyboard &Keyboard() { return *FKeyboard; }
    TFunctionBar &FunctionBar() { return *FFunctionBar; }
    TCommandPanel &CommandLine() { return *FCommandPanel; }
    TFavoritesCommands &Favorites() { return *FFavorites; }
    TSystemMenuCommands &SystemMenu() { return *FSystemMenu; }

    void FormShow(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
    void FormDestroy(TObject *Sender);
    void FormResize(TObject *Sender);
    // Places the window and shows the start folder.
    void RestoreWindowAndFolder();
    // Reads the [Option] settings again and applies them: the file list's font, view options and
    // colour set, the window title and the folder watcher. At start and after the preferences.
    void LoadOptions();
    // The application's message hook.
    void AppMessage(MSG &Msg, bool &Handled);
    void Dispatch(TMessage &Message) override;
    // The keyboard's (TKeyboard::IsShortCut): the keys that edit the text of a focused edit box
    // run no menu command.
    bool IsShortCut(TWMKey &Key) override;

    // The settings file, open for the life of the window.
    TIniFile *IniFile() const { return FIniFile.get(); }
    // The [Option] settings as LoadOptions read them last (the roles read theirs here), and the
    // [Window] settings as read at start.
    const TOptions &Options() const { return FOptions; }
    const TWindowSettings &WindowSettings() const { return FWindowSettings; }

    // The list shows an archive (owner-data mode) instead of a disk folder.
    bool InArchive() const { return FArchive != nullptr; }
    // The archive shown in the list (nullptr outside archive mode).
    TArchive *Archive() const { return FArchive.get(); }
    // Leaves archive mode: the list back to the disk, the archive object freed.
    void CloseArchiveObject();
    // Setting the archive shown frees the one held before.
    void SetArchive(std::unique_ptr<TArchive> Value);

    // The tool bar's and the status area's visibility ([Window] Toolbar and Status, the View
    // menu).
    bool ToolbarVisible() const;
    void SetToolbarVisible(bool Value);
    bool StatusBarVisible() const;
    void SetStatusBarVisible(bool Value);
    // The type-ahead text in capitals, for the tool bar's find panel.
    const AnsiString &FindCaption() const { return FFindCaption; }
    void ShowFindText(const AnsiString &Text);

    // What the menus check and enable now.
    TViewState ViewState() const;
    TMenuState MenuState() const { return MenuStateOf(ViewState()); }

    // Plays "complete.wav" from the program folder when [Option] Sound is on.
    void PlayCompletionSound();

    // The shell context menu while one is shown; the list's window procedure hands it the
    // messages its owner-drawn items need.
    vcl::ComPtr<IContextMenu2> &ShellMenu() { return FShellMenu; }
    // The run's own temporary folder: archive members opened, viewed or dragged out are
    // extracted there; it goes when the window does.
    TProgramTempFolder &ProgramTemp() { return *FProgramTemp; }

    // The smallest size the user (or the program) can give the window.
    static constexpr int MinWidth = 450;
    static constexpr int MinHeight = 400;

  private:
    void FileViewWndProc(TMessage &Message);
    // Hands the drag-and-drop role the menus it shows.
    void ConnectDragDropMenus();
    // Hands the favourites role its menu and tool button, and the menus' owner drawing.
    void ConnectFavoritesMenu();
    void ColorShapes();
    // The file list's keys, the form's shortcut event and the address box's focus events.
    void ConnectKeys();

    std::unique_ptr<TArchive> FArchive;
    std::unique_ptr<TProgramTempFolder> FProgramTemp;
    // The shell context menu while one is shown.
    vcl::ComPtr<IContextMenu2> FShellMenu;
    // The file list's own window procedure, called for every message the form does not take.
    TWindowProc FOldFileViewProc;
    std::unique_ptr<TIniFile> FIniFile;
    TOptions FOptions;
    TWindowSettings FWindowSettings;
    AnsiString FFindCaption;
    // The system's critical-error boxes stay off while the window is up.
    std::unique_ptr<vcl::ErrorModeScope> FErrorMode;

    std::unique_ptr<TCommands> FCommands;
    std::unique_ptr<TCommandContext> FContext;
    std::unique_ptr<TStatusPanels> FStatus;
    std::unique_ptr<TFolderSettingsCommands> FFolderSettings;
    std::unique_ptr<TViewCommands> FView;
    std::unique_ptr<TNavigation> FNavigation;
    std::unique_ptr<TFileCommands> FFileCommands;
    std::unique_ptr<TSelectionCommands> FSelectionCommands;
    std::unique_ptr<TDragDropCommands> FDragDrop;
    std::unique_ptr<TMenusAndToolBar> FMenusAndToolBar;
    std::unique_ptr<TArchiveBrowsing> FArchiveBrowsing;

    std::unique_ptr<TArchiveCommands> FArchiveCommands;
    std::unique_ptr<TRenameCommands> FRenameCommands;
    std::unique_ptr<TSplitCommands> FSplitCommands;
    std::unique_ptr<TMainCommandSite> FCommandSite;
    std::unique_ptr<TKeyboard> FKeyboard;
    std::unique_ptr<TFunctionBar> FFunctionBar;
    std::unique_ptr<TCommandPanel> FCommandPanel;
    std::unique_ptr<TFavoritesCommands> FFavorites;
    std::unique_ptr<TSystemMenuCommands> FSystemMenu;
};

extern TMainForm *MainForm;
