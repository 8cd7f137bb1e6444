// TFileCopy: copies or moves the selection into one target folder. It copies the bytes itself,
// carries attributes and the last-write time, checks free space first, refuses to put a folder
// inside itself, and asks its owner through OnFileExists when a name is taken. A move within a
// drive renames; a move to another drive copies each entry and deletes its source afterwards.
#pragma once

#include "operations/Operation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TFileCopy : public TFileFunction
{
  public:
    TFileCopy(HWND AOwner, TOperationSink &ASink);
    ~TFileCopy() override;

    // Asked on every name conflict; the entry is then tried again with the answer.
    TFileExistsEvent OnFileExists;
    // Set by each run from the selection: bytes and files (folders counted by their files).
    std::uint64_t TotalBytes = 0;
    int TotalCount = 0;
    // The answer bits of the current conflict (feOverwrite, feSkip, ...).
    int ConflictFlags = 0;
    // The copies do not get the read-only attribute.
    bool ClearReadOnly = false;

    // Run over the whole selection; return the last entry's result (-1 from Move when the
    // target drive has not enough free space).
    int Copy(const AnsiString &Target);
    int Move(const AnsiString &Target);
    // Where entry Index went in the last run: the target folder with the entry's name, or the
    // path a Rename answer to a name conflict gave it. Empty before the first run and out of
    // range.
    AnsiString GetItemTarget(int Index) const;

    // The steps.
    int CopyOneFile(const AnsiString &Source, const AnsiString &Target);
    int CopyFolder(const AnsiString &Source, const AnsiString &Target);
    int CopyFolderContents(const AnsiString &Source, const AnsiString &Target);
    int MoveFolder(const AnsiString &Source, const AnsiString &Target);
    int MoveFolderContents(const AnsiString &Source, const AnsiString &Target);
    bool HasFreeSpace(const AnsiString &Target);

  private:
    int Run(const AnsiString &Target, bool Moving);
    // Asks the owner about Source meeting the existing Target until it gives an answer; a
    // rename answer replaces Target. False when the user cancelled.
    bool AskOwner(const AnsiString &Source, AnsiString &Target);
    // Copies or moves a file or folder met inside a folder being copied or moved
    // (SourceAttributes as the folder's listing gave them), asking the owner about that item
    // itself when its name is taken.
    int InnerEntry(const AnsiString &Source, const AnsiString &Target, DWORD SourceAttributes,
                   bool Moving);
    // Copies or moves the folder Source as Target, where Existing are the attributes of what is
    // there already (INVALID_FILE_ATTRIBUTES for nothing): skipped, merged or created by the
    // answer. A move then removes Source when nothing of it stayed.
    int FolderInto(const AnsiString &Source, const AnsiString &Target, DWORD Existing, bool Moving);
    // Copies or moves every entry of Source into the existing folder Target.
    int FolderContents(const AnsiString &Source, const AnsiString &Target, bool Moving);
    // What the gauge counts for the folder Source left out by a Skip answer.
    void SkipFolderProgress(const AnsiString &Source, bool Moving);
    int MoveEntry(const AnsiString &Source, const AnsiString &Target, bool IsFolder);
    // CopyOneFile of a source whose attributes the caller has read already.
    int CopyOneFileWith(const AnsiString &Source, const AnsiString &Target, DWORD Attributes);
    // Creates the file that a copy replacing Target is written to before it takes Target's
    // place (see TMerge); Written receives its name.
    int CreateTemporary(const AnsiString &Target, TSeamHandle &File, AnsiString &Written);
    void MakeScratchFolder();
    void RemoveScratchFolder();
    // The attributes of an existing Target as its folder's listing gave them, else as asked for.
    DWORD TargetAttributes(const AnsiString &Target);
    int MoveOneFile(const AnsiString &Source, const AnsiString &Target);
    void ShowCopyWindow(const AnsiString &Caption, TCopyProgressMode Mode,
                        const AnsiString &Target);
    void HideCopyWindow();

    // Whether two paths name one file or folder, by identity (never by spelling).
    bool SameItem(const AnsiString &A, const AnsiString &B);
    // The same for a source file that is open already (its index costs no second open).
    bool SameItem(HANDLE Source, const AnsiString &SourcePath, const AnsiString &Target);
    // Whether two existing paths lie on one volume (a rename can move between them).
    bool SameVolume(const AnsiString &A, const AnsiString &B);
    // Whether Target is Source or lies below it, under any of their names.
    bool InsideItself(const AnsiString &Source, const AnsiString &Target);
    // The errors that name their items: a file and a folder of one name, the same item twice,
    // a name the code page cannot hold.
    // What every folder copy or move checks first (progress item, path lengths, a file in the
    // way, the folder itself or a folder inside it as the target); 0 to go on, with Existing
    // the target's attributes (INVALID_FILE_ATTRIBUTES when there is none).
    int CheckFolderTarget(const AnsiString &Source, const AnsiString &Target, DWORD &Existing);
    int Clash(const AnsiString &Source, const AnsiString &Target, bool SourceIsFolder);
    int OntoItself(const AnsiString &Source, const AnsiString &Target);
    // 0 when a rename reported done left nothing at Source, else the error naming Source.
    int RenamedAway(const AnsiString &Source, bool IsFolder);

    // One copy buffer for the whole run: a whole number of pages on a page boundary, the size
    // the file system moves fastest (a block of 0xFFFF bytes splits a page on every call).
    struct alignas(4096) TCopyBlock
    {
        char Bytes[0x10000];
    };
    std::unique_ptr<TCopyBlock> FBlock;
    // The entries of the target folder whose files a merge is replacing, by full path, listed
    // once for the folder: asking for each target's index alone opens it by name, which costs
    // more than the rest of replacing a small file.
    struct TListedTarget
    {
        std::uint64_t Index;
        DWORD Attributes;
    };
    std::unordered_map<AnsiString, TListedTarget> FTargets;
    // Where the files copied into one folder (the run's target, or a folder being merged) make
    // the temporary files of those they replace. Making a new name costs a search of its whole
    // folder (Wine looks at every entry for another case of it), so when many go into a folder
    // they are made in a scratch folder of their own inside it, held open, where the search
    // finds next to nothing; when few go, beside their targets, as making and removing that
    // folder would cost more than it saves. The number of the last name that was free is
    // kept, so that temporary files left behind by an earlier run are stepped over once, not
    // again for every file.
    struct TMerge
    {
        AnsiString Target; // with its last backslash, as ExtractFilePath gives it
        bool Large = false;
        // Whether the copy meets an entry of this name later (the scratch folder must not
        // take its name).
        std::function<bool(const AnsiString &Name)> Meets;
        bool ScratchTried = false;
        AnsiString ScratchPath;
        HANDLE Scratch = INVALID_HANDLE_VALUE;
        int Next = 1;
    };
    TMerge FMerge;
    // GetItemTarget's paths, one per Selection entry.
    std::vector<AnsiString> FItemTargets;
};
