// The ZIP readers' message texts come from the string table on Windows; the native fuzzing
// build names them by number.
#include "operations/Zipdirectory.h"

#include <string>

AnsiString ZipMessageText(int Id)
{
    return "message " + std::to_string(Id);
}
