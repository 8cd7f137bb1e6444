// Settings files in the ini form ("[Section]" lines, then "Key=Value" lines), read and written
// through the system's profile functions, so sections and keys compare without case and the
// system's cache of the file is shared by every TIniFile on it.
#pragma once

#include "framework/Classes.h"
#include "framework/SysUtils.h"

class TStrings;

class TIniFile : public TObject
{
  public:
    // A relative name is taken against the current folder now (the profile functions would
    // otherwise look for it in the Windows folder).
    explicit TIniFile(const AnsiString &FileName);

    const AnsiString &FileName() const { return FFileName; }

    // The value of Key in Section, or Default when the key is missing. Values of any length.
    AnsiString ReadString(const AnsiString &Section, const AnsiString &Key,
                          const AnsiString &Default) const;
    // Default also when the value is not a number (decimal, or hexadecimal as "$1F"/"0x1F").
    int ReadInteger(const AnsiString &Section, const AnsiString &Key, int Default) const;
    // A number: true when not 0; Default when missing or not a number.
    bool ReadBool(const AnsiString &Section, const AnsiString &Key, bool Default) const;

    // A value that begins or ends with a blank or a quote is stored in quotes of its own, so
    // that it reads back exactly. Writes raise EFCreateError ("Unable to write to <file>") when the
    // file cannot be written, and EIniFileException for a section, key or value with a line break
    // (which would turn into lines of their own) or a key with "=".
    void WriteString(const AnsiString &Section, const AnsiString &Key, const AnsiString &Value);
    void WriteInteger(const AnsiString &Section, const AnsiString &Key, int Value);
    void WriteBool(const AnsiString &Section, const AnsiString &Key, bool Value);

    // Replace the contents of Strings by the key names of Section / the section names /
    // the "Key=Value" lines of Section.
    void ReadSection(const AnsiString &Section, TStrings *Strings) const;
    void ReadSections(TStrings *Strings) const;
    void ReadSectionValues(const AnsiString &Section, TStrings *Strings) const;

    void EraseSection(const AnsiString &Section);
    void DeleteKey(const AnsiString &Section, const AnsiString &Key);
    // True when the file has the section (even with no keys) / the key in the section.
    bool SectionExists(const AnsiString &Section) const;
    bool ValueExists(const AnsiString &Section, const AnsiString &Key) const;

    // Writes the system's cached copy of the file to disk.
    void UpdateFile();

  private:
    void CheckWritable(const AnsiString &Text, const char *What) const;
    [[noreturn]] void WriteFailed() const;

    AnsiString FFileName;
};
