#include "standins/LibraryStandin.h"

namespace arc
{

Status LibraryArchive::Open(const char *ArchivePath, std::unique_ptr<Reader> FormatReader)
{
    Path = ArchivePath;
    Walk = std::move(FormatReader);
    return Walk->Open(Path);
}

Status LibraryArchive::ReadNext()
{
    HasCurrent = false;
    Member m;
    const Status s = Walk->Next(m);
    if (s == Status::Ok)
    {
        Current = m;
        HasCurrent = true;
        Index = Read++;
    }
    return s;
}

Status LibraryArchive::Process(bool Extract, const char *DestPath, const char *DestName,
                               int(CALLBACK *Report)(unsigned char *Address, int Size))
{
    const DataSink sink = [Report](const uint8_t *Data, size_t Count) {
        return !Report || Report(const_cast<uint8_t *>(Data), int(Count)) > 0;
    };
    if (Unpack && !Current.Stored && !Current.Folder)
    {
        const MemberData data = [this](const DataSink &To) { return Unpack(Index, Current, To); };
        if (!Extract)
            return TestMemberFrom(data, Current, sink);
        return ExtractMemberFrom(data, Current, DestPath ? DestPath : "", true,
                                 DestName ? DestName : "", sink);
    }
    if (!Extract)
        return TestMember(Walk->File(), Current, sink);
    return ExtractMember(Walk->File(), Current, DestPath ? DestPath : "", true,
                         DestName ? DestName : "", sink);
}

void CopyName(char *To, size_t Size, const std::string &From)
{
    const size_t n = From.size() < Size - 1 ? From.size() : Size - 1;
    std::memcpy(To, From.data(), n);
    To[n] = '\0';
}

} // namespace arc
