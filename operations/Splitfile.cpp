#include "operations/Splitfile.h"

#include "framework/SysUtils.h"
#include "operations/Copyprogress.h"
#include "services/Checksum.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"

#include <algorithm>
#include <climits>
#include <cctype>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace
{

// Where a block starts in the buffer: on a page boundary, which the system copies from and to
// at its best speed.
constexpr std::size_t BlockAlignment = 4096;
// A checksum list is a few lines per part; anything far larger is not one.
constexpr std::size_t ChecksumListLimit = 16u << 20;
constexpr DWORD ImportantAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

int LastError()
{
    DWORD code = GetLastError();
    // A failing call that leaves no code must still not read as success.
    return code != 0 ? static_cast<int>(code) : ERROR_GEN_FAILURE;
}

// The error of a write that put fewer bytes than asked.
int WriteError(DWORD Put, DWORD Count)
{
    return Put != Count && GetLastError() == 0 ? ERROR_DISK_FULL : LastError();
}

// A handle of the run's file system, closed through it.
class TSeamHandle
{
  public:
    TSeamHandle(TFileSystem &Fs, HANDLE Handle) : FFs(Fs), FHandle(Handle) {}
    ~TSeamHandle() { Close(); }
    TSeamHandle(const TSeamHandle &) = delete;
    TSeamHandle &operator=(const TSeamHandle &) = delete;

    explicit operator bool() const { return FHandle != INVALID_HANDLE_VALUE && FHandle; }
    HANDLE get() const { return FHandle; }
    // False when closing failed (the data written may not all be on disk).
    bool Close()
    {
        if (!*this)
            return true;
        HANDLE handle = FHandle;
        FHandle = INVALID_HANDLE_VALUE;
        return FFs.Close(handle);
    }

  private:
    TFileSystem &FFs;
    HANDLE FHandle;
};

// A file of our own, written through Handle, that goes again unless the run keeps it. The
// handle is closed first: a file open without sharing cannot be deleted.
class TOwnFile
{
  public:
    TOwnFile(TFileSystem &Fs, const AnsiString &Path, TSeamHandle &Handle)
        : FFs(Fs), FPath(Path), FHandle(Handle)
    {
    }
    ~TOwnFile()
    {
        if (FKept)
            return;
        FHandle.Close();
        FFs.RemoveFile(FPath);
    }
    TOwnFile(const TOwnFile &) = delete;
    TOwnFile &operator=(const TOwnFile &) = delete;
    void Keep() { FKept = true; }

  private:
    TFileSystem &FFs;
    AnsiString FPath;
    TSeamHandle &FHandle;
    bool FKept = false;
};

// Creates a new file "<Prefix><n>.tmp" in Folder; Path receives its name.
HANDLE CreateTemporary(TFileSystem &Fs, const AnsiString &Folder, const char *Prefix,
                       AnsiString &Path)
{
    for (int n = 1; n < 1000; ++n)
    {
        Path = Fileutil::AddToPath(Folder, Format("%s%d.tmp", Prefix, n));
        HANDLE handle = Fs.CreateNew(Path);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return handle;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// Takes the CRC of blocks on a thread of its own, so that a block is summed while the next one
// is read and written.
//
// How it works: Add hands one block over and returns at once; the block must stay unchanged
// until the next Add, Start or Value returns, each of which first sees the block in hand
// summed. So a caller that alternates between two buffers reads into one while the other is
// summed. The hand-over is one atomic pointer, and whoever claims the block first sums it: the
// thread, or the caller when it comes to wait and finds the block not yet taken (on a busy
// machine the thread may not have run at all, and the caller had better do the work than
// wait for it). Waits yield the processor rather than block on a kernel event: a block takes
// tens of microseconds, about what one wait on an event costs under Wine, where it goes
// through the server. The register runs on from block to block; Value gives it (not
// complemented). The destructor sees the block in hand summed before the thread ends, so the
// caller's buffers may go after it.
class TCRCThread
{
  public:
    TCRCThread() : FThread([this] { Run(); }) {}
    ~TCRCThread()
    {
        WaitIdle();
        FStop.store(true, std::memory_order_release);
        FThread.join();
    }
    TCRCThread(const TCRCThread &) = delete;
    TCRCThread &operator=(const TCRCThread &) = delete;

    // Starts a new sum from the register value Crc.
    void Start(std::uint32_t Crc)
    {
        WaitIdle();
        FCrc = Crc;
    }
    void Add(const void *Data, std::size_t Length)
    {
        if (Length == 0)
            return;
        WaitIdle();
        FLength = Length;
        FData.store(Data, std::memory_order_release);
    }
    std::uint32_t Value()
    {
        WaitIdle();
        return FCrc;
    }

  private:
    // Sums the block in hand if nobody has claimed it yet; true when this call did.
    bool TrySum()
    {
        const void *data = FData.load(std::memory_order_acquire);
        if (data == nullptr || data == Busy() ||
            !FData.compare_exchange_strong(data, Busy(), std::memory_order_acq_rel))
            return false;
        FCrc = Fileutil::UpdateCRC32(FCrc, data, FLength);
        FData.store(nullptr, std::memory_order_release);
        return true;
    }
    void WaitIdle()
    {
        if (TrySum())
            return;
        const DWORD start = ::GetTickCount();
        while (FData.load(std::memory_order_acquire) != nullptr)
            Pause(start);
    }
    // One round of a wait that began at Start: at first the processor goes to other threads
    // only, so that the wait ends within microseconds; a wait that goes on (a slow disk) sleeps,
    // so that it does not keep a processor busy.
    static void Pause(DWORD Start)
    {
        if (::GetTickCount() - Start < YieldMilliseconds)
            ::SwitchToThread();
        else
            ::Sleep(1);
    }
    void Run()
    {
        DWORD idleSince = ::GetTickCount();
        while (!FStop.load(std::memory_order_acquire))
        {
            if (TrySum())
                idleSince = ::GetTickCount();
            else
                Pause(idleSince);
        }
    }
    // The mark of a block being summed.
    static const void *Busy()
    {
        static const char mark = 0;
        return &mark;
    }

    // How long a wait yields before it sleeps.
    static constexpr DWORD YieldMilliseconds = 50;

    // The block in hand, Busy() while it is summed, null when there is none. FLength and FCrc
    // belong to whoever claimed the block while it is in hand, to the caller otherwise.
    std::atomic<const void *> FData{nullptr};
    std::size_t FLength = 0;
    std::uint32_t FCrc = 0xFFFFFFFF;
    std::atomic<bool> FStop{false};
    std::thread FThread; // last: starts once the rest is made
};

bool IsDigits(const AnsiString &Text)
{
    return !Text.empty() &&
           std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Text as a decimal number; false when it is not one or does not fit 64 bits.
bool ReadDecimal(const AnsiString &Text, std::uint64_t &Value)
{
    if (!IsDigits(Text) || Text.size() > 20)
        return false;
    Value = 0;
    for (char c : Text)
    {
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (Value > (UINT64_MAX - digit) / 10)
            return false;
        Value = Value * 10 + digit;
    }
    return true;
}

} // namespace

// ---- names and texts ----------------------------------------------------------------------------

AnsiString PartFileName(const AnsiString &Base, int Number)
{
    return ChangeFileExt(Base, Format(".%03d", Number));
}

AnsiString ChecksumListName(const AnsiString &Base)
{
    return ChangeFileExt(Base, ".crc");
}

AnsiString SplitHeader(const AnsiString &Name, std::uint64_t Size)
{
    return Name + "   " + std::to_string(Size) + "/";
}

AnsiString ChecksumListText(std::uint64_t TotalSize, const std::vector<TPartRecord> &Parts)
{
    AnsiString text = "; Generated by Velmora. (compatible with rzJoin)\r\n";
    text += "; TotalSize : " + std::to_string(TotalSize) + "\r\n";
    text += ";\r\n";
    for (const TPartRecord &part : Parts)
        text += Format("; %12llu %s\r\n", static_cast<unsigned long long>(part.Bytes),
                       part.Name.c_str());
    for (const TPartRecord &part : Parts)
        text += part.Name + " " + IntToHex(part.Crc, 8) + "\r\n";
    return text;
}

TChecksumList ParseChecksumList(const AnsiString &Text)
{
    TChecksumList list;
    std::size_t start = 0;
    while (start < Text.size())
    {
        std::size_t end = Text.find_first_of("\r\n", start);
        if (end == AnsiString::npos)
            end = Text.size();
        const AnsiString line = Text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == ';')
            continue;
        const std::size_t equals = line.find('=');
        if (equals != AnsiString::npos)
        {
            if (SameText(Trim(line.substr(0, equals)), "filename"))
                list.FileName = line.substr(equals + 1);
            continue;
        }
        const AnsiString trimmed = TrimRight(line);
        const std::size_t blank = trimmed.rfind(' ');
        if (blank == AnsiString::npos || blank == 0)
            continue;
        const AnsiString hex = trimmed.substr(blank + 1);
        if (hex.size() != 8 || !std::all_of(hex.begin(), hex.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) != 0;
            }))
            continue;
        TChecksumList::Entry entry;
        entry.Name = TrimRight(trimmed.substr(0, blank));
        entry.Crc = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
        list.Crcs.push_back(entry);
    }
    return list;
}

