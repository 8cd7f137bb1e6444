#include "controls/Descript.h"

#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "services/Fileutil.h"

#include <algorithm>
#include <bitset>
#include <unordered_map>

namespace
{

// No full name of a listed entry is longer than a path the system accepts, so an "=" further
// into a line cannot end a name; looking no further keeps an over-long line cheap.
constexpr size_t LongestName = MAX_PATH;

// A description is one line of the file: line breaks in it would make lines of their own.
AnsiString OneLine(AnsiString Text)
{
    std::replace(Text.begin(), Text.end(), '\r', ' ');
    std::replace(Text.begin(), Text.end(), '\n', ' ');
    return Text;
}

} // namespace

bool LoadDescript(const AnsiString &Folder, TFiles &Files)
{
    const AnsiString fileName = Fileutil::AddToPath(Folder, DescriptFileName);
    if (!FileExists(fileName))
        return false;
    TStringList lines;
    try
    {
        lines.LoadFromFile(fileName);
    }
    catch (const EStreamError &)
    {
        return false;
    }

    // The listed names, upper-cased, and their lengths: a line is tried only at an "=" that
    // could end one of them.
    // Name -> index of its line, -1 while none was found.
    std::unordered_map<AnsiString, int> described;
    std::bitset<LongestName + 1> lengths;
    for (int i = 0; i < Files.Count(); ++i)
    {
        AnsiString name = UpperCase(Files.Get(i)->GetFullName());
        if (name.empty() || name.size() > LongestName)
            continue;
        lengths.set(name.size());
        described.emplace(std::move(name), -1);
    }

    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString head = UpperCase(lines.Strings(i).substr(0, LongestName + 1));
        // From the last "=" that may end a name back to the first: the longest listed name wins.
        for (size_t eq = head.rfind('='); eq != AnsiString::npos && eq > 0;
             eq = head.rfind('=', eq - 1))
        {
            if (eq > LongestName || !lengths.test(eq))
                continue;
            const auto found = described.find(head.substr(0, eq));
            if (found == described.end())
                continue;
            // The first line for a name counts.
            if (found->second < 0)
                found->second = i;
            break;
        }
    }

    bool any = false;
    for (int i = 0; i < Files.Count(); ++i)
    {
        TFile *item = Files.Get(i);
        const auto found = described.find(UpperCase(item->GetFullName()));
        if (found == described.end() || found->second < 0)
            continue;
        item->SetDescription(lines.Strings(found->second).substr(found->first.size() + 1));
        any = true;
    }
    return any;
}

bool SaveDescript(const AnsiString &Folder, const TFiles &Files)
{
    TStringList lines;
    for (int i = 0; i < Files.Count(); ++i)
    {
        const TFile *item = Files.Get(i);
        if (!item->Description().empty())
            lines.Add(item->GetFullName() + "=" + OneLine(item->Description()));
    }
    WriteDescriptFile(Folder, lines);
    return lines.Count() > 0;
}

void WriteDescriptFile(const AnsiString &Folder, const TStrings &Lines)
{
    const AnsiString fileName = Fileutil::AddToPath(Folder, DescriptFileName);
    const DWORD old = ::GetFileAttributesA(fileName.c_str());
    const bool oldFile = old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (Lines.Count() == 0)
    {
        // A read-only file could not be deleted otherwise.
        if (oldFile)
        {
            ::SetFileAttributesA(fileName.c_str(), FILE_ATTRIBUTE_ARCHIVE);
            if (!::DeleteFileA(fileName.c_str()))
                ::SetFileAttributesA(fileName.c_str(), old);
        }
        return;
    }

    // A hidden or read-only old file would refuse to be replaced.
    if (oldFile)
        ::SetFileAttributesA(fileName.c_str(), FILE_ATTRIBUTE_ARCHIVE);
    try
    {
        Lines.SaveToFile(fileName);
    }
    catch (...)
    {
        // The old file is still there, unchanged: give it back its attributes.
        if (oldFile)
            ::SetFileAttributesA(fileName.c_str(), old);
        throw;
    }
    ::SetFileAttributesA(fileName.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
}
