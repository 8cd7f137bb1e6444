#include "operations/Copy.h"

#include "framework/Handles.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Checksum.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"
#include "services/Treewalk.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace
{

constexpr int AnswerBits = feOverwrite | feSkip | feCancel | feRename;
constexpr DWORD CarriedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                    FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// The absolute form of Path without a trailing backslash (a root keeps none either, so that
// "C:" is seen as the beginning of "C:\x"). The process's current directory is only read.
AnsiString FullPath(const AnsiString &Path)
{
    DWORD size = GetFullPathNameA(Path.c_str(), 0, nullptr, nullptr);
    AnsiString full = Path;
    if (size != 0)
    {
        std::string buffer(size, '\0');
        DWORD got = GetFullPathNameA(Path.c_str(), size, buffer.data(), nullptr);
        if (got != 0 && got < size)
            full.assign(buffer.data(), got);
    }
    while (full.size() > 1 && full.back() == '\\')
        full.pop_back();
    return full;
}

// Whether Target is Source itself or lies somewhere below it.
bool InsideOrSame(const AnsiString &Source, const AnsiString &Target)
{
    const AnsiString source = FullPath(Source);
    const AnsiString target = FullPath(Target);
    if (target.size() < source.size())
        return false;
    if (lstrcmpiA(target.substr(0, source.size()).c_str(), source.c_str()) != 0)
        return false;
    return target.size() == source.size() || target[source.size()] == '\\';
}

AnsiString DrivePart(const AnsiString &Path)
{
    return ExtractFileDrive(FullPath(Path));
}

AnsiString SizeText(std::uint64_t Bytes)
{
    return FormatNumber(static_cast<int64_t>(Bytes));
}

bool IsConflict(int Result)
{
    return Result == ERROR_FILE_EXISTS || Result == ERROR_ALREADY_EXISTS;
}

// The name of the N-th temporary file or scratch folder. Not a short (8.3) name: Wine searches
// the folder for one of those twice, once more among the short names it makes up for the others.
AnsiString TemporaryName(int N)
{
    return Format("~velmora%d.tmp", N);
}

// Fewer files than this going into one folder get no scratch folder (see TFileCopy::TMerge).
constexpr std::size_t ScratchFolderFrom = 16;

} // namespace

TFileCopy::TFileCopy(HWND AOwner, TOperationSink &ASink) : TFileFunction(AOwner, ASink)
{
}

TFileCopy::~TFileCopy() = default;

bool TFileCopy::HasFreeSpace(const AnsiString &Target)
{
    return TotalBytes <= Fileutil::GetDiskFreeSpaceA(IncludeTrailingBackslash(DrivePart(Target)));
}

void TFileCopy::ShowCopyWindow(const AnsiString &Caption, TCopyProgressMode Mode,
                               const AnsiString &Target)
{
    // The folder the entries come from, by name (its drive when it is a root): a paste or a
    // drop runs with the target as the current directory.
    AnsiString source;
    if (Selection->Count() > 0)
    {
        const AnsiString folder = FullPath(ExtractFilePath(FullPath(Selection->Strings(0))));
        source = Fileutil::ExtractFileName(folder);
        if (source.empty())
            source = DrivePart(folder);
    }
    if (source.empty())
        source = Fileutil::ExtractFileName(FullPath("."));
    if (source.empty())
        source = DrivePart(".");
    if (TotalCount == 0)
        TotalCount = Selection->Count();
    AnsiString target = Fileutil::ExtractFileName(FullPath(Target));
    if (target.empty())
        target = DrivePart(Target);
    Sink().BeginCopy(Owner, Caption, TotalCount, TotalBytes, Mode, source, target);
}

void TFileCopy::HideCopyWindow()
{
    Sink().EndCopy();
}

int TFileCopy::Copy(const AnsiString &Target)
{
    return Run(Target, false);
}

int TFileCopy::Move(const AnsiString &Target)
{
    return Run(Target, true);
}

bool TFileCopy::SameItem(const AnsiString &A, const AnsiString &B)
{
    return IsSameItem(Fs(), A, B);
}

