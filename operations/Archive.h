// The base of the archive readers: the entry records of one archive, the folder tree their
// paths imply, the folder shown inside the archive, the totals, and the parameters and
// callbacks of the add and extract operations, which each archive kind implements.
//
// Lifetime: an archive object owns every TArchiveEntry in Files and Folders and frees them in
// its destructor. Names holds strings whose attached TFile objects belong to the caller.
//
// Member paths are keys with backslashes, no leading or trailing backslash and no "." or ".."
// components (the readers make stored names safe before they add them; see SafeMemberPath).
#pragma once

#include "framework/Classes.h"
#include "framework/StringList.h"
#include "framework/Types.h"
#include "operations/Operation.h"

#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TFile;
class TFiles;

// One archive member or folder: a fixed 280-byte record.
struct TArchiveEntry
{
    char Name[256];        // last path component, NUL-terminated, cut to 255 bytes
    uint32_t OriginalSize; // unpacked bytes; 0 for derived folders
    uint32_t PackedSize;   // packed bytes; 0 for derived folders
    uint32_t Attributes;   // only the low byte comes from the archive; 0x10 = folder
    FILETIME Time;         // from the member's DOS stamp, which is local time (not converted)
    int32_t Parent;        // index of the containing folder in Folders, -1 = archive root
};
static_assert(sizeof(TArchiveEntry) == 280, "the entry record is 280 bytes");

// Copies Value into Entry.Name, cut at 255 bytes so that the name always ends in a NUL.
void SetEntryName(TArchiveEntry &Entry, const AnsiString &Value);

// An entry's Time (local time, as the archive stamped it) as the UTC file time that TFile and
// the file list keep for files on disk; a zero time (no date) stays zero.
FILETIME EntryTimeToUtc(const FILETIME &Local);
// A Unix time stamp (seconds since 1970-01-01 UTC) as an entry's local Time.
FILETIME UnixTimeToEntryTime(uint32_t Seconds);

// The keys (member paths) of one kind of entry with their owned records, in the order added.
// While sorted it keeps its keys in case-insensitive order (the locale's collation) and
// FindFolderIndex searches it by halves.
class TArchiveEntries
{
  public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const AnsiString &Strings(int Index) const { return FItems.at(Index).Key; }
    TArchiveEntry *Entries(int Index) const { return FItems.at(Index).Entry.get(); }
    // Whether the folder derivation made the item (the archive does not store it).
    bool Derived(int Index) const { return FItems.at(Index).Derived; }
    // Takes ownership of Entry; a sorted list inserts after equal keys, else appends.
    int Add(const AnsiString &Key, std::unique_ptr<TArchiveEntry> Entry, bool Derived = false);
    // The first key equal to Key without regard to case, or -1.
    int IndexOf(const AnsiString &Key) const;
    void Clear() { FItems.clear(); }

    bool Sorted() const { return FSorted; }
    // Turning sorting on sorts the keys (equal keys keep their order); turning it off keeps
    // the order, so indexes taken while sorted stay valid.
    void SetSorted(bool Value);

  private:
    struct Item
    {
        AnsiString Key;
        std::unique_ptr<TArchiveEntry> Entry;
        bool Derived = false;
    };
    std::vector<Item> FItems;
    bool FSorted = false;
};

// Binary search of a sorted list (case-insensitive); the index of Key or -1.
int FindFolderIndex(const TArchiveEntries &List, const AnsiString &Key);

// The folder part of a member path (before the last backslash), "" at the root.
AnsiString MemberFolder(const AnsiString &Path);
// The last component of a member path.
AnsiString MemberName(const AnsiString &Path);

// Makes a stored member name safe to show and to use as a key: slashes become backslashes; a
// drive prefix ("C:"), leading backslashes, empty components and components made only of dots
// and blanks ("." "..") are dropped; a colon, '*' or '?' left inside a component becomes '_'.
// Unchanged is set to false when the name had to be changed to stay inside the target (a drive,
// a leading backslash, a ".." or a name Windows shortens to it, a colon) or holds wildcard
// characters, which no file name may hold and which the libraries read as masks, or has a
// component that Windows takes for another name or a device (Fileutil::IsReservedFileName):
// such a member must never be written to disk under its stored name. "." and empty components
// ("./a", "a//b") are harmless and only dropped. The result may be empty.
AnsiString SafeMemberPath(const AnsiString &Stored, bool &Unchanged);