TJoinHeader ParseJoinHeader(const char *Bytes, std::size_t Count, std::uint64_t PartsTotal)
{
    TJoinHeader header;
    const AnsiString text(Bytes, std::find(Bytes, Bytes + Count, '\0'));
    const std::size_t slash = text.find('/');
    if (slash == AnsiString::npos)
        return header;
    const std::size_t blank = text.rfind(' ', slash);
    if (blank == AnsiString::npos)
        return header;
    std::uint64_t number = 0;
    if (!ReadDecimal(text.substr(blank + 1, slash - blank - 1), number))
        return header;
    const std::uint64_t length = slash + 1;
    // Only the split's own header says how many bytes follow it; any other text with a number
    // and a slash near the start of a file is data.
    if (PartsTotal < length || number != PartsTotal - length)
        return header;
    header.Valid = true;
    header.Length = static_cast<std::uint32_t>(length);
    header.Name = TrimRight(text.substr(0, blank));
    return header;
}

// ---- TFileSplit ---------------------------------------------------------------------------------

TFileSplit::TFileSplit(TCustomForm *AOwner, TOperationSink &ASink, TSplitJoinPrompts &APrompts)
    : Owner(AOwner),
      FreeSpace([](const AnsiString &Path) { return Fileutil::GetDiskFreeSpaceA(Path); }),
      FSink(&ASink), FPrompts(&APrompts)
{
}

