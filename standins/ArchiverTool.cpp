// One body for the three console archivers (see ArchiverTool.h).
//
// Adding writes the whole new archive to a temporary file beside the old one, which it replaces
// only when complete; the members of the old archive that stay are copied over as they are.
// Extracting checks every member path before anything is written: nothing lands outside the
// target folder.
#include "standins/ArchiverTool.h"
#include "standins/ArchiveFormats.h"
#include "standins/RarVolumes.h"
#include "standins/ZipFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

namespace arc
{
namespace
{

// Holds the parsed command line. Parse fills it and AddFiles or Extract only read it. Archive is
// the first plain argument. Target is set only for x and e. Names collects the rest, including the
// lines of a list file.
struct Options
{
    // A lowercase letter from "aufmxetl" once Parse succeeds, so RunArchiver can test it with
    // strchr.
    char Command = 0;
    bool Recurse = false, Yes = false;
    bool VolumeGiven = false;
    uint64_t VolumeSize = 0; // bytes; 0 with VolumeGiven: no size the switch could be read as
    std::string Password;
    bool PasswordGiven = false;
    std::string Archive, Target;
    std::vector<std::string> Names;
};

// Ties a format to its title for messages and usage, and to the prefix that marks a list file
// argument.
struct Tool
{
    ToolFormat Format;
    const char *Title;
    char ListPrefix;
    // Any format other than ARJ or RAR gets the ACE reader; NewWriter picks the same way.
    std::unique_ptr<Reader> NewReader() const
    {
        return Format == ToolFormat::Arj   ? NewArjReader()
               : Format == ToolFormat::Rar ? NewRarReader()
                                           : NewAceReader();
    }
    std::unique_ptr<Writer> NewWriter() const
    {
        return Format == ToolFormat::Arj   ? NewArjWriter()
               : Format == ToolFormat::Rar ? NewRarWriter()
                                           : NewAceWriter();
    }
};

// Prints the text on stderr and returns 2, the failure exit status, so callers can return its
// result directly.
int Fail(const std::string &Text)
{
    std::fprintf(stderr, "%s\n", Text.c_str());
    return 2;
}

// A path that does not exist counts as no folder, so it is taken as a name rather than a target.
bool IsFolder(const std::string &Path)
{
    const DWORD a = GetFileAttributesA(Path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Takes one name per line. Trailing CRs and spaces are cut, so CRLF lists work; blank lines are
// skipped and leading spaces kept. Fails only when the file cannot be opened.
bool ReadList(const std::string &Path, std::vector<std::string> &Names)
{
    std::ifstream in(Path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line))
    {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            Names.push_back(line);
    }
    return true;
}

// "-v<size>": thousands of bytes, or bytes with a "b" after the number; 0 when it is not one.
uint64_t VolumeBytes(const std::string &Size)
{
    // Examples: "200" gives 200000 and "512b" gives 512, while "", "b" and "10k" give 0. At most
    // 12 digits keeps both stoull and the multiplication by 1000 inside 64 bits.
    size_t digits = 0;
    while (digits < Size.size() && Size[digits] >= '0' && Size[digits] <= '9')
        ++digits;
    const std::string unit = Size.substr(digits);
    if (digits == 0 || digits > 12 || !(unit.empty() || unit == "b" || unit == "B"))
        return 0;
    const uint64_t n = std::stoull(Size.substr(0, digits));
    return unit.empty() ? n * 1000 : n;
}

// Arguments are positional apart from the switches. The first plain one is the archive. After it,
// a list file (prefix), a target folder (only for x or e, before any name) or a name. Returns
// false with Error set.
bool Parse(const Tool &T, int Argc, char **Argv, Options &O, std::string &Error)
{
    if (Argc < 3)
    {
        Error = std::string("usage: ") + T.Title +
                " a|u|f|m|x|e|t|l [-r] [-y] [-v[size]] [-m<n>] [-p<password>] archive "
                "[target\\] [names | " +
                T.ListPrefix + "list]";
        return false;
    }
    const std::string command = Argv[1];
    if (command.size() != 1 || !std::strchr("aufmxetlAUFMXETL", command[0]))
    {
        Error = "unknown command: " + command;
        return false;
    }
    // The command is lowered, so "A" and "a" behave the same everywhere below.
    O.Command = char(tolower(command[0]));
    for (int i = 2; i < Argc; ++i)
    {
        std::string arg = Argv[i];
        // "folder\" in quotes arrives as folder" (the backslash escapes the quote).
        if (arg.size() > 1 && arg.back() == '"')
            arg.back() = '\\';
        // A lone "-" is shorter than two characters and so falls through to the positional
        // arguments.
        if (arg.size() >= 2 && arg[0] == '-')
        {
            const char sw = char(tolower(arg[1]));
            if (sw == 'r' && arg.size() == 2)
                O.Recurse = true;
            else if (sw == 'y' && arg.size() == 2)
                O.Yes = true;
            else if (sw == 'p')
                O.Password = arg.substr(2), O.PasswordGiven = true;
            else if (sw == 'v')
            {
                O.VolumeGiven = true;
                // An unreadable size leaves 0 here, and AddFiles refuses that before writing
                // anything.
                O.VolumeSize = VolumeBytes(arg.substr(2));
            }
            else if (sw == 'm')
                ; // the level: members are stored either way
            else
            {
                Error = "unknown switch: " + arg;
                return false;
            }
        }
        else if (O.Archive.empty())
            O.Archive = arg;
        else if (arg[0] == T.ListPrefix)
        {
            if (!ReadList(arg.substr(1), O.Names))
            {
                Error = "cannot read the list file " + arg.substr(1);
                return false;
            }
        }
        else if ((O.Command == 'x' || O.Command == 'e') && O.Target.empty() && O.Names.empty() &&
                 (arg.back() == '\\' || arg.back() == '/' || IsFolder(arg)))
            O.Target = arg;
        else
            O.Names.push_back(arg);
    }
    if (O.Archive.empty())
    {
        Error = "no archive named";
        return false;
    }
    return true;
}

// The case-folded key used for every name comparison, so member and disk names match as Windows
// paths do.
std::string Upper(std::string S)
{
    return zipfmt::Upper(std::move(S));
}

// --- adding -----------------------------------------------------------------------------------

struct Source
{
    std::string Stored; // member path
    std::string Disk;   // file or folder on disk
    bool Folder = false;
};

// The member path for a path on disk: no drive, no leading backslash, no "." parts; false
// for a path that climbs with "..".
bool StoredName(const std::string &Disk, std::string &Stored)
{
    // The path is split on backslashes. Example: "C:\data\.\a.txt" becomes "data\a.txt", "..\x" is
    // refused, and "C:\" or "." leaves nothing and is refused too.
    std::string s = zipfmt::Slashes(Disk, '/', '\\');
    if (s.size() >= 2 && s[1] == ':')
        s = s.substr(2);
    Stored.clear();
    size_t start = 0;
    // The loop runs once past the last backslash so that the final part is taken. Empty parts from
    // leading or doubled backslashes are skipped.
    while (start <= s.size())
    {
        size_t stop = s.find('\\', start);
        if (stop == std::string::npos)
            stop = s.size();
        const std::string part = s.substr(start, stop - start);
        start = stop + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return false;
        Stored += (Stored.empty() ? "" : "\\") + part;
    }
    return !Stored.empty();
}

// Gathers the disk files and folders the names stand for, in the order the members will be
// written. Found_ holds no two entries whose stored names differ only in case. Paths with ".."
// land in Refused_.
class Collector
{
  public:
    Collector(bool Recurse) : Recurse_(Recurse) {}

    // Adds what one name stands for; false when it matched nothing.
    bool Add(const std::string &Name)
    {
        const std::string name = zipfmt::Slashes(Name, '/', '\\');
        // A masked name is split into folder and mask. It counts as found only if it added at
        // least one new entry; matches that were already present do not count.
        if (name.find_first_of("*?") != std::string::npos)
        {
            const size_t slash = name.find_last_of('\\');
            const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
            const std::string mask = name.substr(slash == std::string::npos ? 0 : slash + 1);
            const size_t before = Found_.size();
            Walk(folder, mask, Recurse_);
            return Found_.size() > before;
        }
        const DWORD a = GetFileAttributesA(name.c_str());
        if (a == INVALID_FILE_ATTRIBUTES)
            return false;
        // A named folder is always taken whole, with or without -r.
        if (a & FILE_ATTRIBUTE_DIRECTORY)
        {
            Push(name, true);
            Walk(name + "\\", "*", true); // a named folder comes with all it holds
        }
        else
            Push(name, false);
        return true;
    }

    std::vector<Source> Found_;
    std::vector<std::string> Refused_;

  private:
    // The duplicate check is a linear scan of Found_, and the first entry for a stored name wins.
    void Push(const std::string &Disk, bool Folder)
    {
        Source s;
        s.Disk = Disk;
        s.Folder = Folder;
        if (!StoredName(Disk, s.Stored))
        {
            Refused_.push_back(Disk);
            return;
        }
        for (const Source &f : Found_)
            if (Upper(f.Stored) == Upper(s.Stored))
                return;
        Found_.push_back(s);
    }

    // Lists every entry and applies Mask to file names only. Subfolders are gathered, sorted and
    // walked only when Deep, so -r decides whether a mask reaches below its folder.
    void Walk(const std::string &Folder, const std::string &Mask, bool Deep)
    {
        WIN32_FIND_DATAA fd;
        HANDLE find = FindFirstFileA((Folder + "*").c_str(), &fd);
        if (find == INVALID_HANDLE_VALUE)
            return;
        std::vector<std::string> folders;
        do
        {
            const std::string n = fd.cFileName;
            if (n == "." || n == "..")
                continue;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                folders.push_back(n);
            else if (zipfmt::MatchMask(Mask, n))
                Push(Folder + n, false);
        } while (FindNextFileA(find, &fd));
        FindClose(find);
        if (!Deep)
            return;
        std::sort(folders.begin(), folders.end());
        for (const std::string &f : folders)
        {
            const size_t before = Found_.size();
            Walk(Folder + f + "\\", Mask, true);
            // A subfolder gets its own entry only for the all-matching masks, or when its walk
            // added something, so a masked walk adds no empty folders.
            if (Mask == "*" || Mask == "*.*" || Found_.size() > before)
            {
                // The folder's own entry goes in front of what it holds.
                Push(Folder + f, true);
                // Push appends, so the folder would follow its contents. It is moved to index
                // before, where its first content entry sits, as long as contents were added and
                // Push really appended a folder.
                if (Found_.size() > before + 1 && Found_.back().Folder)
                {
                    Source folder = Found_.back();
                    Found_.pop_back();
                    Found_.insert(Found_.begin() + long(before), folder);
                }
            }
        }
    }

    bool Recurse_;
};

uint32_t DiskTime(const WIN32_FILE_ATTRIBUTE_DATA &D)
{
    return FileTimeToDos(D.ftLastWriteTime);
}

int AddFiles(const Tool &T, const Options &O)
{
    if (O.PasswordGiven && !O.Password.empty())
        return Fail(std::string(T.Title) + ": encryption is not supported; nothing was added");
    if (O.VolumeGiven && T.Format != ToolFormat::Rar)
        return Fail(std::string(T.Title) +
                    ": archives are not written in volumes here (no -v); nothing was added");
    if (O.VolumeGiven && O.VolumeSize == 0)
        return Fail(std::string(T.Title) + ": -v needs a volume size; nothing was added");
    // Volumes are written only as a new archive, so an existing file of that name stops the
    // command first.
    if (O.VolumeGiven && GetFileAttributesA(O.Archive.c_str()) != INVALID_FILE_ATTRIBUTES)
        return Fail(O.Archive +
                    ": an existing archive is not written anew in volumes; nothing was added");
    Collector c(O.Recurse);
    int result = 0;
    for (const std::string &name : O.Names)
        if (!c.Add(name))
        {
            std::fprintf(stderr, "%s: not found\n", name.c_str());
            result = 1;
        }
    // Refused paths are warnings (status 1); the other names are still added.
    for (const std::string &name : c.Refused_)
    {
        std::fprintf(stderr, "%s: a path with \"..\" is not added\n", name.c_str());
        result = 1;
    }

    // The members there are.
    std::vector<Member> old;
    std::unique_ptr<Reader> reader;
    const bool exists = GetFileAttributesA(O.Archive.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (exists)
    {
        reader = T.NewReader();
        const Status s = reader->Open(O.Archive);
        if (s != Status::Ok)
            return Fail(O.Archive + ": not a readable " + T.Title + " archive");
        // A RAR 5 archive is opened for reading, but it is refused for adding.
        if (reader->IsRar5())
            return Fail(O.Archive + ": a RAR 5 archive cannot be added to here");
        Member m;
        Status n;
        // All old members are read before anything is written. Any ending other than End stops the
        // command, so a damaged archive is never rewritten.
        while ((n = reader->Next(m)) == Status::Ok)
            old.push_back(m);
        if (n != Status::End)
            return Fail(O.Archive + ": the archive is damaged; nothing was added");
    }
    // If two old members share a case-folded name, the later index is kept.
    std::map<std::string, size_t> byName;
    for (size_t i = 0; i < old.size(); ++i)
        byName[Upper(old[i].Name)] = i;

    // What goes in: new names always (but not for freshen), existing ones as the command says.
    std::vector<bool> replaced(old.size(), false);
    std::vector<const Source *> chosen;
    for (const Source &s : c.Found_)
    {
        WIN32_FILE_ATTRIBUTE_DATA d;
        if (!GetFileAttributesExA(s.Disk.c_str(), GetFileExInfoStandard, &d))
            continue;
        const auto it = byName.find(Upper(s.Stored));
        if (it == byName.end())
        {
            if (O.Command != 'f')
                chosen.push_back(&s);
            continue;
        }
        // DOS stamps hold the date in the high 16 bits, so the numeric comparison orders them by
        // time. An equal stamp is not newer, and u and f keep that member.
        const bool newer = DiskTime(d) > old[it->second].DosTime;
        if (O.Command == 'a' || O.Command == 'm' || newer)
        {
            // An existing folder member is replaced only by a and m; u and f never replace a
            // folder, newer or not.
            if (!s.Folder || O.Command == 'a' || O.Command == 'm')
            {
                replaced[it->second] = true;
                chosen.push_back(&s);
            }
        }
    }

    // The new archive beside the old one, replacing it only when complete.
    std::string full = zipfmt::FullPath(O.Archive), temp;
    // The temporary file is made in the archive's own folder, so the final MoveFileExA stays
    // within one volume.
    vcl::KernelHandle out = zipfmt::CreateTempIn(zipfmt::FolderOf(full), "arc", temp);
    if (!out)
        return Fail(O.Archive + ": cannot create the archive");
    // Volumes are written to temporary files too, and named once their number is known.
    std::vector<vcl::KernelHandle> volumes;
    // The first volume is the main temporary file. The callback adds each further one, and its
    // handles stay in volumes until they are cleared below.
    std::vector<std::string> volumeTemps{temp};
    std::unique_ptr<Writer> w =
        O.VolumeGiven ? NewRarVolumeWriter(O.VolumeSize,
                                           [&](size_t) -> HANDLE {
                                               std::string name;
                                               volumes.push_back(zipfmt::CreateTempIn(
                                                   zipfmt::FolderOf(full), "arc", name));
                                               if (!volumes.back())
                                                   return nullptr;
                                               volumeTemps.push_back(name);
                                               return volumes.back().get();
                                           })
                      : T.NewWriter();
    bool ok = w->Begin(out.get());
    // Kept old members are copied first, in their old order. reader is null only when no archive
    // existed, and then old is empty and the loop does not run.
    for (size_t i = 0; ok && i < old.size(); ++i)
        if (!replaced[i])
            ok = w->CopyRaw(reader->File(), old[i]);
    std::vector<const Source *> added;
    for (const Source *s : chosen)
    {
        if (!ok)
            break;
        // The new archive's own path is skipped, so the old archive never becomes one of its
        // members.
        if (Upper(zipfmt::FullPath(s->Disk)) == Upper(full))
            continue; // never the archive into itself
        WIN32_FILE_ATTRIBUTE_DATA d;
        if (!GetFileAttributesExA(s->Disk.c_str(), GetFileExInfoStandard, &d))
            continue;
        // Keeps the read-only, hidden, system, directory and archive bits (0x01 | 0x02 | 0x04 |
        // 0x10 | 0x20).
        const uint32_t attributes = d.dwFileAttributes & 0x37;
        if (s->Folder)
            ok = w->AddMember(s->Stored, true, DiskTime(d), attributes, nullptr, 0);
        else
        {
            vcl::KernelHandle in(CreateFileA(s->Disk.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                             nullptr, OPEN_EXISTING, 0, nullptr));
            // A device name ("aux.txt" listed in a folder) opens the device: never read.
            if (!in || GetFileType(in.get()) != FILE_TYPE_DISK)
            {
                std::fprintf(stderr, "%s: cannot open\n", s->Disk.c_str());
                result = 1;
                // A file that cannot be opened is a warning. ok stays true and the other files are
                // still added.
                continue;
            }
            const uint64_t size = uint64_t(d.nFileSizeHigh) << 32 | d.nFileSizeLow;
            ok = w->AddMember(s->Stored, false, DiskTime(d), attributes, in.get(), size);
            if (!ok)
                std::fprintf(stderr, "%s: cannot add\n", s->Disk.c_str());
        }
        if (ok)
        {
            std::printf("Adding %s\n", s->Stored.c_str());
            added.push_back(s);
        }
    }
    // End runs only if every step so far succeeded.
    ok = ok && w->End();
    // All handles, the reader's too, are closed before the temporary files are moved or deleted.
    out.reset();
    volumes.clear();
    reader.reset();
    // Deletes every temporary file, including the main one at index 0.
    auto dropTemps = [&] {
        for (const std::string &t : volumeTemps)
            DeleteFileA(t.c_str());
    };
    if (O.VolumeGiven)
    {
        if (!ok)
        {
            dropTemps();
            return Fail(O.Archive + ": the volumes could not be written (is the volume size "
                                    "large enough?); nothing was added");
        }
        // "name.partN.rar", with as many digits as the last number needs.
        const size_t width = std::to_string(volumeTemps.size()).size();
        std::vector<std::string> names;
        for (size_t i = 0; i < volumeTemps.size(); ++i)
        {
            names.push_back(NumberedVolume(full, i + 1, width));
            // Every final name is checked before any volume is moved, so an existing volume leaves
            // nothing behind.
            if (GetFileAttributesA(names.back().c_str()) != INVALID_FILE_ATTRIBUTES)
            {
                dropTemps();
                return Fail(names.back() + ": exists; nothing was added");
            }
        }
        for (size_t i = 0; i < names.size(); ++i)
            if (!MoveFileA(volumeTemps[i].c_str(), names[i].c_str()))
            {
                // Volumes already moved into place are deleted again, so a failure leaves no
                // partial set.
                for (size_t j = 0; j < i; ++j)
                    DeleteFileA(names[j].c_str());
                dropTemps();
                return Fail(names[i] + ": cannot be written; nothing was added");
            }
        for (const std::string &name : names)
            std::printf("Volume %s\n", name.c_str());
    }
    else if (!ok || !MoveFileExA(temp.c_str(), full.c_str(), MOVEFILE_REPLACE_EXISTING))
    {
        DeleteFileA(temp.c_str());
        return Fail(O.Archive + ": the archive could not be written; it is as it was");
    }
    // Only what was really added is deleted, and only after the archive is in place.
    // RemoveDirectoryA fails on a folder that is not empty, so folders still holding files stay.
    if (O.Command == 'm')
    {
        // Files first, then the folders they leave empty, deepest first.
        for (const Source *s : added)
            if (!s->Folder)
                DeleteFileA(s->Disk.c_str());
        // Folders precede their contents in added, so walking backwards meets deeper folders
        // first.
        for (auto it = added.rbegin(); it != added.rend(); ++it)
            if ((*it)->Folder)
                RemoveDirectoryA((*it)->Disk.c_str());
    }
    return result;
}

// --- extracting -------------------------------------------------------------------------------

bool Selected(const Options &O, const Member &M)
{
    // With no names every member is selected.
    if (O.Names.empty())
        return true;
    const std::string name = Upper(M.Name);
    for (const std::string &n : O.Names)
    {
        const std::string mask = Upper(zipfmt::Slashes(n, '/', '\\'));
        // A name selects members matching it as a mask, or lying beneath it as a folder. Example:
        // "docs" selects "DOCS\A.TXT".
        if (zipfmt::MatchMask(mask, name) || name.rfind(mask + "\\", 0) == 0)
            return true;
    }
    return false;
}

// Maps a member's failure to its message; other statuses read as "cannot be read".
const char *Why(Status S)
{
    switch (S)
    {
    case Status::Unsupported:
        return "is compressed; only stored members can be unpacked here";
    case Status::Encrypted:
        return "is encrypted; encrypted members cannot be unpacked here";
    case Status::Unsafe:
        return "has a path that leaves the target folder; skipped";
    case Status::BadData:
        return "is damaged (CRC error)";
    case Status::NeedVolume:
        return "goes on in another volume";
    case Status::CreateError:
        return "cannot be created";
    case Status::WriteError:
        return "cannot be written";
    default:
        return "cannot be read";
    }
}

// Lists, tests or extracts the selected members in one walk. Failures of single members are
// reported and the walk goes on.
int Extract(const Tool &T, const Options &O)
{
    std::unique_ptr<Reader> reader = T.NewReader();
    const Status open = reader->Open(O.Archive);
    // A file that cannot be opened gets its own message; any other failure means the file is not
    // such an archive.
    if (open == Status::OpenError)
        return Fail(O.Archive + ": cannot open");
    if (open != Status::Ok)
        return Fail(O.Archive + ": not a readable " + T.Title + " archive");
    // Without a target, members land in the current folder.
    const std::string target = O.Target.empty() ? std::string(".") : O.Target;
    int result = 0;
    size_t matched = 0;
    Member m;
    Status s;
    while ((s = reader->Next(m)) == Status::Ok)
    {
        if (!Selected(O, m))
            continue;
        ++matched;
        if (O.Command == 'l')
        {
            if (m.Folder)
                std::printf("-\t%s\\\n", m.Name.c_str());
            else
                std::printf("%llu\t%s\n", (unsigned long long)m.Size, m.Name.c_str());
            continue;
        }
        Status r;
        if (O.Command == 't')
            r = TestMember(reader->File(), m, nullptr);
        else
        {
            const bool withPaths = O.Command == 'x';
            std::string relative;
            // The path check comes before anything else, so an unsafe member is reported even when
            // it is a folder or when e would skip it.
            if (!SafePath(m.Name, withPaths, relative))
                r = Status::Unsafe;
            else if (m.Folder && !withPaths)
                continue;
            else
            {
                const std::string path = target + (target.back() == '\\' ? "" : "\\") + relative;
                // An existing file is skipped unless -y is given. That is a warning, not a
                // failure, and folders are never checked.
                if (!m.Folder && !O.Yes &&
                    GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
                {
                    std::fprintf(stderr, "%s: exists; skipped (-y overwrites)\n", path.c_str());
                    result = std::max(result, 1);
                    continue;
                }
                r = ExtractMember(reader->File(), m, target, withPaths, "", nullptr);
            }
        }
        if (r == Status::Ok)
        {
            // Under t, folders pass without a line; under x, folders are shown as extracted.
            if (O.Command != 't' || !m.Folder)
                std::printf("%s %s\n", O.Command == 't' ? "Testing" : "Extracting", m.Name.c_str());
        }
        else
        {
            std::fprintf(stderr, "%s %s\n", m.Name.c_str(), Why(r));
            // An unsafe path is a warning (1). Any other failure makes the whole run a failure
            // (2).
            result = r == Status::Unsafe ? std::max(result, 1) : 2;
        }
    }
    // A walk that stops with anything but End is a failure, whatever the members before it gave.
    if (s != Status::End)
        return Fail(O.Archive + ": the archive is damaged after the last member shown");
    // Names that matched no member are a warning only.
    if (matched == 0 && !O.Names.empty())
    {
        std::fprintf(stderr, "no member matches the names given\n");
        result = std::max(result, 1);
    }
    return result;
}

} // namespace

// ARJ reads list files after '!', the other two after '@'. Any std::exception thrown while running
// becomes a failure exit.
int RunArchiver(ToolFormat Format, int Argc, char **Argv)
{
    const Tool tool{Format,
                    Format == ToolFormat::Arj   ? "ARJ"
                    : Format == ToolFormat::Rar ? "RAR"
                                                : "ACE",
                    Format == ToolFormat::Arj ? '!' : '@'};
    Options o;
    std::string error;
    if (!Parse(tool, Argc, Argv, o, error))
        return Fail(error);
    try
    {
        if (std::strchr("aufm", o.Command))
            return AddFiles(tool, o);
        return Extract(tool, o);
    }
    catch (const std::exception &e)
    {
        return Fail(e.what());
    }
}

} // namespace arc
