// The one way the program extracts an archive: NewArchive makes the archive object for a file's
// kind, ExtractArchiveFile reads the archive and extracts members from it, and afterwards names
// in one box every member it did not extract with the reason. The Extract command, Copy out of
// an archive, opening a member, dragging members out, Install and the arcextract tool all come
// here; they differ only in the windows they connect (ExtractionHooks).
#pragma once

#include "operations/Archive.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TStringList;

// The archiver programs of the kinds that add (and, for ARJ, extract) through one.
struct TArchiverPrograms
{
    AnsiString RAR = "rar.exe";
    AnsiString ARJ = "arj.exe";
    AnsiString ACE = "ace32.exe";
};

// A new, empty archive object for a kind of Fileutil::GetArcType (0 ZIP, 1 RAR, 2 ARJ, 3 ACE)
// with its archiver program set; null for Fileutil::NotAnArchive and any other value.
std::unique_ptr<TArchive> NewArchive(uint8_t Kind, TOperationSink &Sink,
                                     const TArchiverPrograms &Programs = TArchiverPrograms());

// What the caller's windows do during one extraction; every part may be left empty.
struct TExtractionHooks
{
    // Progress of the libraries (the ARJ program shows its own and gets none of these).
    TArchiveProgressEvent OnProgress;
    TChangeVolumeEvent OnChangeVolume;
    TArchiveFileExistsEvent OnFileExists;
    // Puts the progress window up: called before the extraction when OnProgress applies.
    std::function<void()> ShowProgress;
    // Takes it down again: called once the extraction has ended, before any box.
    std::function<void()> HideProgress;
    // The archive is the one the list shows, and its listing met damage and said so when the
    // archive was entered: the members offered are the ones read before the damage. Reading it
    // again says so no second time, and the extraction breaking off at that damage, after them,
    // is no failure. Should nothing be readable any more, the members asked for are named as
    // not extracted, with the reason.
    bool ListingFailureShown = false;
};

struct TExtractionResult
{
    // Something was not done: the archive could not be read, the archiver program failed, or
    // members were not extracted (Failures names them).
    bool Failed = false;
    std::vector<TExtractFailure> Failures;
};

// Extracts Names (member paths, with their TFile objects; null or empty: every member) of the
// archive at Path into Target. Flags carries the conflict answers of a run in and out (feCancel
// is added when the extraction broke off with an error). Members that failed are named in one
// message through Sink after the extraction; the other failures were told as they happened.
TExtractionResult ExtractArchiveFile(const AnsiString &Path, const AnsiString &Target, int &Flags,
                                     const TStringList *Names, TOperationSink &Sink,
                                     const TArchiverPrograms &Programs,
                                     const TExtractionHooks &Hooks);

// The text of the box: the archive's name, then one line per failed member "PATH: reason".
AnsiString ExtractionFailureText(const AnsiString &Archive,
                                 const std::vector<TExtractFailure> &Failures);
