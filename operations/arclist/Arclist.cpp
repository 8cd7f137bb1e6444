// arclist ARCHIVE: lists an archive through the same reader the file list uses (chosen by the
// archive's kind as the program chooses it) and prints one line per stored member,
// "SIZE<TAB>PATH" for a file and "-<TAB>PATH\" for a folder, paths as the program holds them.
// A file that cannot be read prints one line "error: ..." and exits with 1. It lets the readers
// be compared with other tools.
#include "framework/SysUtils.h"
#include "operations/Consolesink.h"
#include "operations/Extraction.h"
#include "services/Fileutil.h"

#include <cstdio>
#include <memory>

namespace
{

int Fail(const AnsiString &Why)
{
    AnsiString line = Why;
    for (char &c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    std::printf("error: %s\n", line.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: arclist ARCHIVE\n");
        return 2;
    }
    const AnsiString path = argv[1];
    TConsoleSink sink(false);
    std::unique_ptr<TArchive> archive = NewArchive(Fileutil::GetArcType(path), sink);
    if (!archive)
        return Fail("not an archive kind the program opens: " + path);
    if (!FileExists(path))
        return Fail("no such file: " + path);
    archive->Open(path.c_str());
    if (archive->ListFailed)
        return Fail(sink.Messages.empty() ? AnsiString("the archive cannot be read")
                                          : sink.Messages);
    for (int i = 0; i < archive->Folders.Count(); ++i)
        if (!archive->Folders.Derived(i))
            std::printf("-\t%s\\\n", archive->Folders.Strings(i).c_str());
    for (int i = 0; i < archive->Files.Count(); ++i)
        std::printf("%u\t%s\n", archive->Files.Entries(i)->OriginalSize,
                    archive->Files.Strings(i).c_str());
    return 0;
}
