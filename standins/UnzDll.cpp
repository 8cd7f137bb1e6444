// UNZDLL.DLL: extracts members of a ZIP archive into the current folder (see ZipParams.h).
//
// Every member is written to a temporary file beside its target and moved into place only after
// its data checked out, so a failure never leaves a half-written file or destroys the one it was
// to replace. Member names are checked before anything is created: nothing is written outside
// the current folder.
#include "services/Localtime.h"
#include "standins/ZipFormat.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <set>
#include <unordered_set>

using namespace zipfmt;

namespace
{

enum class Outcome
{
    Done,
    Skipped,
    Stopped
};

class Extractor
{
  public:
    Extractor(const TUnzipParams &P)
        : P_(P), S_(P.Handle, P.Caller, P.Callback, false), In_(BlockSize), Out_(BlockSize)
    {
    }
    int Run();

  private:
    bool Selected(const Member &M) const;
    Outcome ExtractOne(const Member &M);
    Outcome FindPassword(const Member &M, const uint8_t *Header, std::string &Password);
    bool CreateFolders(const std::string &RelativePath, bool IncludeLast);
    // Streams the member's data to Out (null when testing); false with Error on damage.
    bool Decode(const Member &M, uint64_t DataOffset, const std::string *Password, HANDLE Out,
                uint32_t &Crc, std::string &Error);
    // Set by Decode when the member's data itself did not decode (as opposed to a read or write
    // error): with a password, that is what a wrong one that passed the check byte gives.
    bool DataFault_ = false;

    const TUnzipParams &P_;
    Session S_;
    vcl::KernelHandle Archive_;
    Directory Dir_;
    std::string Base_; // the current folder, with a trailing backslash
    std::string GoodPassword_;
    // Passwords that passed the check byte of the member being extracted but not its checksum.
    std::set<std::string> Rejected_;
    static constexpr int MaxPasswordRounds = 16;
    std::vector<uint8_t> In_, Out_;
    // The names given, split for a quick choice: plain names (upper case, '\\' separators)
    // are looked up, only masks with wildcards are matched one by one.
    std::unordered_set<std::string> Plain_;
    std::vector<std::string> Masks_;
};

std::string UpperPath(const std::string &Name)
{
    std::string n = Slashes(Name, '/', '\\');
    if (!n.empty())
        CharUpperBuffA(n.data(), DWORD(n.size()));
    return n;
}

bool Extractor::Selected(const Member &M) const
{
    if (P_.FileCount <= 0 || !P_.Files)
        return true;
    const std::string name = Slashes(M.Name, '/', '\\');
    if (Plain_.count(UpperPath(name)))
        return true;
    for (const std::string &mask : Masks_)
    {
        // A folder member also counts as chosen by "folder\*.*".
        if (MatchMask(mask, name) || (M.IsFolder() && MatchMask(mask, name + "\\")))
            return true;
    }
    return false;
}

bool Extractor::CreateFolders(const std::string &RelativePath, bool IncludeLast)
{
    size_t pos = 0;
    while (true)
    {
        const size_t slash = RelativePath.find('\\', pos);
        if (slash == std::string::npos && !IncludeLast)
            return true;
        const std::string folder = Base_ + RelativePath.substr(0, slash);
        if (!CreateDirectoryA(folder.c_str(), nullptr))
        {
            const DWORD attr = GetFileAttributesA(folder.c_str());
            if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY))
            {
                S_.Message(zeWrite, "Cannot create the folder " + folder);
                return false;
            }
        }
        if (slash == std::string::npos)
            return true;
        pos = slash + 1;
    }
}

Outcome Extractor::FindPassword(const Member &M, const uint8_t *Header, std::string &Password)
{
    auto fits = [&](const std::string &candidate) {
        if (Rejected_.count(candidate))
            return false;
        Cipher c(candidate);
        uint8_t last = 0;
        for (uint32_t i = 0; i < CipherHeaderSize; ++i)
            last = c.Decrypt(Header[i]);
        return last == CipherCheckByte(M);
    };
    std::string given = P_.Password ? std::string(P_.Password, strnlen(P_.Password, 512)) : "";
    for (const std::string &candidate : {GoodPassword_, given})
        if (!candidate.empty() && fits(candidate))
        {
            Password = candidate;
            return Outcome::Done;
        }
    const std::string path = Slashes(M.Name, '/', '\\');
    for (int left = P_.PasswordTries > 0 ? P_.PasswordTries : 1; left >= 1; --left)
    {
        if (!S_.HasCallback())
            break;
        TZipCallbackRecord r = S_.Record(zaPassword, 0, uint32_t(left), path);
        if (!S_.Send(r))
            return Outcome::Stopped;
        if (r.Code != 1)
            break;
        const std::string answer(r.Text, strnlen(r.Text, sizeof r.Text));
        if (!answer.empty() && fits(answer))
        {
            Password = GoodPassword_ = answer;
            return Outcome::Done;
        }
    }
    S_.Message(zePassword, "No valid password for " + path);
    return Outcome::Skipped;
}

