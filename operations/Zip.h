// ZIP archives: the member list is read straight from the archive's central directory; adding
// and extracting go through two libraries loaded for each operation, ZIPDLL.DLL ("ZipDllExec")
// and UNZDLL.DLL ("UnzDllExec"), which are handed a parameter block and call back for progress,
// messages, passwords and overwrite questions.
//
// The directory reader is in Zipdirectory.h; TZip::List turns its errors into message boxes.
//
// Stored names are made safe before they become keys (SafeMemberPath): a member whose stored
// name is absolute, carries a drive or climbs with ".." is listed under its safe path but is
// never handed to the extract library, which would write it under the stored name.
#pragma once

#include "framework/Handles.h"
#include "framework/SysUtils.h"
#include "libraries/ZipParams.h"
#include "operations/Archive.h"
#include "operations/Zipdirectory.h"
#include "resources/resource.h"

#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

// --- The libraries' interface (libraries/ZipParams.h) ----------------------------------------

// ZipDllExec and UnzDllExec as the loader finds them: each takes its own parameter block and
// returns the number of files processed.
using TZipLibraryEntry = int(__stdcall *)(void *Params);

// Loads Library and finds Entry in it: 0 done (Module and Exec set), 1 the library is missing,
// 2 the entry is missing. The default looks in the program's folder, then in the system
// folder, never in the current folder (which is often the folder of a downloaded archive).
// Tests replace it to hand in a fake library.
using TZipLibraryLoader = std::function<int(const char *Library, const char *Entry,
                                            vcl::LibraryHandle &Module, TZipLibraryEntry &Exec)>;
extern TZipLibraryLoader ZipLibraryLoader;
int LoadZipLibrary(const char *Library, const char *Entry, vcl::LibraryHandle &Module,
                   TZipLibraryEntry &Exec);

// A stored member name in the ANSI code page, as the extract library reads it too: with the
// UTF-8 flag (general-purpose bit 11) from UTF-8; without it, from the OEM code page when a
// DOS or Windows host wrote it, and from UTF-8 when another host (Unix) wrote valid UTF-8, else
// as it is. Characters the code page lacks become '?', so that such a member is refused by name.
AnsiString ZipNameInAnsi(const AnsiString &Raw, uint16_t Flags, uint16_t VersionMadeBy);

using TZipMessageEvent =
    std::function<void(TObject *Sender, int ErrCode, const AnsiString &Message)>;
using TZipQuestionEvent =
    std::function<void(TObject *Sender, const AnsiString &Name, int A, int B, uint8_t *Answer)>;

class TZip : public TArchive
{
  public:
    explicit TZip(TOperationSink &ASink);

    bool ZipBusy = false;
    bool UnzipBusy = false;
    int ErrCode = 0;
    int SuccessCount = 0;
    AnsiString ErrMessage;
    TZipAddParams *ZipParams = nullptr;
    TUnzipParams *UnzipParams = nullptr;
    int64_t CentralDirOffset = 0;
    int64_t EndRecordOffset = 0;
    int64_t ArchiveEnd = 0;
    vcl::KernelHandle Handle; // the archive while List runs
    uint32_t TotalSize = 0;
    int PasswordReqCount = 3;
    TZipMessageEvent OnMessage;
    TZipQuestionEvent OnQuestion;

    void List() override;
    void Add() override;
    void Extract(const char *Target) override;

    // The library's callback for one record; returns Cancel.
    int HandleCallback(TZipCallbackRecord *Record);

    // Reads the directory from Source into Files and Folders (without the folder derivation).
    // Raises EZipBuilder; warnings go through ShowMessageId.
    void ReadDirectory(ZipDirectory::TByteSource &Source);

    // Shows the text of Id (with Extra after it), keeps it in ErrCode/ErrMessage, and tells
    // OnMessage.
    void ShowMessageId(int Id, const AnsiString &Extra = AnsiString());

  private:
    struct TMember
    {
        AnsiString Stored; // the name as the library sees it (UTF-8 names in the code page)
        AnsiString Key;    // the safe path it is listed under ("" when it is not listed)
        bool Safe;         // Stored may be written to disk as it is
        bool Exact;        // Stored names the member exactly as Key does (so Names may be used)
        bool Folder;
    };
    // The stored names to extract, chosen by Names, when the archive holds names that differ
    // from their keys; a chosen member that has to be left out is noted in Failures.
    std::vector<AnsiString> ExplicitSelection();
    bool NeedsExplicitNames() const;
    // Whether Names chooses the member (every member when Names is empty).
    bool Chosen(const TMember &Member) const;
    // After a stop at a password request: names every chosen member the library never started.
    void NameMembersNotStarted();
    AnsiString AskPassword(bool NewPassword, const AnsiString &Note);

    std::vector<TMember> FMembers;
    bool FCallbackFailed = false; // a handler raised during the library call
    // The member the library started last in the current Extract; "" once its failure is noted.
    AnsiString FCurrentMember;
    AnsiString FPasswordMember; // the member the library asks a password for
    // The paths of the members the library started in the current Extract, in upper case.
    std::unordered_set<std::string> FStarted;
    // The current Extract stopped at a password request (cancelled, or the tries used up).
    bool FPasswordStop = false;
};