char *TFileSplit::Blocks(int Index)
{
    const std::size_t block =
        (BlockBytes() + BlockAlignment - 1) / BlockAlignment * BlockAlignment;
    FBlocks.resize(2 * block + BlockAlignment);
    const auto address = reinterpret_cast<std::uintptr_t>(FBlocks.data());
    const std::size_t skip = (BlockAlignment - address % BlockAlignment) % BlockAlignment;
    return FBlocks.data() + skip + Index * block;
}

bool TFileSplit::SameFile(const AnsiString &A, const AnsiString &B)
{
    TFileIdentity a, b;
    return Fs().GetIdentity(A, a) && Fs().GetIdentity(B, b) && a == b;
}

int TFileSplit::ReadSmallFile(const AnsiString &Path, std::size_t Limit, AnsiString &Text)
{
    Text.clear();
    TSeamHandle file(Fs(), Fs().OpenRead(Path));
    if (!file)
        return LastError();
    char block[4096];
    while (Text.size() < Limit)
    {
        DWORD got = 0;
        const DWORD want =
            static_cast<DWORD>(std::min<std::size_t>(sizeof block, Limit - Text.size()));
        if (!Fs().Read(file.get(), block, want, got))
            return LastError();
        if (got == 0)
            break;
        Text.append(block, got);
    }
    return file.Close() ? 0 : LastError();
}

int TFileSplit::WriteChecksumList(const AnsiString &Path, const AnsiString &Text)
{
    // The list replaces one of an earlier split only once it is whole.
    AnsiString temporary;
    TSeamHandle file(Fs(), CreateTemporary(Fs(), ExtractFilePath(Path), "~vs", temporary));
    if (!file)
        return LastError();
    TOwnFile own(Fs(), temporary, file);
    DWORD put = 0;
    const DWORD count = static_cast<DWORD>(Text.size());
    if (!Fs().Write(file.get(), Text.data(), count, put) || put != count)
        return WriteError(put, count);
    if (!file.Close())
        return LastError();
    if (!Fs().RenameFile(temporary, Path, true))
        return LastError();
    own.Keep();
    return 0;
}

