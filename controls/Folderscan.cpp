/*
 * Fills a TFiles from a folder listing. ScanFolder first walks every name once with "*.*", which
 * gives the folders, notes whether the descriptions file is there, and collects the files when the
 * filter takes every name. Those files are held back and appended after "..". With any other
 * filter, one more walk per pattern adds the matching files, and a set drops repeats. ScanDrives
 * turns the logical-drive bit mask into drive items and adds a network item at the end.
 */
#include "controls/Folderscan.h"

#include "controls/Descript.h"
#include "controls/Files.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"
#include "services/Folderwalk.h"

#include <cstring>
#include <memory>
#include <unordered_set>

namespace
{

bool IsHidden(DWORD Attributes)
{
    return (Attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

bool MatchesEveryName(const AnsiString &Pattern)
{
    // Only these exact spellings count as taking every name.
    return Pattern == "*" || Pattern == "*.*";
}

uint64_t SizeOf(const WIN32_FIND_DATAA &Data)
{
    // The two 32-bit halves are joined: high 1 with low 0 is 4 GiB.
    return (static_cast<uint64_t>(Data.nFileSizeHigh) << 32) | Data.nFileSizeLow;
}

// The entry is owned by the unique_ptr until it is released into the list.
std::unique_ptr<TFile> MakeFile(const WIN32_FIND_DATAA &Data)
{
    auto file = std::make_unique<TFile>();
    file->Attributes = Data.dwFileAttributes;
    file->SetFileName(Data.cFileName);
    file->Size = SizeOf(Data);
    file->WriteTime = Data.ftLastWriteTime;
    return file;
}

} // namespace

std::vector<AnsiString> FilterPatterns(const AnsiString &Filter)
{
    std::vector<AnsiString> patterns;
    std::size_t start = 0;
    // The "<=" takes the piece after the last ";" as well. "*.txt; ;*.doc" gives "*.txt" and
    // "*.doc". An empty filter gives no pattern, so the folder lists folders and ".." only.
    while (start <= Filter.size())
    {
        std::size_t end = Filter.find(';', start);
        if (end == AnsiString::npos)
            end = Filter.size();
        const AnsiString pattern = Trim(Filter.substr(start, end - start));
        if (!pattern.empty() && pattern.find_first_of("\\/:") == AnsiString::npos)
            patterns.push_back(pattern);
        start = end + 1;
    }
    return patterns;
}

bool ScanFolder(TFiles &Files, const AnsiString &Folder, const AnsiString &Filter, bool ViewHidden)
{
    // The update object lives until the function returns, so it spans every addition below.
    TFilesUpdate update(Files);
    Files.Clear();
    const bool atRoot = Fileutil::PathIsRoot(Folder);
    const std::vector<AnsiString> patterns = FilterPatterns(Filter);
    // "*;*.txt" is two patterns and goes through the per-pattern walks.
    const bool everyName = patterns.size() == 1 && MatchesEveryName(patterns.front());

    auto wanted = [ViewHidden](const WIN32_FIND_DATAA &Data) {
        return ViewHidden || !IsHidden(Data.dwFileAttributes);
    };
    auto addFile = [&Files](const WIN32_FIND_DATAA &Data) {
        Files.AddFile(Data.cFileName, SizeOf(Data), Data.dwFileAttributes, Data.ftLastWriteTime);
    };

    // One pass over every name gives the folders; with a filter that takes every name it gives
    // the files too, which wait until the folders are all in.
    bool descript = false;
    const std::size_t descriptLength = std::strlen(DescriptFileName);
    // Handed to ForEachEntry; its attributes and time go to "..", which starts out as a folder
    // with a zero time.
    WIN32_FIND_DATAA parent{};
    parent.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    std::vector<std::unique_ptr<TFile>> files;
    Fileutil::ForEachEntry(
        Folder,
        [&](const Fileutil::TFolderEntry &Entry) {
            const WIN32_FIND_DATAA &Data = Entry.Data;
            // The first letter (ASCII case folded by 0x20) and the length are checked before the
            // case-insensitive compare. The test comes before the hidden filter, so a hidden
            // descriptions file is noted too.
            if (!Entry.IsFolder() && (Data.cFileName[0] | 0x20) == 'd' &&
                std::strlen(Data.cFileName) == descriptLength &&
                lstrcmpiA(Data.cFileName, DescriptFileName) == 0)
                descript = true;
            if (!wanted(Data))
                return true;
            if (Entry.IsFolder())
                Files.Add(Data.cFileName, "", Data.dwFileAttributes, Data.ftLastWriteTime, 0);
            else if (everyName)
                files.push_back(MakeFile(Data));
            return true;
        },
        "*.*", &parent);
    // The parent entry is listed below a root even when the file system did not report it (or
    // the folder could not be listed), so that the user can always go up; the list keeps it
    // at the top.
    if (!atRoot)
        Files.Add("..", "", parent.dwFileAttributes | FILE_ATTRIBUTE_DIRECTORY,
                  parent.ftLastWriteTime, 0);
    if (everyName)
    {
        for (std::unique_ptr<TFile> &file : files)
            Files.AddObject(file.release());
        return descript;
    }

    // Each file once, even when several patterns match it.
    std::unordered_set<AnsiString> seen;
    for (const AnsiString &pattern : patterns)
        Fileutil::ForEachEntry(
            Folder,
            [&](const Fileutil::TFolderEntry &Entry) {
                const WIN32_FIND_DATAA &Data = Entry.Data;
                if (Entry.IsFolder() || !wanted(Data))
                    return true;
                // With several patterns a file is added only for the first pattern that lists it,
                // keyed on its upper-cased name; with one pattern nothing is kept.
                if (patterns.size() > 1 && !seen.insert(UpperCase(Data.cFileName)).second)
                    return true;
                addFile(Data);
                return true;
            },
            pattern);
    return descript;
}

void ScanDrives(TFiles &Files)
{
    TFilesUpdate update(Files);
    const DWORD drives = ::GetLogicalDrives();
    for (int i = 0; i < 32; ++i)
    {
        // Bit i of the mask stands for the drive letter 'A' + i.
        if (!(drives & (1u << i)))
            continue;
        const AnsiString letter(1, static_cast<char>('A' + i));
        Files.AddDrive(letter, Fileutil::GetVolumeName(letter + ":\\"), 0);
    }
    Files.AddDrive("/", LoadStr(IDS_FILELIST_NETWORK), 4);
}
