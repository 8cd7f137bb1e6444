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
#include "operations/Archive.h"
#include "operations/Zipdirectory.h"
#include "resources/resource.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

// --- The libraries' interface ---------------------------------------------------------------
// Both libraries and the callback use the stdcall convention of the Win32 API.

#pragma pack(push, 4)

// Handed to the callback by the library.
struct TZipCallbackRecord
{
    uint32_t Handle;
    void *Caller; // the TZip of the parameter block
    uint32_t Unused8[2];
    int32_t Action; // what happened (1 member start, 2 block, 4 message, 8 password...)
    int32_t Code;   // code or answer
    int32_t Size;   // size or answer
    char Text[512]; // file name or message, NUL-terminated; answers are written here
};
static_assert(offsetof(TZipCallbackRecord, Caller) == 4);
static_assert(offsetof(TZipCallbackRecord, Action) == 16);
static_assert(offsetof(TZipCallbackRecord, Code) == 20);
static_assert(offsetof(TZipCallbackRecord, Size) == 24);
static_assert(offsetof(TZipCallbackRecord, Text) == 28);

// Returns non-zero to ask the library to stop.
using TZipCallback = int(__stdcall *)(TZipCallbackRecord *Record);
// ZipDllExec and UnzDllExec: the number of files processed.
using TZipDllExec = int(__stdcall *)(void *Params);

// One name to add: a 104-byte record whose first field points at the name.
struct TZipAddFileEntry
{
    char *Name;
    uint8_t Unused[100];
};
static_assert(sizeof(TZipAddFileEntry) == 104);

// One name to extract: 72 bytes, the name pointer first.
struct TZipExtractFileEntry
{
    char *Name;
    uint8_t Unused[68];
};
static_assert(sizeof(TZipExtractFileEntry) == 72);

struct TZipAddParams
{
    HWND Handle;           // 0: the application's window
    void *Caller;          // 4: the TZip
    int32_t Version;       // 8: 160
    TZipCallback Callback; // 12
    int32_t Unused16;
    char *Password; // 20
    int32_t Unused24;
    int32_t Encrypt; // 28: 1 when a password is given
    int32_t Field32; // 32: 1
    int32_t Unused36[5];
    int32_t Field56;      // 56: 1
    int32_t DeflateLevel; // 60: 9 best, 7 normal, 0 store
    int32_t Unused64[3];
    uint16_t Recurse; // 76: 16-bit
    uint16_t Unused78;
    int32_t Field80; // 80: 1
    int32_t Unused84;
    int32_t Move; // 88
    int32_t Unused92;
    int32_t Update;  // 96
    int32_t Freshen; // 100
    int32_t Unused104[4];
    int32_t FileCount; // 120
    char *ZipFileName; // 124
    void *Unused128;   // 128: left null
    void *Unused132;   // 132: left null
    int32_t Unused136;
    TZipAddFileEntry *FileEntries; // 140
    int32_t Unused144;
    int32_t Unused148Count; // 148: left 0
    void *Unused152Array;   // 152: left null
    int32_t Unused156[14];
    int32_t Field212; // 212: 7
};
static_assert(sizeof(TZipAddParams) == 216);
static_assert(offsetof(TZipAddParams, Caller) == 4);
static_assert(offsetof(TZipAddParams, Version) == 8);
static_assert(offsetof(TZipAddParams, Callback) == 12);
static_assert(offsetof(TZipAddParams, Password) == 20);
static_assert(offsetof(TZipAddParams, Encrypt) == 28);
static_assert(offsetof(TZipAddParams, Field32) == 32);
static_assert(offsetof(TZipAddParams, Field56) == 56);
static_assert(offsetof(TZipAddParams, DeflateLevel) == 60);
static_assert(offsetof(TZipAddParams, Recurse) == 76);
static_assert(offsetof(TZipAddParams, Field80) == 80);
static_assert(offsetof(TZipAddParams, Move) == 88);
static_assert(offsetof(TZipAddParams, Update) == 96);
static_assert(offsetof(TZipAddParams, Freshen) == 100);
static_assert(offsetof(TZipAddParams, FileCount) == 120);
static_assert(offsetof(TZipAddParams, ZipFileName) == 124);
static_assert(offsetof(TZipAddParams, Unused128) == 128);
static_assert(offsetof(TZipAddParams, Unused132) == 132);
static_assert(offsetof(TZipAddParams, FileEntries) == 140);
static_assert(offsetof(TZipAddParams, Unused148Count) == 148);
static_assert(offsetof(TZipAddParams, Unused152Array) == 152);
static_assert(offsetof(TZipAddParams, Field212) == 212);

