#include "standins/LibraryStandin.h"

#include <cctype>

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
    const std::string target = DestPath ? DestPath : "", exact = DestName ? DestName : "";
    // A hard link names a member by its path, which is matched without regard to case.
    const auto key = [](std::string Name) {
        for (char &c : Name)
            c = char(toupper(static_cast<unsigned char>(c)));
        return Name;
    };
    if (Current.Link == LinkKind::Symbolic && !Current.Folder)
    {
        Member link = Current;
        link.Size = Current.LinkTarget.size();
        link.HasCrc = false;
        const MemberData data = [&](const DataSink &To) {
            const auto *bytes = reinterpret_cast<const uint8_t *>(Current.LinkTarget.data());
            return link.Size == 0 || To(bytes, link.Size) ? Status::Ok : Status::Stopped;
        };
        return Extract ? ExtractMemberFrom(data, link, target, true, exact, sink)
                       : TestMemberFrom(data, link, sink);
    }
    if (Current.Link == LinkKind::Hard && !Current.Folder)
    {
        const auto found = Processed_.find(key(Current.LinkTarget));
        if (found == Processed_.end())
            return Status::NoLinkTarget;
        // The named member's data under this member's name, time and attributes.
        Member copy = found->second.Record;
        copy.Name = Current.Name;
        copy.DosTime = Current.DosTime;
        copy.Attributes = Current.Attributes;
        return ProcessData(copy, found->second.Index, found->second.Volume, Extract, DestPath,
                           DestName, sink);
    }
    const Status s = ProcessData(Current, Index, Path, Extract, DestPath, DestName, sink);
    if (s == Status::Ok && !Current.Folder)
        Processed_[key(Current.Name)] = Done{Current, Index, Path};
    return s;
}

Status LibraryArchive::ProcessData(const Member &M, size_t At, const std::string &VolumeFile,
                                   bool Extract, const char *DestPath, const char *DestName,
                                   const DataSink &Sink)
{
    const std::string target = DestPath ? DestPath : "", exact = DestName ? DestName : "";
    // A member going on in the next volume is read through the volumes by the unpacker, which
    // checks the CRC of the whole: the one in this header is its first part's.
    const bool continued = M.SplitAfter && !M.SplitBefore && NextVolume;
    if (Unpack && (!M.Stored || continued) && !M.Folder)
    {
        Member whole = M;
        if (continued)
        {
            whole.SplitAfter = false;
            whole.HasCrc = false;
        }
        const MemberData data = [&](const DataSink &To) { return Unpack(At, M, To); };
        if (!Extract)
            return TestMemberFrom(data, whole, Sink);
        return ExtractMemberFrom(data, whole, target, true, exact, Sink);
    }
    // Stored data is copied from the volume that holds it: the walk's, or for a hard link the
    // one its member was in.
    InFile other;
    const InFile *from = &Walk->File();
    if (VolumeFile != Path)
    {
        if (!other.Open(VolumeFile))
            return Status::OpenError;
        from = &other;
    }
    if (!Extract)
        return TestMember(*from, M, Sink);
    return ExtractMember(*from, M, target, true, exact, Sink);
}

void CopyName(char *To, size_t Size, const std::string &From)
{
    const size_t n = From.size() < Size - 1 ? From.size() : Size - 1;
    std::memcpy(To, From.data(), n);
    To[n] = '\0';
}

} // namespace arc
