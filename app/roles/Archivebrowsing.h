// Archive browsing: a ZIP, RAR, ARJ or ACE file opened in the file list is shown like a folder.
// The main window holds the open archive object (TMainForm::Archive); while it is set the list
// is in owner-data mode and asks FileViewOwnerData for its entries instead of the disk. This
// role opens the archive, walks its folders, titles the list, opens a member (extracted to the
// program's temporary folder, then started), leaves the archive again, and owns the archive's
// pop-up menu.
//
// Walking never goes through the list's disk folder change: inside an archive Up, Root,
// Backspace, "\" and ".." are one ChangeArchiveFolder each, so a key never moves two levels.
//
// The pure rules (paths inside the archive, where a move goes and what it focuses, the title,
// what opening an item does) are the free functions below; the class translates them into
// calls on the list, through the command context (Commandcontext.h). The owner-data mode and
// the filling of the list with the members are the list control's own: the role holds the
// control for them.
#pragma once

#include "framework/Controls.h"
#include "framework/Types.h"

#include <cstdint>
#include <functional>
#include <memory>

class TArchive;
class TCommandContext;
class TFile;
class TMainForm;
class TMenuItem;
class TOperationSink;
class TPopupMenu;
class TStringList;
class TVelmoraFileView;

// --- Rules -----------------------------------------------------------------------------------

// The text the list shows as its folder: the archive file's path joined with the folder inside
// it ("C:\dl\a.zip" at the root, "C:\dl\a.zip\src\lib" inside).
AnsiString ArchiveViewFolder(const AnsiString &ArchiveFile, const AnsiString &CurrentFolder);

// An address that leads into an archive, as the list shows it: the archive file and the folder
// inside it ("" for its root).
struct TArchiveAddress
{
    AnsiString ArchiveFile;
    AnsiString Folder;
};
// Splits Path at the first of its components that names an archive (GetArcType) which IsFile
// finds as a file. ArchiveFile stays empty when no component does.
TArchiveAddress SplitArchiveAddress(const AnsiString &Path,
                                    const std::function<bool(const AnsiString &)> &IsFile);

// The list's title line: the last component of the folder inside the archive, or of the
// archive file's path at its root.
AnsiString ArchiveTitle(const AnsiString &ArchiveFile, const AnsiString &CurrentFolder);

// Where a move inside the archive goes from CurrentFolder ("" = the root), as the archive's
// own folder change takes it: ".." one level up, "\" or "" the root, "\a\b" absolute, anything
// else one level down. Whether the folder exists is the archive's question.
AnsiString ArchiveTargetFolder(const AnsiString &CurrentFolder, const AnsiString &Name);

// Whether Name leaves the archive instead of moving inside it: ".." at the archive's root.
bool LeavesArchive(const AnsiString &CurrentFolder, const AnsiString &Name);

// The entry to focus after a move: for ".." the folder just left; for "\" the top-level folder
// that held CurrentFolder; otherwise none ("").
AnsiString ArchiveFocusAfter(const AnsiString &CurrentFolder, const AnsiString &Name);

// What opening the focused entry does while an archive is shown.
enum TArchiveOpenAction
{
    aoNothing,
    aoChangeFolder,  // ChangeArchiveFolder with the entry's name
    aoClose,         // ".." at the archive's root: back to the disk folder that holds it
    aoCloseAndDrive, // a drive entry: leave the archive, then change to that drive
    aoOpenMember     // a file: extract it to the program's temporary folder and open it
};
// Kind is the entry's TFileKind (0 file, 1 folder, 2 drive).
TArchiveOpenAction ArchiveOpenAction(int Kind, const AnsiString &Name,
                                     const AnsiString &CurrentFolder);

// The member path of an entry of the shown folder, and where extracting it with its folders
// puts it under Target.
AnsiString MemberPathOf(const AnsiString &CurrentFolder, const AnsiString &EntryName);
AnsiString ExtractedMemberPath(const AnsiString &Target, const AnsiString &MemberPath);

