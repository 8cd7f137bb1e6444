// arcextract ARCHIVE FOLDER: extracts every member of an archive into FOLDER through the
// program's own extraction routine (ExtractArchiveFile, as the Extract command runs it, without
// windows), and prints one line per stored file member: "ok<TAB>PATH" when it was extracted,
// "error<TAB>PATH<TAB>reason" when not. A failure of the whole archive (unreadable, the archiver
// program failed) prints "error<TAB><TAB>reason". Exit status 1 when anything failed. Existing
// files in FOLDER are replaced; no password is given. The messages the program would have shown
// go to standard error.
#include "framework/SysUtils.h"
#include "operations/Consolesink.h"
#include "operations/Extraction.h"
#include "services/Fileutil.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace
{

AnsiString OneLine(AnsiString Text)
{
    for (char &c : Text)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    return Text;
}

AnsiString UpperKey(const AnsiString &Path)
{
    return AnsiUpperCase(Path);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: arcextract ARCHIVE FOLDER\n");
        return 2;
    }
    const AnsiString path = argv[1];
    const AnsiString folder = argv[2];
    TConsoleSink sink(true);
    const uint8_t kind = Fileutil::GetArcType(path);
    if (kind == Fileutil::NotAnArchive || !FileExists(path))
    {
        std::printf("error\t\t%s\n", kind == Fileutil::NotAnArchive
                                         ? "not an archive kind the program opens"
                                         : "no such file");
        return 1;
    }
    // The ARJ program is the one beside this tool, as beside the program.
    char self[MAX_PATH + 1] = {};
    TArchiverPrograms programs;
    programs.ARJ =
        ExtractFilePath(AnsiString(self, GetModuleFileNameA(nullptr, self, MAX_PATH))) + "arj.exe";

    // The members, as the list shows them.
    std::unique_ptr<TArchive> listing = NewArchive(kind, sink, programs);
    listing->Open(path.c_str());

    TExtractionHooks hooks;
    hooks.OnFileExists = [](TObject *, TFile *, int *Flags, char *) {
        *Flags = feOverwrite | feAll;
    };
    int flags = feOverwrite | feAll;
    const TExtractionResult result =
        ExtractArchiveFile(path, folder, flags, nullptr, sink, programs, hooks);

    std::set<std::string> failed;
    for (const TExtractFailure &f : result.Failures)
        failed.insert(UpperKey(f.Member));
    std::set<std::string> listed;
    bool anyError = result.Failed;
    const AnsiString target = IncludeTrailingBackslash(folder);
    for (int i = 0; i < listing->Files.Count(); ++i)
    {
        const AnsiString &key = listing->Files.Strings(i);
        listed.insert(UpperKey(key));
        if (failed.count(UpperKey(key)))
            continue;
        if (FileExists(target + key))
            std::printf("ok\t%s\n", key.c_str());
        else if (!result.Failed)
        {
            std::printf("error\t%s\t%s\n", key.c_str(), "not extracted");
            anyError = true;
        }
    }
    for (const TExtractFailure &f : result.Failures)
        std::printf("error\t%s\t%s\n", OneLine(f.Member).c_str(), OneLine(f.Reason).c_str());
    if (result.Failed && result.Failures.empty())
        std::printf("error\t\t%s\n",
                    OneLine(sink.Messages.empty() ? AnsiString("the archive cannot be extracted")
                                                  : sink.Messages)
                        .c_str());
    return anyError ? 1 : 0;
}
