// Parameter blocks of the two ZIP libraries ZIPDLL.DLL ("ZipDllExec", adds to an archive) and
// UNZDLL.DLL ("UnzDllExec", extracts), and the record they hand to the caller's callback.
//
// Calling convention: both entry points and the callback are WINAPI (__stdcall), exported
// undecorated, so GetProcAddress(lib, "ZipDllExec") finds them. Each entry point takes a pointer to
// its block and returns the number of files processed (added, extracted or tested).
//
// The blocks are zero-filled by the caller and then set; fields not named here are reserved and
// must stay 0 (the caller frees whatever it put into the pointer fields). Sizes and offsets are
// checked below for the 32-bit build the program uses.
#pragma once

#include <windows.h>
#include <cstddef>
#include <cstdint>

struct TZipCallbackRecord;

// Returns non-zero to ask the library to stop.
typedef BOOL(WINAPI *TZipCallback)(TZipCallbackRecord *Record);

constexpr int32_t ZipInterfaceVersion = 160;
constexpr int32_t ZipBlockSeven = 7; // last field of both blocks: a check that the layout agrees

// One name to add: a file, a folder, or a mask ("folder\*.*", "*.txt") relative to the current
// folder.
struct TZipAddEntry
{
    const char *Name;
    uint8_t Reserved[100];
};

struct TZipAddParams
{
    HWND Handle;           // 0: window of the application
    void *Caller;          // 4: handed back in every callback record
    int32_t Version;       // 8: ZipInterfaceVersion
    TZipCallback Callback; // 12: may be null
    int32_t Reserved16;
    const char *Password; // 20: used when Encrypt is set
    const char *Reserved24;
    int32_t Encrypt;       // 28: 1 = encrypt the added members (traditional PKWARE encryption)
    int32_t IncludeSystem; // 32: 1 = hidden and system files are added too
    int32_t Reserved36[5];
    int32_t Quiet; // 56: 1 = no message boxes (the library never shows any)
    int32_t Level; // 60: deflate level 1..9; 0 = store the members uncompressed
    int32_t Reserved64[3];
    uint16_t Recurse; // 76: 1 = masks also match in every subfolder
    uint16_t Reserved78;
    int32_t Grow; // 80: 1 = keep the members of an existing archive; 0 = start afresh
    int32_t Reserved84;
    int32_t Move; // 88: 1 = delete the files that were added (and folders left empty)
    int32_t Reserved92;
    int32_t Update;  // 96: 1 = add new members, replace only those older than the file
    int32_t Freshen; // 100: 1 = only replace existing members that are older than the file
    int32_t Reserved104[4];
    int32_t FileCount;       // 120: number of items in Files
    const char *ArchiveName; // 124: the archive, relative to the current folder or absolute
    const char *Reserved128;
    const char *Reserved132;
    int32_t Reserved136;
    TZipAddEntry *Files; // 140
    int32_t Reserved144;
    int32_t Reserved148;
    void *Reserved152;
    int32_t Reserved156[14];
    int32_t Seven; // 212: ZipBlockSeven
};

// One member to extract: a member path inside the archive (backslashes or slashes), possibly with
// the wildcards '*' (also across folders) and '?'; "x\*.*" selects everything below x.
struct TUnzipEntry
{
    const char *Name;
    uint8_t Reserved[68];
};

// Members are extracted relative to the process's current folder.
struct TUnzipParams
{
    HWND Handle;           // 0
    void *Caller;          // 4
    int32_t Version;       // 8
    TZipCallback Callback; // 12
    int32_t Reserved16;
    uint16_t Reserved20;
    uint16_t Reserved22;
    const char *Password; // 24: tried first for encrypted members; may be null
    int32_t Test;         // 28: 1 = only check the members (CRC), write nothing
    int32_t Reserved32[2];
    int32_t Quiet; // 40
    int32_t Reserved44;
    int32_t Update;          // 48: 1 = extract members newer than the file, or with no file
    int32_t Freshen;         // 52: 1 = extract only members whose file exists and is older
    int32_t WithPaths;       // 56: 1 = recreate the stored folders; 0 = file names only
    int32_t Overwrite;       // 60: 1 = replace existing files without asking
    int32_t FileCount;       // 64: 0 = every member
    const char *ArchiveName; // 68
    TUnzipEntry *Files;      // 72
    int32_t Reserved76[7];
    int32_t PasswordTries; // 104: password requests per member (the first one included)
    int32_t Reserved108[9];
    int32_t Seven; // 144
};

// Passed to the callback; answers are written back into Code, Size and Text.
struct TZipCallbackRecord
{
    HWND Handle;     // 0: the block's Handle
    void *Caller;    // 4: the block's Caller
    int32_t Version; // 8: ZipInterfaceVersion
    int32_t IsZip;   // 12: 1 from ZIPDLL, 0 from UNZDLL
    int32_t Action;  // 16: one of the za... codes
    int32_t Code;    // 20: error code / request / answer
    uint32_t Size;   // 24: size / count / answer
    char Text[512];  // 28: member path (backslashes) or message, NUL-terminated
};

