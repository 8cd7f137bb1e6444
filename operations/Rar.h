// RAR archives: listing and extraction through the UnRAR library ("UnRAR.dll", loaded for each
// listing or extraction and freed at its end); adding runs the external RAR program
// (ArchiverPath) with a list file.
//
// Extraction writes each member to a new file beside its target and moves it into place only
// when the library reported it complete, so a failed or refused member never destroys the
// file it was to replace. A member whose stored path leaves the target ("..", a leading "\",
// a drive) is never handed to the library for writing.
#pragma once

#include "operations/Archive.h"

#include <cstdint>

// The library's result codes as messages (string table), and the library's own absence.
enum : int
{
    rarLibraryMissing = 50
};

class TRar : public TArchive
{
  public:
    explicit TRar(TOperationSink &ASink) : TArchive(ASink) {}

    void List() override;
    void Extract(const char *Target) override;
    void Add() override;

    // Whether Path (a member path) is selected by Names: equal to a name, or below one
    // (without regard to case); everything when Names is empty.
    bool IsSelected(const AnsiString &Path) const;
    // The selected file entries: their count, and their bytes in Total.
    int GetSelectedTotal(uint64_t &Total) const;

    // The command line of the last Add.
    AnsiString LastCommand;

    // The error box of a library result (caption "UnRAR").
    void ShowError(int Code);
};

// The text of a library result as the error box shows it; Password tells a wrong password
// from damaged data for code 12.
AnsiString RarErrorText(int Code, bool Password);
