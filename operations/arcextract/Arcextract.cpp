// arcextract ARCHIVE FOLDER: extracts every member of an archive into FOLDER through the
// program's own extraction routine (ExtractArchiveFile, as the Extract command runs it, without
// windows), and prints one line per stored file member: "ok<TAB>PATH" when it was extracted,
// "error<TAB>PATH<TAB>reason" when not. A failure of the whole archive (unreadable, the archiver
// program failed) prints "error<TAB><TAB>reason". Exit status 1 when anything failed. Existing
// files in FOLDER are replaced; no password is given, and a missing volume of a volume set is
// done without. The messages the program would have shown go to standard error.
#include "framework/SysUtils.h"
#include "operations/Consolesink.h"
#include "operations/Extraction.h"
#include "services/Fileutil.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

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

    // The members, as the list shows them; what the listing has to say, the extraction says
    // again.
    TConsoleSink quiet(false);
    std::unique_ptr<TArchive> listing = NewArchive(kind, quiet, programs);
    listing->Open(path.c_str());

    TExtractionHooks hooks;
    hooks.OnFileExists = [](TObject *, TFile *, int *Flags, char *) {
        *Flags = feOverwrite | feAll;
    };
    // The members of a volume set's later volumes are not in the listing of the first: the
    // extraction names each member as it starts it.
    std::vector<AnsiString> started;
    hooks.OnProgress = [&started](TObject *, uint8_t Kind, int64_t, const char *Name) {
        if (Kind == pkMemberStart && Name && *Name)
            started.push_back(Name);
    };
    hooks.OnChangeVolume = [](const char *, int *) {}; // a missing volume: do without
    int flags = feOverwrite | feAll;
    const TExtractionResult result =
        ExtractArchiveFile(path, folder, flags, nullptr, sink, programs, hooks);

    std::set<std::string> failed;
    for (const TExtractFailure &f : result.Failures)
        failed.insert(UpperKey(f.Member));
    std::set<std::string> listed;
    bool anyError = result.Failed;
    const AnsiString target = IncludeTrailingBackslash(folder);
    std::vector<AnsiString> members;
    for (int i = 0; i < listing->Files.Count(); ++i)
        members.push_back(listing->Files.Strings(i));
    for (int i = 0; i < listing->Folders.Count(); ++i)
        listed.insert(UpperKey(listing->Folders.Strings(i)));
    for (const AnsiString &name : started)
    {
        // Some kinds report the folders they make as well.
        bool safe = true;
        const AnsiString key = SafeMemberPath(name, safe);
        if (!DirectoryExists(target + key))
            members.push_back(key);
    }
    for (const AnsiString &key : members)
    {
        if (key.empty() || !listed.insert(UpperKey(key)).second || failed.count(UpperKey(key)))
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
