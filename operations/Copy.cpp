#include "operations/Copy.h"

#include "framework/Handles.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Copyprogress.h"
#include "operations/Fileexists.h"
#include "services/Checksum.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"

#include <cstring>
#include <memory>
#include <new>

namespace
{

constexpr int BlockSize = 0xFFFF;
constexpr int ErrorIntoItself = 12; // shown as "Destination folder is same as source..."
constexpr int AnswerBits = feOverwrite | feSkip | feCancel | feRename;
constexpr DWORD CarriedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                    FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// The ANSI file functions take at most MAX_PATH - 1 characters; a longer path would be cut and
// then name another item, so it is refused before anything is touched.
bool PathTooLong(const AnsiString &Path)
{
    return Path.size() >= MAX_PATH;
}

int LastError()
{
    DWORD code = GetLastError();
    return code != 0 ? static_cast<int>(code) : ERROR_GEN_FAILURE;
}

bool Exists(const AnsiString &Path)
{
    return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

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

bool SamePath(const AnsiString &A, const AnsiString &B)
{
    return lstrcmpiA(FullPath(A).c_str(), FullPath(B).c_str()) == 0;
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

} // namespace

TFileCopy::TFileCopy(TCustomForm *AOwner, TOperationSink *ASink) : TFileFunction(AOwner, ASink)
{
}

TFileCopy::~TFileCopy() = default;

bool TFileCopy::HasFreeSpace(const AnsiString &Target)
{
    return TotalBytes <= Fileutil::GetDiskFreeSpaceA(IncludeTrailingBackslash(DrivePart(Target)));
}

void TFileCopy::ShowCopyWindow(const AnsiString &Caption, int Mode, const AnsiString &Target)
{
    AnsiString source;
    if (Selection->Count() > 0)
        source = Fileutil::ExtractFileName(ExtractFilePath(FullPath(Selection->Strings(0))));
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

int TFileCopy::Run(const AnsiString &Target, bool Moving)
{
    Cancelled = false;
    ResetResults();
    ConflictFlags = 0;
    const int count = Selection->Count();
    if (count == 0)
        return 0;

    const bool sameDrive = Moving && lstrcmpiA(DrivePart(Selection->Strings(0)).c_str(),
                                               DrivePart(Target).c_str()) == 0;
    if (sameDrive)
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

    // The sources of a move to another drive go only after their copy fully succeeded.
    TFileDelete deleter(Owner, &Sink());
    deleter.ShowProgress = false;
    deleter.ConfirmAttributes = false;
    deleter.SetRecycle(false);

    if (ShowProgress)
        ShowCopyWindow(LoadStr(Moving ? 578 : 579), sameDrive ? cpmCount : cpmBytes, Target);
    struct HideOnExit
    {
        TFileCopy *Self;
        ~HideOnExit()
        {
            if (Self->ShowProgress)
                Self->HideCopyWindow();
        }
    } hide{this};

    AnsiString buffer; // the target of the current entry; a rename answer replaces it
    int result = 0;
    for (int i = 0; i < count;)
    {
        const AnsiString entry = Selection->Strings(i);
        const bool last = i == count - 1;
        if (!(ConflictFlags & feRename))
            buffer = Fileutil::AddToPath(Target, Fileutil::ExtractFileName(entry));
        const DWORD attributes = GetFileAttributesA(entry.c_str());
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        // The owner's rename answer is written into a buffer of FileExistsPathSize bytes.
        if (PathTooLong(entry) || buffer.size() >= FileExistsPathSize)
            result = ERROR_FILENAME_EXCED_RANGE;
        else if (attributes == INVALID_FILE_ATTRIBUTES)
            result = LastError();
        else if (Moving && sameDrive)
            result = MoveEntry(entry, buffer, folder);
        else
        {
            result = folder ? CopyFolder(entry, buffer) : CopyOneFile(entry, buffer);
            if (Moving && result == 0)
            {
                const int removed = folder ? deleter.DeleteFolder(entry) : deleter.DeleteOne(entry);
                // A source that stayed was copied, not moved: the user has to know.
                if (removed > 0)
                    result = removed;
            }
        }
        // An answer without All holds for one retry; a rename never holds longer.
        if ((ConflictFlags & feRename) || !(ConflictFlags & feAll))
            ConflictFlags = 0;
        SetItemResult(i, result);
        if (result == ERROR_CANCELLED)
        {
            Cancelled = true;
            break;
        }
        if ((result == ERROR_FILE_EXISTS || result == ERROR_ALREADY_EXISTS) && OnFileExists)
        {
            std::string target(FileExistsPathSize, '\0');
            std::memcpy(target.data(), buffer.c_str(), buffer.size());
            if (ShowProgress)
                Sink().PauseCopy();
            OnFileExists(this, entry.c_str(), &ConflictFlags, target.data());
            if (ShowProgress)
                Sink().RestartCopy();
            // A rename names one entry only; with no answer at all the entry would be retried
            // for ever, so that counts as Cancel.
            if (ConflictFlags & feRename)
            {
                ConflictFlags &= ~feAll;
                target.back() = '\0';
                buffer = target.c_str();
            }
            if ((ConflictFlags & feCancel) || !(ConflictFlags & AnswerBits))
            {
                ConflictFlags = 0;
                Cancelled = true;
                result = ERROR_CANCELLED;
                break;
            }
            continue;
        }
        if (result > 0 && (!Sink().ShowError(result, last) || last))
            break;
        ++i;
    }
    return result;
}

int TFileCopy::CopyOneFile(const AnsiString &Source, const AnsiString &Target)
{
    if (PathTooLong(Source) || PathTooLong(Target))
        return ERROR_FILENAME_EXCED_RANGE;
    const std::uint64_t size = Fileutil::GetFileSize(Source);
    if (ShowProgress)
    {
        if (Sink().CopyCancelRequested())
            return ERROR_CANCELLED;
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
    // Copying a file onto itself would truncate it.
    if (SamePath(Source, Target))
    {
        if (ConflictFlags & feSkip)
            return skipped();
        return ConflictFlags & feOverwrite ? ErrorIntoItself : ERROR_FILE_EXISTS;
    }

    std::unique_ptr<char[]> block(new (std::nothrow) char[BlockSize]);
    if (!block)
        return ERROR_NOT_ENOUGH_MEMORY;
    vcl::KernelHandle source(CreateFileA(Source.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source)
        return LastError();
    DWORD attributes = GetFileAttributesA(Source.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return LastError();
    attributes &= CarriedAttributes;
    if (ClearReadOnly)
        attributes &= ~FILE_ATTRIBUTE_READONLY;

    // An existing target is replaced only once the new copy is complete: the bytes go to a
    // temporary file beside it, which then takes its place.
    const bool replace = (ConflictFlags & feOverwrite) && Exists(Target);
    AnsiString written = Target;
    vcl::KernelHandle target;
    if (replace)
    {
        const AnsiString folder = IncludeTrailingBackslash(ExtractFilePath(Target));
        for (int n = 1; n < 1000 && !target; ++n)
        {
            written = folder + Format("~vc%d.tmp", n);
            if (PathTooLong(written))
                return ERROR_FILENAME_EXCED_RANGE;
            target.reset(CreateFileA(written.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!target && GetLastError() != ERROR_FILE_EXISTS)
                return LastError();
        }
    }
    else
        target.reset(CreateFileA(Target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target)
    {
        const int code = LastError();
        if ((ConflictFlags & feSkip) && (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS))
            return skipped();
        return code;
    }

    int result = 0;
    for (;;)
    {
        DWORD read = 0;
        if (!ReadFile(source.get(), block.get(), BlockSize, &read, nullptr))
        {
            result = LastError();
            break;
        }
        if (read == 0)
            break;
        DWORD put = 0;
        if (!WriteFile(target.get(), block.get(), read, &put, nullptr) || put != read)
        {
            result = put != read && GetLastError() == 0 ? ERROR_DISK_FULL : LastError();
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
        FILETIME lastWrite;
        if (GetFileTime(source.get(), nullptr, nullptr, &lastWrite))
            SetFileTime(target.get(), nullptr, nullptr, &lastWrite);
    }
    target.reset();
    source.reset();
    // Whatever stopped the copy, the partial file is ours (new target or temporary): it goes.
    if (result != 0)
    {
        DeleteFileA(written.c_str());
        return result;
    }
    if (replace)
    {
        // A read-only, hidden or system target can only be replaced with its attributes reset.
        const DWORD old = GetFileAttributesA(Target.c_str());
        SetFileAttributesA(Target.c_str(), FILE_ATTRIBUTE_ARCHIVE);
        if (!MoveFileExA(written.c_str(), Target.c_str(), MOVEFILE_REPLACE_EXISTING))
        {
            result = LastError();
            if (old != INVALID_FILE_ATTRIBUTES)
                SetFileAttributesA(Target.c_str(), old);
            DeleteFileA(written.c_str());
            return result;
        }
    }
    SetFileAttributesA(Target.c_str(), attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL);
    return 0;
}

int TFileCopy::CopyFolder(const AnsiString &Source, const AnsiString &Target)
{
    if (ShowProgress)
        Sink().SetCopyItem(Fileutil::ExtractFileName(Source));
    if (PathTooLong(Source) || PathTooLong(Target))
        return ERROR_FILENAME_EXCED_RANGE;
    const bool same = SamePath(Source, Target);
    if (InsideOrSame(Source, Target) && !same)
        return ErrorIntoItself;
    if (Fileutil::DirExists(Target) && ConflictFlags != 0)
    {
        if (ConflictFlags & feSkip)
        {
            if (ShowProgress)
            {
                TStringList one;
                one.Add(Source);
                int files = 0;
                const std::uint64_t bytes = Fileutil::GetSelectedSize(one, &files);
                Sink().AddCopyProgress(bytes);
                Sink().AddCopyDone(files);
            }
            return -1;
        }
        if (ConflictFlags & feOverwrite)
        {
            // Merging a folder with itself would copy every file onto itself.
            if (same)
                return ErrorIntoItself;
            const int saved = ConflictFlags;
            ConflictFlags = feOverwrite | feAll;
            const int result = CopyFolderContents(Source, Target);
            ConflictFlags = saved;
            return result;
        }
    }
    if (CreateDirectoryA(Target.c_str(), nullptr))
        return CopyFolderContents(Source, Target);
    return LastError();
}

int TFileCopy::CopyFolderContents(const AnsiString &Source, const AnsiString &Target)
{
    const AnsiString pattern = Fileutil::AddToPath(Source, "*.*");
    if (PathTooLong(pattern))
        return ERROR_FILENAME_EXCED_RANGE;
    WIN32_FIND_DATAA found;
    vcl::FindHandle search(FindFirstFileA(pattern.c_str(), &found));
    if (!search)
    {
        const int code = LastError();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES ? 0 : code;
    }
    int result = 0;
    bool skipped = false;
    do
    {
        const AnsiString name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        const AnsiString source = Fileutil::AddToPath(Source, name);
        const AnsiString target = Fileutil::AddToPath(Target, name);
        if (PathTooLong(source) || PathTooLong(target))
            result = ERROR_FILENAME_EXCED_RANGE;
        else if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            result = CopyOneFile(source, target);
        else if (((ConflictFlags & feOverwrite) && Fileutil::DirExists(target)) ||
                 CreateDirectoryA(target.c_str(), nullptr))
            result = CopyFolderContents(source, target);
        else
            result = LastError();
        if (result > 0)
            return result;
        skipped = skipped || result == -1;
    } while (FindNextFileA(search.get(), &found));
    // Something left out means the folder is not a full copy (a move must keep its source).
    return skipped ? -1 : 0;
}

int TFileCopy::MoveEntry(const AnsiString &Source, const AnsiString &Target, bool IsFolder)
{
    int result = 0;
    if (ShowProgress && (ConflictFlags == 0 || (ConflictFlags & feAll)))
    {
        Sink().SetCopyItem(Fileutil::ExtractFileName(Source));
        Sink().AddCopyDone(1);
    }
    if (Exists(Target) && (ConflictFlags & feSkip) && !IsFolder)
        result = -1;
    else if (IsFolder)
        return MoveFolder(Source, Target);
    else
        result = MoveOneFile(Source, Target);
    if (ShowProgress && result < 1)
        Sink().AddCopyProgress(1);
    return result;
}

int TFileCopy::MoveOneFile(const AnsiString &Source, const AnsiString &Target)
{
    if (PathTooLong(Source) || PathTooLong(Target))
        return ERROR_FILENAME_EXCED_RANGE;
    if (SamePath(Source, Target))
    {
        if (ConflictFlags & feSkip)
            return -1;
        return ConflictFlags & feOverwrite ? ErrorIntoItself : ERROR_ALREADY_EXISTS;
    }
    const DWORD old = GetFileAttributesA(Target.c_str());
    if ((ConflictFlags & feOverwrite) && old != INVALID_FILE_ATTRIBUTES &&
        !(old & FILE_ATTRIBUTE_DIRECTORY))
    {
        // The existing file is replaced in one step, so a failed move leaves it in place.
        SetFileAttributesA(Target.c_str(), FILE_ATTRIBUTE_ARCHIVE);
        if (MoveFileExA(Source.c_str(), Target.c_str(), MOVEFILE_REPLACE_EXISTING))
            return 0;
        const int code = LastError();
        SetFileAttributesA(Target.c_str(), old);
        return code;
    }
    if (old != INVALID_FILE_ATTRIBUTES)
        return ERROR_ALREADY_EXISTS;
    return MoveFileA(Source.c_str(), Target.c_str()) ? 0 : LastError();
}

int TFileCopy::MoveFolder(const AnsiString &Source, const AnsiString &Target)
{
    if (ShowProgress)
        Sink().SetCopyItem(Fileutil::ExtractFileName(Source));
    if (PathTooLong(Source) || PathTooLong(Target))
        return ERROR_FILENAME_EXCED_RANGE;
    const bool same = SamePath(Source, Target);
    if (InsideOrSame(Source, Target) && !same)
        return ErrorIntoItself;
    const bool exists = Exists(Target);
    if (exists && ConflictFlags != 0)
    {
        if (ConflictFlags & feSkip)
        {
            if (ShowProgress)
                Sink().AddCopyProgress(1);
            return -1;
        }
        if ((ConflictFlags & feOverwrite) && Fileutil::DirExists(Target))
        {
            if (same)
                return ErrorIntoItself;
            const int saved = ConflictFlags;
            ConflictFlags = feOverwrite | feAll;
            const int result = MoveFolderContents(Source, Target);
            // Fails quietly when something stayed behind.
            RemoveDirectoryA(Source.c_str());
            ConflictFlags = saved;
            return result;
        }
    }
    if (exists)
        return ERROR_ALREADY_EXISTS;
    const int result = MoveFileA(Source.c_str(), Target.c_str()) ? 0 : LastError();
    if (ShowProgress && result < 1)
        Sink().AddCopyProgress(1);
    return result;
}

int TFileCopy::MoveFolderContents(const AnsiString &Source, const AnsiString &Target)
{
    const AnsiString pattern = Fileutil::AddToPath(Source, "*.*");
    if (PathTooLong(pattern))
        return ERROR_FILENAME_EXCED_RANGE;
    WIN32_FIND_DATAA found;
    vcl::FindHandle search(FindFirstFileA(pattern.c_str(), &found));
    if (!search)
    {
        const int code = LastError();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES ? 0 : code;
    }
    int result = 0;
    do
    {
        const AnsiString name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (ShowProgress && Sink().CopyCancelRequested())
            return ERROR_CANCELLED;
        const AnsiString source = Fileutil::AddToPath(Source, name);
        const AnsiString target = Fileutil::AddToPath(Target, name);
        if (PathTooLong(source) || PathTooLong(target))
            result = ERROR_FILENAME_EXCED_RANGE;
        else if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            result = MoveOneFile(source, target);
        else if (Fileutil::DirExists(target) || CreateDirectoryA(target.c_str(), nullptr))
        {
            result = MoveFolderContents(source, target);
            if (result == 0)
                RemoveDirectoryA(source.c_str());
        }
        else
            result = LastError();
        if (result > 0)
            return result;
    } while (FindNextFileA(search.get(), &found));
    return result;
}
