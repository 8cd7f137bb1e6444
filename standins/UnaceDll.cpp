// "UnACE.dll": lists ACE archives and extracts their stored members (see UnaceParams.h).
//
// The caller's open record is kept and its two callback fields are read at every
// ACEProcessFile, so callbacks filled in after the open take effect. Compressed or encrypted
// members are refused, and extraction goes through a temporary file that replaces the target
// only when complete. Paths that would leave the target folder are refused.
#include "standins/ArchiveFormats.h"
#include "standins/UnaceParams.h"

#include <cstring>
#include <new>

namespace
{

struct AceArchive
{
    std::unique_ptr<arc::Reader> Reader;
    std::string Path;
    ACEOpenArchiveData *Record = nullptr; // the caller's, alive until the close
    arc::Member Current;
    bool HasCurrent = false;
    std::string Password;
};

int OpenCode(arc::Status S)
{
    switch (S)
    {
    case arc::Status::Ok:
        return AceSuccess;
    case arc::Status::OpenError:
        return AceOpenError;
    case arc::Status::Unsupported:
        return AceUnknownFormat;
    default:
        return AceNotAce;
    }
}

int ProcessCode(arc::Status S, const AceArchive &A)
{
    switch (S)
    {
    case arc::Status::Ok:
        return AceSuccess;
    case arc::Status::Encrypted:
        return A.Password.empty() ? AceBadData : AceUnknownFormat;
    case arc::Status::Unsupported:
        return AceUnknownFormat;
    case arc::Status::NeedVolume:
        return AceNoNextVolume;
    case arc::Status::OpenError:
        return AceOpenError;
    case arc::Status::ReadError:
    case arc::Status::BadHeader:
        return AceReadError;
    case arc::Status::Unsafe:
    case arc::Status::CreateError:
    case arc::Status::WriteError:
        return AceWriteError;
    case arc::Status::Stopped:
        return 255;
    default:
        return AceBadData;
    }
}

void Copy(char *To, size_t Size, const std::string &From)
{
    const size_t n = From.size() < Size - 1 ? From.size() : Size - 1;
    std::memcpy(To, From.data(), n);
    To[n] = '\0';
}

} // namespace

extern "C" HANDLE WINAPI ACEOpenArchive(ACEOpenArchiveData *Data)
{
    if (!Data)
        return nullptr;
    try
    {
        if (!Data->ArcName)
        {
            Data->OpenResult = AceOpenError;
            return nullptr;
        }
        auto archive = std::make_unique<AceArchive>();
        archive->Path = Data->ArcName;
        archive->Record = Data;
        archive->Reader = arc::NewAceReader();
        Data->OpenResult = OpenCode(archive->Reader->Open(archive->Path));
        return Data->OpenResult == AceSuccess ? archive.release() : nullptr;
    }
    catch (const std::bad_alloc &)
    {
        Data->OpenResult = AceNoMemory;
        return nullptr;
    }
}

extern "C" int WINAPI ACECloseArchive(HANDLE Archive)
{
    if (!Archive)
        return AceOpenError; // nothing open: a close after a failed open does nothing
    delete static_cast<AceArchive *>(Archive);
    return AceSuccess;
}

extern "C" int WINAPI ACEReadHeader(HANDLE Archive, ACEHeaderData *Header)
{
    auto *a = static_cast<AceArchive *>(Archive);
    if (!a || !Header)
        return AceReadError;
    try
    {
        a->HasCurrent = false;
        arc::Member m;
        const arc::Status s = a->Reader->Next(m);
        if (s == arc::Status::End)
            return AceEndArchive;
        if (s != arc::Status::Ok)
            return AceReadError;
        std::memset(Header, 0, sizeof *Header);
        Copy(Header->ArcName, sizeof Header->ArcName, a->Path);
        Copy(Header->FileName, sizeof Header->FileName, m.Name);
        Header->Flags = m.Flags;
        Header->PackSize = uint32_t(m.PackedSize);
        Header->UnpSize = uint32_t(m.Size);
        Header->FileCRC = m.Crc;
        Header->FileTime = m.DosTime;
        Header->HostOS = m.HostOS;
        Header->Method = m.Method;
        Header->FileAttr = m.Attributes;
        a->Current = m;
        a->HasCurrent = true;
        return AceSuccess;
    }
    catch (const std::bad_alloc &)
    {
        return AceNoMemory;
    }
}

extern "C" int WINAPI ACEProcessFile(HANDLE Archive, int Operation, char *DestPath)
{
    auto *a = static_cast<AceArchive *>(Archive);
    if (!a || !a->HasCurrent)
        return AceReadError;
    a->HasCurrent = false;
    if (Operation == AceSkip)
        return AceSuccess;
    try
    {
        // Read now: the caller may have filled the field after the open.
        AceProcessDataProc report = a->Record->ProcessDataProc;
        const arc::DataSink sink = [report](const uint8_t *Data, size_t Count) {
            return !report || report(const_cast<uint8_t *>(Data), int(Count)) > 0;
        };
        arc::Status s;
        if (Operation == AceTest)
            s = arc::TestMember(a->Reader->File(), a->Current, sink);
        else if (Operation == AceExtract)
            s = arc::ExtractMember(a->Reader->File(), a->Current, DestPath ? DestPath : "", true,
                                   "", sink);
        else
            return 255;
        return ProcessCode(s, *a);
    }
    catch (const std::bad_alloc &)
    {
        return AceNoMemory;
    }
}

extern "C" void WINAPI ACESetPassword(HANDLE Archive, char *Password)
{
    if (Archive)
        static_cast<AceArchive *>(Archive)->Password = Password ? Password : "";
}
