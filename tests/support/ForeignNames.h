// Names that Windows programs cannot make but find on disk all the same, made from the Linux side
// in a folder mapped to a drive letter of its own: characters outside the code page ("Ωmega.txt"),
// a trailing dot or blank ("name.", "name "), device names ("CON", "aux.txt") and folder paths
// longer than the ANSI functions take.
//
// How it works: the test writes a small shell script beside the mapped folder and starts the Unix
// shell on it, as WineDrive starts ln; Wine cannot wait for a Unix process, so the script ends by
// making a marker file, which is polled for. Script texts are plain ASCII: UTF-8 names are
// written with printf's octal escapes. What the disk holds is read back the same way (Snapshot),
// since the Win32 functions would read "name" for "name." and a device for "nul.txt".
#pragma once

#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "support/TempFolder.h"
#include "support/WineDrive.h"

#include <windows.h>
#include <map>
#include <memory>
#include <string>

namespace fwtest
{

class ForeignFolder
{
  public:
    ForeignFolder()
    {
        FDisk = Base.Path() + "\\disk";
        CreateDirectoryA(FDisk.c_str(), nullptr);
        FUnixBase = UnixPath(Base.Path());
        FDrive = std::make_unique<WineDrive>(FDisk);
    }
    ~ForeignFolder()
    {
        FDrive.reset();
        // The names left behind are beyond the Win32 functions that TempFolder removes with.
        Shell("rm -rf ./* ./.[!.]* 2>/dev/null; true");
    }
    ForeignFolder(const ForeignFolder &) = delete;
    ForeignFolder &operator=(const ForeignFolder &) = delete;

    bool Ready() const { return FDrive->Mapped() && !FUnixBase.empty(); }
    // "P:" and "P:\".
    AnsiString Drive() const { return FDrive->Drive(); }
    AnsiString Root() const { return FDrive->Root(); }
    AnsiString operator/(const AnsiString &Name) const { return Root() + Name; }

    // Runs Script with /bin/sh in the mapped folder; true once it has ended.
    bool Shell(const AnsiString &Script)
    {
        const AnsiString marker = Base / "done.mark";
        DeleteFileA(marker.c_str());
        // The script runs in a subshell in the mapped folder; $base is the folder beside it.
        Base.WriteFile("step.sh", std::string("base=\"$(dirname \"$0\")\"\n(\ncd \"$base/disk\" "
                                              "|| exit 1\n") +
                                      Script.c_str() + "\n)\ntouch \"$base/done.mark\"\n");
        if (!StartUnixProgram("/bin/sh", "sh \"" + FUnixBase + "/step.sh\""))
            return false;
        for (int i = 0; i < 500; ++i)
        {
            if (GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES)
            {
                DeleteFileA(marker.c_str());
                return true;
            }
            Sleep(10);
        }
        return false;
    }

    // Every entry below Folder (relative to the mapped root, "" for the root itself) as the
    // disk holds it: the name in UTF-8 relative to Folder, with "/" for a folder, mapped to
    // the file's content (empty for a folder).
    std::map<std::string, std::string> Snapshot(const AnsiString &Folder = "")
    {
        std::map<std::string, std::string> result;
        const AnsiString listing = Base / "snapshot.txt";
        DeleteFileA(listing.c_str());
        if (!Shell("cd \"./" + Folder +
                   "\" || exit 0\n"
                   "find . -mindepth 1 | sort | while IFS= read -r f; do\n"
                   "  if [ -d \"$f\" ]; then printf '%s/\\n\\n' \"$f\";\n"
                   "  else printf '%s\\n%s\\n' \"$f\" \"$(cat \"$f\")\"; fi\n"
                   "done > \"$base/snapshot.txt\""))
            return result;
        const std::string text = Base.ReadFile("snapshot.txt");
        size_t at = 0;
        while (at < text.size())
        {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                break;
            std::string name = text.substr(at, end - at);
            at = end + 1;
            end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            std::string content = text.substr(at, end - at);
            at = end + 1;
            if (name.compare(0, 2, "./") == 0)
                name.erase(0, 2);
            result[name] = content;
        }
        return result;
    }

  private:
    TempFolder Base;
    AnsiString FDisk;
    AnsiString FUnixBase;
    std::unique_ptr<WineDrive> FDrive;
};

// The names of the table of cases that the tests of every layer share: made by MakeNames in a
// folder, with a plain "name" beside the names that Windows would take for it.
struct ForeignName
{
    const char *Label;  // how the case is called in a failure message
    const char *Unix;   // the name on disk, UTF-8, as printf writes it (octal escapes)
    const char *Utf8;   // the same name as bytes
    const char *Listed; // what the program's listing shows
};

inline const ForeignName ForeignNames[] = {
    {"Greek capital omega", "\\316\\251mega.txt", "\xCE\xA9mega.txt", "?mega.txt"},
    {"Japanese", "\\346\\227\\245\\346\\234\\254.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt", "??.txt"},
    {"trailing dot", "name.", "name.", "name."},
    {"trailing blank", "name ", "name ", "name "},
    {"device CON", "CON", "CON", "CON"},
    {"device aux.txt", "aux.txt", "aux.txt", "aux.txt"},
    {"device nul.txt", "nul.txt", "nul.txt", "nul.txt"},
    {"device com1", "com1", "com1", "com1"},
};

// Makes every name of the table in Folder (relative to the mapped root, made if missing), each
// holding its own label, with "name" holding "plain" beside them.
inline bool MakeForeignNames(ForeignFolder &Disk, const AnsiString &Folder)
{
    AnsiString script = "mkdir -p \"./" + Folder + "\" && cd \"./" + Folder + "\" || exit 1\n";
    script += "printf plain > name\n";
    for (const ForeignName &n : ForeignNames)
        script += AnsiString("printf '%s' '") + n.Label + "' > \"$(printf '" + n.Unix + "')\"\n";
    return Disk.Shell(script);
}

} // namespace fwtest
