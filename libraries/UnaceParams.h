// The ACE library's interface ("UnACE.dll"), shaped like the UnRAR library's (UnrarParams.h):
//
//   HANDLE ACEOpenArchive(ACEOpenArchiveData *Data)          null on failure, reason in OpenResult
//   int    ACECloseArchive(HANDLE Archive)                   safe with the null of a failed open
//   int    ACEReadHeader(HANDLE Archive, ACEHeaderData *H)   0, or AceEndArchive after the last
//   int    ACEProcessFile(HANDLE Archive, int Operation, char *DestPath)
//   void   ACESetPassword(HANDLE Archive, char *Password)
//
// There are no setters for the callbacks: the caller keeps its open record alive until the
// archive is closed and may fill the two callback fields after the open; the library reads them
// from that record at every ACEProcessFile. All functions and callbacks are WINAPI (__stdcall).
//
// The records are byte-packed; offsets are checked below for the 32-bit build.
#pragma once

#include <windows.h>
#include <cstddef>
#include <cstdint>

// ArcName is the next volume's path; Mode 0 asks for it, 1 announces it. Return non-zero to go on.
typedef int(CALLBACK *AceChangeVolProc)(char *ArcName, int Mode);
// Called for each block of unpacked data; return 0 to stop.
typedef int(CALLBACK *AceProcessDataProc)(unsigned char *Addr, int Size);

#pragma pack(push, 1)
struct ACEOpenArchiveData
{
    const char *ArcName;                // 0
    uint32_t OpenMode;                  // 4: AceOmList or AceOmExtract
    uint32_t OpenResult;                // 8: 0, or one of the codes below
    char *CmtBuf;                       // 12: archive comment buffer, may be null
    uint32_t CmtBufSize;                // 16
    uint32_t CmtSize;                   // 20: out
    uint32_t CmtState;                  // 24: out, 0 = no comment
    uint8_t Reserved28[43];             // 28
    uint32_t Reserved71;                // 71: must stay 0
    uint32_t Reserved75;                // 75: must stay 0
    uint8_t Reserved79[8];              // 79
    AceChangeVolProc ChangeVolProc;     // 87: null = a needed volume ends the work
    AceProcessDataProc ProcessDataProc; // 91: null = no reports
};

struct ACEHeaderData
{
    char ArcName[260];    // 0: the volume the member was read from
    char FileName[260];   // 260: member path, '\' separators
    uint32_t Flags;       // 520: AceFlag* below
    uint32_t PackSize;    // 524
    uint32_t UnpSize;     // 528
    uint32_t FileCRC;     // 532: CRC-32 of the unpacked data
    uint32_t FileTime;    // 536: DOS date in the high 16 bits, DOS time in the low 16 bits
    uint32_t HostOS;      // 540
    uint32_t Method;      // 544: 0 stored, 1 LZ77, 2 blocked
    uint32_t FileAttr;    // 548: Windows attributes (0x10 = folder)
    uint32_t Reserved[5]; // 552
};
#pragma pack(pop)

static_assert(sizeof(void *) != 4 || sizeof(ACEOpenArchiveData) == 95);
static_assert(sizeof(void *) != 4 || offsetof(ACEOpenArchiveData, OpenResult) == 8);
static_assert(sizeof(void *) != 4 || offsetof(ACEOpenArchiveData, Reserved71) == 71);
static_assert(sizeof(void *) != 4 || offsetof(ACEOpenArchiveData, Reserved75) == 75);
static_assert(sizeof(void *) != 4 || offsetof(ACEOpenArchiveData, ChangeVolProc) == 87);
static_assert(sizeof(void *) != 4 || offsetof(ACEOpenArchiveData, ProcessDataProc) == 91);
static_assert(offsetof(ACEHeaderData, FileName) == 260);
static_assert(offsetof(ACEHeaderData, Flags) == 520);
static_assert(offsetof(ACEHeaderData, PackSize) == 524);
static_assert(offsetof(ACEHeaderData, UnpSize) == 528);
static_assert(offsetof(ACEHeaderData, FileTime) == 536);
static_assert(offsetof(ACEHeaderData, FileAttr) == 548);
static_assert(sizeof(ACEHeaderData) == 572);

constexpr uint32_t AceOmList = 0;
constexpr uint32_t AceOmExtract = 1;

constexpr int AceSkip = 0;
constexpr int AceTest = 1;
constexpr int AceExtract = 2;

constexpr uint32_t AceFlagSplitBefore = 0x1000; // continued from the previous volume
constexpr uint32_t AceFlagSplitAfter = 0x2000;  // continued in the next volume
constexpr uint32_t AceFlagEncrypted = 0x4000;
constexpr uint32_t AceFlagSolid = 0x8000;

// Result codes.
constexpr int AceSuccess = 0;
constexpr int AceNoMemory = 1;
constexpr int AceNoNextVolume = 3;
constexpr int AceDiskFull = 4;
constexpr int AceOpenError = 5;
constexpr int AceReadError = 6; // also a damaged or cut header
constexpr int AceWriteError = 7;
constexpr int AceBadData = 9; // bad CRC, wrong or missing password
constexpr int AceEndArchive = 10;
constexpr int AceExists = 11;
constexpr int AceNotAce = 128; // from the open: not an ACE archive
constexpr int AceBadPassword = 131;
constexpr int AceUnknownFormat = 132; // a version or method this library cannot unpack