bool TFileCopy::SameItem(HANDLE Source, const AnsiString &SourcePath, const AnsiString &Target)
{
    // The index of the open source costs no second open, that of a target in a merged folder
    // was listed with the folder; most targets differ in it.
    std::uint64_t indexSource = 0, indexTarget = 0;
    const auto listed = FTargets.find(Target);
    if (listed != FTargets.end())
        indexTarget = listed->second.Index;
    else if (!Fs().GetFileIndex(Target, indexTarget))
        return false;
    if (!Fs().GetFileIndex(Source, indexSource) || indexSource != indexTarget)
        return false;
    return IsSameItem(Fs(), SourcePath, Target);
}

bool TFileCopy::SameVolume(const AnsiString &A, const AnsiString &B)
{
    // The letters say nothing: one volume has many (SUBST, mapped shares, Wine's Z:). Nor can
    // the serials be trusted: one volume seen as two is only moved by copying and deleting,
    // which the identity rule keeps from meeting the same file on both sides.
    TFileIdentity a, b;
    if (Fs().GetIdentity(A, a) && Fs().GetIdentity(B, b))
        return a.Volume == b.Volume;
    return lstrcmpiA(DrivePart(A).c_str(), DrivePart(B).c_str()) == 0;
}

bool TFileCopy::InsideItself(const AnsiString &Source, const AnsiString &Target)
{
    if (InsideOrSame(Source, Target))
        return true;
    // The same test by identity, for a target spelt through another name of the same folder.
    TFileIdentity source;
    if (!Fs().GetIdentity(Source, source))
        return false;
    AnsiString folder = FullPath(Target);
    for (int depth = 0; depth < MAX_PATH / 2; ++depth)
    {
        TFileIdentity id;
        if (Fs().GetIdentity(folder, id) && IsSameItem(Fs(), Source, source, folder, id))
            return true;
        const AnsiString parent = FullPath(ExtractFilePath(folder));
        if (parent.size() >= folder.size())
            break;
        folder = parent;
    }
    return false;
}

int TFileCopy::Clash(const AnsiString &Source, const AnsiString &Target, bool SourceIsFolder)
{
    SetErrorText(Format(LoadStr(SourceIsFolder ? FolderOntoFileText : FileOntoFolderText).c_str(),
                        Source.c_str(), Target.c_str()));
    return ERROR_DIRECTORY;
}

int TFileCopy::OntoItself(const AnsiString &Source, const AnsiString &Target)
{
    SetErrorText(Format(LoadStr(SameItemText).c_str(), Source.c_str(), Target.c_str()));
    return ErrorOntoItself;
}

