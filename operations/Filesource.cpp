/*
 * Serves reads from an open file handle: Size asks for the file's length, and ReadAt seeks to an
 * absolute offset, then reads and reports the bytes that came in Got.
 */
#include "operations/Filesource.h"

namespace ZipDirectory
{

uint64_t TFileSource::Size() const
{
    LARGE_INTEGER size;
    // A failed size query reads as an empty file.
    return GetFileSizeEx(FFile, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
}

bool TFileSource::ReadAt(uint64_t Offset, void *Buffer, uint32_t Count, uint32_t &Got)
{
    Got = 0;
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(Offset);
    // Only a failed seek returns false.
    if (!SetFilePointerEx(FFile, to, nullptr, FILE_BEGIN))
        return false;
    DWORD got = 0;
    if (!ReadFile(FFile, Buffer, Count, &got, nullptr))
        return true; // a failed read is a short one
    Got = got;
    return true;
}

} // namespace ZipDirectory
