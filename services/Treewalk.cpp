/*
 * Applies the walk rules declared alongside to one folder. A lambda handed to the listing checks
 * for cancel, refuses unusable names and over-long paths, calls Visit or Refused, and records the
 * last result and whether anything was skipped. After the listing returns, a positive result wins
 * over a listing error, and a listing error wins over a skip.
 */
#include "services/Treewalk.h"

#include "services/Fileutil.h"

#include <cstring>

namespace Fileutil
{

bool IsUnreadableName(const char *Name)
{
    return std::strchr(Name, '?') != nullptr || IsReservedFileName(Name);
}

int PassOver(const TFolderEntry &, const AnsiString &, int)
{
    // Returning 0 counts the refused entry as done, so the walk goes on and the folder is not
    // marked as having skipped anything.
    return 0;
}

int WalkFolder(const AnsiString &Folder, const TFolderVisitor &Visitor)
{
    if (PathTooLong(AddToPath(Folder, "*.*")))
        return ERROR_FILENAME_EXCED_RANGE;
    int result = 0;
    bool skipped = false;
    const TEntryFunc each = [&](const TFolderEntry &Entry) {
        if (Visitor.CancelRequested && Visitor.CancelRequested())
        {
            result = ERROR_CANCELLED;
            return false;
        }
        const AnsiString path = AddToPath(Folder, Entry.Name());
        const int refused = IsUnreadableName(Entry.Name()) ? ERROR_INVALID_NAME
                            : PathTooLong(path)            ? ERROR_FILENAME_EXCED_RANGE
                                                           : 0;
        if (refused == 0)
            result = Visitor.Visit(Entry, path);
        else
            result = Visitor.Refused ? Visitor.Refused(Entry, path, refused) : refused;
        skipped = skipped || result == -1;
        return result <= 0;
    };
    const DWORD listed = Visitor.List ? Visitor.List(Folder, each) : ForEachEntry(Folder, each);
    if (result > 0)
        return result;
    if (listed != ERROR_SUCCESS)
        return static_cast<int>(listed);
    return skipped ? -1 : 0;
}

} // namespace Fileutil
