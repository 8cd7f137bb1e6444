// The portable part of the member walks: bounded reads, the CRC and the name and attribute rules.
#include "standins/ArchiveReader.h"

#include <zlib.h>

#include <cstring>

namespace arc
{

namespace
{

class MemoryBytes : public ByteSource
{
  public:
    explicit MemoryBytes(std::string Bytes) : Bytes_(std::move(Bytes)) {}
    uint64_t Size() const override { return Bytes_.size(); }
    // There is no bounds check here; it relies on the caller keeping Offset + Count within Size,
    // as InFile::Read does.
    bool Read(uint64_t Offset, void *Buffer, size_t Count) const override
    {
        if (Count != 0)
            std::memcpy(Buffer, Bytes_.data() + Offset, Count);
        return true;
    }

  private:
    std::string Bytes_;
};

} // namespace

void InFile::Attach(std::unique_ptr<ByteSource> Source)
{
    Source_ = std::move(Source);
}

bool InFile::Read(uint64_t Offset, void *Buffer, size_t Count) const
{
    const uint64_t size = Size();
    // Refuses any read that runs past the end. The test is written as Count > size - Offset, so a
    // huge Offset + Count cannot wrap around.
    if (!Source_ || Offset > size || Count > size - Offset)
        return false;
    return Source_->Read(Offset, Buffer, Count);
}

std::unique_ptr<ByteSource> MemorySource(std::string Bytes)
{
    return std::make_unique<MemoryBytes>(std::move(Bytes));
}

Status Reader::Open(const std::string &Path)
{
    if (!File_.Open(Path))
        return Status::OpenError;
    return Start();
}

Status Reader::Open(std::unique_ptr<ByteSource> Bytes)
{
    File_.Attach(std::move(Bytes));
    return Start();
}

// This is zlib's crc32, where a null Data returns the start value, so Crc32(0, nullptr, 0) begins
// a new CRC.
uint32_t Crc32(uint32_t Crc, const void *Data, size_t Count)
{
    return uint32_t(crc32(Crc, static_cast<const Bytef *>(Data), uInt(Count)));
}

uint16_t Get16(const uint8_t *P)
{
    return uint16_t(P[0] | P[1] << 8);
}
uint32_t Get32(const uint8_t *P)
{
    return uint32_t(Get16(P)) | uint32_t(Get16(P + 2)) << 16;
}
uint64_t Get64(const uint8_t *P)
{
    return uint64_t(Get32(P)) | uint64_t(Get32(P + 4)) << 32;
}

bool IsAscii(const std::string &S)
{
    for (unsigned char c : S)
        if (c >= 0x80)
            return false;
    return true;
}

// ASCII names are kept as they are. Other names are decoded with CodePage, and any character
// without an ANSI form becomes '?'. Slashes turn into backslashes and trailing ones are removed,
// so "dir/sub/" becomes "dir\sub".
std::string MemberPath(const std::string &Raw, unsigned CodePage)
{
    std::string name = IsAscii(Raw) ? Raw : AnsiOrMarked(Widen(Raw, CodePage));
    for (char &c : name)
        if (c == '/')
            c = '\\';
    while (!name.empty() && name.back() == '\\')
        name.pop_back();
    return name;
}

// A mode whose type bits are 040000 (octal) is a directory. Any other mode gets the archive bit,
// plus read-only when the owner write bit 0200 is clear, so 0644 gives archive only and 0444 gives
// archive and read-only.
uint32_t UnixModeToAttributes(uint32_t Mode)
{
    if ((Mode & 0xF000) == 0x4000)
        return AttributeDirectory;
    uint32_t attributes = AttributeArchive;
    if (!(Mode & 0200))
        attributes |= AttributeReadOnly;
    return attributes;
}

} // namespace arc
