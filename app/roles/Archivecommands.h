// The main window's archive commands: Extract and Extract To (archives selected on disk, or
// members of the archive shown in the list), Install (a setup package unpacked to a temporary
// folder, its setup program started, the folder deleted afterwards), Add to Archive and Move to
// Archive, View Text and Edit Text (members too), Archive Properties and Empty Temp Folder.
//
// Every extraction goes through ExtractArchive, which hands the file to the program's one
// extraction routine (ExtractArchiveFile) with this role's callbacks and progress window; the
// window is closed again (and the main window enabled) on every path, and the members that
// failed are named in one box.
//
// The role sees the main window's list, settings and services through the command context
// (Commandcontext.h) and asks the user through TArchivePrompts, so that tests drive the
// commands with a fake context and scripted answers. Its rules (the
// temporary-folder check, the archive class of a kind, names and targets, the setup program)
// are free functions below.
#pragma once

#include "app/settings/Settings.h"
#include "framework/Types.h"
#include "operations/Extraction.h"

#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>

class TArchive;
class TCommandContext;
class TCustomForm;
class TFile;
class TIniFile;
class TObject;
class TOperationSink;
class TStringList;

// ---- Rules ----------------------------------------------------------------------------------

// Whether Path may be emptied or filled as the temporary folder: not empty, absolute ("X:\..."
// or "\\server\share\..."), without "." or ".." components, not a drive's or share's root, and
// neither the Windows folder, the profile folder nor a folder that holds either of them (all
// compared without regard to case or a trailing backslash).
bool IsSafeTempFolder(const AnsiString &Path, const AnsiString &WindowsFolder,
                      const AnsiString &ProfileFolder);

// The extension of an archive format (0 ZIP, 1 RAR, 2 ARJ, 3 ACE): ".zip", ".rar", ".arj",
// ".ace"; empty for any other index.
AnsiString ArchiveExtension(int Format);
// Name with the format's extension appended unless it already ends in it (any case).
AnsiString ArchiveFileNameFor(const AnsiString &Name, int Format);

// The archiver programs of the settings, as the archive objects take them.
TArchiverPrograms ArchiverPrograms(const TProgramSettings &Programs);
// NewArchive (the program's one archive factory) with the archiver programs of the settings.
std::unique_ptr<TArchive> MakeArchive(std::uint8_t Kind, TOperationSink &Sink,
                                      const TProgramSettings &Programs);

// The folder Extract To makes for an archive: the shown folder joined with the archive's name
// without its extension ("C:\x" and "C:\dl\a.zip" give "C:\x\a").
AnsiString ExtractToFolder(const AnsiString &ShownFolder, const AnsiString &ArchivePath);

// The setup program Install starts from Folder (where the package was unpacked): with a
// member focused inside an archive whose extension is "exe" (any case), that member at its
// path inside the archive (CurrentFolder joined with its name); otherwise "setup.exe" in
// Folder when Exists says so, else "install.exe" there, else empty.
AnsiString InstallProgram(const AnsiString &Folder, const AnsiString &FocusedMember,
                          const std::function<bool(const AnsiString &)> &Exists);

// The parameter that hands a file to the viewer or editor: its path in double quotes.
AnsiString TextFileParameter(const AnsiString &Path);

// The archive name the add dialog proposes: the focused item's name without its extension,
// or, with the focus on a drive item, on ".." or on nothing, the shown folder's name; a
// drive's root gives its letter. Never empty ("Archive" when there is nothing else).
AnsiString ProposedArchiveName(const TFile *Focused, const AnsiString &ShownFolder);

// Conflict answers carried from one archive of a run to the next: an "All" answer to
// overwrite or skip stays; anything else (a Cancel too) is asked again.
int CarriedFlags(int Flags);

// ---- What the role asks the user -------------------------------------------------------------

// The add dialog's preset (in) and answer (out).
struct TAddArchiveAnswer
{
    AnsiString Caption;
    AnsiString FileName;
    int Format = 0;
    int Compression = 1;
    bool Recursive = false;
    AnsiString Volume; // as typed or chosen ("None", "1440 KB"...)
    AnsiString Password;
};

// What the properties dialog shows.
struct TArchiveTotals
{
    AnsiString FileName; // the archive's name part
    AnsiString Count;
    AnsiString OriginalSize;
    AnsiString PackedSize;
    int Ratio = 0;   // percent
    AnsiString Path; // the whole path (for the file type's icon)
};