// Whether an extracted member may be started: the file is there, and this extraction wrote it.
// A copy left from an earlier opening counts only when the user let it be replaced; a skipped,
// cancelled or failed extraction starts nothing.
bool MemberWasExtracted(bool ExistedBefore, bool ExistsAfter, int ConflictFlags);

// --- The role --------------------------------------------------------------------------------

class TArchiveBrowsing
{
  public:
    TArchiveBrowsing(TMainForm &Form, TVelmoraFileView &List);
    ~TArchiveBrowsing();

    // The list's pop-up menu while an archive is shown: "&Open", "&Extract", "E&xit".
    TPopupMenu *pmArchive = nullptr;
    TMenuItem *Open2 = nullptr;
    TMenuItem *Extract3 = nullptr;
    TMenuItem *Close1 = nullptr;

    // --- Operations --------------------------------------------------------------------------
    // Opens an archive file as a folder of the list, at Folder inside it ("" its root). False,
    // with the list as it was, for a file that is no archive or a folder the archive lacks.
    bool OpenArchive(const AnsiString &Path, const AnsiString &Folder = AnsiString());
    // Leaves the archive: the list back on the folder that holds it, the archive file focused.
    void CloseArchive();
    // Moves inside the archive: a folder entry's name, ".." or "\". ".." at the root leaves.
    void ChangeArchiveFolder(const AnsiString &Name);
    // Extracts the focused member to the program's temporary folder, replacing the copy of an
    // earlier opening, and starts it; a copy that cannot be started (no program for its type,
    // say) gets the error box naming it, as a file of the disk does.
    void OpenArchiveMember();
    // Opens the focused entry as the list's Enter or double click does inside an archive.
    void OpenFocused();
    // Extracts members of one archive file into Target: Names holds member paths (with their
    // TFile objects), or is null for everything. Flags carries the conflict answers of a run in
    // and out. The progress window is closed and the main window enabled again however the
    // extraction ends (a missing library, an unreadable archive or a cancel included). The
    // work is the program's one extraction routine (ExtractArchiveFile), which names failed
    // members in one box; false when anything failed.
    bool ExtractArchive(const AnsiString &Path, const AnsiString &Target, int &Flags,
                        const TStringList *Names);

    // --- Handlers ----------------------------------------------------------------------------
    void FileViewOwnerData(TObject *Sender, bool &Handled);
    void FileViewGetTitle(TObject *Sender, AnsiString &TextInfo);
    // The archive's keys in the list (no modifiers): Backspace and "." up (unless a type-ahead
    // search is being typed: then they edit it), "\" the archive's top, Esc leaves. Key is consumed
    // (set to 0) when it was one of them, so that the list's own Backspace does not move a second
    // level. Other keys and any key outside an archive pass unchanged.
    void FileViewKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
    void Open2Click(TObject *Sender);
    void Extract3Click(TObject *Sender);
    void Close1Click(TObject *Sender);
    void ArchiveProgress(TObject *Sender, uint8_t Kind, int64_t Value, const char *Name);
    void ArchiveChangeVolume(const char *VolumeName, int *Mode);
    void ArchiveFileExists(TObject *Sender, TFile *Member, int *Flags, char *Path);

    // --- Seams -------------------------------------------------------------------------------
    // Messages, questions and progress of the archive objects; WindowOperationSink().
    TOperationSink *Sink;
    // Starts an extracted member (LaunchProgram with no parameters: the shell's default verb, no
    // folder, not waiting): 0, or the Win32 error code, which the error box tells.
    std::function<unsigned long(const AnsiString &File)> LaunchFunc;
    // The folder members are opened from and dragged out of the archive through: the program's
    // temporary folder (TMainForm::ProgramTemp).
    std::function<AnsiString()> TempFolderFunc;
    // The conflict question of an extraction (AskFileExists in archive mode); answer bits.
    std::function<int(const TFile *Member, char *Path)> AskFileExistsFunc;
    // The next-volume question: true for Yes.
    std::function<bool(const AnsiString &Text)> AskVolumeFunc;

  private:
    TMainForm &FForm;
    TCommandContext &FContext;
    TVelmoraFileView &FList;
};
