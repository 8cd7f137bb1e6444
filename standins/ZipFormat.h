// What both ZIP libraries share: reading an archive's central directory with every offset and size
// checked against the file, the traditional PKWARE cipher, member-name rules, masks, the callback
// session and small file helpers.
#pragma once

#include "framework/Handles.h"
#include "libraries/ZipParams.h"

#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

namespace zipfmt
{

constexpr uint32_t LocalSignature = 0x04034b50;
constexpr uint32_t CentralSignature = 0x02014b50;
constexpr uint32_t EndSignature = 0x06054b50;
constexpr uint32_t DescriptorSignature = 0x08074b50;
constexpr uint32_t LocalHeaderSize = 30;
constexpr uint32_t CentralHeaderSize = 46;
constexpr uint32_t EndRecordSize = 22;
constexpr uint16_t FlagEncrypted = 0x0001;
constexpr uint16_t FlagDescriptor = 0x0008;
constexpr uint16_t FlagStrongEncryption = 0x0040;
constexpr uint32_t BlockSize = 64 * 1024;

// One central directory entry; LocalOffset is already corrected for data in front of the archive.
struct Member
{
    std::string Name; // as stored, '/' separators
    uint16_t VersionMadeBy = 0;
    uint16_t VersionNeeded = 0;
    uint16_t Flags = 0;
    uint16_t Method = 0;
    uint16_t Time = 0;
    uint16_t Date = 0;
    uint32_t Crc = 0;
    uint32_t PackedSize = 0;
    uint32_t Size = 0;
    uint16_t InternalAttributes = 0;
    uint32_t ExternalAttributes = 0;
    uint32_t LocalOffset = 0;

    bool IsFolder() const;
    uint32_t DosStamp() const { return (uint32_t(Date) << 16) | Time; }
};

struct Directory
{
    std::vector<Member> Members;
    uint64_t Start = 0; // where the central directory begins; member data must end before it
};

// Reads the member list; false with a reason in Error when the file is not a readable archive.
bool ReadDirectory(HANDLE File, Directory &Dir, std::string &Error);

// Checks a member's local header and gives the offset of its data.
bool LocateData(HANDLE File, const Directory &Dir, const Member &M, uint64_t &DataOffset,
                std::string &Error);

// A member's stored name in the ANSI code page: with the UTF-8 flag (general-purpose bit 11)
// from UTF-8; without it from the OEM code page when a DOS or Windows host wrote it (the high
// byte of VersionMadeBy 0, 6, 10, 11 or 14), from UTF-8 when another host wrote valid UTF-8, else
// as it is. Characters the code page lacks become '?', which no file name may hold, so such a
// member is refused by name, never written under a wrong one.
std::string NameInCodePage(const Member &M);
// How an ANSI name is stored: as it is when it is ASCII, in the OEM code page when every
// character has a place there, else in UTF-8 with bit 11 set in Flags. Members are written as
// by a Windows host (VersionMadeBy 20: DOS/Windows, 2.0).
std::string StoredNameFor(const std::string &Name, uint16_t &Flags);
constexpr uint16_t FlagUtf8 = 0x0800;

// Little-endian field access.
uint16_t Get16(const uint8_t *P);
uint32_t Get32(const uint8_t *P);
void Put16(std::string &Out, uint16_t V);
void Put32(std::string &Out, uint32_t V);

// Traditional PKWARE encryption ("ZipCrypto").
class Cipher
{
  public:
    explicit Cipher(const std::string &Password);
    uint8_t Decrypt(uint8_t C);
    uint8_t Encrypt(uint8_t P);

  private:
    void Update(uint8_t P);
    uint8_t KeyByte() const;
    uint32_t Keys[3];
};
constexpr uint32_t CipherHeaderSize = 12;
// The byte the last header byte must decrypt to.
uint8_t CipherCheckByte(const Member &M);

// Member name as a safe path relative to the target folder, with backslashes (only the last
// component when WithPaths is false). False when it is absolute, names a drive or device, climbs
// with "..", or holds characters no file name can hold.
bool SafeRelativePath(const std::string &Name, bool WithPaths, std::string &Path);

// Case-insensitive match with '*' (any run, across backslashes too) and '?'; a trailing "*.*"
// also matches names without a dot.
bool MatchMask(const std::string &Mask, const std::string &Name);

std::string Upper(std::string S);
std::string Slashes(std::string S, char From, char To);

// Random bytes for the cipher header.
void RandomBytes(uint8_t *Out, size_t Count);

// File helpers over Win32 handles.
bool ReadAt(HANDLE File, uint64_t Offset, void *Buffer, uint32_t Count);
bool ReadSome(HANDLE File, void *Buffer, uint32_t Count, uint32_t &Got);
bool WriteAll(HANDLE File, const void *Buffer, uint32_t Count);
bool Seek(HANDLE File, uint64_t Offset);
uint64_t FileSize(HANDLE File); // UINT64_MAX when unknown
std::string FullPath(const std::string &Path);
std::string FolderOf(const std::string &Path); // without the trailing backslash
// A new empty file in Folder for writing; its name is returned in Name.
vcl::KernelHandle CreateTempIn(const std::string &Folder, const char *Prefix, std::string &Name);

// The callback as the libraries use it: fills the fixed fields and remembers a stop request.
class Session
{
  public:
    Session(HWND Handle, void *Caller, TZipCallback Callback, bool IsZip);
    // Sends one record; false when the caller asked to stop (then every later call is skipped).
    bool Send(int32_t Action, int32_t Code, uint32_t Size, const std::string &Text);
    bool Send(TZipCallbackRecord &Record);
    void Message(int32_t Code, const std::string &Text) { Send(zaMessage, Code, 0, Text); }
    bool Stopped() const { return Stopped_; }
    bool HasCallback() const { return Callback_ != nullptr; }
    TZipCallbackRecord Record(int32_t Action, int32_t Code, uint32_t Size,
                              const std::string &Text) const;

  private:
    HWND Handle_;
    void *Caller_;
    TZipCallback Callback_;
    bool IsZip_;
    bool Stopped_ = false;
};

} // namespace zipfmt
