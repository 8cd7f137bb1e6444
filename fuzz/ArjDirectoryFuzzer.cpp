// The program's ARJ header reader on arbitrary bytes.
#include "operations/Arjformat.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Hands the bytes to ArjFormat::ReadArchive as an in-memory source. Summing name lengths makes the
// callback touch every header's name, and the sum is then discarded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    ZipDirectory::TMemorySource source(std::string(reinterpret_cast<const char *>(Data), Size));
    size_t names = 0;
    ArjFormat::ReadArchive(source,
                           [&](const ArjFormat::THeader &Header) { names += Header.Name.size(); });
    return 0;
}