int TFileCopy::Run(const AnsiString &Target, bool Moving)
{
    Cancelled = false;
    ResetResults();
    ConflictFlags = 0;
    const int count = Selection->Count();
    FItemTargets.assign(count, AnsiString());
    if (count == 0)
        return 0;

    const bool sameVolume = Moving && SameVolume(Selection->Strings(0), Target);
    if (sameVolume)
    {
        // Renames cost no space; the gauge counts entries.
        TotalBytes = 0;
        TotalCount = count;
    }
    else
    {
        TotalBytes = Fileutil::GetSelectedSize(*Selection, &TotalCount);
        if (!HasFreeSpace(Target))
        {
            Sink().ShowNoSpace(Owner);
            return Moving ? -1 : ERROR_DISK_FULL;
        }
    }

    // The sources of a move to another volume go only after their copy fully succeeded.
    TFileDelete deleter(Owner, Sink());
    deleter.FileSystem = FileSystem;
    deleter.ShowProgress = false;
    deleter.ConfirmAttributes = false;
    deleter.SetRecycle(false);

    if (ShowProgress)
        ShowCopyWindow(LoadStr(Moving ? IDS_COPY_MOVING : IDS_COPY_COPYING),
                       sameVolume ? cpmCount : cpmBytes, Target);
    vcl::ScopeExit hide([this] {
        if (ShowProgress)
            HideCopyWindow();
    });

    // Every entry goes into Target, as the entries of a merged folder do into it.
    FMerge = TMerge{};
    FMerge.Target = Fileutil::AddLastSlash(Target);
    FMerge.Large = static_cast<std::size_t>(count) >= ScratchFolderFrom;
    FMerge.Meets = [this, count](const AnsiString &Name) {
        for (int i = 0; i < count; ++i)
        {
            const AnsiString entry = Fileutil::ExtractFileName(Selection->Strings(i));
            if (lstrcmpiA(entry.c_str(), Name.c_str()) == 0)
                return true;
        }
        return false;
    };
    vcl::ScopeExit endMerge([this] {
        RemoveScratchFolder();
        FMerge = TMerge{};
    });

    AnsiString buffer; // the target of the current entry; a rename answer replaces it
    int result = 0;
    for (int i = 0; i < count;)
    {
        const AnsiString entry = Selection->Strings(i);
        const bool last = i == count - 1;
        if (!(ConflictFlags & feRename))
            buffer = Fileutil::AddToPath(Target, Fileutil::ExtractFileName(entry));
        ForgetError();
        const int answer = ConflictFlags;
        bool sourceGone = false;
        const DWORD attributes = Fs().GetAttributes(entry);
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        // The owner's rename answer is written into a buffer of FileExistsPathSize bytes.
        if (Fileutil::PathTooLong(entry) || buffer.size() >= FileExistsPathSize)
            result = ERROR_FILENAME_EXCED_RANGE;
        else if (Fileutil::IsUnreadableName(Fileutil::ExtractFileName(entry).c_str()))
            result = Unreadable(entry);
        // A new name from a rename answer may be a device ("nul.txt" keeps nothing written to it).
        else if (Fileutil::IsUnreadableName(Fileutil::ExtractFileName(buffer).c_str()))
            result = Unreadable(buffer);
        else if (attributes == INVALID_FILE_ATTRIBUTES)
            result = LastError();
        else
        {
            result = ERROR_NOT_SAME_DEVICE;
            if (Moving && sameVolume)
                result = MoveEntry(entry, buffer, folder);
            // A volume that the identity did not tell apart (a mount point inside a folder)
            // is crossed by copying.
            if (result == ERROR_NOT_SAME_DEVICE)
            {
                result = folder ? CopyFolder(entry, buffer) : CopyOneFile(entry, buffer);
                if (Moving && result == 0)
                {
                    const int removed =
                        folder ? deleter.DeleteFolder(entry) : deleter.DeleteOne(entry);
                    // A source that stayed was copied, not moved: the user has to know which
                    // item stayed and why.
                    if (removed > 0 && !Gone(entry))
                    {
                        result = removed;
                        TakeErrorOf(deleter);
                    }
                    // One that another program took away meanwhile leaves the entry moved
                    // after all (the copy is whole); the user is told what happened instead
                    // of that the file cannot be found.
                    else if (removed > 0)
                        sourceGone = true;
                }
            }
        }
        // An answer without All holds for one retry; a rename never holds longer.
        if ((ConflictFlags & feRename) || !(ConflictFlags & feAll))
            ConflictFlags = 0;
        SetItemResult(i, result);
        FItemTargets[i] = buffer;
        if (sourceGone)
        {
            SetErrorText(Format(LoadStr(SourceGoneText).c_str(), entry.c_str(), buffer.c_str()));
            if (!ReportError(ERROR_FILE_NOT_FOUND, last, entry))
                break;
            ++i;
            continue;
        }
        if (result == ERROR_CANCELLED)
        {
            Cancelled = true;
            break;
        }
        // A conflict that an Overwrite or Skip answer did not end is not asked again: the
        // same answer would meet it again, for ever. One met inside a folder was asked about
        // there, naming its own item.
        if (IsConflict(result) && OnFileExists && !(answer & (feOverwrite | feSkip)) &&
            FailedItem().empty())
        {
            if (!AskOwner(entry, buffer))
            {
                Cancelled = true;
                result = ERROR_CANCELLED;
                break;
            }
            continue;
        }
        if (result > 0 && !ReportError(result, last, entry))
            break;
        ++i;
    }
    return result;
}

