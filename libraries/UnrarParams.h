// The UnRAR library's interface ("UnRAR.dll"), as the library publishes it: the records the
// caller and the library exchange, the result codes and the callbacks. Every entry point and
// callback is WINAPI (__stdcall) and exported undecorated.
//
//   HANDLE RAROpenArchive(RAROpenArchiveData *Data)         null on failure, reason in OpenResult
//   int    RARCloseArchive(HANDLE Archive)                  safe with the null of a failed open
//   int    RARReadHeader(HANDLE Archive, RARHeaderData *H)  0, or RarEndArchive after the last
//   int    RARProcessFile(HANDLE Archive, int Operation, char *DestPath, char *DestName)
//   void   RARSetChangeVolProc(HANDLE Archive, RarChangeVolProc Proc)
//   void   RARSetProcessDataProc(HANDLE Archive, RarProcessDataProc Proc)
//   void   RARSetPassword(HANDLE Archive, char *Password)
//
// RARProcessFile works on the member whose header was read last: RarSkip moves past it, RarTest
// checks its data, RarExtract writes it below DestPath (with its stored folders) or, when
// DestName is given, to exactly that file. Offsets are checked below for the 32-bit build.
#pragma once

#include <windows.h>
#include <cstddef>
#include <cstdint>

struct RAROpenArchiveData
{
    const char *ArcName; // 0
    uint32_t OpenMode;   // 4: RarOmList or RarOmExtract
    uint32_t OpenResult; // 8: 0, or one of the codes below
    char *CmtBuf;        // 12: archive comment buffer, may be null
    uint32_t CmtBufSize; // 16
    uint32_t CmtSize;    // 20: out
    uint32_t CmtState;   // 24: out, 0 = no comment
};

struct RARHeaderData
{
    char ArcName[260];   // 0: the volume the member was read from
    char FileName[260];  // 260: member path, '\' separators, ANSI code page
    uint32_t Flags;      // 520: RarFlag* below
    uint32_t PackSize;   // 524: low 32 bits
    uint32_t UnpSize;    // 528: low 32 bits
    uint32_t HostOS;     // 532: 0 MS-DOS, 1 OS/2, 2 Windows, 3 Unix, 4 Mac OS, 5 BeOS
    uint32_t FileCRC;    // 536: CRC-32 of the unpacked data
    uint32_t FileTime;   // 540: DOS date in the high 16 bits, DOS time in the low 16 bits
    uint32_t UnpVer;     // 544: version needed to unpack (20 = 2.0 ... 50 = 5.0)
    uint32_t Method;     // 548: 0x30 stored ... 0x35 best
    uint32_t FileAttr;   // 552: Windows attributes (0x10 = folder), also for Unix hosts
    char *CmtBuf;        // 556: not filled
    uint32_t CmtBufSize; // 560
    uint32_t CmtSize;    // 564
    uint32_t CmtState;   // 568
};

static_assert(sizeof(void *) != 4 || sizeof(RAROpenArchiveData) == 28);
static_assert(sizeof(void *) != 4 || offsetof(RAROpenArchiveData, OpenResult) == 8);
static_assert(sizeof(void *) != 4 || offsetof(RAROpenArchiveData, CmtState) == 24);
static_assert(offsetof(RARHeaderData, FileName) == 260);
static_assert(offsetof(RARHeaderData, Flags) == 520);
static_assert(offsetof(RARHeaderData, PackSize) == 524);
static_assert(offsetof(RARHeaderData, UnpSize) == 528);
static_assert(offsetof(RARHeaderData, FileTime) == 540);
static_assert(offsetof(RARHeaderData, FileAttr) == 552);
static_assert(sizeof(void *) != 4 || sizeof(RARHeaderData) == 572);

// Open modes.
constexpr uint32_t RarOmList = 0;
constexpr uint32_t RarOmExtract = 1;

// Operations of RARProcessFile.
constexpr int RarSkip = 0;
constexpr int RarTest = 1;
constexpr int RarExtract = 2;

// Header flags.
constexpr uint32_t RarFlagSplitBefore = 0x01; // continued from the previous volume
constexpr uint32_t RarFlagSplitAfter = 0x02;  // continued in the next volume
constexpr uint32_t RarFlagEncrypted = 0x04;
constexpr uint32_t RarFlagSolid = 0x10;
constexpr uint32_t RarFlagDirectory = 0xE0; // all three bits set for a folder

// Result codes.
constexpr int RarSuccess = 0;
constexpr int RarEndArchive = 10;
constexpr int RarNoMemory = 11;
constexpr int RarBadData = 12;       // damaged data or header, wrong or missing password
constexpr int RarBadArchive = 13;    // not a RAR archive
constexpr int RarUnknownFormat = 14; // a version or method this library cannot unpack
constexpr int RarOpenError = 15;
constexpr int RarCreateError = 16;
constexpr int RarCloseError = 17;
constexpr int RarReadError = 18;
constexpr int RarWriteError = 19;
constexpr int RarSmallBuffer = 20;
constexpr int RarUnknown = 21;   // also: the caller asked to stop
constexpr int RarReference = 23; // a link to a member that was not extracted

// Change-volume modes.
constexpr int RarVolAsk = 0;    // the next volume is missing: return non-zero once it is there
constexpr int RarVolNotify = 1; // the next volume is being opened: return 0 to stop

// ArcName is the next volume's path (the callee may change it in place, MAX_PATH bytes).
typedef int(CALLBACK *RarChangeVolProc)(char *ArcName, int Mode);
// Called for each block of unpacked data; return 0 to stop.
typedef int(CALLBACK *RarProcessDataProc)(unsigned char *Addr, int Size);