int TFileSplit::SplitFile(const AnsiString &Source, const AnsiString &TargetFolder,
                          std::int64_t PartSize)
{
    if (PartSize < 1 || PartSize > MaxPartSize)
        return ERROR_INVALID_PARAMETER;
    TSeamHandle source(Fs(), Fs().OpenRead(Source));
    if (!source)
        return LastError();
    std::uint64_t size = 0;
    if (!Fs().GetSize(source.get(), size))
        return LastError();
    const std::uint64_t partSize = static_cast<std::uint64_t>(PartSize);
    if (size <= partSize)
        return 0;
    const std::uint64_t parts = size / partSize + (size % partSize != 0 ? 1 : 0);
    if (parts > static_cast<std::uint64_t>(INT_MAX))
        return ERROR_INVALID_PARAMETER;

    const AnsiString name = Fileutil::ExtractFileName(Source);
    const AnsiString base = Fileutil::AddToPath(TargetFolder, name);
    const AnsiString listPath = ChecksumListName(base);
    // The list replaces a file of its name at the end: never the file being split.
    if (SameFile(listPath, Source))
        return ERROR_FILE_EXISTS;

    // The progress names a root folder whole, any other folder by its last name.
    const AnsiString target =
        Fileutil::PathIsRoot(TargetFolder)
            ? TargetFolder
            : Fileutil::ExtractFileName(Fileutil::StripLastSlash(TargetFolder));
    Sink().BeginCopy(Owner, LoadStr(SplitFileCaption), static_cast<int>(parts), size, cpmBytes,
                     name, target);
    struct EndOnExit
    {
        TOperationSink &Sink;
        ~EndOnExit() { Sink.EndCopy(); }
    } end{Sink()};

    char *blocks[2] = {Blocks(0), Blocks(1)};
    int next = 0;
    TCRCThread summer;
    std::vector<TPartRecord> records;
    std::uint64_t left = size;
    for (int k = 1; k <= static_cast<int>(parts); ++k)
    {
        const AnsiString partPath = PartFileName(base, k);
        TPartRecord record;
        record.Name = Fileutil::ExtractFileName(partPath);
        Sink().AddCopyDone(1);
        Sink().SetCopyItem(record.Name);
        // A part that exists already (an earlier split) is never replaced.
        TSeamHandle part(Fs(), Fs().CreateNew(partPath));
        if (!part)
            return LastError();
        // A part cut short by a failure or a cancel is no part; the whole ones stay.
        TOwnFile own(Fs(), partPath, part);
        std::uint32_t crc = 0xFFFFFFFF;
        if (k == 1)
        {
            const AnsiString header = SplitHeader(name, size);
            const DWORD count = static_cast<DWORD>(header.size());
            DWORD put = 0;
            if (!Fs().Write(part.get(), header.data(), count, put) || put != count)
                return WriteError(put, count);
            crc = Fileutil::UpdateCRC32(crc, header.data(), count);
        }
        summer.Start(crc);
        const std::uint64_t want = std::min(partSize, left);
        while (record.Bytes < want)
        {
            // The block read now was handed to the summer two blocks ago; the Add after it
            // waited until it was summed.
            char *block = blocks[next];
            next ^= 1;
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::uint64_t>(want - record.Bytes, BlockBytes()));
            DWORD got = 0;
            if (!Fs().Read(source.get(), block, chunk, got))
                return LastError();
            // The file got shorter since it was measured: its parts would not add up.
            if (got == 0)
                return ERROR_HANDLE_EOF;
            summer.Add(block, got);
            DWORD put = 0;
            if (!Fs().Write(part.get(), block, got, put) || put != got)
                return WriteError(put, got);
            record.Bytes += got;
            left -= got;
            Sink().AddCopyProgress(got);
            if (Sink().CopyCancelRequested())
                return ERROR_CANCELLED;
        }
        record.Crc = ~summer.Value();
        if (!part.Close())
            return LastError();
        own.Keep();
        records.push_back(record);
    }
    return WriteChecksumList(listPath, ChecksumListText(size, records));
}

