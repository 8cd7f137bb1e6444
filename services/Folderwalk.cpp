#include "services/Folderwalk.h"

#include "framework/Handles.h"
#include "services/Fileutil.h"

#include <cstring>
#include <cwchar>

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

// A listed name in the code page, into a buffer of Size bytes. A character the code page cannot
// hold becomes '?', which no real name has, so that the engines refuse the entry with their own
// error. FindFirstFileA would give a look-alike instead ("Omega.txt" for a Greek capital omega),
// a name that opens nothing or, worse, another file that happens to have it.
void NameInCodePage(const WCHAR *Wide, char *Out, int Size)
{
    // Plain ASCII is the same in every ANSI code page: most names need no conversion calls.
    int ascii = 0;
    while (ascii < Size - 1 && Wide[ascii] != 0 && Wide[ascii] < 0x80)
    {
        Out[ascii] = static_cast<char>(Wide[ascii]);
        ++ascii;
    }
    if (Wide[ascii] == 0)
    {
        Out[ascii] = '\0';
        return;
    }
    const int length = lstrlenW(Wide);
    BOOL lost = FALSE;
    int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide, length, Out, Size - 1, "?",
                                  &lost);
    Out[n > 0 ? n : 0] = '\0';
    // The flag alone is not trusted: a look-alike kept by the conversion does not come back
    // as the same character.
    WCHAR back[MAX_PATH + 1];
    if (!lost && n > 0 && ::MultiByteToWideChar(CP_ACP, 0, Out, n, back, MAX_PATH) == length &&
        std::wmemcmp(back, Wide, static_cast<std::size_t>(length)) == 0)
        return;
    int k = 0;
    for (int i = 0; i < length && k < Size - 1; ++i)
    {
        char one[8];
        BOOL miss = FALSE;
        int m = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &Wide[i], 1, one, sizeof one,
                                      "?", &miss);
        WCHAR again = 0;
        if (miss || m <= 0 || ::MultiByteToWideChar(CP_ACP, 0, one, m, &again, 1) != 1 ||
            again != Wide[i])
        {
            one[0] = '?';
            m = 1;
        }
        if (k + m > Size - 1)
            break;
        std::memcpy(Out + k, one, static_cast<std::size_t>(m));
        k += m;
    }
    Out[k] = '\0';
}

void ToAnsi(const WIN32_FIND_DATAW &Wide, WIN32_FIND_DATAA &Data)
{
    Data.dwFileAttributes = Wide.dwFileAttributes;
    Data.ftCreationTime = Wide.ftCreationTime;
    Data.ftLastAccessTime = Wide.ftLastAccessTime;
    Data.ftLastWriteTime = Wide.ftLastWriteTime;
    Data.nFileSizeHigh = Wide.nFileSizeHigh;
    Data.nFileSizeLow = Wide.nFileSizeLow;
    Data.dwReserved0 = Wide.dwReserved0;
    Data.dwReserved1 = Wide.dwReserved1;
    NameInCodePage(Wide.cFileName, Data.cFileName, sizeof Data.cFileName);
    NameInCodePage(Wide.cAlternateFileName, Data.cAlternateFileName,
                   sizeof Data.cAlternateFileName);
}

} // namespace

DWORD ForEachEntry(const AnsiString &Folder, const TEntryFunc &Fn, const AnsiString &Pattern,
                   WIN32_FIND_DATAA *Parent)
{
    // The wide functions, so that names come in the code page without look-alikes (see
    // NameInCodePage); the path itself is the program's, in the code page, and is held to the
    // limit of the ANSI functions, as every other use of it will be.
    const AnsiString pattern = AddToPath(Folder, Pattern);
    WCHAR widePattern[MAX_PATH];
    const int wideLength =
        ::MultiByteToWideChar(CP_ACP, 0, pattern.c_str(), -1, widePattern, MAX_PATH);
    if (wideLength <= 0)
        return ERROR_FILENAME_EXCED_RANGE;
    WIN32_FIND_DATAW wide;
    WIN32_FIND_DATAA data;
    vcl::FindHandle find(::FindFirstFileW(widePattern, &wide));
    if (!find)
    {
        const DWORD error = ::GetLastError();
        // The folder is there and nothing in it matches the pattern.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ? ERROR_SUCCESS
                                                                             : error;
    }
    do
    {
        ToAnsi(wide, data);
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
    } while (::FindNextFileW(find.get(), &wide));
    const DWORD error = ::GetLastError();
    return error == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : error;
}

} // namespace Fileutil
