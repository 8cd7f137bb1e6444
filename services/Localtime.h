// Local clock time and UTC file times, converted with the offset the time zone has on the date
// in question (summer time for a summer date, winter time for a winter one), never with today's
// offset as FileTimeToLocalFileTime and LocalFileTimeToFileTime do. It is the one conversion of
// the program: the file list, the dialogs, the archive members' times (a DOS stamp in a ZIP,
// ARJ, RAR or ACE archive is local clock time) and the times extracted files get, so a member
// stamped 12:00 in June lists as 12:00 and is written as 12:00 in any season, as unzip does.
//
// Header only: the stand-ins of the archive libraries use it as well.
#pragma once

#include <windows.h>

namespace Localtime
{

inline bool UtcToLocal(const FILETIME &Utc, SYSTEMTIME &Local)
{
    SYSTEMTIME utc;
    return ::FileTimeToSystemTime(&Utc, &utc) &&
           ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &Local);
}

inline bool UtcToLocal(const FILETIME &Utc, FILETIME &Local)
{
    SYSTEMTIME local;
    return UtcToLocal(Utc, local) && ::SystemTimeToFileTime(&local, &Local);
}

inline bool LocalToUtc(const SYSTEMTIME &Local, FILETIME &Utc)
{
    SYSTEMTIME utc;
    return ::TzSpecificLocalTimeToSystemTime(nullptr, &Local, &utc) &&
           ::SystemTimeToFileTime(&utc, &Utc);
}

inline bool LocalToUtc(const FILETIME &Local, FILETIME &Utc)
{
    SYSTEMTIME local;
    return ::FileTimeToSystemTime(&Local, &local) && LocalToUtc(local, Utc);
}

// A DOS date and time (local clock time, two-second steps) as a UTC file time.
inline bool DosToUtc(WORD Date, WORD Time, FILETIME &Utc)
{
    FILETIME local;
    return ::DosDateTimeToFileTime(Date, Time, &local) && LocalToUtc(local, Utc);
}

// A UTC file time as a DOS date and time in local clock time; false for a date DOS cannot hold
// (before 1980 or after 2107).
inline bool UtcToDos(const FILETIME &Utc, WORD &Date, WORD &Time)
{
    FILETIME local;
    return UtcToLocal(Utc, local) && ::FileTimeToDosDateTime(&local, &Date, &Time);
}

} // namespace Localtime