// Actions of the callback record.
constexpr int32_t zaNewFile = 1;    // a member starts: Size = its size, Text = its path
constexpr int32_t zaProgress = 2;   // Size = bytes of the block just processed
constexpr int32_t zaEndOfBatch = 3; // the run has finished
constexpr int32_t zaMessage = 4;    // Code = one of the ze... codes (0 = information), Text = text
constexpr int32_t zaTotalFiles = 5; // Size = number of files that will be processed
constexpr int32_t zaTotalSize = 6;  // Size = bytes that will be processed (capped at 0xFFFFFFFF)
// A password is wanted. Request: Code bit 0 set = a new password for adding; Size = requests left
// for this member (1 = the last). Answer: Code 1 and the password in Text, or Code 0 for none.
constexpr int32_t zaPassword = 8;
// A member failed its check (CRC or length). Request: Code = CRC found, Size = CRC stored, Text =
// path. Answer in Code: 1 = keep the damaged file, anything else = delete it.
constexpr int32_t zaCrcError = 9;
// A member would replace an existing file. Request: Size = 0, Text = path (relative to the
// current folder). Answer in Size: 2 = overwrite, anything else = keep the file.
constexpr int32_t zaOverwrite = 10;

// Codes of zaMessage.
constexpr int32_t zeOpenArchive = 1;  // the archive cannot be opened, read, written or replaced
constexpr int32_t zeBadArchive = 2;   // not a ZIP archive, or its structure is damaged
constexpr int32_t zeUnsafeName = 3;   // member name leads outside the target folder: refused
constexpr int32_t zeCrc = 4;          // member data failed its check
constexpr int32_t zeWrite = 5;        // an output file or folder cannot be written
constexpr int32_t zeUnsupported = 6;  // compression method or feature not supported
constexpr int32_t zePassword = 7;     // no valid password for an encrypted member
constexpr int32_t zeNotFound = 8;     // a name to add matched nothing, or a file cannot be read
constexpr int32_t zeTooLarge = 9;     // beyond the limits of the format (4 GiB, 65535 members)
constexpr int32_t zeNothingToDo = 10; // no member was selected

typedef int(WINAPI *TZipDllExec)(TZipAddParams *Params);
typedef int(WINAPI *TUnzDllExec)(TUnzipParams *Params);

#if !defined(_WIN64)
static_assert(sizeof(TZipAddEntry) == 104);
static_assert(sizeof(TUnzipEntry) == 72);
static_assert(sizeof(TZipAddParams) == 216);
static_assert(offsetof(TZipAddParams, Caller) == 4);
static_assert(offsetof(TZipAddParams, Version) == 8);
static_assert(offsetof(TZipAddParams, Callback) == 12);
static_assert(offsetof(TZipAddParams, Password) == 20);
static_assert(offsetof(TZipAddParams, Encrypt) == 28);
static_assert(offsetof(TZipAddParams, IncludeSystem) == 32);
static_assert(offsetof(TZipAddParams, Quiet) == 56);
static_assert(offsetof(TZipAddParams, Level) == 60);
static_assert(offsetof(TZipAddParams, Recurse) == 76);
static_assert(offsetof(TZipAddParams, Grow) == 80);
static_assert(offsetof(TZipAddParams, Move) == 88);
static_assert(offsetof(TZipAddParams, Update) == 96);
static_assert(offsetof(TZipAddParams, Freshen) == 100);
static_assert(offsetof(TZipAddParams, FileCount) == 120);
static_assert(offsetof(TZipAddParams, ArchiveName) == 124);
static_assert(offsetof(TZipAddParams, Reserved128) == 128);
static_assert(offsetof(TZipAddParams, Reserved132) == 132);
static_assert(offsetof(TZipAddParams, Files) == 140);
static_assert(offsetof(TZipAddParams, Reserved148) == 148);
static_assert(offsetof(TZipAddParams, Reserved152) == 152);
static_assert(offsetof(TZipAddParams, Seven) == 212);

static_assert(sizeof(TUnzipParams) == 148);
static_assert(offsetof(TUnzipParams, Callback) == 12);
static_assert(offsetof(TUnzipParams, Reserved20) == 20);
static_assert(offsetof(TUnzipParams, Password) == 24);
static_assert(offsetof(TUnzipParams, Test) == 28);
static_assert(offsetof(TUnzipParams, Quiet) == 40);
static_assert(offsetof(TUnzipParams, Update) == 48);
static_assert(offsetof(TUnzipParams, Freshen) == 52);
static_assert(offsetof(TUnzipParams, WithPaths) == 56);
static_assert(offsetof(TUnzipParams, Overwrite) == 60);
static_assert(offsetof(TUnzipParams, FileCount) == 64);
static_assert(offsetof(TUnzipParams, ArchiveName) == 68);
static_assert(offsetof(TUnzipParams, Files) == 72);
static_assert(offsetof(TUnzipParams, PasswordTries) == 104);
static_assert(offsetof(TUnzipParams, Seven) == 144);

static_assert(offsetof(TZipCallbackRecord, Caller) == 4);
static_assert(offsetof(TZipCallbackRecord, Action) == 16);
static_assert(offsetof(TZipCallbackRecord, Code) == 20);
static_assert(offsetof(TZipCallbackRecord, Size) == 24);
static_assert(offsetof(TZipCallbackRecord, Text) == 28);
#endif
