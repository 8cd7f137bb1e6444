// The archive kinds that list and extract through an outside library shaped like UnRAR's
// (TRar, TAce) and add through an external archiver program with a list file: one listing
// loop, one extraction loop and one add, with what the libraries do differently behind
// TArchiveLibrary.
//
// Extraction never hands a member whose stored path leaves the target ("..", a leading "\",
// a drive) to the library for writing, and a member replaces an existing file only once the
// library has written all of it (TArchiveLibrary::ExtractTo), so a failed or refused member
// never destroys the file it was to replace.
//
// The libraries' callbacks get no user data: they reach the extracting archive through a
// module-level pointer, set for the length of one extraction. Everything runs on the main
// thread; the library calls its callbacks synchronously.
#pragma once

#include "framework/Handles.h"
#include "operations/Archive.h"

#include <windows.h>
#include <cstdint>

// One member header as the library reported it.
struct TLibraryHeader
{
    AnsiString Stored; // member path as stored in the archive
    uint32_t PackSize = 0;
    uint32_t UnpSize = 0;
    uint32_t FileTime = 0; // DOS date in the high 16 bits, DOS time in the low 16 bits
    uint32_t FileAttr = 0;
    bool Folder = false;
    bool Encrypted = false;
    bool SplitBefore = false; // the member began in an earlier volume
};

// One listing or extraction through a library. The implementation loads the library and opens
// the archive in Open; the archive is closed and the library freed by Close or at the latest
// when the object is destroyed.
class TArchiveLibrary
{
  public:
    virtual ~TArchiveLibrary() { Close(); }

    // Loads the library (its absence gives the kind's "library missing" code), opens the archive
    // in list or extract mode and, for an extraction, registers the callbacks the archive's
    // closures call for. 0, or the code to show.
    virtual int Open(bool ForExtract) = 0;
    // Closes the archive and frees the library (again: nothing).
    void Close();
    // Reads the next member's header: 0, EndCode(), or an error code.
    virtual int ReadHeader(TLibraryHeader &Header) = 0;
    virtual int Skip() = 0;
    virtual int Test() = 0;
    // Writes the member just read to the file Full (Key is its member path); a file there is
    // replaced only when the member is complete. 0, or an error code.
    virtual int ExtractTo(const AnsiString &Key, const AnsiString &Full) = 0;
    virtual void SetPassword(AnsiString &Password) = 0;
    // The code ReadHeader gives after the last member.
    virtual int EndCode() const = 0;

    // What a listing does with the result of skipping a member.
    enum TSkipAnswer
    {
        saGoOn,
        saStop,       // ends the listing quietly
        saStopAndTell // shows the code's text as a plain message and ends the listing
    };
    virtual TSkipAnswer ListingSkipped(int Code, bool Cancel) const = 0;
    // Whether the last ReadHeader result (not 0 and not the end) gets the error box.
    virtual bool ShowsListingEnd(int Code) const = 0;
    virtual bool ShowsExtractionEnd(int Code) const = 0;

  protected:
    // Loads the library Name through ArchiveLibraryLoader; false when it is missing.
    bool LoadModule(const char *Name);
    // The library's function Name, or null.
    template <class F> void Get(F &Func, const char *Name)
    {
        Func = reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(Module.get(), Name)));
    }

    vcl::LibraryHandle Module;
    HANDLE Archive = nullptr; // from the library's open function; null while none is open
    int(WINAPI *CloseArchive)(HANDLE) = nullptr;
};

class TLibraryArchive : public TArchive
{
  public:
    explicit TLibraryArchive(TOperationSink &ASink) : TArchive(ASink) {}

    // Whether Path (a member path) is selected by Names: equal to a name, or below one
    // (without regard to case); everything when Names is empty.
    bool IsSelected(const AnsiString &Path) const { return IsSelectedPath(Names, Path); }

    // The command line of the last Add.
    AnsiString LastCommand;

    // The error box of a library result, captioned with the library's name.
    virtual void ShowError(int Code) = 0;
    // The text of a library result.
    virtual AnsiString ErrorText(int Code) const = 0;
    // Why the member of Header was not extracted, from the library's result for it.
    virtual AnsiString FailureReason(int Code, const TLibraryHeader &Header);

    // The library's callbacks, for the archive that is extracting.
    static int CALLBACK ChangeVolume(char *ArcName, int Mode);

    // The volume the last extraction asked for and was told to do without ("": none).
    AnsiString MissingVolume;
    static int CALLBACK ProcessData(unsigned char *Address, int Size);

  protected:
    // How the kinds' extractions differ.
    struct TExtractRules
    {
        // Ask for the password at every encrypted member (else only while Password is empty,
        // and only a typed password counts as an answer).
        bool AskEveryEncrypted = false;
        // The library cannot decrypt: a selected encrypted member is refused by name at once,
        // and no password is asked for.
        bool RefuseEncrypted = false;
        // Send the member-start report for folders too.
        bool ReportFolders = false;
    };

    // Reads the archive into Files and Folders through Library, then derives the folders.
    void ListThroughLibrary(TArchiveLibrary &Library);
    // Extracts the selected members into Target through Library.
    void ExtractThroughLibrary(TArchiveLibrary &Library, const char *Target, TExtractRules Rules);
    // Sent before the first member of an extraction when OnProgress is assigned.
    virtual void ReportTotals() {}
    // Runs ArchiverPath with Operation (its command word and switches), the options common to
    // the programs, FileName and a list file of Names in the temporary folder.
    void AddWithListFile(const AnsiString &Operation);

  private:
    // The error the last listing showed (0: none): an extraction that meets it again has
    // nothing new to say.
    int FListingError = 0;
};

// The command word for AddFlags: "m" with afMove, else "f" with afFreshen, else "u" with
// afUpdate, else "a".
const char *AddCommandWord(uint8_t AddFlags);

// A library's result code and the text the error box shows for it.
struct TLibraryErrorText
{
    int Code;
    int Text;         // string table id
    const char *Arg;  // fills the text's "%s", or null for a text without one
    int PasswordText; // the text when a password was given, 0 = Text
};
// The text of Code in Table; the text for "unknown error" when Code is not in it.
AnsiString LibraryErrorText(const TLibraryErrorText *Table, size_t Count, int Code, bool Password);