AnsiString TFileCopy::GetItemTarget(int Index) const
{
    if (Index < 0 || Index >= static_cast<int>(FItemTargets.size()))
        return AnsiString();
    return FItemTargets[Index];
}

DWORD TFileCopy::TargetAttributes(const AnsiString &Target)
{
    const auto listed = FTargets.find(Target);
    return listed != FTargets.end() ? listed->second.Attributes : Fs().GetAttributes(Target);
}

bool TFileCopy::AskOwner(const AnsiString &Source, AnsiString &Target)
{
    for (;;)
    {
        // A one-off answer was for the try that met the conflict again.
        if ((ConflictFlags & feRename) || !(ConflictFlags & feAll))
            ConflictFlags = 0;
        std::string target(FileExistsPathSize, '\0');
        std::memcpy(target.data(), Target.c_str(), Target.size());
        if (ShowProgress)
            Sink().PauseCopy();
        OnFileExists(this, Source.c_str(), &ConflictFlags, target.data());
        if (ShowProgress)
            Sink().RestartCopy();
        if (ConflictFlags & feCancel)
        {
            ConflictFlags = 0;
            return false;
        }
        if (ConflictFlags & feRename)
        {
            // A new name fits one entry only. Whether it is free shows when the entry is tried
            // with it: a name that is taken (the same one, or one that differs in case only)
            // meets the conflict again, and the owner is asked again.
            ConflictFlags &= ~feAll;
            target.back() = '\0';
            Target = target.c_str();
        }
        if (ConflictFlags & AnswerBits)
            return true;
        // An answer that says nothing to do is no answer: the question is put again.
        ConflictFlags = 0;
    }
}

