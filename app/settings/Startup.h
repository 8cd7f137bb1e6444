// The start-up rules of the main window, kept apart from the window so that they can be tested
// directly: the saved window placement, the start-folder parameter of the command line, the
// choice of the start folder and the "last.dir" file.
#pragma once

#include "framework/Types.h"

#include <optional>
#include <vector>

// The [Window] "File" value: "maximised,left,top,width,height".
struct TWindowPlacement
{
    bool Maximized = false;
    int Left = 100;
    int Top = 100;
    int Width = 550;
    int Height = 500;
};

// Reads a placement value. A field that is missing, empty or not a number keeps its default
// (0,100,100,550,500), so a damaged or short value still gives a usable window.
TWindowPlacement ParseWindowPlacement(const AnsiString &Value);
// "%d,%d,%d,%d,%d" of the placement, as ParseWindowPlacement reads it back.
AnsiString FormatWindowPlacement(const TWindowPlacement &Placement);

// The start folder named on a command line: its parameter part, without one pair of
// surrounding double quotes (a folder with blanks arrives quoted); empty when there is none.
AnsiString StartFolderParameter(const AnsiString &CommandLine);

// The "last.dir" file: the per-drive last-folder lines ("C:\=C:\Windows"), then one line with
// the drive shown at close ("C:", or "\\server\share").
struct TLastDir
{
    std::vector<AnsiString> DriveFolders;
    AnsiString Drive; // empty when the file ends without a drive line
};
// Splits the file's text; blank lines are skipped, and a last line that is a name=value line
// is kept as a drive folder (the file was cut before its drive line), leaving Drive empty.
TLastDir SplitLastDir(const AnsiString &Text);
// The file's text for these lines, each ended by CR LF; the drive line is left out when empty.
AnsiString JoinLastDir(const TLastDir &LastDir);

// The file's lines at close: the drive lines saved before (Saved, as read back now), each with
// the folder this run remembers for its drive (DriveFolders, "C:\=C:\Windows"; drives compared
// without regard to case), then the drives only this run knows, in its order; the drive line is
// Drive, the drive shown at close. A run that never read the file (one started with a folder on
// the command line) knows only the drives it visited: the others must not be lost.
TLastDir MergeLastDir(const TLastDir &Saved, const std::vector<AnsiString> &DriveFolders,
                      const AnsiString &Drive);

// The [Option] settings that decide the start folder.
struct TStartOptions
{
    bool StartDir = false;     // always start in Start
    AnsiString Start = "C:\\"; // the fixed start folder
    bool SaveLastDir = true;   // keep "last.dir"
};

// What the main window does to show its first folder, in this order: show Folder (when not
// empty), fill the file list's per-drive list with DriveFolders, then change to Drive (when not
// empty). When the list still shows no folder after that, it shows "C:\".
struct TStartPlan
{
    AnsiString Folder;
    std::vector<AnsiString> DriveFolders;
    AnsiString Drive;
};

// Chooses the start: the command-line folder when Parameter names an existing folder (then
// "last.dir" is not read at all); else Start when StartDir is set; and with SaveLastDir the
// per-drive list of "last.dir" (LastDirText, absent when the file is missing), whose drive line
// is used only when StartDir is off.
TStartPlan ChooseStartFolder(const AnsiString &Parameter, bool ParameterIsFolder,
                             const TStartOptions &Options,
                             const std::optional<AnsiString> &LastDirText);
