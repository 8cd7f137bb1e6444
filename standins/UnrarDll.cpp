// "UnRAR.dll": lists RAR 4 and RAR 5 archives and extracts their members (see UnrarParams.h for
// the interface). Stored members are copied by the stand-ins' own code; compressed ones (RAR 4
// methods m1-m5 with the RAR 3 filters, RAR 5 normal and solid with its filters) are unpacked by
// libarchive through RarUnpacker, which never lets a damaged archive hang the caller.
//
// A volume set is read on from the volume opened: at the end of a volume the walk goes on in
// the next one, and a member that goes on in the next volume is unpacked by libarchive reading
// the volumes through. Each volume is found by name (both naming schemes, RarVolumes.h) when it
// is first needed and announced to the change-volume callback (mode 1, which may stop the
// walk: a listing stops so); a missing one is asked for (mode 0) until it is there or the answer
// is to stop. A member whose volume could not be had gives RarOpenError; so does the walk when it
// stopped for a missing volume that no member had reported; a listing just ends. A member that
// began in a volume before the one opened is refused with RarOpenError as well.
//
// A RAR 5 symbolic link is written as a small file holding its target (as RAR 4 keeps one), a
// hard link as a copy of the member it names when that was extracted through this handle, else
// it is refused with RarReference.
//
// An encrypted member is refused with RarBadData when no password was given for it and with
// RarUnknownFormat when one was (this library cannot decrypt). Damaged data (a library error, a
// wrong length or CRC) gives RarBadData. Extraction goes through a temporary file that replaces the
// target only when complete, so a refusal or an error leaves nothing behind. Member paths that
// would leave the target folder ("..", a leading backslash, a drive) are refused with
// RarCreateError. Each refusal is explained on the debug output.
#include "libraries/UnrarParams.h"
#include "standins/LibraryStandin.h"
#include "standins/RarUnpack.h"
#include "standins/RarVolumes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace
{

bool Exists(const std::string &Path)
{
    const DWORD a = GetFileAttributesA(Path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether the volume at Path says another one follows it.
bool HasNextVolume(const std::string &Path)
{
    std::unique_ptr<arc::Reader> walk = arc::NewRarReader();
    if (walk->Open(Path) != arc::Status::Ok || !walk->IsVolume())
        return false;
    arc::Member m;
    arc::Status s;
    while ((s = walk->Next(m)) == arc::Status::Ok)
    {
    }
    return s == arc::Status::End && !walk->LastVolume();
}

// The volumes of the set, found one after the other as the walk or the unpacking comes to them.
// Each is looked for once: the ones found are kept, and once one could not be had the set ends
// there for good, so the user is never asked twice for the same volume.
class VolumeChain
{
  public:
    explicit VolumeChain(std::string First) { Paths_.push_back(std::move(First)); }

    RarChangeVolProc Ask = nullptr;

    // Volume K's path: Ok, End when the volume before it is the set's last, NeedVolume when it
    // could not be had.
    arc::Status Get(size_t K, std::string &Path)
    {
        if (K < Paths_.size())
        {
            Path = Paths_[K];
            return arc::Status::Ok;
        }
        if (Stopped_ || K > Paths_.size())
            return arc::Status::NeedVolume;
        if (!HasNextVolume(Paths_.back()))
            return arc::Status::End;
        std::vector<std::string> names = arc::NextVolumeNames(Paths_.back());
        if (names.empty())
            return Stop();
        char buffer[MAX_PATH];
        while (true)
        {
            std::string found;
            for (const std::string &name : names)
                if (found.empty() && Exists(name))
                    found = name;
            // The callee may give another name in place; the one it leaves is taken.
            arc::CopyName(buffer, sizeof buffer, found.empty() ? names.front() : found);
            if (!found.empty())
            {
                if (Ask && Ask(buffer, RarVolNotify) == 0)
                    return Stop();
                Paths_.push_back(Exists(buffer) ? std::string(buffer) : found);
                Path = Paths_.back();
                return arc::Status::Ok;
            }
            if (!Ask || Ask(buffer, RarVolAsk) == 0)
                return Stop();
            // Asked again: a name the callee gave goes first.
            if (std::find(names.begin(), names.end(), buffer) == names.end())
                names.insert(names.begin(), buffer);
        }
    }

  private:
    arc::Status Stop()
    {
        Stopped_ = true;
        return arc::Status::NeedVolume;
    }

    std::vector<std::string> Paths_;
    bool Stopped_ = false;
};

struct RarArchive : arc::LibraryArchive
{
    RarChangeVolProc ChangeVol = nullptr;
    RarProcessDataProc ProcessData = nullptr;
    std::unique_ptr<arc::RarUnpacker> Unpacker;
    std::unique_ptr<VolumeChain> Volumes;
    bool Extracting = false;
    // A member was refused because a volume could not be had: the walk then ends quietly there.
    bool MissingVolumeTold = false;
    // RAR 5 members the library passes over that the walk returns: the rest of a member that
    // began before the volume opened.
    size_t HiddenFromLibrary = 0;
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
        return RarUnknownFormat;
    case arc::Status::NeedVolume:
        return RarOpenError;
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
    case arc::Status::NoLinkTarget:
        return RarReference;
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
    else if (S == arc::Status::NoLinkTarget)
        why = "is a link to " + M.LinkTarget + ", which was not extracted";
    else if (S == arc::Status::NeedVolume)
        why = M.SplitBefore ? "began in a volume before the one opened"
                            : "goes on in a volume that could not be had";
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
        RarArchive *a = archive.get();
        a->Extracting = Data->OpenMode == RarOmExtract;
        a->Unpacker = std::make_unique<arc::RarUnpacker>(
            [path](arc::InFile &File) { return File.Open(path); });
        a->Unpack = [a](size_t Index, const arc::Member &M, const arc::DataSink &Sink) {
            return a->Unpacker->Unpack(Index - a->HiddenFromLibrary, M, Sink);
        };
        if (Data->OpenResult == RarSuccess && a->Walk->IsVolume())
        {
            a->Volumes = std::make_unique<VolumeChain>(path);
            a->NextVolume = [a](std::unique_ptr<arc::Reader> &Walk) {
                std::string next;
                const arc::Status found = a->Volumes->Get(a->Volume + 1, next);
                if (found != arc::Status::Ok)
                    return found == arc::Status::NeedVolume && a->Extracting &&
                                   !a->MissingVolumeTold
                               ? arc::Status::NeedVolume
                               : arc::Status::End;
                std::unique_ptr<arc::Reader> walk = arc::NewRarReader();
                const arc::Status opened = walk->Open(next);
                if (opened != arc::Status::Ok)
                    return opened;
                Walk = std::move(walk);
                a->Path = next;
                return arc::Status::Ok;
            };
            a->Unpacker->ReadVolumes([a](size_t Volume, arc::InFile &File) {
                std::string next;
                const arc::Status found = a->Volumes->Get(Volume, next);
                if (found != arc::Status::Ok)
                    return found;
                return File.Open(next) ? arc::Status::Ok : arc::Status::NeedVolume;
            });
        }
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
        if (a->Volumes)
            a->Volumes->Ask = a->ChangeVol;
        const arc::Status s = a->ReadNext();
        if (s == arc::Status::End)
            return RarEndArchive;
        if (s == arc::Status::NeedVolume)
            return RarOpenError;
        if (s != arc::Status::Ok)
            return s == arc::Status::Encrypted ? RarBadData : OpenCode(s);
        if (a->Current.SplitBefore && a->Walk->IsRar5())
            ++a->HiddenFromLibrary;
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
        if (a->Volumes)
            a->Volumes->Ask = a->ChangeVol;
        const arc::Status s =
            a->Process(Operation == RarExtract, DestPath, DestName, a->ProcessData);
        if (s == arc::Status::NeedVolume && !a->Current.SplitBefore)
            a->MissingVolumeTold = true;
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
