// The UnRAR stand-in's extraction path on arbitrary bytes: the member walk, then every member
// that is not stored unpacked through libarchive as RARProcessFile does, the bytes checked
// against the member's size. The stall guard is set far beyond libFuzzer's time limit, so a
// library that stops making progress shows up as a timeout instead of being left behind.
#include "standins/RarUnpack.h"

#include <chrono>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const std::string bytes(reinterpret_cast<const char *>(Data), Size);
    auto walk = arc::NewRarReader();
    if (walk->Open(arc::MemorySource(bytes)) != arc::Status::Ok)
        return 0;
    arc::RarUnpacker unpacker(
        [&bytes](arc::InFile &File) {
            File.Attach(arc::MemorySource(bytes));
            return true;
        },
        std::chrono::minutes(10));
    arc::Member m;
    for (size_t index = 0; walk->Next(m) == arc::Status::Ok; ++index)
    {
        if (m.Stored || m.Folder || m.Encrypted || m.SplitBefore || m.SplitAfter)
            continue;
        uint64_t total = 0;
        const arc::Status s = unpacker.Unpack(index, m, [&](const uint8_t *, size_t Count) {
            total += Count;
            return true;
        });
        if (total > m.Size)
            __builtin_trap(); // more bytes than the member holds were passed on
        (void)s;
    }
    return 0;
}
