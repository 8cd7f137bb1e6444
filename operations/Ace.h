// ACE archives: listing and extraction through the ACE library ("UnACE.dll", loaded for each
// listing or extraction and freed at its end), shaped like the UnRAR library; adding runs the
// external ACE program (ArchiverPath) with a list file.
//
// The library only takes a target folder, so each member is extracted into a new folder of
// its own inside the target and moved into place when complete (the listing and extraction
// loops are TLibraryArchive's).
#pragma once

#include "operations/Arclibrary.h"

enum : int
{
    aceLibraryMissing = 300
};

class TAce : public TLibraryArchive
{
  public:
    explicit TAce(TOperationSink &ASink) : TLibraryArchive(ASink) {}

    void List() override;
    void Extract(const char *Target) override;
    void Add() override;

    // The error box of a library result (caption "UnACE").
    void ShowError(int Code) override;
    AnsiString ErrorText(int Code) const override;
    AnsiString FailureReason(int Code, const TLibraryHeader &Header) override;
};

AnsiString AceErrorText(int Code, bool Password);
