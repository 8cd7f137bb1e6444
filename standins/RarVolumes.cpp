/*
 * Works out the file names of RAR volumes from one volume's path, for both naming schemes:
 * ".partN.rar", where the number grows keeping its width, and the extension scheme, where ".rar"
 * is followed by ".r00" up to ".r99", then ".s00" and on to ".z99". NextVolumeNames collects
 * whichever names apply, numbered first, and NumberedVolume builds a numbered name directly.
 */
#include "standins/RarVolumes.h"

#include <cctype>

namespace arc
{
namespace
{

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

bool EndsWithNoCase(const std::string &Text, const std::string &Tail)
{
    if (Text.size() < Tail.size())
        return false;
    // Only Text is lowercased, so Tail must be given in lowercase.
    for (size_t i = 0; i < Tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(Text[Text.size() - Tail.size() + i])) !=
            Tail[i])
            return false;
    return true;
}

// The position of the extension's dot in the file name part of Path, or npos.
size_t ExtensionDot(const std::string &Path)
{
    const size_t dot = Path.find_last_of('.');
    const size_t slash = Path.find_last_of("\\/:");
    // A dot before the last separator belongs to a folder name, so the file has no extension.
    return dot == std::string::npos || (slash != std::string::npos && dot < slash)
               ? std::string::npos
               : dot;
}

// Adds one to the decimal number Digits, keeping its width while it fits.
std::string Increment(std::string Digits)
{
    // Carries from the right: "09" gives "10", and "99" gives "100" because the width grows when
    // every digit was 9.
    for (size_t i = Digits.size(); i-- > 0;)
    {
        if (Digits[i] != '9')
        {
            ++Digits[i];
            return Digits;
        }
        Digits[i] = '0';
    }
    return "1" + Digits;
}

} // namespace

std::string NextNumberedVolume(const std::string &Path)
{
    if (!EndsWithNoCase(Path, ".rar"))
        return "";
    const size_t end = Path.size() - 4; // the dot of ".rar"
    size_t start = end;
    while (start > 0 && IsDigit(Path[start - 1]))
        --start;
    // Needs digits right after ".part"; for example "a.part09.rar" gives "a.part10.rar".
    if (start == end || start < 5 || !EndsWithNoCase(Path.substr(0, start), ".part"))
        return "";
    return Path.substr(0, start) + Increment(Path.substr(start, end - start)) + Path.substr(end);
}

std::string NextExtensionVolume(const std::string &Path)
{
    const size_t dot = ExtensionDot(Path);
    if (dot == std::string::npos || Path.size() - dot != 4)
        return "";
    const std::string ext = Path.substr(dot + 1);
    if (EndsWithNoCase(ext, "rar"))
        return Path.substr(0, dot + 1) + (ext[0] == 'R' ? "R00" : "r00");
    if (!std::isalpha(static_cast<unsigned char>(ext[0])) || !IsDigit(ext[1]) || !IsDigit(ext[2]))
        return "";
    std::string next = ext;
    // Moves to the next letter, so "r99" gives "s00"; after "z99" there is no name.
    if (ext[1] == '9' && ext[2] == '9')
    {
        if (ext[0] == 'z' || ext[0] == 'Z')
            return "";
        next = std::string(1, char(ext[0] + 1)) + "00";
    }
    else
        next = ext.substr(0, 1) + Increment(ext.substr(1));
    return Path.substr(0, dot + 1) + next;
}

std::vector<std::string> NextVolumeNames(const std::string &Path)
{
    std::vector<std::string> names;
    const std::string numbered = NextNumberedVolume(Path);
    const std::string extension = NextExtensionVolume(Path);
    if (!numbered.empty())
        names.push_back(numbered);
    if (!extension.empty())
        names.push_back(extension);
    return names;
}

std::string NumberedVolume(const std::string &Archive, size_t Number, size_t Width)
{
    std::string base = Archive;
    if (EndsWithNoCase(base, ".rar"))
        base.resize(base.size() - 4);
    std::string digits = std::to_string(Number);
    // Pads with zeros, so Number 3 and Width 2 turn "a.rar" into "a.part03.rar".
    if (digits.size() < Width)
        digits.insert(0, Width - digits.size(), '0');
    return base + ".part" + digits + ".rar";
}

} // namespace arc