// The progress window of extraction and compression.
class TArchiveProgressView
{
  public:
    virtual ~TArchiveProgressView() = default;
    // Shows the window over Owner (which it disables) for Count members, bytes counted.
    virtual void Show(TCustomForm *Owner, const AnsiString &Caption, const AnsiString &Source,
                      const AnsiString &Target, int Count) = 0;
    virtual void SetSource(const AnsiString &Text) = 0;
    // "<name> (<size> bytes)" of a member that starts; one more done.
    virtual void StartMember(const AnsiString &Text) = 0;
    virtual void Advance(std::uint64_t Bytes) = 0;
    virtual void SetTotalCount(int Count) = 0;
    virtual void SetTotalBytes(std::uint64_t Bytes) = 0;
    // Closes the window and enables its owner again; harmless when it is not up.
    virtual void Close() = 0;
    virtual bool Cancelled() = 0;
    virtual void ProcessMessages() = 0;
};

struct TArchivePrompts
{
    // The add dialog; false for Cancel.
    std::function<bool(TAddArchiveAnswer &Answer)> AskAdd;
    std::function<void(const TArchiveTotals &Totals)> ShowProperties;
    // The three-button question of Empty Temp Folder: 8 "&Delete", 6 Yes, 7 No, 2 Cancel.
    std::function<int(const AnsiString &Text, int DefaultButton)> Confirm;
    // A message box: the button pressed.
    std::function<int(const AnsiString &Text, const AnsiString &Caption, UINT Flags)>
        ShowMessageBox;
    // The name-conflict question for a member (no rename): the answer bits.
    std::function<int(const TFile *Member, char *Path)> AskFileExists;
    // Starts a program without waiting: 0 when it started, else the system's error code.
    std::function<unsigned long(const AnsiString &File, const AnsiString &Parameters)> Run;
    // Deletes the paths (folders whole): to the recycle bin or for good.
    std::function<void(const TStringList &Paths, bool Recycle)> DeleteItems;
    // The system's temporary folder, the Windows folder and the user's profile folder.
    std::function<AnsiString()> TempFolder;
    std::function<AnsiString()> WindowsFolder;
    std::function<AnsiString()> ProfileFolder;
    // The progress window (not owned).
    TArchiveProgressView *Progress = nullptr;
};

// The program's windows: the add and properties dialogs, ConfirmDialog, the application's
// message box, AskFileExists, ExecuteFile, TFileDelete and the progress window fCopying, all
// over Owner. The add dialog stores its choices in IniFile.
TArchivePrompts WindowArchivePrompts(TCustomForm *Owner, TIniFile *IniFile);

// ---- The role ---------------------------------------------------------------------------------

class TArchiveCommands
{
  public:
    TArchiveCommands(TCommandContext &Context, TArchivePrompts Prompts, TOperationSink &Sink);
    ~TArchiveCommands();

    // Extracts Names (member paths with their TFile; nullptr: everything) of the archive at
    // Path into Target through ExtractArchiveFile. Flags carries the conflict answers in and
    // out. False when anything failed (it was shown).
    bool ExtractArchive(const AnsiString &Path, const AnsiString &Target, int &Flags,
                        const TStringList *Names);
    void ExtractSelection(bool ToFolders);
    // Makes or extends the archive FileName (relative to the disk folder shown) of Format with
    // Names; returns the archive's final path. Failed (when given) is set when the archiver
    // program did not do its work (the reason was shown).
    AnsiString CreateArchive(const AnsiString &FileName, int Format, bool Move,
                             const TStringList &Names, bool Recurse, int Level, int VolumeSize,
                             const AnsiString &Password, bool *Failed = nullptr);
    void AddToArchive(bool Move);
    void ViewOrEditText(bool Edit);

    // The archive objects' callbacks.
    void ArchiveProgress(TObject *Sender, std::uint8_t Kind, std::int64_t Value, const char *Name);
    void ArchiveChangeVolume(const char *VolumeName, int *Mode);
    void ArchiveFileExists(TObject *Sender, TFile *Member, int *Flags, char *Path);

    // The menu handlers; items that share one are told apart by their Tag.
    void Extract1Click(TObject *Sender);   // Archive > Extract, context Extract
    void Extract3Click(TObject *Sender);   // archive pop-up Extract
    void Extractto2Click(TObject *Sender); // context Extract to
    void Install1Click(TObject *Sender);
    void AddToArchive1Click(TObject *Sender); // Tag 1: Move to Archive
    void Properties2Click(TObject *Sender);
    void ViewText1Click(TObject *Sender); // Tag 1: Edit Text
    void EmptyTempFolder1Click(TObject *Sender);

    TArchivePrompts &Prompts() { return FPrompts; }

  private:
    // The temporary folder when it is safe to use; else empty, after telling the user.
    AnsiString CheckedTempFolder();
    void ShowUnsafeTempFolder(const AnsiString &Path);

    TCommandContext &FContext;
    TArchivePrompts FPrompts;
    TOperationSink &FSink;
};
