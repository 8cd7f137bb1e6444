// The stored form of a user function key and the internal command table, shared by the
// function-key editor and the main window that runs the keys.
//
// A function-key string (the value of "F2".."F8" or "^F1".."^F11" in [Function]) is one of
//   #name                 an internal command, for example "#copy"
//   program params        a command line; the program may be in double quotes
// either optionally preceded by a display name in square brackets: "[Edit]#textedit",
// "[Notepad]notepad.exe !.!". The bracketed name is only the caption.
//
// A string is at most MaxFunctionStringLength characters long.
#pragma once

#include "framework/Types.h"

#include <cstddef>

constexpr std::size_t MaxFunctionStringLength = 255;

// The internal commands; the id is the position in the table.
enum TFunctionCommand
{
    fcCopy,
    fcMove,
    fcDelete,
    fcRename,
    fcNewFolder,
    fcSelectAll,
    fcTextView,
    fcAttrib,
    fcAddCopy,
    fcExtract,
    fcDesktop,
    fcMyDoc,
    fcFindNext,
    fcTextEdit,
    fcAddMove,
    fcRefresh,
    fcNone // every unknown name; does nothing
};
constexpr int FunctionCommandCount = fcNone + 1;

// The stored name of a command id ("copy" .. "refresh", "none"); empty outside 0..16.
AnsiString GetFunctionName(int Id);
// The id of a name: one leading "#" dropped, compared in lower case; fcNone for any other
// name, also for one of 32 characters or more.
int GetFunctionId(const AnsiString &Name);

// The string without its bracketed display name. A string that begins with "[" but has no
// "]" gives an empty command: nothing runs.
AnsiString GetFunctionCommand(const AnsiString &S);
// False when the string names an internal command ("#..." after an optional bracketed name);
// an empty or one-character string counts as a program. A "]" decides only when the string
// begins with "[".
bool IsProgramCommand(const AnsiString &S);
// Whether a display name can be stored in brackets and read back as it is: it holds no "]"
// (the first "]" ends the name, the rest would be read as the command).
bool IsStorableDisplayName(const AnsiString &Name);
// The short caption: the bracketed name; else the command name after "#"; else the program's
// file name without folder and extension ("C:\Tools\ed.exe" -> "ed").
AnsiString GetFunctionCaption(const AnsiString &S);
