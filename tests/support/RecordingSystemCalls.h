// The system commands' entry points for tests: each writes its arguments to Log as a line and
// answers as set up, instead of starting programs, showing the system's dialogs or asking the
// real drives and shell folders.
#pragma once

#include "app/roles/Systemcommands.h"
#include "framework/SysUtils.h"

#include <windows.h>
#include <functional>
#include <vector>

namespace fwtest
{

class RecordingSystemCalls
{
  public:
    // The item-id list SpecialFolderLocation hands out: "bin" in the log, "?" any other.
    static LPITEMIDLIST BinList() { return reinterpret_cast<LPITEMIDLIST>(0x5678); }

    std::vector<AnsiString> Log;
    // How a window stands in the log ("owner", "app"); "?" for every window while unset.
    std::function<AnsiString(HWND Wnd)> WindowName;

    // --- The answers
    bool RunAnswer = true;
    int MessageBoxAnswer = IDOK;
    DWORD DialogAnswer = NO_ERROR; // of the connect and disconnect dialogs
    bool LocationFails = false;    // SpecialFolderLocation finds no list
    DWORD Drives = 0;              // the logical drives, bit 0 for A:
    // The type of a drive by its root ("C:\"); every drive fixed while unset.
    std::function<UINT(const AnsiString &Root)> DriveTypeOf;
    // A shell folder's path by its value name ("Desktop"); none while unset.
    std::function<AnsiString(const AnsiString &ValueName)> ShellFolderOf;

    // Puts the recorder's entry points into Calls; the recorder must outlive their use.
    void Install(TSystemCalls &Calls)
    {
        const auto window = [this](HWND Wnd) { return WindowName ? WindowName(Wnd) : "?"; };
        Calls.Run = [this](const AnsiString &File, const AnsiString &Parameters) {
            Log.push_back("Run " + File + " | " + Parameters);
            return RunAnswer;
        };
        Calls.MessageBoxCall = [this](const AnsiString &Text, const AnsiString &Caption,
                                      UINT Flags) {
            Log.push_back(
                Format("MessageBox %s | %s | 0x%X", Caption.c_str(), Text.c_str(), Flags));
            return MessageBoxAnswer;
        };
        Calls.ConnectionDialog = [this, window](HWND Wnd, DWORD Type) {
            Log.push_back(Format("Connect %s %lu", window(Wnd).c_str(), Type));
            return DialogAnswer;
        };
        Calls.DisconnectDialog = [this, window](HWND Wnd, DWORD Type) {
            Log.push_back(Format("Disconnect %s %lu", window(Wnd).c_str(), Type));
            return DialogAnswer;
        };
        Calls.EmptyRecycleBin = [this, window](HWND Wnd, LPCSTR Root, DWORD Flags) {
            Log.push_back(Format("EmptyRecycleBin %s %s %lu", window(Wnd).c_str(),
                                 Root ? Root : "(all)", Flags));
            return S_OK;
        };
        Calls.SpecialFolderLocation = [this, window](HWND Wnd, int Folder, LPITEMIDLIST *List) {
            Log.push_back(Format("SpecialFolderLocation %s %d", window(Wnd).c_str(), Folder));
            *List = LocationFails ? nullptr : BinList();
            return LocationFails ? E_FAIL : S_OK;
        };
        Calls.ShellExecuteEx = [this, window](SHELLEXECUTEINFOA *Info) {
            Log.push_back(Format("ShellExecuteEx size=%d mask=0x%lX %s verb=%s list=%s show=%d",
                                 int(Info->cbSize == sizeof *Info), Info->fMask,
                                 window(Info->hwnd).c_str(), Info->lpVerb,
                                 Info->lpIDList == BinList() ? "bin" : "?", Info->nShow));
            return TRUE;
        };
        Calls.FreeIdList = [this](LPITEMIDLIST List) {
            Log.push_back(List == BinList() ? "Free bin" : "Free ?");
        };
        Calls.FormatDrive = [this, window](HWND Wnd, char Drive, bool Quick) {
            Log.push_back(Format("FormatDrive %s %c quick=%d", window(Wnd).c_str(), Drive, Quick));
        };
        Calls.LogicalDrives = [this] { return Drives; };
        Calls.DriveType = [this](const AnsiString &Root) {
            return DriveTypeOf ? DriveTypeOf(Root) : UINT(DRIVE_FIXED);
        };
        Calls.ShellFolderPath = [this](const AnsiString &Name) {
            Log.push_back("ShellFolderPath " + Name);
            return ShellFolderOf ? ShellFolderOf(Name) : AnsiString();
        };
        Calls.CreateShortcut = [this](const AnsiString &Target, const AnsiString &Folder) {
            Log.push_back("CreateShortcut " + Target + " | " + Folder);
            return 1;
        };
        Calls.HtmlHelp = [this, window](HWND Wnd, LPCSTR File, UINT Command, DWORD_PTR Data) {
            Log.push_back(Format("HtmlHelp %s %s %u %lu", window(Wnd).c_str(), File, Command,
                                 static_cast<unsigned long>(Data)));
            return HWND(nullptr);
        };
    }
};

} // namespace fwtest
