/*
 * Drives UnRAR.dll for TRar: each List and Extract makes a TUnrar that loads the entry points,
 * opens the archive in list or extract mode and turns raw headers into TLibraryHeader, while
 * TLibraryArchive's loops call it. Library result codes become string-table texts through
 * RarErrors, and FailureReason picks a per-member reason. Add builds a command word from AddFlags
 * and hands it to AddWithListFile.
 */
#include "operations/Rar.h"

#include "libraries/UnrarParams.h"
#include "resources/resource.h"

#include <cstring>
#include <iterator>

namespace
{

using TRAROpenArchive = HANDLE(WINAPI *)(RAROpenArchiveData *);
using TRARReadHeader = int(WINAPI *)(HANDLE, RARHeaderData *);
using TRARProcessFile = int(WINAPI *)(HANDLE, int, char *, char *);
using TRARSetChangeVolProc = void(WINAPI *)(HANDLE, RarChangeVolProc);
using TRARSetProcessDataProc = void(WINAPI *)(HANDLE, RarProcessDataProc);
using TRARSetPassword = void(WINAPI *)(HANDLE, char *);

int CALLBACK RefuseVolume(char *, int)
{
    return 0; // a listing never moves on to the next volume
}

// The library while one listing or extraction runs; the archive is closed and the library
// freed at the end of it.
class TUnrar : public TArchiveLibrary
{
  public:
    // Keeps a reference to the TRar, so the library object must not outlive it.
    explicit TUnrar(TRar &Owner) : FOwner(Owner) {}

    int Open(bool ForExtract) override
    {
        // A missing DLL or any entry point the mode needs gives rarLibraryMissing, whose text
        // names UNRAR.DLL.
        if (!Load(ForExtract))
            return rarLibraryMissing;
        RAROpenArchiveData open{};
        open.ArcName = FOwner.FileName.c_str();
        open.OpenMode = ForExtract ? RarOmExtract : RarOmList;
        Archive = OpenArchive(&open);
        // The library's OpenResult is returned when it set one; a null handle with OpenResult 0
        // still comes back as RarOpenError, so a failed open never reads as 0.
        if (!Archive || open.OpenResult != 0)
            return open.OpenResult != 0 ? static_cast<int>(open.OpenResult) : RarOpenError;
        // Extract mode installs the shared callbacks only when the owner set the matching event;
        // list mode always installs RefuseVolume instead.
        if (ForExtract && FOwner.OnChangeVolume)
            SetChangeVolProc(Archive, TLibraryArchive::ChangeVolume);
        else if (!ForExtract)
            SetChangeVolProc(Archive, RefuseVolume);
        if (ForExtract && FOwner.OnProgress)
            SetProcessDataProc(Archive, TLibraryArchive::ProcessData);
        // The password is handed over only for extraction and only when one was given.
        if (ForExtract && !FOwner.Password.empty())
            SetPassword(FOwner.Password);
        return 0;
    }
    int ReadHeader(TLibraryHeader &Header) override
    {
        RARHeaderData raw{};
        const int read = ReadRawHeader(Archive, &raw);
        // strnlen reads the name only within the field, even when it fills the field with no
        // terminating zero.
        Header.Stored = AnsiString(raw.FileName, strnlen(raw.FileName, sizeof raw.FileName));
        Header.PackSize = raw.PackSize;
        Header.UnpSize = raw.UnpSize;
        Header.FileTime = raw.FileTime;
        Header.FileAttr = raw.FileAttr;
        // The flag test needs every bit of RarFlagDirectory set, not just one of them; the
        // directory attribute alone also makes a folder.
        Header.Folder = (raw.FileAttr & FILE_ATTRIBUTE_DIRECTORY) ||
                        (raw.Flags & RarFlagDirectory) == RarFlagDirectory;
        Header.Encrypted = (raw.Flags & RarFlagEncrypted) != 0;
        Header.SplitBefore = (raw.Flags & RarFlagSplitBefore) != 0;
        // The fields are filled whatever the read answered; raw starts zeroed, so after a failed
        // read they hold empty values and the returned code tells whether there is a member.
        return read;
    }
    int Skip() override { return ProcessFile(Archive, RarSkip, nullptr, nullptr); }
    int Test() override { return ProcessFile(Archive, RarTest, nullptr, nullptr); }
    int ExtractTo(const AnsiString &, const AnsiString &Full) override
    {
        // The member goes to a new file first; the old one is replaced only when the library
        // has written the whole member.
        AnsiString temp;
        // When the folder cannot be made or no temporary name is found, the member is skipped so
        // the library moves past it, and RarCreateError is returned.
        if (ForceFolder(MemberFolder(Full)))
            temp = TempFileBeside(Full);
        if (temp.empty())
        {
            Skip();
            return RarCreateError;
        }
        // The library writes to the temporary path; a failure removes it, a success moves it over
        // Full, and a failed move gives RarCreateError even though the member was read whole.
        const int result = ProcessFile(Archive, RarExtract, nullptr, temp.data());
        if (result != 0)
            DeleteFileA(temp.c_str());
        else if (!ReplaceWithExtracted(temp, Full))
            return RarCreateError;
        return result;
    }
    void SetPassword(AnsiString &Password) override { SetRawPassword(Archive, Password.data()); }
    int EndCode() const override { return RarEndArchive; }

