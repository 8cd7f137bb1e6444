// The command-line panel without a window: the words the program understands itself, the
// history of typed commands kept in "history.dat", and the panel's key and layout rules. The
// main window implements TCommandLineSite (drive changes, folders, format, launching); tests
// use a fake.
//
// Words, compared without regard to case (the first word of the line, or a quoted first part):
//   X:              with no parameters: the root of drive X
//   cd NAME         show the folder NAME; "cd.." the parent, "cd\" the drive's root, whatever
//                   follows them; cd without a name does nothing
//   md/mkdir NAME   make the folder NAME, relative names in the shown folder; without a name
//                   the syntax message
//   format X: [/q]  the system's format dialog for drive X (quick with "/q"); anything but a
//                   letter A-Z first gives the invalid-drive message
//   copy ARGS       "command /k copy ARGS"
//   exit            close the main window
//   anything else   run as a program
// The parameters are macro-expanded (Functionkeys.h) before the word is looked at, so
// "cd !\.." works. Double quotes around the names given to cd and md are dropped: a Windows
// name cannot hold one.
#pragma once

#include "app/rules/Functionkeys.h"

class TStrings;

class TCommandLineSite : public TCommandSite
{
  public:
    // The root of the drive letter (as typed).
    virtual void ChangeDrive(char Letter) = 0;
    // Shows a folder: a path, ".." (the parent) or "\" (the shown drive's root).
    virtual void ShowFolder(const AnsiString &Folder) = 0;
    // The system's format dialog for an upper-case drive letter.
    virtual void FormatDrive(char Letter, bool Quick) = 0;
    // Closes the main window (ends the program).
    virtual void CloseMainWindow() = 0;
};

enum class TCommandWord
{
    Nothing, // an empty line, or cd without a name
    ChangeDrive,
    ChangeFolder,
    MakeFolder,
    MakeFolderSyntax, // md or mkdir without a name
    Format,
    InvalidDrive, // format without a drive letter
    Copy,
    Exit,
    Run
};

struct TCommandLineAction
{
    TCommandWord Word = TCommandWord::Nothing;
    AnsiString Program; // Run, Copy: what to start
    AnsiString Params;  // Run, Copy: its parameters
    AnsiString Folder;  // ChangeFolder, MakeFolder: the name, quotes removed
    char Drive = 0;     // ChangeDrive (as typed), Format (upper case)
    bool Quick = false; // Format: "/q" among the parameters
};

// What a line does, given its program word and its parameters after macro expansion.
TCommandLineAction ParseCommandWord(const AnsiString &Program, const AnsiString &Params);

// Runs a typed line: splits it, expands the parameters' macros (a cancelled parameter box runs
// nothing), then does what the word says through Site. Failures (a folder that cannot be made,
// a program that cannot be started, a line too long) are shown through ShowErrorMessage.
void RunCommandLine(TCommandLineSite &Site, const AnsiString &Text);

// Makes the folder Name (relative to Folder unless it has a drive or starts with "\"); 0 or
// the Win32 error code.
unsigned long MakeFolder(const AnsiString &Folder, const AnsiString &Name);

// ---- History --------------------------------------------------------------------------------

constexpr int CommandHistoryCapacity = 10;
// A line after it ran: only a typed (not chosen from the list), non-empty line is kept; when
// the history is full the oldest goes. Repeated lines are kept again.
void AddCommandHistory(TStrings &History, const AnsiString &Text, bool ChosenFromList);
// Reads "history.dat", oldest first; of a longer file the last CommandHistoryCapacity lines.
// A missing or unreadable file gives an empty history.
void LoadCommandHistory(TStrings &History, const AnsiString &FileName);
// Writes the history, one line each; false when the file cannot be written.
bool SaveCommandHistory(const TStrings &History, const AnsiString &FileName);

// ---- The panel -------------------------------------------------------------------------------

enum class TCommandKey
{
    Pass, // the box handles it
    Run,  // leave the command line, then run the line
    Leave // leave the command line without running anything
};
// Enter and Esc while the drop-down list is closed; both are consumed then.
TCommandKey CommandKeyAction(char Key, bool DroppedDown);

struct TCommandPanelLayout
{
    int RunLeft;
    int CommandWidth;
};
// The Run button 3 pixels from the panel's right edge, the box up to 6 pixels before it.
TCommandPanelLayout CommandPanelLayout(int PanelWidth, int CommandLeft, int RunWidth);