int TFileCopy::InnerEntry(const AnsiString &Source, const AnsiString &Target,
                          DWORD SourceAttributes, bool Moving)
{
    const bool isFolder = (SourceAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // The answer the folder is copied under holds for its other entries; one given about this
    // entry holds for this entry only, unless it was given for all.
    const int given = ConflictFlags;
    AnsiString target = Target;
    int result = 0;
    for (;;)
    {
        const int answer = ConflictFlags;
        if (Fileutil::IsUnreadableName(Fileutil::ExtractFileName(target).c_str()))
            result = Unreadable(target);
        else if (isFolder)
            result = FolderInto(Source, target, TargetAttributes(target), Moving);
        else
            result = Moving ? MoveOneFile(Source, target)
                            : CopyOneFileWith(Source, target, SourceAttributes);
        if (!IsConflict(result) || !OnFileExists || (answer & (feOverwrite | feSkip)) ||
            target.size() >= FileExistsPathSize)
            break;
        if (!AskOwner(Source, target))
        {
            Cancelled = true;
            result = ERROR_CANCELLED;
            break;
        }
    }
    if ((ConflictFlags & feRename) || !(ConflictFlags & feAll))
        ConflictFlags = given;
    return result;
}

int TFileCopy::CopyOneFile(const AnsiString &Source, const AnsiString &Target)
{
    return CopyOneFileWith(Source, Target, Fs().GetAttributes(Source));
}

int TFileCopy::CopyOneFileWith(const AnsiString &Source, const AnsiString &Target, DWORD Attributes)
{
    if (Fileutil::PathTooLong(Source) || Fileutil::PathTooLong(Target))
        return ERROR_FILENAME_EXCED_RANGE;
    if (ShowProgress && Sink().CopyCancelRequested())
        return ERROR_CANCELLED;
    if (!FBlock)
        FBlock.reset(new (std::nothrow) TCopyBlock);
    if (!FBlock)
        return ERROR_NOT_ENOUGH_MEMORY;

    TSeamHandle source(Fs(), Fs().OpenRead(Source));
    if (!source)
        return LastError();
    // Size and time from the open handle, attributes as the caller read them (by name or in
    // the folder's listing): each a cheap call (asking for the handle's whole information also
    // reads the volume's serial number, which costs as much as copying a small file).
    std::uint64_t size = 0;
    FILETIME lastWrite;
    DWORD attributes = Attributes;
    if (attributes == INVALID_FILE_ATTRIBUTES || !Fs().GetSize(source.get(), size) ||
        !Fs().GetLastWriteTime(source.get(), lastWrite))
        return LastError();
    if (ShowProgress)
    {
        Sink().SetCopyItem(Format("%s (%s bytes) ", Fileutil::ExtractFileName(Source).c_str(),
                                  SizeText(size).c_str()));
        if (ConflictFlags == 0 || (ConflictFlags & feAll))
            Sink().AddCopyDone(1);
    }
    auto skipped = [&] {
        if (ShowProgress)
            Sink().AddCopyProgress(size);
        return -1;
    };
    attributes &= CarriedAttributes;
    if (ClearReadOnly)
        attributes &= ~FILE_ATTRIBUTE_READONLY;

    // Nothing is overwritten before the target is known to be another file: the same file by
    // another name (drive alias, short name) would be lost, and a folder cannot be replaced.
    auto checkExisting = [&](DWORD Existing) -> int {
        if (Existing & FILE_ATTRIBUTE_DIRECTORY)
            return Clash(Source, Target, false);
        if (SameItem(source.get(), Source, Target))
            return OntoItself(Source, Target);
        if (ConflictFlags & feSkip)
            return skipped();
        return ConflictFlags & feOverwrite ? 0 : ERROR_FILE_EXISTS;
    };

    bool replace = false;
    DWORD existing = INVALID_FILE_ATTRIBUTES;
    if (ConflictFlags & (feOverwrite | feSkip))
    {
        existing = TargetAttributes(Target);
        if (existing != INVALID_FILE_ATTRIBUTES)
        {
            const int verdict = checkExisting(existing);
            if (verdict != 0)
                return verdict;
            replace = true;
        }
    }

    // An existing target is replaced only once the new copy is complete: the bytes go to a
    // temporary file on its volume, which then takes its place.
    AnsiString written = Target;
    TSeamHandle target(Fs(), INVALID_HANDLE_VALUE);
    if (replace)
    {
        if (const int failed = CreateTemporary(Target, target, written))
            return failed;
    }
    else
    {
        target.reset(Fs().CreateNew(Target));
        if (!target)
        {
            const int code = LastError();
            // A taken name fails with 80 (a folder with 5); anything else is a real failure.
            if (!IsConflict(code) && code != ERROR_ACCESS_DENIED)
                return code;
            const DWORD taken = Fs().GetAttributes(Target);
            if (taken == INVALID_FILE_ATTRIBUTES)
                return code;
            const int verdict = checkExisting(taken);
            // Overwrite needs the replace path above; only a name taken meanwhile gets here.
            return verdict != 0 ? verdict : ERROR_FILE_EXISTS;
        }
    }

    int result = 0;
    bool placed = false; // the new copy has taken the old one's name
    for (;;)
    {
        DWORD read = 0;
        if (!Fs().Read(source.get(), FBlock->Bytes, sizeof FBlock->Bytes, read))
        {
            result = LastError();
            break;
        }
        if (read == 0)
            break;
        DWORD put = 0;
        if (!Fs().Write(target.get(), FBlock->Bytes, read, put) || put != read)
        {
            result = WriteError(put, read);
            break;
        }
        if (ShowProgress)
        {
            if (Sink().CopyCancelRequested())
            {
                result = ERROR_CANCELLED;
                break;
            }
            Sink().AddCopyProgress(put);
        }
    }
    if (result == 0)
    {
        if (!Fs().SetLastWriteTime(target.get(), lastWrite))
            result = LastError();
    }
    if (result == 0 && replace)
    {
        // Every byte is written: the copy takes the old file's place, through its own handle
        // (opening it again by name, as a rename by names does, costs as much as the rest of
        // replacing a small file). A read-only, hidden or system target can only be replaced
        // with its attributes reset.
        const DWORD old = existing;
        const bool reset = (old & ImportantAttributes) != 0;
        if (reset && !Fs().SetAttributes(Target, FILE_ATTRIBUTE_ARCHIVE))
            result = LastError();
        else if (Fs().RenameOpenFile(target.get(), Target, true))
        {
            placed = true;
            // What the folder's listing said of the old file is no longer true.
            FTargets.erase(Target);
        }
        else
        {
            result = LastError();
            if (reset)
                Fs().SetAttributes(Target, old);
        }
    }
    if (!target.Close() && result == 0)
        result = LastError();
    if (!source.Close() && result == 0)
        result = LastError();
    // Whatever stopped the copy, the partial file is ours (new target or temporary): it goes.
    // A whole copy that has taken the old one's name stays, since the old one is gone.
    if (result != 0)
    {
        if (!placed)
            Fs().RemoveFile(written);
        return result;
    }
    // A new file is created plain; only what it must carry beyond that needs a call.
    if ((attributes & ImportantAttributes) && !Fs().SetAttributes(Target, attributes))
        return LastError();
    return 0;
}

int TFileCopy::CreateTemporary(const AnsiString &Target, TSeamHandle &File, AnsiString &Written)
{
    const AnsiString folder = ExtractFilePath(Target);
    // A target that a rename answer put elsewhere gets its temporary file beside it.
    const bool merged = !FMerge.Target.empty() && folder == FMerge.Target;
    if (merged && FMerge.Large && !FMerge.ScratchTried)
        MakeScratchFolder();
    const bool scratch = merged && FMerge.Scratch != INVALID_HANDLE_VALUE;
    const int first = merged ? FMerge.Next : 1;
    for (int n = first; n < first + 1000; ++n)
    {
        const AnsiString name = TemporaryName(n);
        Written = Fileutil::AddToPath(scratch ? FMerge.ScratchPath : folder, name);
        if (Fileutil::PathTooLong(Written))
            return ERROR_FILENAME_EXCED_RANGE;
        File.reset(scratch ? Fs().CreateNewIn(FMerge.Scratch, name) : Fs().CreateNew(Written));
        if (File)
        {
            if (merged)
                FMerge.Next = n;
            return 0;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return LastError();
    }
    return ERROR_FILE_EXISTS;
}

void TFileCopy::MakeScratchFolder()
{
    FMerge.ScratchTried = true;
    for (int n = 1; n < 1000; ++n)
    {
        const AnsiString name = TemporaryName(n);
        const AnsiString path = Fileutil::AddToPath(FMerge.Target, name);
        // Room for the names of the files in it; else they go beside their targets.
        if (Fileutil::PathTooLong(Fileutil::AddToPath(path, TemporaryName(99999))))
            return;
        if (FMerge.Meets && FMerge.Meets(name))
            continue;
        if (!Fs().CreateFolder(path))
        {
            if (GetLastError() == ERROR_ALREADY_EXISTS)
                continue;
            return;
        }
        FMerge.Scratch = Fs().OpenFolder(path);
        if (FMerge.Scratch == INVALID_HANDLE_VALUE)
        {
            Fs().RemoveFolder(path);
            return;
        }
        FMerge.ScratchPath = path;
        FMerge.Next = 1;
        return;
    }
}

void TFileCopy::RemoveScratchFolder()
{
    if (FMerge.Scratch == INVALID_HANDLE_VALUE)
        return;
    Fs().Close(std::exchange(FMerge.Scratch, INVALID_HANDLE_VALUE));
    // Only an empty folder goes: a temporary file that could not be removed stays with it.
    Fs().RemoveFolder(FMerge.ScratchPath);
}

int TFileCopy::CheckFolderTarget(const AnsiString &Source, const AnsiString &Target,
                                 DWORD &Existing)
{
    if (ShowProgress)
        Sink().SetCopyItem(Fileutil::ExtractFileName(Source));
    if (Fileutil::PathTooLong(Source) || Fileutil::PathTooLong(Target))
        return ERROR_FILENAME_EXCED_RANGE;
    Existing = Fs().GetAttributes(Target);
    if (Existing != INVALID_FILE_ATTRIBUTES)
    {
        if (!(Existing & FILE_ATTRIBUTE_DIRECTORY))
            return Clash(Source, Target, true);
        // Merging a folder with itself would copy every file onto itself.
        if (SameItem(Source, Target))
            return OntoItself(Source, Target);
    }
    if (InsideItself(Source, Target))
        return ErrorOntoItself;
    return 0;
}

int TFileCopy::CopyFolder(const AnsiString &Source, const AnsiString &Target)
{
    DWORD existing = INVALID_FILE_ATTRIBUTES;
    if (const int refused = CheckFolderTarget(Source, Target, existing))
        return refused;
    return FolderInto(Source, Target, existing, false);
}

int TFileCopy::FolderInto(const AnsiString &Source, const AnsiString &Target, DWORD Existing,
                          bool Moving)
{
    int result = 0;
    if (Existing != INVALID_FILE_ATTRIBUTES)
    {
        if (!(Existing & FILE_ATTRIBUTE_DIRECTORY))
            return Clash(Source, Target, true);
        if (ConflictFlags & feSkip)
        {
            if (ShowProgress)
                SkipFolderProgress(Source, Moving);
            return -1;
        }
        if (!(ConflictFlags & feOverwrite))
            return ERROR_ALREADY_EXISTS;
        const int saved = ConflictFlags;
        ConflictFlags = feOverwrite | feAll;
        result = FolderContents(Source, Target, Moving);
        ConflictFlags = saved;
    }
    else
    {
        if (!Fs().CreateFolder(Target))
            return LastError();
        // An answer that gave the folder its name was about the folder, not about what it
        // holds.
        if (!(ConflictFlags & feAll))
            ConflictFlags = 0;
        result = FolderContents(Source, Target, Moving);
    }
    // What was skipped or not reached stays, and so does its folder.
    if (Moving && result == 0)
        result = RemovalResult(Source, Fs().RemoveFolder(Source), true);
    return result;
}

void TFileCopy::SkipFolderProgress(const AnsiString &Source, bool Moving)
{
    // A move within a drive counts entries, a copy the bytes and files it leaves out.
    if (Moving)
    {
        Sink().AddCopyProgress(1);
        return;
    }
    TStringList one;
    one.Add(Source);
    int files = 0;
    const std::uint64_t bytes = Fileutil::GetSelectedSize(one, &files);
    Sink().AddCopyProgress(bytes);
    Sink().AddCopyDone(files);
}

int TFileCopy::CopyFolderContents(const AnsiString &Source, const AnsiString &Target)
{
    return FolderContents(Source, Target, false);
}

int TFileCopy::MoveFolderContents(const AnsiString &Source, const AnsiString &Target)
{
    return FolderContents(Source, Target, true);
}

int TFileCopy::FolderContents(const AnsiString &Source, const AnsiString &Target, bool Moving)
{
    // A merging copy meets existing files whose identity it checks before replacing or
    // skipping them: their indexes come in one listing. A folder inside gets its own, and this
    // one's comes back when it is done. A move renames, which needs no identity first.
    std::unordered_map<AnsiString, TListedTarget> outer;
    outer.swap(FTargets);
    TMerge outerMerge = std::exchange(FMerge, TMerge{});
    vcl::ScopeExit restore([&] {
        RemoveScratchFolder();
        FTargets.swap(outer);
        FMerge = outerMerge;
    });
    FMerge.Target = Fileutil::AddLastSlash(Target);
    FMerge.Meets = [this, &Source](const AnsiString &Name) {
        return Fs().GetAttributes(Fileutil::AddToPath(Source, Name)) != INVALID_FILE_ATTRIBUTES;
    };
    if (!Moving && (ConflictFlags & (feOverwrite | feSkip)))
    {
        Fs().ListFileIndexes(Target,
                             [this](const AnsiString &Path, std::uint64_t Index, DWORD Attributes) {
                                 FTargets[Path] = {Index, Attributes};
                             });
        // Each search costs as much as the folder holds, and as many files may be replaced.
        FMerge.Large = FTargets.size() >= ScratchFolderFrom;
    }

    Fileutil::TFolderVisitor visitor;
    // Each file's copy polls Cancel itself, before it starts and between its blocks; renames are
    // quick, so a run of them would never look at Cancel otherwise.
    if (Moving && ShowProgress)
        visitor.CancelRequested = [this] { return Sink().CopyCancelRequested(); };
    visitor.Visit = [&](const Fileutil::TFolderEntry &Entry, const AnsiString &Path) {
        const AnsiString target = Fileutil::AddToPath(Target, Entry.Name());
        const int result = Fileutil::PathTooLong(target)
                               ? static_cast<int>(ERROR_FILENAME_EXCED_RANGE)
                               : InnerEntry(Path, target, Entry.Attributes(), Moving);
        if (result > 0 && result != ERROR_CANCELLED)
            NoteFailedItem(Path);
        return result;
    };
    // Something left out or not reached means the folder is not a full copy (a move must keep
    // its source).
    return WalkFolder(Source, visitor);
}

int TFileCopy::MoveEntry(const AnsiString &Source, const AnsiString &Target, bool IsFolder)
{
    // A rename is quick, so a run of them would never look at Cancel otherwise.
    if (ShowProgress && Sink().CopyCancelRequested())
        return ERROR_CANCELLED;
    if (ShowProgress && (ConflictFlags == 0 || (ConflictFlags & feAll)))
    {
        Sink().SetCopyItem(Fileutil::ExtractFileName(Source));
        Sink().AddCopyDone(1);
    }
    if (IsFolder)
        return MoveFolder(Source, Target);
    const int result = MoveOneFile(Source, Target);
    if (ShowProgress && result < 1)
        Sink().AddCopyProgress(1);
    return result;
}

int TFileCopy::MoveOneFile(const AnsiString &Source, const AnsiString &Target)
{
    if (Fileutil::PathTooLong(Source) || Fileutil::PathTooLong(Target))
        return ERROR_FILENAME_EXCED_RANGE;
    const DWORD old = Fs().GetAttributes(Target);
    if (old == INVALID_FILE_ATTRIBUTES)
        return Fs().RenameFile(Source, Target, false) ? RenamedAway(Source, false) : LastError();
    if (old & FILE_ATTRIBUTE_DIRECTORY)
        return Clash(Source, Target, false);
    if (SameItem(Source, Target))
        return OntoItself(Source, Target);
    if (ConflictFlags & feSkip)
        return -1;
    if (!(ConflictFlags & feOverwrite))
        return ERROR_ALREADY_EXISTS;
    // The existing file is replaced in one step, so a failed move leaves it in place.
    const bool reset = (old & ImportantAttributes) != 0;
    if (reset && !Fs().SetAttributes(Target, FILE_ATTRIBUTE_ARCHIVE))
        return LastError();
    if (Fs().RenameFile(Source, Target, true))
        return RenamedAway(Source, false);
    const int code = LastError();
    if (reset)
        Fs().SetAttributes(Target, old);
    return code;
}

int TFileCopy::RenamedAway(const AnsiString &Source, bool IsFolder)
{
    // A rename that was reported done and left the source made a second copy, not a move.
    return RemovalResult(Source, true, IsFolder);
}

int TFileCopy::MoveFolder(const AnsiString &Source, const AnsiString &Target)
{
    DWORD existing = INVALID_FILE_ATTRIBUTES;
    if (const int refused = CheckFolderTarget(Source, Target, existing))
        return refused;
    if (existing != INVALID_FILE_ATTRIBUTES)
        return FolderInto(Source, Target, existing, true);
    const int result =
        Fs().RenameFile(Source, Target, false) ? RenamedAway(Source, true) : LastError();
    if (ShowProgress && result < 1)
        Sink().AddCopyProgress(1);
    return result;
}