// The longest member path that is listed. A longer one could never be extracted or opened (the
// system's paths end at 259 characters), and its folders alone would cost the square of its
// length: such members are counted in TArchive::OmittedCount instead.
constexpr size_t MaxMemberPath = 259;

// Whether Path is one of Names (equal without regard to case) or lies below one of them (a
// name followed by "\"). An empty Names selects everything.
bool IsSelectedPath(const TStringList &Names, const AnsiString &Path);

// Add flags.
enum : uint8_t
{
    afAdd = 0x01,     // always set
    afRecurse = 0x02, // include subfolders
    afFreshen = 0x04, // only replace members that exist and are older
    afUpdate = 0x08,  // add new members and replace older ones
    afMove = 0x10     // delete the files after adding them
};
// Extract flags: bit 0 keeps the stored folders; bits 1 to 4 are handed to the libraries.
enum : uint8_t
{
    efWithPaths = 0x01
};
// Compression level index.
enum : uint8_t
{
    clBest = 0,
    clNormal = 1,
    clFast = 2
};
// Progress kinds of OnProgress.
enum : uint8_t
{
    pkMemberStart = 0, // Value = the member's original size, Name = its path
    pkBlock = 1,       // Value = bytes processed
    pkFinished = 2,    // also after a cancel
    pkCount = 3,       // Value = members that will be processed
    pkTotal = 4        // Value = bytes that will be processed
};

using TArchiveProgressEvent =
    std::function<void(TObject *Sender, uint8_t Kind, int64_t Value, const char *Name)>;
// Mode 0: the next volume is needed; the handler sets 1 when the user confirms. Mode 1: a
// volume is being opened. The value after the call goes back to the library (1 on, 0 stop).
using TChangeVolumeEvent = std::function<void(const char *VolumeName, int *Mode)>;
// Asked before an extracted member overwrites a file. Member is a temporary item named after
// the member path (with its size and time when the member is known); Flags is OverwriteFlags;
// Path is a 256-byte buffer with the path that collided. The copy engine's TFileExistsEvent has
// a path where this has the member, which the name-conflict dialog needs for size and time.
using TArchiveFileExistsEvent =
    std::function<void(TObject *Sender, TFile *Member, int *Flags, char *Path)>;

// One member that an extraction did not write, and why (a text for the user).
struct TExtractFailure
{
    AnsiString Member;
    AnsiString Reason;
};

class TArchive : public TObject
{
  public:
    // Messages, questions and the message pumping of the operations go through Sink: the
    // program passes WindowOperationSink().
    explicit TArchive(TOperationSink &ASink);
    ~TArchive() override;

    TOperationSink &Sink() const { return *FSink; }
    // Sends the archive's reports to another sink from now on (an extraction holds back the
    // messages of a listing the user has seen already).
    void SetSink(TOperationSink &ASink) { FSink = &ASink; }

    AnsiString FileName;
    // The folder shown, as a key; "" = the archive root.
    AnsiString CurrentFolder;
    TArchiveProgressEvent OnProgress;
    TChangeVolumeEvent OnChangeVolume;
    TArchiveFileExistsEvent OnFileExists;
    TArchiveEntries Files;
    TArchiveEntries Folders;
    uint8_t AddFlags = afAdd;
    uint8_t ExtractFlags = efWithPaths;
    // Names to add or extract; an attached TFile marks a folder.
    TStringList Names;
    bool Cancel = false;
    AnsiString Password;
    uint8_t Level = clNormal;
    int VolumeSize = 0;
    AnsiString ArchiverPath;
    // Conflict answer bits, preset by the caller before Extract and read back after it.
    int OverwriteFlags = 0;

    // Reads the member list into Files and Folders. Subclasses read their format, add the
    // entries and then call this base body, which derives the folders.
    virtual void List();
    virtual void Add() {}
    // Extracts Names (every member when it is empty) into Target.
    virtual void Extract(const char *Target) { (void)Target; }

