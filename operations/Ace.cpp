#include "operations/Ace.h"

#include "libraries/UnaceParams.h"
#include "resources/resource.h"
#include "services/Programtemp.h"

#include <cstring>
#include <iterator>

namespace
{

using TACEOpenArchive = HANDLE(WINAPI *)(ACEOpenArchiveData *);
using TACEReadHeader = int(WINAPI *)(HANDLE, ACEHeaderData *);
using TACEProcessFile = int(WINAPI *)(HANDLE, int, char *);
using TACESetPassword = void(WINAPI *)(HANDLE, char *);

// The library while one listing or extraction runs; the archive is closed and the library
// freed at the end of it.
class TUnace : public TArchiveLibrary
{
  public:
    explicit TUnace(TAce &Owner) : FOwner(Owner) {}
    int Open(bool ForExtract) override
    {
        if (!Load(ForExtract))
            return aceLibraryMissing;
        // Every field the library may read is defined: the record is zero-filled first. The
        // library reads the callback fields at every ACEProcessFile: the record lives until the
        // archive is closed.
        std::memset(&FOpen, 0, sizeof FOpen);
        FOpen.ArcName = FOwner.FileName.c_str();
        FOpen.OpenMode = ForExtract ? AceOmExtract : AceOmList;
        Archive = OpenArchive(&FOpen);
        if (!Archive || FOpen.OpenResult != 0)
            return FOpen.OpenResult != 0 ? static_cast<int>(FOpen.OpenResult) : AceOpenError;
        if (ForExtract && FOwner.OnChangeVolume)
            FOpen.ChangeVolProc = TLibraryArchive::ChangeVolume;
        if (ForExtract && FOwner.OnProgress)
            FOpen.ProcessDataProc = TLibraryArchive::ProcessData;
        return 0;
    }
    int ReadHeader(TLibraryHeader &Header) override
    {
        ACEHeaderData raw;
        std::memset(&raw, 0, sizeof raw);
        const int read = ReadRawHeader(Archive, &raw);
        Header.Stored = AnsiString(raw.FileName, strnlen(raw.FileName, sizeof raw.FileName));
        Header.PackSize = raw.PackSize;
        Header.UnpSize = raw.UnpSize;
        Header.FileTime = raw.FileTime;
        Header.FileAttr = raw.FileAttr;
        Header.Folder = (raw.FileAttr & FILE_ATTRIBUTE_DIRECTORY) != 0;
        Header.Encrypted = (raw.Flags & AceFlagEncrypted) != 0;
        return read;
    }
    int Skip() override { return ProcessFile(Archive, AceSkip, nullptr); }
    int Test() override { return ProcessFile(Archive, AceTest, nullptr); }
    int ExtractTo(const AnsiString &Key, const AnsiString &Full) override
    {
        // The library only takes a folder: into a folder of its own first, then into place
        // once complete.
        AnsiString work;
        if (ForceFolder(MemberFolder(Full)))
            work = TempFolderIn(MemberFolder(Full));
        if (work.empty())
        {
            Skip();
            return AceWriteError;
        }
        int result = ProcessFile(Archive, AceExtract, work.data());
        if (result == 0 && !ReplaceWithExtracted(work + Key, Full))
            result = AceWriteError;
        Fileutil::RemoveFolderTree(work);
        return result;
    }
    void SetPassword(AnsiString &Password) override { SetRawPassword(Archive, Password.data()); }
    int EndCode() const override { return AceEndArchive; }

    TSkipAnswer ListingSkipped(int Code, bool) const override
    {
        return Code == 0 ? saGoOn : saStopAndTell;
    }
    bool ShowsListingEnd(int Code) const override { return ShowsExtractionEnd(Code); }
    bool ShowsExtractionEnd(int Code) const override
    {
        return Code == AceReadError || Code == AceBadData;
    }

