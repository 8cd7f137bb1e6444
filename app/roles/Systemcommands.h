// The main window's system commands: the tools started through the shell (control panel,
// add/remove programs, disk copy, open with), the network drive dialogs, the recycle bin (open
// and empty), formatting a drive, a shortcut on the desktop, the user's shell folders and the
// help file. They need no window of their own: the main window's handlers call them with its
// handle and act on the answer (reloading the list after a network drive changed, say).
//
// Every platform entry point is reached through one TSystemCalls, whose members default to the
// real calls; tests hand in fakes and check the arguments. Several of these tools are stubs
// or missing on some systems (formatting, disk copy and the network drive dialogs under Wine,
// the help viewer where it is not installed): the commands then do nothing visible, and
// report nothing of their own.
//
// This unit belongs to the main window (it is the body of its menu commands), not to the
// services: the service helpers it calls (ExecuteFile, CreateShortcut, FormatDrive...) are in
// services/ and are the seam's defaults.
#pragma once

#include "framework/Types.h"

#include <windows.h>
#include <functional>
#include <shlobj.h>

struct TSystemCalls
{
    // Starts a program with parameters, an empty working folder and without waiting
    // (Fileutil::ExecuteFile); true when the shell accepted it.
    std::function<bool(const AnsiString &File, const AnsiString &Parameters)> Run;
    // The application's message box (owned by the active window); the button pressed.
    std::function<int(const AnsiString &Text, const AnsiString &Caption, UINT Flags)>
        MessageBoxCall;
    // WNetConnectionDialog / WNetDisconnectDialog.
    std::function<DWORD(HWND Owner, DWORD Type)> ConnectionDialog;
    std::function<DWORD(HWND Owner, DWORD Type)> DisconnectDialog;
    // SHEmptyRecycleBinA: the documented way to empty the bin.
    std::function<HRESULT(HWND Owner, LPCSTR RootPath, DWORD Flags)> EmptyRecycleBin;
    // SHGetSpecialFolderLocation, ShellExecuteExA, and freeing a list with the shell allocator.
    std::function<HRESULT(HWND Owner, int Folder, LPITEMIDLIST *List)> SpecialFolderLocation;
    std::function<BOOL(SHELLEXECUTEINFOA *Info)> ShellExecuteEx;
    std::function<void(LPITEMIDLIST List)> FreeIdList;
    // The shell's format dialog for a drive letter (Fileutil::FormatDrive).
    std::function<void(HWND Owner, char Drive, bool Quick)> FormatDrive;
    // Drive facts: GetLogicalDrives, and the drive type of a root ("C:\").
    std::function<DWORD()> LogicalDrives;
    std::function<UINT(const AnsiString &Root)> DriveType;
    // The user's shell folder by value name (Fileutil::GetShellFolderPath).
    std::function<AnsiString(const AnsiString &ValueName)> ShellFolderPath;
    // Fileutil::CreateShortcut: 1 when written, else a negative status.
    std::function<int(const AnsiString &Target, const AnsiString &Folder)> CreateShortcut;
    // HtmlHelpA of "hhctrl.ocx", loaded the first time it is needed and kept for the run;
    // does nothing (and returns nullptr) when the library or the entry is missing.
    std::function<HWND(HWND Caller, LPCSTR File, UINT Command, DWORD_PTR Data)> HtmlHelp;

    // The real calls.
    TSystemCalls();
};

// The real calls, made once.
const TSystemCalls &SystemCalls();

// An entry point of a library loaded at run time: the library is loaded (and kept) when the
// entry is found; nullptr, with nothing kept loaded, when either is missing.
FARPROC LoadRunTimeEntry(const char *Library, const char *Entry);

// "control.exe".
bool RunControlPanel(const TSystemCalls &Calls = SystemCalls());
// "rundll32.exe" "shell32.dll,Control_RunDLL appwiz.cpl".
bool RunAddRemovePrograms(const TSystemCalls &Calls = SystemCalls());
// Asks for the source disk ("Insert source disk you want to copy and click OK button.",
// captioned "Disk Copy", OK only), then "rundll32.exe" "diskcopy.dll,DiskCopyRunDll".
bool RunDiskCopy(const TSystemCalls &Calls = SystemCalls());
// "rundll32.exe" "shell32.dll,OpenAs_RunDLL <path>"; nothing for an empty path.
bool RunOpenWith(const AnsiString &Path, const TSystemCalls &Calls = SystemCalls());

// The network drive dialogs for disk resources. True when the dialog answered NO_ERROR: a
// drive was connected or disconnected, and the list should be reloaded.
bool MapNetworkDrive(HWND Owner, const TSystemCalls &Calls = SystemCalls());
bool DisconnectNetworkDrive(HWND Owner, const TSystemCalls &Calls = SystemCalls());

// Opens the recycle bin's folder window ("open" on its item-id list, shown normally); the list
// is freed on every path. True when the shell accepted it.
bool OpenRecycleBin(HWND Owner, const TSystemCalls &Calls = SystemCalls());
// Empties the recycle bins of all drives, with the shell's own confirmation, progress and
// sound. The shell's result (S_OK when emptied or already empty).
HRESULT EmptyRecycleBin(HWND Owner, const TSystemCalls &Calls = SystemCalls());

// The drives the format command does not offer, as the drive chooser's exclusion text: the
// letters of the remote (4), CD-ROM (5) and RAM (6) drives, then "/" for the network row.
AnsiString FormatExcludedDrives(const TSystemCalls &Calls = SystemCalls());
// Warns (string 522 captioned 523, Yes and No, warning icon) and on Yes opens the shell's
// format dialog for Drive's letter, full format. True when the dialog was opened.
bool FormatDriveAfterWarning(HWND Owner, char Drive, const TSystemCalls &Calls = SystemCalls());

// A shortcut to Path in the user's desktop folder: CreateShortcut's status, or
// HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND) when the desktop folder cannot be found (a
// shortcut must not land in the current folder instead) or Path is empty.
int CreateShortcutToDesktop(const AnsiString &Path, const TSystemCalls &Calls = SystemCalls());

// The user's shell folder of the Desktop / My Documents commands by the item's tag: 0
// "Desktop", 1 "Start Menu", 2 "Personal". Empty for other tags or when it cannot be found.
AnsiString UserShellFolder(int Tag, const TSystemCalls &Calls = SystemCalls());

enum THelpTopic
{
    htContents, // the help file itself
    htShortcut  // the shortcut-keys topic
};
// Shows the help file "velmora.chm" of ProgramFolder (given with its trailing backslash) or its
// shortcut-keys topic, owned by Caller (the application's window).
void ShowHelp(HWND Caller, const AnsiString &ProgramFolder, THelpTopic Topic,
              const TSystemCalls &Calls = SystemCalls());