bool Extractor::Decode(const Member &M, uint64_t DataOffset, const std::string *Password,
                       HANDLE Out, uint32_t &Crc, std::string &Error)
{
    std::unique_ptr<Cipher> cipher;
    uint32_t packedLeft = M.PackedSize;
    DataFault_ = false;
    if (!Seek(Archive_.get(), DataOffset))
    {
        Error = "Seek error in the archive";
        return false;
    }
    if (Password)
    {
        uint8_t header[CipherHeaderSize];
        uint32_t got = 0;
        if (packedLeft < CipherHeaderSize ||
            !ReadSome(Archive_.get(), header, sizeof header, got) || got != sizeof header)
        {
            Error = "The data of " + M.Name + " is damaged";
            return false;
        }
        cipher = std::make_unique<Cipher>(*Password);
        for (uint8_t b : header)
            cipher->Decrypt(b);
        packedLeft -= CipherHeaderSize;
    }
    if (M.Method == 0 && packedLeft != M.Size)
    {
        Error = "The sizes of the stored member " + M.Name + " disagree";
        return false;
    }

    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (M.Method == 8 && inflateInit2(&z, -MAX_WBITS) != Z_OK)
    {
        Error = "Out of memory";
        return false;
    }
    struct InflateEnd
    {
        z_stream *Z;
        bool Active;
        ~InflateEnd()
        {
            if (Active)
                inflateEnd(Z);
        }
    } guard{&z, M.Method == 8};

    Crc = crc32(0, nullptr, 0);
    uint32_t written = 0;
    bool finished = false;
    // Emits one block of output: never more than the member declares (a bomb stops here).
    auto emit = [&](const uint8_t *Data, uint32_t Count) {
        if (Count > M.Size - written)
        {
            Error = "The data of " + M.Name + " is longer than its declared size";
            DataFault_ = true;
            return false;
        }
        written += Count;
        Crc = crc32(Crc, Data, Count);
        if (Out && !WriteAll(Out, Data, Count))
        {
            Error = "Write error while extracting " + M.Name;
            return false;
        }
        return S_.Send(zaProgress, 0, Count, "");
    };
    while (!finished)
    {
        const uint32_t want = std::min<uint32_t>(packedLeft, BlockSize);
        uint32_t got = 0;
        if (want != 0 && (!ReadSome(Archive_.get(), In_.data(), want, got) || got != want))
        {
            Error = "Read error in the archive";
            return false;
        }
        packedLeft -= got;
        if (cipher)
            for (uint32_t i = 0; i < got; ++i)
                In_[i] = cipher->Decrypt(In_[i]);
        if (M.Method == 0)
        {
            if (got != 0 && !emit(In_.data(), got))
                return false;
            finished = packedLeft == 0;
            continue;
        }
        z.next_in = In_.data();
        z.avail_in = got;
        do
        {
            z.next_out = Out_.data();
            z.avail_out = BlockSize;
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
            {
                Error = "The compressed data of " + M.Name + " is damaged";
                DataFault_ = true;
                return false;
            }
            const uint32_t produced = BlockSize - z.avail_out;
            if (produced && !emit(Out_.data(), produced))
                return false;
            if (rc == Z_STREAM_END)
                finished = true;
            else if (rc == Z_BUF_ERROR && packedLeft == 0 && produced == 0)
            {
                Error = "The compressed data of " + M.Name + " ends too early";
                DataFault_ = true;
                return false;
            }
        } while (!finished && (z.avail_in != 0 || z.avail_out == 0));
    }
    if (written != M.Size)
    {
        Error = "The data of " + M.Name + " is shorter than its declared size";
        DataFault_ = true;
        return false;
    }
    return true;
}