    // Sets FileName and lists the archive when the file exists.
    void Open(const char *Path);
    void AddFileEntry(const AnsiString &Path, std::unique_ptr<TArchiveEntry> Entry);
    void AddFolderEntry(const AnsiString &Path, std::unique_ptr<TArchiveEntry> Entry);
    // Appends the folders and then the files of CurrentFolder to Target.
    void FillFiles(TFiles *Target) const;
    // Moves inside the archive: "" or "\" the root, ".." up, "\a\b" absolute, else relative.
    // False (and no move) when the folder does not exist.
    bool ChangeFolder(const char *Name);
    // Files plus folders, derived ones included.
    int GetCount() const;
    // Sums over the file entries; 64-bit, so archives beyond 4 GB total correctly.
    uint64_t GetOriginalSize() const;
    uint64_t GetPackedSize() const;
    // Packed size as a percentage of the original, rounded up; 0 when the original is 0.
    int GetRatio() const;

    // Frees every record of Files and Folders.
    void FreeEntries();

    // Members the last listing left out because their paths were longer than MaxMemberPath.
    int OmittedCount = 0;
    // The last listing stopped at damage or an error (what was read before stays listed).
    bool ListFailed = false;
    // The last Add or Extract that runs an archiver program did not do its work: the program
    // could not be started, ended with a failure code, or was not run (a password it cannot
    // be given, a list file or target folder that could not be made). The reason was shown
    // through the sink, or the members it left unwritten are named in Failures.
    bool ArchiverFailed = false;
    // The last Extract through a library broke off at the archive itself: it could not be opened
    // or read to its end. The reason was shown through the sink (by the listing before it when
    // that met the same error).
    bool ExtractFailed = false;
    // The members the last Extract did not write, each with its reason, in the order met. A
    // member named here is not on disk under its name (a file it was to replace stays as it
    // was). Each kind clears the list when its Extract starts.
    std::vector<TExtractFailure> Failures;
    // The index in Folders of Key (without regard to case), or -1; quick after List.
    int FolderIndex(const AnsiString &Key) const;

    // Notes that Member was not extracted, for Reason.
    void AddFailure(const AnsiString &Member, const AnsiString &Reason);

  protected:
    // Runs ArchiverPath with Parameters through ArchiverRun; a program that cannot be started
    // or that ends with a failure code is reported through the sink and sets ArchiverFailed.
    // True when the program did its work.
    bool RunArchiver(const AnsiString &Parameters);
    // Reports that the archiver program was not started for the system's reason Error (a
    // list file for it that could not be written, for one) and sets ArchiverFailed.
    void ArchiverNotStarted(unsigned long Error);
    // Sends OnProgress when assigned.
    void Progress(uint8_t Kind, int64_t Value, const char *Name = "");
    // Forgets an earlier listing: entries, the omitted count and the folder shown.
    void ClearEntries();
    // Adds a member read from the archive as a folder or file entry under Key, unless Key is
    // empty or longer than MaxMemberPath (then it is counted in OmittedCount). True when added.
    bool AddMember(const AnsiString &Key, std::unique_ptr<TArchiveEntry> Entry, bool Folder);

  private:
    // Builds the lookups FillFiles and ChangeFolder use: folder keys (upper case) to indexes,
    // and the children of every folder (slot 0 = the root) in list order.
    void BuildIndex();
    void DropIndex();

    TOperationSink *FSink;
    bool FIndexed = false;
    std::unordered_map<std::string, int> FFolderIndex;
    std::vector<std::vector<int>> FChildFolders, FChildFiles;
};

// Creates Folder with every missing folder above it; true when it exists afterwards.
bool ForceFolder(const AnsiString &Folder);

// --- Helpers of the kinds that work through external archiver programs and libraries --------

// What running an archiver program came to: whether it started (else Error holds the system's
// error code) and the exit code it ended with (0 for success).
struct TArchiverOutcome
{
    bool Started = false;
    unsigned long ExitCode = 0;
    unsigned long Error = 0;
};
// Starts an archiver program with Parameters, no working folder, and waits for it to end
// while the application's messages are handled. Tests replace it to see the command lines or
// to run the stand-ins directly.
using TArchiverRun =
    std::function<TArchiverOutcome(const AnsiString &Program, const AnsiString &Parameters)>;
