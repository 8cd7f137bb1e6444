// The ZIP and ARJ readers' byte source over an open file.
#pragma once

#include "operations/Zipdirectory.h"

#include <windows.h>

namespace ZipDirectory
{

class TFileSource : public TByteSource
{
  public:
    explicit TFileSource(HANDLE File) : FFile(File) {}
    uint64_t Size() const override;
    bool ReadAt(uint64_t Offset, void *Buffer, uint32_t Count, uint32_t &Got) override;

  private:
    HANDLE FFile;
};

} // namespace ZipDirectory