  private:
    bool Load(bool ForExtract)
    {
        if (!LoadModule("UnACE.dll"))
            return false;
        Get(OpenArchive, "ACEOpenArchive");
        Get(CloseArchive, "ACECloseArchive");
        Get(ReadRawHeader, "ACEReadHeader");
        Get(ProcessFile, "ACEProcessFile");
        Get(SetRawPassword, "ACESetPassword");
        return OpenArchive && CloseArchive && ReadRawHeader && ProcessFile &&
               (!ForExtract || SetRawPassword);
    }

    TAce &FOwner;
    ACEOpenArchiveData FOpen;
    TACEOpenArchive OpenArchive = nullptr;
    TACEReadHeader ReadRawHeader = nullptr;
    TACEProcessFile ProcessFile = nullptr;
    TACESetPassword SetRawPassword = nullptr;
};

// Code 3's text names a volume that nothing fills in.
const TLibraryErrorText AceErrors[] = {
    {AceNoMemory, IDS_ARCHIVE_NO_MEMORY, nullptr, 0},
    {AceNoNextVolume, IDS_ARCHIVE_NEXT_VOLUME_MISSING, "", 0},
    {AceDiskFull, IDS_ARCHIVE_DISK_FULL, nullptr, 0},
    {AceOpenError, IDS_ARCHIVE_OPEN_FAILED, nullptr, 0},
    {AceReadError, IDS_ARCHIVE_READ_FAILED, nullptr, 0},
    {AceWriteError, IDS_ARCHIVE_WRITE_FAILED, nullptr, 0},
    {AceBadData, IDS_ARCHIVE_BAD_DATA, nullptr, IDS_ARCHIVE_INVALID_PASSWORD},
    {AceExists, IDS_ARCHIVE_ALREADY_EXISTS, nullptr, 0},
    {AceNotAce, IDS_ARCHIVE_NOT_OF_KIND, "ACE", 0},
    {AceBadPassword, IDS_ARCHIVE_INVALID_PASSWORD, nullptr, 0},
    {AceUnknownFormat, IDS_ARCHIVE_UNKNOWN_FORMAT, nullptr, 0},
    {aceLibraryMissing, IDS_ARCHIVE_DLL_MISSING, "UNACE.DLL", 0},
};

} // namespace

AnsiString AceErrorText(int Code, bool Password)
{
    return LibraryErrorText(AceErrors, std::size(AceErrors), Code, Password);
}

void TAce::ShowError(int Code)
{
    Sink().ShowArchiveError("UnACE", ErrorText(Code));
}

AnsiString TAce::ErrorText(int Code) const
{
    return AceErrorText(Code, !Password.empty());
}

AnsiString TAce::FailureReason(int Code, const TLibraryHeader &Header)
{
    // The library unpacks stored members only: "unknown format" is its answer to every
    // compressed one, and to an encrypted one that was given a password.
    if (Header.Encrypted && (Code == AceUnknownFormat || Code == AceBadData))
        return Password.empty() ? LoadStr(IDS_MEMBER_WRONG_PASSWORD)
                                : LoadStr(IDS_MEMBER_UNSUPPORTED);
    if (Code == AceUnknownFormat)
        return LoadStr(IDS_MEMBER_COMPRESSED_ACE);
    if (Code == AceBadData)
        return LoadStr(IDS_MEMBER_BAD_CRC);
    return ErrorText(Code);
}

void TAce::List()
{
    TUnace library(*this);
    ListThroughLibrary(library);
}

void TAce::Extract(const char *Target)
{
    TUnace library(*this);
    TExtractRules rules;
    rules.AskEveryEncrypted = true; // a password already entered is asked for again
    rules.ReportFolders = true;
    ExtractThroughLibrary(library, Target, rules);
}

void TAce::Add()
{
    // Refused before the list file or the program: the program would fail with nothing written.
    if (const AnsiString refusal = ArchiverVolumeRefusal(3, VolumeSize); !refusal.empty())
    {
        ArchiverFailed = true;
        Sink().ShowMessage(refusal);
        return;
    }
    AddWithListFile(AnsiString(AddCommandWord(AddFlags)) + " -y");
}
