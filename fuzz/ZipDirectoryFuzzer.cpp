// The ZIP central directory reader on arbitrary bytes: it may refuse them with EZipBuilder,
// nothing else.
#include "operations/Zipdirectory.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    ZipDirectory::TMemorySource source(std::string(reinterpret_cast<const char *>(Data), Size));
    try
    {
        const ZipDirectory::TEndLocation end = ZipDirectory::FindEndRecord(source);
        const int64_t start = ZipDirectory::CentralDirectoryStart(end);
        size_t names = 0;
        ZipDirectory::ReadCentralDirectory(
            source, end, start,
            [&](const ZipDirectory::TCentralHeader &Header) { names += Header.Name.size(); });
    }
    catch (const EZipBuilder &)
    {
    }
    return 0;
}
