// What the UnRAR and UnACE library stand-ins share: the state of one open archive, the walk to
// the next member and the testing or extraction of the member whose header was read last. Each
// library keeps its own records and result codes.
#pragma once

#include "standins/ArchiveFormats.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace arc
{

// One archive opened through a library; the library's handle points at it.
struct LibraryArchive
{
    std::unique_ptr<Reader> Walk;
    std::string Path;
    Member Current;
    bool HasCurrent = false; // a header was read and its member not yet processed
    size_t Index = 0;        // Current is the Index-th member of the walk, from 0
    size_t Read = 0;         // members the walk returned so far
    std::string Password;
    // Unpacks a member that is not stored (Index, the member, where its bytes go); without it
    // such a member is refused as unsupported.
    std::function<Status(size_t Index, const Member &M, const DataSink &Sink)> Unpack;
    // Moves the walk on from the end of its volume to the next volume of the set, replacing
    // Walk: Ok, End when there is none to go on with, or why not. Without it a walk ends with
    // its volume. With it, a member that goes on in the next volume is unpacked through Unpack
    // (which reads the volumes through), and the rest of it in the volumes after is passed over.
    std::function<Status(std::unique_ptr<Reader> &Walk)> NextVolume;
    size_t Volume = 0; // the volume the walk is in, 0 = the one opened; Path names its file

    // Opens Path with the format's reader.
    Status Open(const char *ArchivePath, std::unique_ptr<Reader> FormatReader);
    // Moves to the next member (Current): Ok, End, or why there is none.
    Status ReadNext();
    // Tests the current member's data or extracts it below DestPath (or, for a non-empty
    // DestName, to exactly that file), reporting each block to Report (null: no reports).
    // A link is written as the RAR 4 format keeps one: a symbolic link as a small file holding
    // its target, a hard link as a copy of the member it names when that was extracted before
    // (else NoLinkTarget).
    Status Process(bool Extract, const char *DestPath, const char *DestName,
                   int(CALLBACK *Report)(unsigned char *Address, int Size));

  private:
    // A member this archive extracted (or tested) whole, for the hard links that name it.
    struct Done
    {
        Member Record;
        size_t Index;
        std::string Volume;
    };
    Status ProcessData(const Member &M, size_t At, const std::string &VolumeFile, bool Extract,
                       const char *DestPath, const char *DestName, const DataSink &Sink);
    std::map<std::string, Done> Processed_;
};

// Copies From into a NUL-terminated buffer of Size bytes, cut to fit.
void CopyName(char *To, size_t Size, const std::string &From);

// Fills the fields the libraries' header records share, from the archive's current member.
template <class Header> void FillHeader(Header &H, const LibraryArchive &A)
{
    std::memset(&H, 0, sizeof H);
    CopyName(H.ArcName, sizeof H.ArcName, A.Path);
    CopyName(H.FileName, sizeof H.FileName, A.Current.Name);
    H.Flags = A.Current.Flags;
    H.PackSize = uint32_t(A.Current.PackedSize);
    H.UnpSize = uint32_t(A.Current.Size);
    H.HostOS = A.Current.HostOS;
    H.FileCRC = A.Current.Crc;
    H.FileTime = A.Current.DosTime;
    H.Method = A.Current.Method;
    H.FileAttr = A.Current.Attributes;
}

} // namespace arc
