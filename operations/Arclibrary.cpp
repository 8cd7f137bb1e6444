/*
 * Lists and extracts archives through an outside library, and adds to them by running an external
 * archiver with a list file. ListThroughLibrary and ExtractThroughLibrary drive a TArchiveLibrary
 * in one order: Open, then ReadHeader until it gives a nonzero code, handling each member with
 * Skip, Test or ExtractTo, then Close. The library's static callbacks find the running extraction
 * through ExtractingArchive. FListingError, set by a listing, keeps the extraction that follows
 * from showing the same error box a second time.
 */
#include "operations/Arclibrary.h"

#include "controls/Files.h"
#include "framework/Handles.h"
#include "resources/resource.h"
#include "services/Fileutil.h"

namespace
{

// The archive whose extraction is running, for the library callbacks.
TLibraryArchive *ExtractingArchive = nullptr;

// The entry record of a header; Key receives the member path made safe.
std::unique_ptr<TArchiveEntry> HeaderEntry(const TLibraryHeader &Header, AnsiString &Key)
{
    bool safe = true;
    // Key is the made-safe path that AddMember files the entry under; the entry's own name is only
    // its last part.
    Key = SafeMemberPath(Header.Stored, safe);
    auto entry = std::make_unique<TArchiveEntry>(); // zero-filled
    SetEntryName(*entry, MemberName(Key));
    entry->OriginalSize = Header.UnpSize;
    entry->PackedSize = Header.PackSize;
    // Only the low byte of the reported attributes is kept; the folder bit comes from
    // Header.Folder instead.
    entry->Attributes = Header.FileAttr & 0xFF;
    if (Header.Folder)
        entry->Attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // A stamp that DosDateTimeToFileTime rejects leaves the zero FILETIME.
    if (!DosDateTimeToFileTime(HIWORD(Header.FileTime), LOWORD(Header.FileTime), &entry->Time))
        entry->Time = FILETIME{0, 0};
    return entry;
}

} // namespace

void TArchiveLibrary::Close()
{
    // Close also runs from the destructor, so a second call must find Archive null and Module
    // empty. The archive is closed before the module is freed because CloseArchive points into
    // that module.
    if (Archive && CloseArchive)
        CloseArchive(Archive);
    Archive = nullptr;
    Module.reset();
}

bool TArchiveLibrary::LoadModule(const char *Name)
{
    // A null loader result leaves Module empty, so this returns false.
    Module.reset(ArchiveLibraryLoader(Name));
    return static_cast<bool>(Module);
}

int CALLBACK TLibraryArchive::ChangeVolume(char *ArcName, int Mode)
{
    // The handler may change mode, while Mode keeps what the library asked. A mode-0 request that
    // is still answered 0 records ArcName as the missing volume.
    int mode = Mode;
    if (ExtractingArchive && ExtractingArchive->OnChangeVolume)
        ExtractingArchive->OnChangeVolume(ArcName, &mode);
    if (ExtractingArchive && Mode == 0 && mode == 0)
        ExtractingArchive->MissingVolume = ArcName;
    return mode;
}

int CALLBACK TLibraryArchive::ProcessData(unsigned char *, int Size)
{
    // With no extraction running, the answer 1 lets the library go on.
    if (!ExtractingArchive)
        return 1;
    if (ExtractingArchive->OnProgress)
        ExtractingArchive->OnProgress(ExtractingArchive, pkBlock, Size, "");
    // Answering 0 is the only way Cancel reaches the library in the middle of a member.
    return ExtractingArchive->Cancel ? 0 : 1;
}

