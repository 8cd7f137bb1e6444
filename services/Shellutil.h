// Handing work to the Windows shell: opening documents and starting programs (optionally
// waiting for them), the properties sheet of a path, shortcut files, the paste effect a cut or
// copy left on the clipboard, and the current user's special folders.
//
// They live in namespace Fileutil with the other path, drive and file helpers, so that every
// service helper is called the same way (Fileutil::ExecuteFile). Each answers by value (false,
// a negative status, 0 or an empty text), never raises and never shows a message of its own.
// Paths longer than the Win32 limit (MAX_PATH including the terminating zero) are refused, not
// cut short: a cut path may name another file.
#pragma once

#include "framework/Types.h"

#include <cstdint>

namespace Fileutil
{

// Starts File through its default verb (opens a document with its program, starts a program),
// with the parameters and working folder given (either may be empty), shown normally. With Wait
// set it returns only when the started process has ended (or the application is terminating),
// handling the application's messages meanwhile so that the windows stay responsive. True when
// the shell accepted the request; false for a missing file, a document without a program, or a
// path too long, with the reason as the thread's last error (ERROR_NO_ASSOCIATION for a document
// without a program). With Wait and ExitCode given, *ExitCode receives the exit code of the process
// once it has ended (it stays 0 when there is no process to ask or the wait was cut short).
bool ExecuteFile(const AnsiString &File, const AnsiString &Parameters, const AnsiString &Folder,
                 bool Wait, unsigned long *ExitCode = nullptr);

// Opens the shell's (modeless) properties sheet of one path; true when the shell accepted it.
bool ShowProperties(const AnsiString &Path);

// The paste effect left on the clipboard (format "Preferred DropEffect") by the last cut or
// copy: 2 (move) when the move bit is set, else 1 (copy) when the copy bit is set, else 0 (no
// such format, or neither bit, or the clipboard cannot be opened).
std::uint8_t GetDropEffect();

// Writes "<Folder>\<name of Target>.lnk" (the target's extension kept: "app.exe.lnk"), a
// shortcut to Target that starts in the target's folder. Returns 1 when the file was written,
// else a negative status (the failing COM result; a path too long gives
// HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE)).
int CreateShortcut(const AnsiString &Target, const AnsiString &Folder);

// The target of a shortcut file, in the short (8.3) form the shell link gives; empty when the
// file is not a readable shortcut or has no file-system target. The shell may show its search
// dialog when the target has moved.
AnsiString GetShortcutTarget(const AnsiString &ShortcutFile);

// The current user's special folder stored under the value name ("Desktop", "Start Menu",
// "Personal") in the registry key "Software\Microsoft\Windows\CurrentVersion\Explorer\Shell
// Folders"; empty when the key or the value is missing.
AnsiString GetShellFolderPath(const AnsiString &ValueName);

} // namespace Fileutil