int TFileSplit::SplitFile1Click(const TSplitJoinItem &Item)
{
    if (!Item.IsFile)
        return 0;
    const AnsiString source = Fileutil::AddToPath(Item.Folder, Item.Name);
    AnsiString folder = Item.Folder;
    AnsiString sizeText;
    if (!FPrompts->AskSplit(source, folder, sizeText))
        return 0;
    const int partSize = ParseSizeText(sizeText);
    if (partSize < 1)
    {
        Sink().ShowMessage(LoadStr(PartSizeRefusedText));
        return ERROR_INVALID_PARAMETER;
    }
    const int result = SplitFile(source, folder, partSize);
    if (result != 0 && result != ERROR_CANCELLED)
        Sink().ShowMessage(IntToStr(result));
    if (result == 0)
        FPrompts->PlayCompletionSound();
    return result;
}

int TFileSplit::JoinFiles1Click(const TSplitJoinItem &Item)
{
    const AnsiString baseName = ChangeFileExt(Item.Name, "");
    const AnsiString base = Fileutil::AddToPath(Item.Folder, baseName);

    // The parts, consecutive from 1.
    std::vector<AnsiString> parts;
    std::uint64_t total = 0;
    for (int k = 1; k < INT_MAX; ++k)
    {
        const AnsiString path = base + Format(".%03d", k);
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            break;
        parts.push_back(path);
        total += (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    }
    if (parts.empty())
        return 0;
    const int count = static_cast<int>(parts.size());
    if (!FPrompts->Confirm(Format(LoadStr(JoinQuestionText).c_str(), count,
                                  FormatNumber(static_cast<std::int64_t>(total)).c_str())))
        return 0;

    AnsiString name = baseName;
    const AnsiString listPath = base + ".crc";
    TChecksumList list;
    const DWORD listAttributes = Fs().GetAttributes(listPath);
    const bool haveList =
        listAttributes != INVALID_FILE_ATTRIBUTES && !(listAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (haveList)
    {
        AnsiString text;
        const int result = ReadSmallFile(listPath, ChecksumListLimit, text);
        if (result != 0)
        {
            Sink().ShowError(result, true);
            return result;
        }
        list = ParseChecksumList(text);
        if (!list.FileName.empty())
            name = list.FileName;
    }
    TJoinHeader header;
    {
        AnsiString head;
        const int result = ReadSmallFile(parts[0], JoinHeaderProbe, head);
        if (result != 0)
        {
            Sink().ShowError(result, true);
            return result;
        }
        header = ParseJoinHeader(head.data(), head.size(), total);
        if (header.Valid && !header.Name.empty())
            name = header.Name;
    }
    // The proposal is a name in the folder, whatever path a header or a list holds.
    name = Fileutil::ExtractFileName(name);

    // Every part the list names must be here, and every part here must be in it.
    std::vector<const TChecksumList::Entry *> expected(parts.size(), nullptr);
    auto mismatch = [&](const AnsiString &Part) {
        Sink().ShowErrorText(
            ERROR_CRC, Format(LoadStr(JoinMismatchText).c_str(), Part.c_str(), listPath.c_str()),
            true);
        return ERROR_CRC;
    };
    if (!list.Crcs.empty())
    {
        for (const TChecksumList::Entry &entry : list.Crcs)
        {
            auto at = std::find_if(parts.begin(), parts.end(), [&](const AnsiString &p) {
                return SameText(Fileutil::ExtractFileName(p), entry.Name);
            });
            if (at == parts.end())
                return mismatch(Fileutil::AddToPath(Item.Folder, entry.Name));
            expected[at - parts.begin()] = &entry;
        }
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (!expected[i])
                return mismatch(parts[i]);
    }

    AnsiString output;
    if (!FPrompts->AskOutputName(Item.Folder, name, output))
        return 0;
    const DWORD existing = Fs().GetAttributes(output);
    if (existing != INVALID_FILE_ATTRIBUTES)
    {
        if (existing & FILE_ATTRIBUTE_DIRECTORY)
        {
            Sink().ShowError(ERROR_ALREADY_EXISTS, true);
            return ERROR_ALREADY_EXISTS;
        }
        // Whatever its spelling, the output must not be what is being read.
        std::vector<AnsiString> inputs = parts;
        if (haveList)
            inputs.push_back(listPath);
        for (const AnsiString &input : inputs)
            if (SameFile(output, input))
            {
                Sink().ShowErrorText(ERROR_ALREADY_EXISTS,
                                     Format(LoadStr(JoinOntoPartText).c_str(), output.c_str()),
                                     true);
                return ERROR_ALREADY_EXISTS;
            }
        if (!FPrompts->Confirm(Format(LoadStr(JoinReplaceText).c_str(), output.c_str())))
            return 0;
    }
    if (FreeSpace(output) < total)
    {
        Sink().ShowNoSpace(Owner);
        return ERROR_DISK_FULL;
    }

    // The joined bytes go to a file of their own that takes the output's name only at the end,
    // so a failure or a cancel leaves neither a partial output nor a lost old one.
    AnsiString temporary;
    TSeamHandle out(Fs(), CreateTemporary(Fs(), ExtractFilePath(output), "~vj", temporary));
    if (!out)
    {
        const int code = LastError();
        Sink().ShowError(code, true);
        return code;
    }
    TOwnFile own(Fs(), temporary, out);

    Sink().BeginCopy(Owner, LoadStr(JoinFilesCaption), count, total, cpmBytes, Item.Folder,
                     Fileutil::ExtractFileDir(output));
    struct EndOnExit
    {
        TOperationSink &Sink;
        ~EndOnExit() { Sink.EndCopy(); }
    } end{Sink()};

    auto fail = [&](int Code) {
        out.Close();
        if (Code != ERROR_CANCELLED)
            Sink().ShowError(Code, true);
        return Code;
    };
    char *blocks[2] = {Blocks(0), Blocks(1)};
    int next = 0;
    TCRCThread summer;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const AnsiString &path = parts[i];
        Sink().AddCopyDone(1);
        Sink().SetCopyItem(Fileutil::ExtractFileName(path) + " (" +
                           FormatNumber(static_cast<std::int64_t>(Fileutil::GetFileSize(path))) +
                           ")");
        TSeamHandle part(Fs(), Fs().OpenRead(path));
        if (!part)
            return fail(LastError());
        std::uint64_t skip = i == 0 && header.Valid ? header.Length : 0;
        summer.Start(0xFFFFFFFF);
        for (;;)
        {
            // As in the split: the summer is done with the block read into now.
            char *block = blocks[next];
            next ^= 1;
            DWORD got = 0;
            if (!Fs().Read(part.get(), block, BlockBytes(), got))
                return fail(LastError());
            if (got == 0)
                break;
            // The CRC covers the whole part file, the header included.
            summer.Add(block, got);
            const DWORD from = static_cast<DWORD>(std::min<std::uint64_t>(skip, got));
            skip -= from;
            const DWORD count = got - from;
            DWORD put = 0;
            if (count > 0 &&
                (!Fs().Write(out.get(), block + from, count, put) || put != count))
                return fail(WriteError(put, count));
            Sink().AddCopyProgress(got);
            if (Sink().CopyCancelRequested())
                return fail(ERROR_CANCELLED);
        }
        const std::uint32_t crc = summer.Value();
        if (!part.Close())
            return fail(LastError());
        if (expected[i] && expected[i]->Crc != ~crc)
        {
            out.Close();
            return mismatch(path);
        }
    }
    if (!out.Close())
        return fail(LastError());

    // A read-only, hidden or system file of the name can only be replaced with its attributes
    // reset; they come back when the replacing fails.
    const DWORD old = Fs().GetAttributes(output);
    const bool reset = old != INVALID_FILE_ATTRIBUTES && (old & ImportantAttributes);
    if (reset && !Fs().SetAttributes(output, FILE_ATTRIBUTE_ARCHIVE))
        return fail(LastError());
    if (!Fs().RenameFile(temporary, output, true))
    {
        const int code = LastError();
        if (reset)
            Fs().SetAttributes(output, old);
        return fail(code);
    }
    own.Keep();
    FPrompts->PlayCompletionSound();
    return 0;
}