void TLibraryArchive::ListThroughLibrary(TArchiveLibrary &Library)
{
    ClearEntries();
    FListingError = 0;
    TBusyScope busy(Sink());
    // Close runs even after a failed Open, which may have loaded the module first. TArchive::List
    // still runs, so the empty listing derives its folders too.
    if (const int opened = Library.Open(false))
    {
        Library.Close();
        ListFailed = true;
        FListingError = opened;
        ShowError(opened);
        TArchive::List();
        return;
    }
    TLibraryHeader header;
    int read;
    while ((read = Library.ReadHeader(header)) == 0)
    {
        AnsiString key;
        auto entry = HeaderEntry(header, key);
        AddMember(key, std::move(entry), header.Folder);
        // Skip moves the library past the member's data; a listing never unpacks anything.
        const int skipped = Library.Skip();
        const TArchiveLibrary::TSkipAnswer answer = Library.ListingSkipped(skipped, Cancel);
        if (answer == TArchiveLibrary::saGoOn)
            continue;
        // What was read so far stays listed.
        ListFailed = true;
        // The library's text for its code, with the code beside it: the libraries share one
        // text among the codes they have no sentence for.
        if (answer == TArchiveLibrary::saStopAndTell)
            Sink().ShowMessage(Format("%s (%d)", ErrorText(skipped).c_str(), skipped));
        break;
    }
    // EndCode ends the listing quietly. Any other nonzero code marks it failed, and only a code
    // that ShowsListingEnd accepts is shown and remembered in FListingError.
    if (read != 0 && read != Library.EndCode())
    {
        ListFailed = true;
        if (Library.ShowsListingEnd(read))
        {
            FListingError = read;
            ShowError(read);
        }
    }
    Library.Close();
    TArchive::List();
}

void TLibraryArchive::ExtractThroughLibrary(TArchiveLibrary &Library, const char *Target,
                                            TExtractRules Rules)
{
    // On every way out, including the early return after a failed Open, ExtractingArchive is
    // cleared and pkFinished is sent.
    vcl::ScopeExit finish([this] {
        ExtractingArchive = nullptr;
        Progress(pkFinished, 0);
    });
    // Before the progress window is told that the work has finished.
    vcl::ScopeExit close([&Library] { Library.Close(); });

    Cancel = false;
    ExtractFailed = false;
    MissingVolume.clear();
    Failures.clear();
    // Set before the library can call back: the callbacks are registered by the open.
    ExtractingArchive = this;
    if (const int opened = Library.Open(true))
    {
        // The close guard calls Close again later, and that second call does nothing.
        Library.Close();
        ExtractFailed = true;
        if (opened != FListingError)
            ShowError(opened);
        return;
    }
    const AnsiString target = ExtractTargetFolder(Target);
    const bool withPaths = (ExtractFlags & efWithPaths) != 0;
    if (OnProgress)
        ReportTotals();

    TLibraryHeader header;
    int read;
    while ((read = Library.ReadHeader(header)) == 0)
    {
        // With AskEveryEncrypted off and Password "x", there is no prompt. With Password empty,
        // the user is asked, and an empty answer clears Password. With AskEveryEncrypted on, even
        // an empty answer is set as the password.
        if (header.Encrypted && !Rules.RefuseEncrypted &&
            (Rules.AskEveryEncrypted || Password.empty()))
        {
            AnsiString typed;
            if (Sink().AskPassword(typed, AnsiString()) &&
                (Rules.AskEveryEncrypted || !typed.empty()))
            {
                Password = typed;
                Library.SetPassword(Password);
            }
            else
                Password.clear();
        }
        // Cancel can only have been set through ProcessData during the previous member.
        if (Cancel)
            break;
        bool safe = true;
        const AnsiString key = SafeMemberPath(header.Stored, safe);
        int result = 0;
        // With bit 0x10 in ExtractFlags, every member is tested whether or not it is selected, and
        // the name checks below are bypassed.
        if (ExtractFlags & 0x10)
        {
            Progress(pkMemberStart, header.UnpSize, header.Stored.c_str());
            result = Library.Test();
        }
        else if (!IsSelected(key))
            result = Library.Skip();
        else if (!safe || key.empty() || key.size() > MaxMemberPath)
        {
            // When the safe key is empty, the stored path names the refused member.
            AddFailure(key.empty() ? header.Stored : key, LoadStr(IDS_MEMBER_UNSAFE_NAME));
            result = Library.Skip();
        }
        else if (header.Encrypted && !header.Folder && Rules.RefuseEncrypted)
        {
            AddFailure(key, FailureReason(0, header));
            result = Library.Skip();
        }
        else if (header.Folder)
        {
            if (Rules.ReportFolders)
                Progress(pkMemberStart, header.UnpSize, header.Stored.c_str());
            if (withPaths)
                ForceFolder(target + key);
            result = Library.Skip();
        }
        else
        {
            Progress(pkMemberStart, header.UnpSize, header.Stored.c_str());
            // Without paths, members of one name in different folders all target the same file.
            const AnsiString full = target + (withPaths ? key : MemberName(key));
            bool write = true;
            if (OnFileExists && GetFileAttributesA(full.c_str()) != INVALID_FILE_ATTRIBUTES)
            {
                // The earlier answer is kept only for "all" without rename; otherwise the handler
                // starts from 0 and asks again.
                if (!((OverwriteFlags & feAll) && !(OverwriteFlags & feRename)))
                    OverwriteFlags = 0;
                TFile member;
                member.SetFileName(key);
                member.Size = header.UnpSize;
                FILETIME stamp{0, 0};
                if (DosDateTimeToFileTime(HIWORD(header.FileTime), LOWORD(header.FileTime), &stamp))
                    member.WriteTime = EntryTimeToUtc(stamp);
                char path[FileExistsPathSize];
                // lstrcpynA cuts a long path to the buffer and always ends it with a null.
                lstrcpynA(path, full.c_str(), sizeof path);
                OnFileExists(this, &member, &OverwriteFlags, path);
                if (OverwriteFlags & feCancel)
                {
                    Library.Skip();
                    break;
                }
                write = (OverwriteFlags & feOverwrite) != 0;
            }
            // A member the user keeps is skipped, and a nonzero Skip result is still recorded as a
            // failure.
            result = write ? Library.ExtractTo(key, full) : Library.Skip();
        }
        // A member the library could not write is noted with the reason (ExtractTo left no
        // part of it on disk), and the extraction goes on with the next one: the library has
        // moved past it. A library that cannot go on says so at the next header.
        if (result != 0 && !Cancel)
            AddFailure(key.empty() ? header.Stored : key, FailureReason(result, header));
    }
    // The archive could not be read on. The listing that came before showed the same error when
    // it met it too: one box for one fault.
    if (read != 0 && read != Library.EndCode() && !Cancel)
    {
        ExtractFailed = true;
        if (Library.ShowsExtractionEnd(read) && read != FListingError)
            ShowError(read);
    }
}

