// The Arj reader of the stand-ins on arbitrary bytes.
#include "fuzz/StandinReaderFuzzer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    return WalkMembers(arc::NewArjReader(), Data, Size);
}
