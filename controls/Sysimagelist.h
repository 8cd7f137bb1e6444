// TSysImageList: the icons of the file list in one size (16 x 16 for the list view, 32 x 32 for
// the icon view). It borrows the shell's system image list, keeps a cache from file extension to
// system image index so that a folder costs about one shell call per distinct extension, and
// holds the list's own images (the up-arrow of the parent entry).
//
// Image index values kept in an entry (TFile::ImageIndex): -1 not known yet; 0 up to
// OwnImageBase - 1 an index into the system image list; OwnImageBase and above an own image,
// number 0x7FFFFFFF - value (so OwnImage(0) == 0x7FFFFFFF is the up-arrow).
//
// Lifetime: the system image list belongs to the shell and is shared by every program; it is
// only borrowed (a TImageList with ShareImages) and never destroyed here. The own image list
// is owned and destroyed with the object.
#pragma once

#include "controls/Files.h"
#include "framework/Handles.h"
#include "framework/ImgList.h"

#include <windows.h>
#include <shellapi.h>
#include <unordered_map>

class TSysImageList : public TObject
{
  public:
    static constexpr int OwnImageBase = 0x7FFFFF9C;
    // The image index value of own image Number.
    static constexpr int OwnImage(int Number) { return 0x7FFFFFFF - Number; }
    static constexpr bool IsOwnImage(int ImageIndex) { return ImageIndex >= OwnImageBase; }
    // Own image 0: the parent entry's up-arrow.
    static constexpr int UpImage = 0x7FFFFFFF;

    explicit TSysImageList(bool Large);
    ~TSysImageList() override;

    bool Large() const { return FLarge; }
    // Width and height of the images: 16 or 32.
    int ImageSize() const { return FLarge ? 32 : 16; }
    // The shell's list; nullptr when the shell gave none.
    HIMAGELIST SystemHandle() { return FSystem.HandleAllocated() ? FSystem.Handle() : nullptr; }
    HIMAGELIST OwnHandle() const { return FOwn.get(); }
    // Number of extensions cached so far.
    int CacheCount() const { return static_cast<int>(FCache.size()); }

    // The system image index for Path, or -1 when the shell has none. FolderStyle: folders and
    // drive roots (a path that is not a real file gets the closed-folder image whatever its
    // name). Files that carry their own icons (.EXE, .LNK, .ICO, .CUR, .ANI, .SCR) are asked for
    // one by one when real; every other file, and every file that is not real (an archive
    // member), goes by its extension through the cache.
    int GetIconIndex(const AnsiString &Path, bool FolderStyle, bool RealFile);

    // Draws Item's image (its ImageIndex) at (X, Y) on Dc: the selection blend when Focused,
    // the shortcut arrow or share hand overlay from its shell attributes, faded toward white
    // when it is hidden or dimmed. An index the lists do not hold draws nothing.
    void Draw(HDC Dc, const TFile &Item, bool Focused, int X, int Y);

    // The one way the list (and the file list control) asks the shell about a file:
    // SHGetFileInfoA. Virtual so that tests can count and answer the calls.
    virtual DWORD_PTR ShellFileInfo(const char *Path, DWORD Attributes, SHFILEINFOA &Info,
                                    UINT Flags);

  private:
    // The system image index the shell gives for Path, or -1.
    int QueryIndex(const AnsiString &Path, DWORD Attributes, UINT Flags);

    // Upper-case extension with its dot ("" for none) -> system image index. Never cleared:
    // the system list keeps its indexes for the life of the process.
    std::unordered_map<AnsiString, int> FCache;
    TImageList FSystem{nullptr};
    vcl::ImageListHandle FOwn;
    bool FLarge;
};
