#include "standins/RarUnpack.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace arc
{

// Everything the worker touches. The caller and the worker each hold it; a worker left running
// keeps it alive, so nothing it uses goes away under it.
struct RarUnpacker::Session
{
    ~Session()
    {
        if (Library)
            archive_read_free(Library);
    }

    // --- owned by whichever side runs the library (the worker while a job runs) -------------
    InFile Bytes;
    uint64_t Position = 0;
    std::vector<uint8_t> Input = std::vector<uint8_t>(64 * 1024);
    std::vector<uint8_t> Output = std::vector<uint8_t>(64 * 1024);
    archive *Library = nullptr;
    size_t NextIndex = 0; // the file header the library's next header read returns
    bool Failed = false;  // the library gave up: start over for the next member
    bool Volumes = false; // the archive is a volume set, read on through its volumes
    size_t Volume = 0;    // the volume Bytes holds, 0 = the one opened
    bool VolumeMissing = false;

    // --- the job, under Lock ----------------------------------------------------------------
    std::mutex Lock;
    std::condition_variable Changed;
    size_t Ready = 0;  // bytes of Output waiting for the caller
    bool Done = false; // the worker finished the job
    bool StopAsked = false;
    Status Result = Status::Ok;
    std::string Error;
    // A volume the worker waits for (0: none), and the caller's answer.
    size_t WantedVolume = 0;
    bool VolumeAnswered = false;
    Status VolumeResult = Status::Ok;
    InFile VolumeBytes;

    // Counts every step of the library (a read from the archive, a header or a data block).
    std::atomic<uint64_t> Steps{0};
    std::atomic<bool> Abandoned{false};

    static la_ssize_t ReadBytes(archive *A, void *Data, const void **Buffer)
    {
        auto *s = static_cast<Session *>(Data);
        ++s->Steps;
        if (s->Abandoned)
        {
            archive_set_error(A, EIO, "abandoned");
            return -1;
        }
        if (s->Position == s->Bytes.Size() && s->Volumes && !s->NextVolume(A))
            return s->VolumeMissing ? -1 : 0;
        const uint64_t left = s->Bytes.Size() - s->Position;
        const size_t n = size_t(std::min<uint64_t>(left, s->Input.size()));
        if (n && !s->Bytes.Read(s->Position, s->Input.data(), n))
        {
            archive_set_error(A, EIO, "the archive could not be read");
            return -1;
        }
        s->Position += n;
        *Buffer = s->Input.data();
        return la_ssize_t(n);
    }

    static la_int64_t SkipBytes(archive *, void *Data, la_int64_t Request)
    {
        auto *s = static_cast<Session *>(Data);
        ++s->Steps;
        if (Request <= 0)
            return 0;
        const uint64_t n = std::min<uint64_t>(uint64_t(Request), s->Bytes.Size() - s->Position);
        s->Position += n;
        return la_int64_t(n);
    }

    static la_int64_t SeekBytes(archive *, void *Data, la_int64_t Offset, int Whence)
    {
        auto *s = static_cast<Session *>(Data);
        ++s->Steps;
        const int64_t size = int64_t(s->Bytes.Size());
        int64_t base = Whence == SEEK_CUR ? int64_t(s->Position) : Whence == SEEK_END ? size : 0;
        int64_t to = base + Offset;
        if (to < 0 || to > size)
            return ARCHIVE_FATAL;
        s->Position = uint64_t(to);
        return to;
    }

    // Goes on with the next volume's bytes, which the caller's thread opens; false when there is
    // none (the end of the set) or it cannot be had (VolumeMissing, and the library is told).
    bool NextVolume(archive *A)
    {
        std::unique_lock<std::mutex> hold(Lock);
        WantedVolume = Volume + 1;
        VolumeAnswered = false;
        Changed.notify_all();
        Changed.wait(hold, [this] { return VolumeAnswered || StopAsked; });
        WantedVolume = 0;
        if (!VolumeAnswered)
            return false;
        if (VolumeResult == Status::Ok)
        {
            Bytes = std::move(VolumeBytes);
            Position = 0;
            ++Volume;
            return true;
        }
        if (VolumeResult != Status::End)
        {
            VolumeMissing = true;
            archive_set_error(A, EIO, "a volume the member goes on in is missing");
        }
        return false;
    }

    // Failure with the library's words.
    Status Fail(Status S)
    {
        Failed = true;
        const char *words = Library ? archive_error_string(Library) : nullptr;
        std::lock_guard<std::mutex> hold(Lock);
        Error = words ? words : "";
        return VolumeMissing ? Status::NeedVolume : S;
    }

    Status Open(const BytesOpener &OpenBytes)
    {
        if (Library)
            archive_read_free(Library);
        Library = nullptr;
        NextIndex = 0;
        Position = 0;
        Volume = 0;
        VolumeMissing = false;
        Failed = false;
        Bytes = InFile();
        if (!OpenBytes(Bytes))
            return Status::OpenError;
        Library = archive_read_new();
        if (!Library)
            return Status::BadData;
        archive_read_support_format_rar(Library);
        archive_read_support_format_rar5(Library);
        archive_read_set_read_callback(Library, ReadBytes);
        archive_read_set_skip_callback(Library, SkipBytes);
        // Offsets in a volume set would have to count the volumes before: the RAR readers seek
        // only for random access to a member's data, which is not used here.
        if (!Volumes)
            archive_read_set_seek_callback(Library, SeekBytes);
        archive_read_set_callback_data(Library, this);
        if (archive_read_open1(Library) != ARCHIVE_OK)
            return Fail(Status::BadData);
        return Status::Ok;
    }

    // Hands a block to the caller and waits until it took it; false when it asked to stop.
    bool Deliver(size_t Count)
    {
        std::unique_lock<std::mutex> hold(Lock);
        Ready = Count;
        Changed.notify_all();
        Changed.wait(hold, [this] { return Ready == 0 || StopAsked; });
        return !StopAsked;
    }

    // The worker's job: find the member and read its data through.
    Status Run(const BytesOpener &OpenBytes, size_t Index, const Member &M)
    {
        if (!Library || Failed || Index < NextIndex)
        {
            const Status s = Open(OpenBytes);
            if (s != Status::Ok)
                return s;
        }
        archive_entry *entry = nullptr;
        while (NextIndex <= Index)
        {
            const int r = archive_read_next_header(Library, &entry);
            ++Steps;
            if (r == ARCHIVE_EOF || r < ARCHIVE_WARN)
                return Fail(Status::BadData);
            ++NextIndex;
        }
        if (archive_entry_filetype(entry) == AE_IFDIR ||
            (archive_entry_size_is_set(entry) && uint64_t(archive_entry_size(entry)) != M.Size))
        {
            std::lock_guard<std::mutex> hold(Lock);
            Error = "the member is not where the walk found it";
            return Status::BadData;
        }
        if (archive_entry_is_encrypted(entry))
            return Status::Encrypted;
        uint64_t total = 0;
        while (true)
        {
            const la_ssize_t n = archive_read_data(Library, Output.data(), Output.size());
            ++Steps;
            if (n < 0)
                return Fail(Status::BadData);
            if (n == 0)
            {
                // The library may take a volume that could not be had for the end of the set
                // and end the member short.
                if (VolumeMissing && total != M.Size)
                    return Fail(Status::BadData);
                return Status::Ok;
            }
            total += uint64_t(n);
            if (total > M.Size)
            {
                // More than the header promised: never pass it on.
                Failed = true;
                std::lock_guard<std::mutex> hold(Lock);
                Error = "the member unpacks to more than its size";
                return Status::BadData;
            }
            if (!Deliver(size_t(n)))
                return Status::Stopped;
        }
    }
};

RarUnpacker::RarUnpacker(BytesOpener OpenBytes, std::chrono::milliseconds StallLimit)
    : OpenBytes_(std::move(OpenBytes)), StallLimit_(StallLimit)
{
}

RarUnpacker::~RarUnpacker() = default;

Status RarUnpacker::Unpack(size_t Index, const Member &M, const DataSink &Sink)
{
    LastError_.clear();
    if (Abandoned_)
    {
        LastError_ = "the unpacking of an earlier member did not end";
        return Status::BadData;
    }
    if (!Session_)
    {
        Session_ = std::make_shared<Session>();
        Session_->Volumes = static_cast<bool>(NextVolume_);
    }
    std::shared_ptr<Session> s = Session_;
    {
        std::lock_guard<std::mutex> hold(s->Lock);
        s->Ready = 0;
        s->Done = false;
        s->StopAsked = false;
        s->Error.clear();
    }

    std::thread worker([s, open = OpenBytes_, Index, M] {
        const Status result = s->Run(open, Index, M);
        std::lock_guard<std::mutex> hold(s->Lock);
        s->Result = result;
        s->Done = true;
        s->Changed.notify_all();
    });

    using Clock = std::chrono::steady_clock;
    uint64_t seenSteps = s->Steps;
    Clock::time_point lastStep = Clock::now();
    std::unique_lock<std::mutex> hold(s->Lock);
    while (true)
    {
        s->Changed.wait_for(hold, std::chrono::milliseconds(50), [&] {
            return s->Ready != 0 || s->Done || (s->WantedVolume != 0 && !s->VolumeAnswered);
        });
        if (s->WantedVolume != 0 && !s->VolumeAnswered)
        {
            // The caller's thread opens it: finding a volume may mean asking the user.
            const size_t wanted = s->WantedVolume;
            hold.unlock();
            InFile next;
            const Status found = NextVolume_ ? NextVolume_(wanted, next) : Status::End;
            hold.lock();
            s->VolumeBytes = std::move(next);
            s->VolumeResult = found;
            s->VolumeAnswered = true;
            s->Changed.notify_all();
            seenSteps = s->Steps;
            lastStep = Clock::now();
            continue;
        }
        if (s->Ready != 0)
        {
            const size_t n = s->Ready;
            hold.unlock();
            const bool goOn = !Sink || Sink(s->Output.data(), n);
            hold.lock();
            s->Ready = 0;
            if (!goOn)
                s->StopAsked = true;
            s->Changed.notify_all();
            seenSteps = s->Steps;
            lastStep = Clock::now();
            continue;
        }
        if (s->Done)
            break;
        const uint64_t steps = s->Steps;
        if (steps != seenSteps)
        {
            seenSteps = steps;
            lastStep = Clock::now();
        }
        else if (Clock::now() - lastStep >= StallLimit_)
        {
            // The library is stuck: leave the worker to itself with everything it holds.
            s->Abandoned = true;
            s->StopAsked = true;
            s->Changed.notify_all();
            hold.unlock();
            worker.detach();
            Session_.reset();
            Abandoned_ = true;
            LastError_ = "the archive's data does not unpack (the library stopped making progress)";
            return Status::BadData;
        }
    }
    const Status result = s->Result;
    LastError_ = s->Error;
    hold.unlock();
    worker.join();
    return result;
}

} // namespace arc
