#include "operations/Operation.h"

#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Checksum.h"
#include "services/Errors.h"
#include "services/Fileutil.h"
#include "services/Treewalk.h"

#include "framework/Handles.h"

TShellFileOperationFunc ShellFileOperationFunc = [](SHFILEOPSTRUCTA &Request) {
    return SHFileOperationA(&Request);
};

namespace
{

// The attributes of the item at Path, read before it is deleted: 0, or the error that refuses
// it (a path too long to be used, an item that is not there).
int AttributesOf(TFileSystem &Fs, const AnsiString &Path, DWORD &Attributes)
{
    if (Fileutil::PathTooLong(Path))
        return ERROR_FILENAME_EXCED_RANGE;
    Attributes = Fs.GetAttributes(Path);
    return Attributes == INVALID_FILE_ATTRIBUTES ? LastError() : 0;
}

} // namespace

namespace
{

} // namespace

// ---- TFileFunction -----------------------------------------------------------------------------

TFileFunction::TFileFunction(HWND AOwner, TOperationSink &ASink)
    : Owner(AOwner), Selection(new TStringList), FSink(&ASink)
{
}

TFileFunction::~TFileFunction()
{
    delete Selection;
}

int TFileFunction::GetDoneCount() const
{
    int count = 0;
    for (std::uint8_t r : FResults)
        count += r != 0;
    return count;
}

int TFileFunction::GetItemResult(int Index) const
{
    if (Index < 0 || static_cast<std::size_t>(Index) >= FResults.size())
        return 0;
    return FResults[Index];
}

void TFileFunction::ResetResults()
{
    FResults.assign(static_cast<std::size_t>(Selection->Count()), 0);
}

void TFileFunction::SetItemResult(int Index, int Result)
{
    if (Index >= 0 && static_cast<std::size_t>(Index) < FResults.size())
        FResults[Index] = Result == 0 ? 1 : 0;
}

void TFileFunction::SetErrorText(const AnsiString &Text)
{
    FErrorText = Text;
}

void TFileFunction::NoteFailedItem(const AnsiString &Path)
{
    if (FFailedItem.empty())
        FFailedItem = Path;
}

void TFileFunction::ForgetError()
{
    FErrorText.clear();
    FFailedItem.clear();
}

void TFileFunction::TakeErrorOf(TFileFunction &Other)
{
    FErrorText.swap(Other.FErrorText);
    FFailedItem.swap(Other.FFailedItem);
    Other.ForgetError();
}

