// "UnRAR.dll": lists RAR 4 and RAR 5 archives and extracts their members (see UnrarParams.h for
// the interface). Stored members are copied by the stand-ins' own code; compressed ones (RAR 4
// methods m1-m5 with the RAR 3 filters, RAR 5 normal and solid with its filters) are unpacked by
// libarchive through RarUnpacker, which never lets a damaged archive hang the caller.
//
// An encrypted member is refused with RarBadData when no password was given for it and with
// RarUnknownFormat when one was (this library cannot decrypt); a member continued in another
// volume is refused with RarUnknownFormat. Damaged data (a library error, a wrong length or CRC)
// gives RarBadData. Extraction goes through a temporary file that replaces the target only when
// complete, so a refusal or an error leaves nothing behind. Member paths that would leave the
// target folder ("..", a leading backslash, a drive) are refused with RarCreateError. Each
// refusal is explained on the debug output.
#include "libraries/UnrarParams.h"
#include "standins/LibraryStandin.h"
#include "standins/RarUnpack.h"

#include <cstring>
#include <new>

namespace
{

struct RarArchive : arc::LibraryArchive
{
    RarChangeVolProc ChangeVol = nullptr;
    RarProcessDataProc ProcessData = nullptr;
    std::unique_ptr<arc::RarUnpacker> Unpacker;
};

// Keeps this library loaded for good: a worker left running in it must find its code there
// after the caller frees the library.
void StayLoaded()
{
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCSTR>(&StayLoaded), &self);
}

int OpenCode(arc::Status S)
{
    switch (S)
    {
    case arc::Status::Ok:
        return RarSuccess;
    case arc::Status::OpenError:
        return RarOpenError;
    case arc::Status::NotArchive:
        return RarBadArchive;
    case arc::Status::Unsupported:
        return RarUnknownFormat;
    default:
        return RarBadData; // damaged or encrypted archive header
    }
}

int ProcessCode(arc::Status S, const RarArchive &A)
{
    switch (S)
    {
    case arc::Status::Ok:
        return RarSuccess;
    case arc::Status::Encrypted:
        // Without a password the data cannot be right; with one, this library cannot decrypt.
        return A.Password.empty() ? RarBadData : RarUnknownFormat;
    case arc::Status::Unsupported:
    case arc::Status::NeedVolume:
        return RarUnknownFormat;
    case arc::Status::Unsafe:
    case arc::Status::CreateError:
        return RarCreateError;
    case arc::Status::OpenError:
        return RarOpenError;
    case arc::Status::ReadError:
        return RarReadError;
    case arc::Status::WriteError:
        return RarWriteError;
    case arc::Status::Stopped:
        return RarUnknown;
    default:
        return RarBadData;
    }
}

void Explain(const arc::Member &M, arc::Status S, const std::string &LibraryWords)
{
    std::string why;
    if (S == arc::Status::Unsupported)
        why = "uses a method this library cannot unpack";
    else if (S == arc::Status::Encrypted)
        why = "is encrypted; encrypted members cannot be unpacked here";
    else if (S == arc::Status::Unsafe)
        why = "has a path that leaves the target folder";
    else if (S == arc::Status::NeedVolume)
        why = "goes on in another volume";
    else if (S == arc::Status::BadData)
        why = "has damaged data" + (LibraryWords.empty() ? "" : " (" + LibraryWords + ")");
    if (!why.empty())
        OutputDebugStringA(("UnRAR: " + M.Name + " " + why + "\n").c_str());
}

} // namespace

extern "C" HANDLE WINAPI RAROpenArchive(RAROpenArchiveData *Data)
{
    if (!Data)
        return nullptr;
    Data->CmtSize = 0;
    Data->CmtState = 0;
    try
    {
        if (!Data->ArcName)
        {
            Data->OpenResult = RarOpenError;
            return nullptr;
        }
        auto archive = std::make_unique<RarArchive>();
        Data->OpenResult = OpenCode(archive->Open(Data->ArcName, arc::NewRarReader()));
        const std::string path = Data->ArcName;
        archive->Unpacker = std::make_unique<arc::RarUnpacker>(
            [path](arc::InFile &File) { return File.Open(path); });
        archive->Unpack = [a = archive.get()](size_t Index, const arc::Member &M,
                                              const arc::DataSink &Sink) {
            return a->Unpacker->Unpack(Index, M, Sink);
        };
        return Data->OpenResult == RarSuccess ? archive.release() : nullptr;
    }
    catch (const std::bad_alloc &)
    {
        Data->OpenResult = RarNoMemory;
        return nullptr;
    }
}

extern "C" int WINAPI RARCloseArchive(HANDLE Archive)
{
    if (!Archive)
        return RarCloseError; // nothing open: a close after a failed open does nothing
    delete static_cast<RarArchive *>(Archive);
    return RarSuccess;
}

extern "C" int WINAPI RARReadHeader(HANDLE Archive, RARHeaderData *Header)
{
    auto *a = static_cast<RarArchive *>(Archive);
    if (!a || !Header)
        return RarBadData;
    try
    {
        const arc::Status s = a->ReadNext();
        if (s == arc::Status::End)
            return RarEndArchive;
        if (s != arc::Status::Ok)
            return s == arc::Status::Encrypted ? RarBadData : OpenCode(s);
        arc::FillHeader(*Header, *a);
        Header->UnpVer = a->Current.Version;
        return RarSuccess;
    }
    catch (const std::bad_alloc &)
    {
        return RarNoMemory;
    }
}

extern "C" int WINAPI RARProcessFile(HANDLE Archive, int Operation, char *DestPath, char *DestName)
{
    auto *a = static_cast<RarArchive *>(Archive);
    if (!a || !a->HasCurrent)
        return RarBadData;
    a->HasCurrent = false;
    if (Operation == RarSkip)
        return RarSuccess;
    if (Operation != RarTest && Operation != RarExtract)
        return RarUnknown;
    try
    {
        const arc::Status s =
            a->Process(Operation == RarExtract, DestPath, DestName, a->ProcessData);
        if (a->Unpacker->LeftWorkerRunning())
            StayLoaded();
        Explain(a->Current, s, a->Current.Stored ? std::string() : a->Unpacker->LastError());
        return ProcessCode(s, *a);
    }
    catch (const std::bad_alloc &)
    {
        return RarNoMemory;
    }
}

extern "C" void WINAPI RARSetChangeVolProc(HANDLE Archive, RarChangeVolProc Proc)
{
    if (Archive)
        static_cast<RarArchive *>(Archive)->ChangeVol = Proc;
}

extern "C" void WINAPI RARSetProcessDataProc(HANDLE Archive, RarProcessDataProc Proc)
{
    if (Archive)
        static_cast<RarArchive *>(Archive)->ProcessData = Proc;
}

extern "C" void WINAPI RARSetPassword(HANDLE Archive, char *Password)
{
    if (Archive)
        static_cast<RarArchive *>(Archive)->Password = Password ? Password : "";
}
