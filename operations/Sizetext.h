// Size texts that the user types into the split and archive dialogs, read by the engines.
#pragma once

#include "framework/Types.h"

// A size text of the split and archive dialogs ("1440 KB", "5 MB", "100 mb") in bytes, with
// decimal units (KB = 1,000, MB = 1,000,000). The number ends at the first blank or letter.
// 0 when there is no number, or when the value is negative or beyond the signed 32-bit range.
int ParseSizeText(const AnsiString &Text);
