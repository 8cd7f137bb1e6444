// "UnACE.dll": lists ACE archives and extracts their stored members (see UnaceParams.h).
//
// The caller's open record is kept and its two callback fields are read at every
// ACEProcessFile, so callbacks filled in after the open take effect. Compressed or encrypted
// members are refused, and extraction goes through a temporary file that replaces the target
// only when complete. Paths that would leave the target folder are refused.
#include "libraries/UnaceParams.h"
#include "standins/LibraryStandin.h"

#include <cstring>
#include <new>

namespace
{

struct AceArchive : arc::LibraryArchive
{
    ACEOpenArchiveData *Record = nullptr; // the caller's, alive until the close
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
        archive->Record = Data;
        Data->OpenResult = OpenCode(archive->Open(Data->ArcName, arc::NewAceReader()));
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
        const arc::Status s = a->ReadNext();
        if (s == arc::Status::End)
            return AceEndArchive;
        if (s != arc::Status::Ok)
            return AceReadError;
        arc::FillHeader(*Header, *a);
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
    if (Operation != AceTest && Operation != AceExtract)
        return 255;
    try
    {
        // Read now: the caller may have filled the field after the open.
        const arc::Status s =
            a->Process(Operation == AceExtract, DestPath, nullptr, a->Record->ProcessDataProc);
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
