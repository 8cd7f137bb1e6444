// A file system for the engines that fails one chosen call, for tests that walk a run through
// every point where a file call can go wrong.
#pragma once

#include "operations/Filesystem.h"

#include <windows.h>
#include <cstdint>

namespace fwtest
{

// Fails the FailAt-th call that reads or changes file data, lists a folder or asks a file's size
// (once, with ERROR_WRITE_FAULT); counts them all, so that a test knows when a run had no call
// left to fail. Paths below OtherVolume are reported on another volume, so that a move
// there copies and deletes.
class FailingFileSystem : public TFileSystem
{
  public:
    int FailAt = -1;
    int Calls = 0;
    AnsiString OtherVolume;

    HANDLE OpenRead(const AnsiString &Path) override
    {
        return Fail() ? INVALID_HANDLE_VALUE : TFileSystem::OpenRead(Path);
    }
    HANDLE CreateNew(const AnsiString &Path) override
    {
        return Fail() ? INVALID_HANDLE_VALUE : TFileSystem::CreateNew(Path);
    }
    bool Read(HANDLE File, void *Buffer, DWORD Count, DWORD &Got) override
    {
        Got = 0;
        return !Fail() && TFileSystem::Read(File, Buffer, Count, Got);
    }
    bool Write(HANDLE File, const void *Buffer, DWORD Count, DWORD &Put) override
    {
        // A write that fails may have put part of the block.
        if (Fail())
        {
            Put = 0;
            if (Count > 1)
                TFileSystem::Write(File, Buffer, Count / 2, Put);
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        return TFileSystem::Write(File, Buffer, Count, Put);
    }
    bool Close(HANDLE File) override
    {
        // The handle goes either way; the failure says the data may not be on disk.
        const bool failed = Fail();
        const bool closed = TFileSystem::Close(File);
        if (failed)
            SetLastError(ERROR_WRITE_FAULT);
        return closed && !failed;
    }
    bool GetSize(HANDLE File, std::uint64_t &Size) override
    {
        return !Fail() && TFileSystem::GetSize(File, Size);
    }
    bool SetLastWriteTime(HANDLE File, const FILETIME &Time) override
    {
        return !Fail() && TFileSystem::SetLastWriteTime(File, Time);
    }
    bool RemoveFile(const AnsiString &Path) override
    {
        return !Fail() && TFileSystem::RemoveFile(Path);
    }
    bool RenameFile(const AnsiString &From, const AnsiString &To, bool Replace) override
    {
        return !Fail() && TFileSystem::RenameFile(From, To, Replace);
    }
    bool RenameOpenFile(HANDLE File, const AnsiString &To, bool Replace) override
    {
        return !Fail() && TFileSystem::RenameOpenFile(File, To, Replace);
    }
    HANDLE OpenFolder(const AnsiString &Path) override
    {
        return Fail() ? INVALID_HANDLE_VALUE : TFileSystem::OpenFolder(Path);
    }
    HANDLE CreateNewIn(HANDLE Folder, const AnsiString &Name) override
    {
        return Fail() ? INVALID_HANDLE_VALUE : TFileSystem::CreateNewIn(Folder, Name);
    }
    bool SetAttributes(const AnsiString &Path, DWORD Attributes) override
    {
        return !Fail() && TFileSystem::SetAttributes(Path, Attributes);
    }
    bool CreateFolder(const AnsiString &Path) override
    {
        return !Fail() && TFileSystem::CreateFolder(Path);
    }
    bool RemoveFolder(const AnsiString &Path) override
    {
        return !Fail() && TFileSystem::RemoveFolder(Path);
    }
    // The listing can fail at its start or before any entry (a folder read that breaks off).
    DWORD ListFolder(const AnsiString &Folder, const Fileutil::TEntryFunc &Fn) override
    {
        if (Fail())
            return ERROR_WRITE_FAULT;
        bool broken = false;
        const DWORD result =
            TFileSystem::ListFolder(Folder, [&](const Fileutil::TFolderEntry &Entry) {
                if (Fail())
                {
                    broken = true;
                    return false;
                }
                return Fn(Entry);
            });
        return broken ? ERROR_WRITE_FAULT : result;
    }
    bool GetIdentity(const AnsiString &Path, TFileIdentity &Identity) override
    {
        if (!TFileSystem::GetIdentity(Path, Identity))
            return false;
        if (!OtherVolume.empty() && Path.compare(0, OtherVolume.size(), OtherVolume) == 0)
            Identity.Volume ^= 0x5a5a;
        return true;
    }

  private:
    bool Fail()
    {
        if (++Calls != FailAt)
            return false;
        SetLastError(ERROR_WRITE_FAULT);
        return true;
    }
};

} // namespace fwtest