    TSkipAnswer ListingSkipped(int Code, bool Cancel) const override
    {
        // Success, bad data and a create failure let the listing go on; an open failure stops it
        // without a message; any other code stops and tells, unless Cancel is set.
        if (Code == 0 || Code == RarBadData || Code == RarCreateError)
            return saGoOn;
        if (Code == RarOpenError)
            return saStop;
        return Cancel ? saGoOn : saStopAndTell;
    }
    bool ShowsListingEnd(int) const override { return true; }
    // Only a bad-data end of extraction is shown to the user.
    bool ShowsExtractionEnd(int Code) const override { return Code == RarBadData; }

  private:
    bool Load(bool ForExtract)
    {
        if (!LoadModule("UnRAR.dll"))
            return false;
        Get(OpenArchive, "RAROpenArchive");
        Get(CloseArchive, "RARCloseArchive");
        Get(ReadRawHeader, "RARReadHeader");
        Get(ProcessFile, "RARProcessFile");
        Get(SetChangeVolProc, "RARSetChangeVolProc");
        Get(SetProcessDataProc, "RARSetProcessDataProc");
        Get(SetRawPassword, "RARSetPassword");
        // A listing needs five entry points; an extraction also needs the progress and password
        // ones.
        return OpenArchive && CloseArchive && ReadRawHeader && ProcessFile && SetChangeVolProc &&
               (!ForExtract || (SetProcessDataProc && SetRawPassword));
    }

    TRar &FOwner;
    TRAROpenArchive OpenArchive = nullptr;
    TRARReadHeader ReadRawHeader = nullptr;
    TRARProcessFile ProcessFile = nullptr;
    TRARSetChangeVolProc SetChangeVolProc = nullptr;
    TRARSetProcessDataProc SetProcessDataProc = nullptr;
    TRARSetPassword SetRawPassword = nullptr;
};

// Each row holds the library code, its message, a name put into the message where given, and for
// RarBadData the text used instead when a password was set.
const TLibraryErrorText RarErrors[] = {
    {RarNoMemory, IDS_ARCHIVE_NO_MEMORY, nullptr, 0},
    {RarBadData, IDS_ARCHIVE_BAD_DATA, nullptr, IDS_ARCHIVE_INVALID_PASSWORD},
    {RarBadArchive, IDS_ARCHIVE_NOT_OF_KIND, "RAR", 0},
    {RarUnknownFormat, IDS_ARCHIVE_UNKNOWN_FORMAT, nullptr, 0},
    {RarOpenError, IDS_ARCHIVE_OPEN_FAILED, nullptr, 0},
    {RarCreateError, IDS_ARCHIVE_CREATE_FAILED, nullptr, 0},
    {RarCloseError, IDS_ARCHIVE_CLOSE_FAILED, nullptr, 0},
    {RarReadError, IDS_ARCHIVE_READ_FAILED, nullptr, 0},
    {RarWriteError, IDS_ARCHIVE_WRITE_FAILED, nullptr, 0},
    {RarSmallBuffer, IDS_ARCHIVE_SMALL_BUFFER, nullptr, 0},
    {rarLibraryMissing, IDS_ARCHIVE_DLL_MISSING, "UNRAR.DLL", 0},
};

} // namespace

AnsiString RarErrorText(int Code, bool Password)
{
    return LibraryErrorText(RarErrors, std::size(RarErrors), Code, Password);
}

void TRar::ShowError(int Code)
{
    Sink().ShowArchiveError("UnRAR", ErrorText(Code));
}

AnsiString TRar::ErrorText(int Code) const
{
    return RarErrorText(Code, !Password.empty());
}

AnsiString TRar::FailureReason(int Code, const TLibraryHeader &Header)
{
    // The library cannot decrypt: whatever it answers for an encrypted member comes to that.
    if (Header.Encrypted)
        return LoadStr(IDS_MEMBER_ENCRYPTED_RAR);
    // The checks run in order: encryption wins over any code, then CRC, unsupported format and a
    // member begun in an earlier volume, before a missing volume the change-volume step recorded.
    if (Code == RarBadData)
        return LoadStr(IDS_MEMBER_BAD_CRC);
    if (Code == RarUnknownFormat)
        return LoadStr(IDS_MEMBER_UNSUPPORTED);
    if (Header.SplitBefore)
        return LoadStr(IDS_MEMBER_EARLIER_VOLUME);
    // A volume the member goes on in could not be had.
    if (Code == RarOpenError && !MissingVolume.empty())
        return Format(LoadStr(IDS_MEMBER_VOLUME_MISSING).c_str(),
                      ExtractFileName(MissingVolume).c_str());
    if (Code == RarReference)
        return LoadStr(IDS_MEMBER_LINK_NOT_EXTRACTED);
    // Any other code falls back to the generic text of the error box.
    return ErrorText(Code);
}

int TRar::GetSelectedTotal(uint64_t &Total) const
{
    int count = 0;
    Total = 0;
    for (int i = 0; i < Files.Count(); ++i)
        if (IsSelected(Files.Strings(i)))
        {
            ++count;
            // OriginalSize, the unpacked size, is what the total counts.
            Total += Files.Entries(i)->OriginalSize;
        }
    return count;
}

void TRar::ReportTotals()
{
    uint64_t total = 0;
    const int count = GetSelectedTotal(total);
    Progress(pkCount, count);
    Progress(pkTotal, static_cast<int64_t>(total));
}

void TRar::List()
{
    TUnrar library(*this);
    ListThroughLibrary(library);
}

void TRar::Extract(const char *Target)
{
    TUnrar library(*this);
    TExtractRules rules;
    // Encrypted members are refused instead of tried, matching the reason FailureReason gives for
    // them.
    rules.RefuseEncrypted = true;
    ExtractThroughLibrary(library, Target, rules);
}

void TRar::Add()
{
    AddWithListFile(AddCommandWord(AddFlags));
}
