// Writes hand-made RAR 4, RAR 5 and ACE archives as seeds: MakeSeeds <rar folder> <ace folder>.
// No archiver on this machine writes these formats, and the seeds should reach every header
// kind the readers know (folders, Unicode names, encryption, comments, stubs, recovery records).
#include "tests/support/HandMadeArchives.h"

#include <fstream>
#include <string>

namespace
{

void Save(const std::string &Path, const std::string &Bytes)
{
    std::ofstream(Path, std::ios::binary) << Bytes;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace fwtest;
    if (argc != 3)
        return 2;
    const std::string rar = std::string(argv[1]) + "/", ace = std::string(argv[2]) + "/";

    Rar4Member folder{"docs", "", 0x30, 0xE0, 0x10};
    Rar4Member file{"docs\\readme.txt", "hello, world\r\n"};
    Rar4Member unixFile{"src/main.c", "int main(void) { return 0; }\n", 0x30, 0, 0100644, 3};
    Rar4Member packed{"packed.bin", std::string(40, 'x'), 0x33};
    Rar4Member unicode{std::string("caf\xE9.txt\0c\x00\x0F\x01\x02", 13), "x", 0x30, 0x200};
    Save(rar + "rar4-members.rar", HandMadeRar4({folder, file, unixFile, packed}));
    Save(rar + "rar4-unicode.rar", HandMadeRar4({unicode}));
    Save(rar + "rar4-empty.rar", HandMadeRar4({}));

    Rar5Member r5file{"notes/\xC3\xA9t\xC3\xA9.txt", "summer\n"};
    Rar5Member r5folder{"notes", "", true};
    Rar5Member r5packed{"big.dat", std::string(64, 'y'), false, 3};
    Rar5Member r5secret{"secret.txt", "s", false, 0, 0, 0x20, 1623753000, true};
    Save(rar + "rar5-members.rar", HandMadeRar5({r5folder, r5file, r5packed}));
    Save(rar + "rar5-encrypted.rar", HandMadeRar5({r5secret}));

    AceMember aceFile{"docs\\readme.txt", "hello, world\r\n"};
    AceMember aceFolder{"docs", "", "", std::string(4, '\0'), 0x10};
    AceMember aceComment{"note.txt", "n", "a comment"};
    AceMember aceSecret{"secret.txt", "s", "", std::string(4, '\0'), 0x20, 0x4000};
    Save(ace + "ace-members.ace", HandMadeAce({aceFolder, aceFile, aceComment}));
    Save(ace + "ace-encrypted.ace", HandMadeAce({aceSecret}));
    Save(ace + "ace-sfx.ace", HandMadeAce({aceFile}, std::string(300, 'M')));
    return 0;
}
