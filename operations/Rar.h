// RAR archives: listing and extraction through the UnRAR library ("UnRAR.dll", loaded for each
// listing or extraction and freed at its end); adding runs the external RAR program
// (ArchiverPath) with a list file.
//
// Extraction writes each member to a new file beside its target and moves it into place only
// when the library reported it complete (the listing and extraction loops are TLibraryArchive's).
#pragma once

#include "operations/Arclibrary.h"

#include <cstdint>

// The library's result codes as messages (string table), and the library's own absence.
enum : int
{
    rarLibraryMissing = 50
};

class TRar : public TLibraryArchive
{
  public:
    explicit TRar(TOperationSink &ASink) : TLibraryArchive(ASink) {}

    void List() override;
    void Extract(const char *Target) override;
    void Add() override;

    // The selected file entries: their count, and their bytes in Total.
    int GetSelectedTotal(uint64_t &Total) const;

    // The error box of a library result (caption "UnRAR").
    void ShowError(int Code) override;
    AnsiString ErrorText(int Code) const override;
    AnsiString FailureReason(int Code, const TLibraryHeader &Header) override;

  protected:
    // The count and bytes of the selected members, before the first one.
    void ReportTotals() override;
};

// The text of a library result as the error box shows it; Password tells a wrong password
// from damaged data for code 12.
AnsiString RarErrorText(int Code, bool Password);
