// ARJ archives: the member list is read from the ARJ headers (Arjformat.h); extracting and
// adding run the external ARJ program (ArchiverPath) with a command line and a list file, and
// wait for it. A program that fails is reported and sets ArchiverFailed.
//
// The program extracts into a new folder inside the target, and each member it wrote is moved
// into place from there: a member it could not write whole (a wrong password, damaged data)
// never replaces the file of its name, and is named in Failures. Garbled (password-encrypted)
// archives get Password through the program's garble switch; with none set the user is asked.
#pragma once

#include "operations/Archive.h"
#include "operations/Arjformat.h"

#include <cstdint>
#include <functional>

namespace ArjFormat
{

// The entry's attributes: the low byte of the mode for DOS hosts (plus 0x10 for a folder);
// for other hosts the mode is no DOS byte, and only the file type tells a folder.
uint32_t EntryAttributes(const THeader &Header);

} // namespace ArjFormat

class TArj : public TArchive
{
  public:
    explicit TArj(TOperationSink &ASink) : TArchive(ASink) {}

    void List() override;
    void Extract(const char *Target) override;
    void Add() override;

    // The command lines of the last Extract and Add (for the record and for tests).
    AnsiString LastCommand;

  private:
    struct TMember
    {
        AnsiString Stored; // as the ARJ program matches it ('\', or '/' from Unix hosts)
        AnsiString Key;    // the safe path it is listed under, "" when not listed
        bool Safe;         // may be written under Stored
        bool Folder;
        bool Garbled;
    };
    std::vector<TMember> FMembers;
    // The main header says the archive was garbled: the program wants a password to extract
    // anything (without one it would ask at its console, where nobody answers).
    bool FGarbled = false;
};
