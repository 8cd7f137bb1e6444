/*
 * Walks one folder's entries through the file system's listing callback. It polls cancel, stops at
 * unusable names and over-long paths, and hands every other entry to the visitor. The results fold
 * into one folder result: an entry's error wins over a listing failure, which wins over a skip.
 */
#include "operations/Treewalk.h"

#include "operations/Operation.h"
#include "services/Fileutil.h"

namespace
{

// The ANSI file functions take at most MAX_PATH - 1 characters; a longer path would be cut by
// some of them and then name another item.
bool PathTooLong(const AnsiString &Path)
{
    return Path.size() >= MAX_PATH;
}

} // namespace

int WalkFolder(TFileSystem &Fs, const AnsiString &Folder, const TFolderVisitor &Visitor)
{
    if (PathTooLong(Fileutil::AddToPath(Folder, "*.*")))
        return ERROR_FILENAME_EXCED_RANGE;
    int result = 0;
    bool skipped = false;
    const DWORD listed = Fs.ListFolder(Folder, [&](const Fileutil::TFolderEntry &Entry) {
        if (Visitor.CancelRequested && Visitor.CancelRequested())
        {
            result = ERROR_CANCELLED;
            return false;
        }
        const AnsiString path = Fileutil::AddToPath(Folder, Entry.Name());
        if (IsUnreadableName(Entry.Name()))
        {
            if (Visitor.Unreadable)
                Visitor.Unreadable(path);
            result = ERROR_INVALID_NAME;
            return false;
        }
        result = PathTooLong(path) ? ERROR_FILENAME_EXCED_RANGE : Visitor.Visit(Entry, path);
        skipped = skipped || result == -1;
        // Returning false stops the listing, so 0 and -1 continue while any positive error ends
        // it.
        return result <= 0;
    });
    // An entry's error or cancel is checked before the listing's status, so it is what gets
    // reported.
    if (result > 0)
        return result;
    if (listed != ERROR_SUCCESS)
        return static_cast<int>(listed);
    // Entries giving 0, -1, 0 yield -1, because skipped stays set once any entry was skipped.
    return skipped ? -1 : 0;
}
