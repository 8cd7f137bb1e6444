#include "services/Folderwalk.h"

#include "framework/Handles.h"
#include "services/Fileutil.h"

namespace Fileutil
{

namespace
{

bool IsDot(const char *Name)
{
    return Name[0] == '.' && Name[1] == '\0';
}

bool IsDotDot(const char *Name)
{
    return Name[0] == '.' && Name[1] == '.' && Name[2] == '\0';
}

} // namespace

DWORD ForEachEntry(const AnsiString &Folder, const TEntryFunc &Fn, const AnsiString &Pattern,
                   WIN32_FIND_DATAA *Parent)
{
    WIN32_FIND_DATAA data;
    vcl::FindHandle find(::FindFirstFileA(AddToPath(Folder, Pattern).c_str(), &data));
    if (!find)
    {
        const DWORD error = ::GetLastError();
        // The folder is there and nothing in it matches the pattern.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ? ERROR_SUCCESS
                                                                             : error;
    }
    do
    {
        if (IsDot(data.cFileName))
            continue;
        if (IsDotDot(data.cFileName))
        {
            if (Parent)
                *Parent = data;
            continue;
        }
        if (!Fn(TFolderEntry{data}))
            return ERROR_SUCCESS;
    } while (::FindNextFileA(find.get(), &data));
    const DWORD error = ::GetLastError();
    return error == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : error;
}

} // namespace Fileutil
