// ACE archives: listing and extraction through the ACE library ("UnACE.dll", loaded for each
// listing or extraction and freed at its end), shaped like the UnRAR library; adding runs the
// external ACE program (ArchiverPath) with a list file.
//
// The library only takes a target folder, so each member is extracted into a new folder of
// its own inside the target and moved into place when complete: a failed or refused member
// never destroys the file it was to replace. A member whose stored path leaves the target is
// never handed to the library for writing.
#pragma once

#include "operations/Archive.h"

enum : int
{
    aceLibraryMissing = 300
};

class TAce : public TArchive
{
  public:
    explicit TAce(TOperationSink &ASink) : TArchive(ASink) {}

    void List() override;
    void Extract(const char *Target) override;
    void Add() override;

    // As TRar::IsSelected.
    bool IsSelected(const AnsiString &Path) const { return IsSelectedPath(Names, Path); }

    // The command line of the last Add.
    AnsiString LastCommand;

    // The error box of a library result (caption "UnACE").
    void ShowError(int Code);
};

AnsiString AceErrorText(int Code, bool Password);
