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
    while (true)
    {
        Member m;
        Status s = Walk->Next(m);
        if (s == Status::Ok)
        {
            // The rest of a member an earlier volume began: its unpacking read it already.
            if (Volume > 0 && m.SplitBefore)
                continue;
            Current = m;
            HasCurrent = true;
            Index = Read++;
            return s;
        }
        if (s != Status::End || !NextVolume || Walk->LastVolume())
            return s;
        s = NextVolume(Walk);
        if (s != Status::Ok)
            return s;
        ++Volume;
    }
}

Status LibraryArchive::Process(bool Extract, const char *DestPath, const char *DestName,
                               int(CALLBACK *Report)(unsigned char *Address, int Size))
{
    const DataSink sink = [Report](const uint8_t *Data, size_t Count) {
        return !Report || Report(const_cast<uint8_t *>(Data), int(Count)) > 0;
    };
    // A member going on in the next volume is read through the volumes by the unpacker, which
    // checks the CRC of the whole: the one in this header is its first part's.
    const bool continued = Current.SplitAfter && !Current.SplitBefore && NextVolume;
    if (Unpack && (!Current.Stored || continued) && !Current.Folder)
    {
        Member whole = Current;
        if (continued)
        {
            whole.SplitAfter = false;
            whole.HasCrc = false;
        }
        const MemberData data = [this](const DataSink &To) { return Unpack(Index, Current, To); };
        if (!Extract)
            return TestMemberFrom(data, whole, sink);
        return ExtractMemberFrom(data, whole, DestPath ? DestPath : "", true,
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
