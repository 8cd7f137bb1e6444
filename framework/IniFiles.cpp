#include "framework/IniFiles.h"

#include "framework/StringList.h"

#include <windows.h>
#include <cstring>
#include <vector>

namespace
{

// Calls Get(buffer, size) with a growing buffer until the result fits. The profile functions
// cut a result that does not fit and then return size - 1 (one string) or size - 2 (a list of
// strings): a result that close to the size is taken as cut and read again with more room.
template <class GetFn> std::vector<char> ReadGrowing(GetFn Get, DWORD &Length)
{
    std::vector<char> buffer(4096);
    for (;;)
    {
        Length = Get(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (Length + 2 < buffer.size())
            return buffer;
        buffer.resize(buffer.size() * 2);
    }
}

// The strings of a list ending in two NULs.
void SplitList(const std::vector<char> &Buffer, DWORD Length, TStrings *Strings)
{
    TStringsUpdate update(*Strings);
    Strings->Clear();
    const char *p = Buffer.data();
    const char *end = p + Length;
    while (p < end && *p != '\0')
    {
        AnsiString item(p);
        Strings->Add(item);
        p += item.size() + 1;
    }
}

} // namespace

TIniFile::TIniFile(const AnsiString &FileName) : FFileName(ExpandFileName(FileName))
{
}

AnsiString TIniFile::ReadString(const AnsiString &Section, const AnsiString &Key,
                                const AnsiString &Default) const
{
    // The system strips trailing blanks from a default and cannot tell it from a stored
    // value: read with none and use the default only when the key is missing.
    DWORD length = 0;
    std::vector<char> buffer = ReadGrowing(
        [&](char *b, DWORD size) {
            return GetPrivateProfileStringA(Section.c_str(), Key.c_str(), "", b, size,
                                            FFileName.c_str());
        },
        length);
    if (length == 0 && !ValueExists(Section, Key))
        return Default;
    return AnsiString(buffer.data(), length);
}

int TIniFile::ReadInteger(const AnsiString &Section, const AnsiString &Key, int Default) const
{
    return StrToIntDef(ReadString(Section, Key, ""), Default);
}

bool TIniFile::ReadBool(const AnsiString &Section, const AnsiString &Key, bool Default) const
{
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TIniFile::CheckWritable(const AnsiString &Text, const char *What) const
{
    if (Text.find_first_of("\r\n") != AnsiString::npos)
        throw EIniFileException(AnsiString("A ") + What +
                                " with a line break cannot be written to " + FFileName);
}

void TIniFile::WriteFailed() const
{
    throw EFCreateError("Unable to write to " + FFileName);
}

void TIniFile::WriteString(const AnsiString &Section, const AnsiString &Key,
                           const AnsiString &Value)
{
    CheckWritable(Section, "section name");
    CheckWritable(Key, "key");
    CheckWritable(Value, "value");
    if (Key.find('=') != AnsiString::npos)
        throw EIniFileException("A key with \"=\" cannot be written to " + FFileName);
    // Reading drops blanks around a value and one pair of quotes around it: a value that
    // begins or ends with either gets a pair of quotes of its own, so it reads back unchanged
    // (a program's command line such as "C:\Program Files\x.exe" "%1" would lose its quotes).
    const char *edges = " \t\"'";
    AnsiString stored = Value;
    if (!Value.empty() && (std::strchr(edges, Value.front()) != nullptr ||
                           std::strchr(edges, Value.back()) != nullptr))
        stored = "\"" + Value + "\"";
    if (!WritePrivateProfileStringA(Section.c_str(), Key.c_str(), stored.c_str(),
                                    FFileName.c_str()))
        WriteFailed();
}

void TIniFile::WriteInteger(const AnsiString &Section, const AnsiString &Key, int Value)
{
    WriteString(Section, Key, IntToStr(Value));
}

void TIniFile::WriteBool(const AnsiString &Section, const AnsiString &Key, bool Value)
{
    WriteString(Section, Key, Value ? "1" : "0");
}

void TIniFile::ReadSection(const AnsiString &Section, TStrings *Strings) const
{
    DWORD length = 0;
    std::vector<char> buffer = ReadGrowing(
        [&](char *b, DWORD size) {
            return GetPrivateProfileStringA(Section.c_str(), nullptr, "", b, size,
                                            FFileName.c_str());
        },
        length);
    SplitList(buffer, length, Strings);
}

void TIniFile::ReadSections(TStrings *Strings) const
{
    DWORD length = 0;
    std::vector<char> buffer = ReadGrowing(
        [&](char *b, DWORD size) {
            return GetPrivateProfileSectionNamesA(b, size, FFileName.c_str());
        },
        length);
    SplitList(buffer, length, Strings);
}

void TIniFile::ReadSectionValues(const AnsiString &Section, TStrings *Strings) const
{
    // Key by key through ReadString, so the values read as they do one at a time.
    TStringList keys;
    ReadSection(Section, &keys);
    TStringsUpdate update(*Strings);
    Strings->Clear();
    for (int i = 0; i < keys.Count(); ++i)
        Strings->Add(keys[i] + "=" + ReadString(Section, keys[i], ""));
}

void TIniFile::EraseSection(const AnsiString &Section)
{
    if (!WritePrivateProfileStringA(Section.c_str(), nullptr, nullptr, FFileName.c_str()))
        WriteFailed();
}

void TIniFile::DeleteKey(const AnsiString &Section, const AnsiString &Key)
{
    if (!WritePrivateProfileStringA(Section.c_str(), Key.c_str(), nullptr, FFileName.c_str()))
        WriteFailed();
}

bool TIniFile::SectionExists(const AnsiString &Section) const
{
    TStringList sections;
    ReadSections(&sections);
    return sections.IndexOf(Section) >= 0;
}

bool TIniFile::ValueExists(const AnsiString &Section, const AnsiString &Key) const
{
    TStringList keys;
    ReadSection(Section, &keys);
    return keys.IndexOf(Key) >= 0;
}

void TIniFile::UpdateFile()
{
    // Flushes the cache; the result says nothing useful (it is FALSE on some systems).
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, FFileName.c_str());
}