extern TArchiverRun ArchiverRun;
TArchiverOutcome RunArchiverProgram(const AnsiString &Program, const AnsiString &Parameters);
// Whether a password can be handed to the RAR and ACE programs on their command line: one with
// a double quote cannot (the quote would end the switch's argument).
bool IsCommandLinePassword(const AnsiString &Password);
// Why the archiver program of an archive kind (1 RAR, 2 ARJ, 3 ACE) cannot be given Password:
// the text to show, or "" when it can (an empty password too). Besides the double quote, the
// ARJ program reads "?" after its garble switch as a request to type the password at its
// console, and "+" or "-" as turning garbling on or off. ZIP passwords go to the library and
// always can.
AnsiString ArchiverPasswordRefusal(uint8_t Kind, const AnsiString &Password);
// Why an archive of a kind cannot be written in volumes of VolumeSize bytes: the text to show,
// or "" when it can (and for 0, one file). The ACE archiver writes no volumes: given a size, it
// refuses and writes nothing, which the user would see only as an exit code. ZIP ignores the
// size (its volume list is disabled); RAR and ARJ write volumes.
AnsiString ArchiverVolumeRefusal(uint8_t Kind, int VolumeSize);

// Path in double quotes as one argument of a command line. Trailing backslashes are doubled:
// before a closing quote a single one would escape it.
AnsiString QuotedPath(const AnsiString &Path);
// The short (8.3) form of an existing path when the system gives one, else the quoted long
// path (file systems without short names give none).
AnsiString ShortOrQuoted(const AnsiString &Path);
// Writes Names one per line to Path; false when the file cannot be written.
bool SaveNameList(const TStringList &Names, const AnsiString &Path);

// The folder a library extracts into: Target, or the current folder when Target is empty,
// always with one trailing backslash.
AnsiString ExtractTargetFolder(const char *Target);

// Loads an archive library by name from the program's folder, else from the system folder,
// never from the current folder (often the folder of a downloaded archive); no critical-error
// box meanwhile. Tests replace it.
using TArchiveLibraryLoader = std::function<HMODULE(const char *Name)>;
extern TArchiveLibraryLoader ArchiveLibraryLoader;
HMODULE LoadArchiveLibrary(const char *Name);

// A new folder inside Folder for one member to be extracted into before it is moved into
// place; empty when none can be made. Fileutil::RemoveFolderTree deletes it with what is left
// in it.
AnsiString TempFolderIn(const AnsiString &Folder);

// A new, empty file beside Path (in its folder) that a member is first written to; empty when
// none can be made.
AnsiString TempFileBeside(const AnsiString &Path);
// Puts a completely extracted Temp in place of Path: a file of that name loses its attributes
// only now, and gets them back when the replace fails. False when the replace failed (Temp is
// deleted then, and Path is as it was).
bool ReplaceWithExtracted(const AnsiString &Temp, const AnsiString &Path);

// Appends "\*.*" to every item whose attached TFile is a folder.
void AppendWildcardToFolders(TStringList *Names);

// The password prompt: true only when the user confirmed; Out receives the typed text either
// way. Note, when not empty, is a line the prompt shows above its own (that the password given
// before was wrong). The dialog (TfGetString) lives above this layer and is installed in
// ArchivePasswordPrompt by the dialogs' unit (dialogs/Common.cpp) when the program links it;
// with none installed the prompt counts as cancelled.
bool AskArchivePassword(AnsiString &Out, const AnsiString &Note = AnsiString());
using TArchivePasswordPrompt = std::function<bool(AnsiString &Out, const AnsiString &Note)>;
// The note of a prompt that asks again for Member's password after a wrong one.
AnsiString WrongPasswordNote(const AnsiString &Member);
// The installed prompt. The slot is a function's static, so that a unit installing its prompt
// while the program starts never runs before the slot exists; ArchivePasswordPrompt names it.
TArchivePasswordPrompt &ArchivePasswordPromptSlot();
extern TArchivePasswordPrompt &ArchivePasswordPrompt;