struct TZipExtractParams
{
    HWND Handle;           // 0
    void *Caller;          // 4
    int32_t Version;       // 8: 160
    TZipCallback Callback; // 12
    int32_t Unused16;
    uint16_t Field20; // 20: 16-bit 0
    uint16_t Unused22;
    char *Password; // 24: at most 81 characters
    int32_t Flag4;  // 28: ExtractFlags bit 4
    int32_t Unused32[2];
    int32_t Field40; // 40: 1
    int32_t Unused44;
    int32_t Flag3;                     // 48: ExtractFlags bit 3
    int32_t Flag2;                     // 52: ExtractFlags bit 2, 0 when bit 3 is set
    int32_t WithPaths;                 // 56: ExtractFlags bit 0
    int32_t Flag1;                     // 60: ExtractFlags bit 1
    int32_t FileCount;                 // 64
    char *ZipFileName;                 // 68
    TZipExtractFileEntry *FileEntries; // 72
    int32_t Unused76[7];
    int32_t PasswordRequests; // 104: PasswordReqCount + 1
    int32_t Unused108[9];
    int32_t Field144; // 144: 7
};
static_assert(sizeof(TZipExtractParams) == 148);
static_assert(offsetof(TZipExtractParams, Callback) == 12);
static_assert(offsetof(TZipExtractParams, Field20) == 20);
static_assert(offsetof(TZipExtractParams, Password) == 24);
static_assert(offsetof(TZipExtractParams, Flag4) == 28);
static_assert(offsetof(TZipExtractParams, Field40) == 40);
static_assert(offsetof(TZipExtractParams, Flag3) == 48);
static_assert(offsetof(TZipExtractParams, Flag2) == 52);
static_assert(offsetof(TZipExtractParams, WithPaths) == 56);
static_assert(offsetof(TZipExtractParams, Flag1) == 60);
static_assert(offsetof(TZipExtractParams, FileCount) == 64);
static_assert(offsetof(TZipExtractParams, ZipFileName) == 68);
static_assert(offsetof(TZipExtractParams, FileEntries) == 72);
static_assert(offsetof(TZipExtractParams, PasswordRequests) == 104);
static_assert(offsetof(TZipExtractParams, Field144) == 144);

#pragma pack(pop)

// Loads Library and finds Entry in it: 0 done (Module and Exec set), 1 the library is missing,
// 2 the entry is missing. The default looks in the program's folder, then in the system
// folder, never in the current folder (which is often the folder of a downloaded archive).
// Tests replace it to hand in a fake library.
using TZipLibraryLoader = std::function<int(const char *Library, const char *Entry,
                                            vcl::LibraryHandle &Module, TZipDllExec &Exec)>;
extern TZipLibraryLoader ZipLibraryLoader;
int LoadZipLibrary(const char *Library, const char *Entry, vcl::LibraryHandle &Module,
                   TZipDllExec &Exec);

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
    TZipExtractParams *UnzipParams = nullptr;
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
    AnsiString AskPassword(bool NewPassword);

    std::vector<TMember> FMembers;
    bool FCallbackFailed = false; // a handler raised during the library call
    // The member the library started last in the current Extract; "" once its failure is noted.
    AnsiString FCurrentMember;
    AnsiString FPasswordMember; // the member the library asks a password for
};