bool TFileFunction::Gone(const AnsiString &Path)
{
    if (Fs().GetAttributes(Path) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD code = GetLastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

int TFileFunction::RemovalResult(const AnsiString &Path, bool Removed, bool Folder)
{
    if (!Removed)
        return LastError();
    if (Gone(Path))
        return 0;
    SetErrorText(
        GetItemErrorText(Path, LoadStr(Folder ? IDS_DELETE_FOLDER_KEPT : IDS_DELETE_FILE_KEPT)));
    return ERROR_ACCESS_DENIED;
}

int TFileFunction::Unreadable(const AnsiString &Path)
{
    SetErrorText(Format(LoadStr(UnreadableNameText).c_str(), Path.c_str()));
    return ERROR_INVALID_NAME;
}

int TFileFunction::WalkFolder(const AnsiString &Folder, Fileutil::TFolderVisitor Visitor)
{
    if (!Visitor.List)
        Visitor.List = [this](const AnsiString &Listed, const Fileutil::TEntryFunc &Fn) {
            return Fs().ListFolder(Listed, Fn);
        };
    if (!Visitor.Refused)
        Visitor.Refused = [this](const Fileutil::TFolderEntry &, const AnsiString &Path,
                                 int Reason) {
            return Reason == ERROR_INVALID_NAME ? Unreadable(Path) : Reason;
        };
    return Fileutil::WalkFolder(Folder, Visitor);
}

bool TFileFunction::ReportError(int Result, bool LastItem, const AnsiString &Item)
{
    AnsiString text, item;
    text.swap(FErrorText);
    item.swap(FFailedItem);
    if (Result <= 0)
        return true;
    if (text.empty())
        text = GetItemErrorText(item.empty() ? Item : item, Result);
    return Sink().ShowErrorText(Result, text, LastItem) && !LastItem;
}

// ---- TFileDelete -------------------------------------------------------------------------------

TFileDelete::TFileDelete(HWND AOwner, TOperationSink &ASink) : TFileFunction(AOwner, ASink)
{
    SetRecycle(true);
}

TFileDelete::~TFileDelete() = default;

void TFileDelete::SetRecycle(bool On)
{
    if (On == UseRecycleBin())
        return;
    if (!On)
    {
        FRequest.reset();
        return;
    }
    FRequest = std::make_unique<SHFILEOPSTRUCTA>();
    ZeroMemory(FRequest.get(), sizeof(SHFILEOPSTRUCTA));
    FRequest->hwnd = Sink().MainWindow();
    FRequest->wFunc = FO_DELETE;
    FRequest->fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
}

int TFileDelete::Execute()
{
    if (ShowProgress)
        ShowDeleteProgress();
    // The progress window goes away however the loop is left.
    vcl::ScopeExit hide([this] {
        if (ShowProgress)
            HideDeleteProgress();
    });

    Cancelled = false;
    ResetResults();
    int result = 0;
    const int count = Selection->Count();
    for (int i = 0; i < count; ++i)
    {
        const bool last = i == count - 1;
        // A Cancel clicked while a folder's last file went is seen here, before the next entry.
        if (ShowProgress && Sink().CancelRequested())
        {
            result = ERROR_CANCELLED;
            break;
        }
        const AnsiString path = Selection->Strings(i);
        ForgetError();
        DWORD attributes = INVALID_FILE_ATTRIBUTES;
        if (Fileutil::PathTooLong(path))
            result = ERROR_FILENAME_EXCED_RANGE;
        // Deleting by such a name would remove another file ("name." is "name").
        else if (Fileutil::IsUnreadableName(Fileutil::ExtractFileName(path).c_str()))
            result = Unreadable(path);
        else if ((attributes = Fs().GetAttributes(path)) == INVALID_FILE_ATTRIBUTES)
            result = LastError();
        else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            result = DeleteFolderWith(path, attributes);
        else
            result = DeleteOne(path);
        SetItemResult(i, result);
        if (result == ERROR_CANCELLED)
            break;
        if (result > 0 && !ReportError(result, last, path))
            break;
    }
    return result;
}

int TFileDelete::ConfirmDelete(const AnsiString &Path, DWORD Attributes, bool &Skip)
{
    Skip = false;
    if (!ConfirmAttributes || (Attributes & ImportantAttributes) == 0)
        return 0;
    const AnsiString question = LoadStr(IDS_DELETE_IMPORTANT_QUESTION);
    switch (Sink().ConfirmDelete(Owner, Fileutil::ExtractFileName(Path) + question))
    {
    case 8: // All
        ConfirmAttributes = false;
        return 0;
    case 6: // Yes
        return 0;
    case 7: // No
        Skip = true;
        return -1;
    default: // Cancel, Esc, the window closed, or anything unexpected: nothing is deleted
        Cancelled = true;
        return ERROR_CANCELLED;
    }
}

int TFileDelete::DeleteOne(const AnsiString &Path)
{
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    if (const int refused = AttributesOf(Fs(), Path, attributes))
        return refused;
    if (ShowProgress)
    {
        if (Sink().CancelRequested())
            return ERROR_CANCELLED;
        Sink().SetDeleteItem(Fileutil::ExtractFileName(Path));
    }
    bool skip = false;
    int result = ConfirmDelete(Path, attributes, skip);
    if (result == ERROR_CANCELLED)
        return result;
    if (!skip)
    {
        if (UseRecycleBin())
            result = RecycleOne(Path);
        else if ((attributes & ImportantAttributes) &&
                 !Fs().SetAttributes(Path, FILE_ATTRIBUTE_NORMAL))
            result = RemovalResult(Path, false, false);
        else
        {
            result = RemovalResult(Path, Fs().RemoveFile(Path), false);
            // The file stays: so do its attributes.
            if (result != 0 && (attributes & ImportantAttributes))
                Fs().SetAttributes(Path, attributes);
        }
    }
    if (ShowProgress)
        Sink().StepDelete();
    return result;
}

int TFileDelete::RecycleOne(const AnsiString &Path)
{
    // The shell reads a list of names, each ended by a NUL and the list by one more; it is built
    // from the path's real length (PathTooLong keeps it far below any shell limit).
    std::string list(Path);
    list.push_back('\0');
    list.push_back('\0');
    FRequest->pFrom = list.c_str();
    FRequest->fAnyOperationsAborted = FALSE;
    SetLastError(0);
    const int rc = ShellFileOperationFunc(*FRequest);
    const BOOL aborted = FRequest->fAnyOperationsAborted;
    FRequest->pFrom = nullptr;
    if (rc != 0)
    {
        const DWORD code = GetLastError();
        return code != 0 ? static_cast<int>(code) : rc;
    }
    if (aborted)
        return ERROR_CANCELLED;
    // A shell that reports success but keeps the file would otherwise count it as deleted.
    return RemovalResult(Path, true, false);
}

int TFileDelete::DeleteFolder(const AnsiString &Path)
{
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    if (const int refused = AttributesOf(Fs(), Path, attributes))
        return refused;
    return DeleteFolderWith(Path, attributes);
}

int TFileDelete::DeleteFolderWith(const AnsiString &Path, DWORD Attributes)
{
    bool skip = false;
    int result = ConfirmDelete(Path, Attributes, skip);
    if (result == ERROR_CANCELLED || skip)
        return result;
    // A link or junction is removed itself; entering it would delete what it points to.
    if ((Attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        result = DeleteFolderContents(Path);
    if (result != 0)
        return result;
    // Read-only, hidden and system would keep the folder from going.
    if ((Attributes & ImportantAttributes) && !Fs().SetAttributes(Path, FILE_ATTRIBUTE_DIRECTORY))
        return RemovalResult(Path, false, true);
    result = RemovalResult(Path, Fs().RemoveFolder(Path), true);
    if (result != 0 && (Attributes & ImportantAttributes))
        Fs().SetAttributes(Path, Attributes);
    return result;
}

int TFileDelete::DeleteFolderContents(const AnsiString &Folder)
{
    Fileutil::TFolderVisitor visitor;
    if (ShowProgress)
        visitor.CancelRequested = [this] { return Sink().CancelRequested(); };
    // An entry that cannot be reached by its name stays; the folder around it cannot go either.
    visitor.Visit = [this](const Fileutil::TFolderEntry &Entry, const AnsiString &Path) {
        const int result =
            Entry.IsFolder() ? DeleteFolderWith(Path, Entry.Attributes()) : DeleteOne(Path);
        if (result > 0 && result != ERROR_CANCELLED)
            NoteFailedItem(Path);
        return result;
    };
    // Something skipped or not reached stays, and so does the folder.
    return WalkFolder(Folder, visitor);
}

void TFileDelete::ShowDeleteProgress()
{
    Sink().BeginDelete(Owner, Fileutil::GetSelectedCount(*Selection));
}

void TFileDelete::HideDeleteProgress()
{
    Sink().EndDelete();
}