AnsiString TLibraryArchive::FailureReason(int Code, const TLibraryHeader &)
{
    // The header is unused here; a kind may override this to use it.
    return ErrorText(Code);
}

const char *AddCommandWord(uint8_t AddFlags)
{
    // The tests run in order, so afMove wins over afFreshen and afUpdate.
    if (AddFlags & afMove)
        return "m";
    if (AddFlags & afFreshen)
        return "f";
    if (AddFlags & afUpdate)
        return "u";
    return "a";
}

void TLibraryArchive::AddWithListFile(const AnsiString &Operation)
{
    ArchiverFailed = false;
    // The password is checked before any list file is written.
    if (!IsCommandLinePassword(Password))
    {
        Sink().ShowMessage(LoadStr(IDS_ARCHIVER_PASSWORD_QUOTE));
        ArchiverFailed = true;
        return;
    }
    const AnsiString listFile = Fileutil::GetTempDir() + "velmoraTempFile.$$$";
    AnsiString command = " " + Operation;
    if (AddFlags & afRecurse)
        command += " -r";
    if (VolumeSize != 0)
        command += " -v" + IntToStr(VolumeSize / 1000);
    // The password is quoted like the paths: a blank in it would end the switch.
    if (!Password.empty())
        command += " -p" + QuotedPath(Password);
    // Any level other than clBest or clFast gets -m3.
    command += Level == clBest ? " -m5" : Level == clFast ? " -m0" : " -m3";
    if (!SaveNameList(Names, listFile))
    {
        // The list file could not be written, so the archiver is never started.
        ArchiverNotStarted(::GetLastError());
        return;
    }
    command += " " + QuotedPath(FileName) + " @" + ShortOrQuoted(listFile);
    LastCommand = command;
    RunArchiver(command);
    // The list file is deleted once RunArchiver returns.
    DeleteFileA(listFile.c_str());
}

AnsiString LibraryErrorText(const TLibraryErrorText *Table, size_t Count, int Code, bool Password)
{
    for (size_t i = 0; i < Count; ++i)
        if (Table[i].Code == Code)
        {
            const int id =
                Password && Table[i].PasswordText ? Table[i].PasswordText : Table[i].Text;
            // Arg fills the text's "%s"; without Arg the text is loaded as it is.
            return Table[i].Arg ? Format(LoadStr(id).c_str(), Table[i].Arg) : LoadStr(id);
        }
    // Codes that are not in the table share the unknown-error text.
    return LoadStr(IDS_ARCHIVE_UNKNOWN_ERROR);
}
