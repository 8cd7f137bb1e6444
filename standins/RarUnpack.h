// The compressed members of a RAR 4 or RAR 5 archive, unpacked by libarchive (built from its
// source with the stand-ins). The member walk and the stored members stay with RarReader; this
// part only produces the unpacked bytes of one member at a time, in archive order, so a solid
// archive is decoded once from start to end.
//
// The library runs on a worker thread of its own. The caller's thread waits for its blocks and
// watches that it keeps going: when the library neither reads from the archive nor returns
// data for StallLimit, the member ends as damaged data, the worker is left to itself (it owns
// everything it touches) and every later member of this archive is refused the same way. So a
// damaged archive can never hang the caller, whatever the library does with it. The caller's
// sink (file writes, progress callbacks) always runs on the caller's thread.
//
// A volume set is read as one stream: when the library reads past the end of a volume, the
// worker asks the caller's thread for the next one (which may ask the user for it) and goes on
// with its bytes; the library's RAR readers find the member's next part there themselves.
#pragma once

#include "standins/ArchiveReader.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace arc
{

class RarUnpacker
{
  public:
    // OpenBytes gives the archive's bytes (called again when the library has to start over).
    using BytesOpener = std::function<bool(InFile &File)>;
    explicit RarUnpacker(BytesOpener OpenBytes,
                         std::chrono::milliseconds StallLimit = std::chrono::seconds(5));
    ~RarUnpacker();
    // Opens volume Volume (from 1: the one after the archive OpenBytes gives) of the set, on the
    // caller's thread: Ok, End when the one before it is the last, or NeedVolume when it cannot
    // be had.
    using VolumeOpener = std::function<Status(size_t Volume, InFile &File)>;
    // Reads the archive as a volume set, going on in the volumes NextVolume gives.
    void ReadVolumes(VolumeOpener NextVolume) { NextVolume_ = std::move(NextVolume); }
    RarUnpacker(const RarUnpacker &) = delete;
    RarUnpacker &operator=(const RarUnpacker &) = delete;

    // Sends the unpacked bytes of the member that is the Index-th file header of the archive
    // (counted from 0, as the walk returns them) to Sink, in order. M is that member as the walk
    // read it: its size must match what the library finds there. Ok when the library delivered
    // the whole member; BadData for damaged data, a mismatch or a stalled library; NeedVolume
    // when a volume it goes on in could not be had; Stopped when Sink returned false. Length and
    // CRC are the caller's to check.
    Status Unpack(size_t Index, const Member &M, const DataSink &Sink);

    // The library's own words for the last failure ("" when it gave none).
    const std::string &LastError() const { return LastError_; }
    // True once a stalled worker was left running: the code it runs must stay loaded.
    bool LeftWorkerRunning() const { return Abandoned_; }

  private:
    struct Session;
    BytesOpener OpenBytes_;
    VolumeOpener NextVolume_;
    std::chrono::milliseconds StallLimit_;
    std::shared_ptr<Session> Session_;
    std::string LastError_;
    bool Abandoned_ = false;
};

} // namespace arc