Outcome Extractor::ExtractOne(const Member &M)
{
    std::string path;
    if (!SafeRelativePath(M.Name, P_.WithPaths != 0, path))
    {
        S_.Message(zeUnsafeName, "Refused member name (outside the target folder): " + M.Name);
        return Outcome::Skipped;
    }
    const std::string full = Base_ + path;
    const bool tooLong = full.size() >= MAX_PATH;
    if (M.IsFolder())
    {
        if (tooLong)
            S_.Message(zeWrite, "The path is too long: " + full);
        else if (P_.WithPaths && !P_.Test)
            CreateFolders(path, true);
        return Outcome::Skipped; // folders are not counted as files
    }
    // Started first, so that what goes wrong with it is told as this member's.
    if (!S_.Send(zaNewFile, 0, M.Size, path))
        return Outcome::Stopped;
    if (tooLong)
    {
        S_.Message(zeWrite, "The path is too long: " + full);
        return Outcome::Skipped;
    }
    if ((M.Flags & FlagStrongEncryption) || (M.Method != 0 && M.Method != 8))
    {
        S_.Message(zeUnsupported, "Unsupported compression method or encryption: " + M.Name);
        return Outcome::Skipped;
    }
    uint64_t dataOffset = 0;
    std::string error;
    if (!LocateData(Archive_.get(), Dir_, M, dataOffset, error))
    {
        S_.Message(zeBadArchive, error);
        return Outcome::Skipped;
    }

    if (!P_.Test)
    {
        WIN32_FILE_ATTRIBUTE_DATA existing;
        const bool exists = GetFileAttributesExA(full.c_str(), GetFileExInfoStandard, &existing);
        if (exists && (existing.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            S_.Message(zeWrite, "A folder of this name exists: " + full);
            return Outcome::Skipped;
        }
        if (exists && (P_.Update || P_.Freshen))
        {
            WORD date = 0, time = 0;
            Localtime::UtcToDos(existing.ftLastWriteTime, date, time);
            if (M.DosStamp() <= ((uint32_t(date) << 16) | time))
                return Outcome::Skipped; // the file is as new as the member
        }
        else if (!exists && P_.Freshen && !P_.Update)
            return Outcome::Skipped;
        if (exists && !P_.Overwrite)
        {
            TZipCallbackRecord r = S_.Record(zaOverwrite, 0, 0, path);
            if (!S_.Send(r))
                return Outcome::Stopped;
            if (r.Size != 2)
                return Outcome::Skipped;
        }
    }

    std::string password;
    const std::string *usePassword = nullptr;
    std::string tempName;
    vcl::KernelHandle out;
    uint32_t crc = 0;
    bool decoded = false, keep = false;
    Rejected_.clear();
    // The check byte of the encryption header passes one wrong password in 256; the checksum of
    // what it decoded then tells. Such a password is set aside and the next one asked for, as
    // if the check byte had refused it; nothing decoded with it is written.
    for (int round = 0;; ++round)
    {
        if (M.Flags & FlagEncrypted)
        {
            uint8_t header[CipherHeaderSize];
            if (M.PackedSize < CipherHeaderSize ||
                !ReadAt(Archive_.get(), dataOffset, header, CipherHeaderSize))
            {
                S_.Message(zeBadArchive, "The data of " + M.Name + " is damaged");
                return Outcome::Skipped;
            }
            const Outcome found = FindPassword(M, header, password);
            if (found != Outcome::Done)
                return found;
            usePassword = &password;
        }
        if (round == 0 && P_.WithPaths && !P_.Test && !CreateFolders(path, false))
            return Outcome::Skipped;
        if (!P_.Test)
        {
            out = CreateTempIn(FolderOf(full), "unz", tempName);
            if (!out)
            {
                S_.Message(zeWrite, "Cannot create a file in " + FolderOf(full));
                return Outcome::Skipped;
            }
        }
        crc = 0;
        decoded = Decode(M, dataOffset, usePassword, out.get(), crc, error);
        if (S_.Stopped())
        {
            out.reset();
            if (!tempName.empty())
                DeleteFileA(tempName.c_str());
            return Outcome::Stopped;
        }
        keep = decoded && crc == M.Crc;
        if (keep || !usePassword || (!decoded && !DataFault_))
            break;
        Rejected_.insert(password);
        if (GoodPassword_ == password)
            GoodPassword_.clear();
        out.reset();
        if (!tempName.empty())
            DeleteFileA(tempName.c_str());
        tempName.clear();
        if (round >= MaxPasswordRounds)
        {
            S_.Message(zePassword, "No valid password for " + path);
            return Outcome::Skipped;
        }
    }
    if (!keep)
    {
        S_.Message(zeCrc, decoded ? "CRC error in " + path : error);
        if (decoded && !P_.Test)
        {
            // A whole member with a wrong checksum: the caller may want to keep what there is.
            TZipCallbackRecord r = S_.Record(zaCrcError, int32_t(crc), M.Crc, path);
            if (!S_.Send(r))
                keep = false;
            else
                keep = r.Code == 1;
        }
    }
    if (P_.Test)
        return keep ? Outcome::Done : (S_.Stopped() ? Outcome::Stopped : Outcome::Skipped);

    // The stamp is local clock time: the file gets that clock time, as unzip gives it.
    FILETIME utc;
    if (Localtime::DosToUtc(M.Date, M.Time, utc))
        SetFileTime(out.get(), nullptr, nullptr, &utc);
    out.reset();
    if (keep)
    {
        // A read-only file is replaced too; it gets its attributes back when it stays.
        const DWORD old = GetFileAttributesA(full.c_str());
        if (old != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!MoveFileExA(tempName.c_str(), full.c_str(), MOVEFILE_REPLACE_EXISTING))
        {
            if (old != INVALID_FILE_ATTRIBUTES)
                SetFileAttributesA(full.c_str(), old);
            S_.Message(zeWrite, "Cannot write " + full);
            keep = false;
        }
    }
    if (!keep)
    {
        DeleteFileA(tempName.c_str());
        return S_.Stopped() ? Outcome::Stopped : Outcome::Skipped;
    }
    const DWORD attributes =
        M.ExternalAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    if (attributes)
        SetFileAttributesA(full.c_str(), attributes);
    return Outcome::Done;
}

int Extractor::Run()
{
    const std::string archiveName = P_.ArchiveName ? P_.ArchiveName : "";
    Archive_.reset(CreateFileA(archiveName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!Archive_)
    {
        S_.Message(zeOpenArchive, "Cannot open the archive " + archiveName);
        S_.Send(zaEndOfBatch, 0, 0, "");
        return 0;
    }
    std::string error;
    if (!ReadDirectory(Archive_.get(), Dir_, error))
    {
        S_.Message(zeBadArchive, error + ": " + archiveName);
        S_.Send(zaEndOfBatch, 0, 0, "");
        return 0;
    }
    char cwd[MAX_PATH];
    const DWORD n = GetCurrentDirectoryA(sizeof cwd, cwd);
    if (n == 0 || n >= sizeof cwd)
    {
        S_.Message(zeWrite, "The current folder cannot be used as target");
        S_.Send(zaEndOfBatch, 0, 0, "");
        return 0;
    }
    Base_.assign(cwd, n);
    if (Base_.back() != '\\')
        Base_ += '\\';
    for (Member &m : Dir_.Members)
        m.Name = NameInCodePage(m);
    for (int i = 0; P_.Files && i < P_.FileCount; ++i)
    {
        const char *mask = P_.Files[i].Name;
        if (!mask || !*mask)
            continue;
        if (std::strpbrk(mask, "*?"))
            Masks_.push_back(mask);
        else
            Plain_.insert(UpperPath(mask));
    }

    std::vector<const Member *> chosen;
    uint32_t files = 0;
    uint64_t bytes = 0;
    for (const Member &m : Dir_.Members)
        if (Selected(m))
        {
            chosen.push_back(&m);
            if (!m.IsFolder())
                ++files, bytes += m.Size;
        }
    if (chosen.empty())
        S_.Message(zeNothingToDo, "No member matches the names given");
    if (!S_.Send(zaTotalFiles, 0, files, "") ||
        !S_.Send(zaTotalSize, 0, uint32_t(std::min<uint64_t>(bytes, 0xFFFFFFFF)), ""))
        return 0;
    int done = 0;
    for (const Member *m : chosen)
    {
        const Outcome o = ExtractOne(*m);
        if (o == Outcome::Done)
            ++done;
        else if (o == Outcome::Stopped)
            return done;
    }
    S_.Send(zaEndOfBatch, 0, 0, "");
    return done;
}

} // namespace

extern "C" int WINAPI UnzDllExec(TUnzipParams *Params)
{
    if (!Params || Params->Version != ZipInterfaceVersion || Params->Seven != ZipBlockSeven)
        return 0; // not a block of this layout: nothing in it can be trusted, not even the callback
    try
    {
        return Extractor(*Params).Run();
    }
    catch (...)
    {
        return 0; // out of memory: no exception may cross into the caller
    }
}
