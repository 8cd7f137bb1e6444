// One stand-in reader's member walk on arbitrary bytes: open, then every member until the walk
// ends. A walk must end by itself; libFuzzer's time limit reports one that does not.
#pragma once

#include "standins/ArchiveReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline int WalkMembers(std::unique_ptr<arc::Reader> Reader, const uint8_t *Data, size_t Size)
{
    if (Reader->Open(arc::MemorySource(std::string(reinterpret_cast<const char *>(Data), Size))) !=
        arc::Status::Ok)
        return 0;
    arc::Member m;
    size_t names = 0;
    while (Reader->Next(m) == arc::Status::Ok)
        names += m.Name.size();
    return 0;
}
