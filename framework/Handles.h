// Owners for Win32 handles and COM pointers: each kind of handle has exactly one owner type.
// They are move-only, give the raw handle only through get(), and never convert implicitly.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <utility>

namespace vcl
{

template <class Traits> class UniqueHandle
{
  public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : h_(h) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle &&o) noexcept : h_(o.release()) {}
    UniqueHandle &operator=(UniqueHandle &&o) noexcept
    {
        if (this != &o)
            reset(o.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle &) = delete;
    UniqueHandle &operator=(const UniqueHandle &) = delete;

    Handle get() const { return h_; }
    bool valid() const { return Traits::Valid(h_); }
    explicit operator bool() const { return valid(); }
    Handle release() { return std::exchange(h_, Traits::Invalid()); }
    void reset(Handle h = Traits::Invalid())
    {
        if (Traits::Valid(h_))
            Traits::Close(h_);
        h_ = h;
    }

  private:
    Handle h_ = Traits::Invalid();
};

struct FindTraits
{
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static bool Valid(Handle h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(Handle h) { ::FindClose(h); }
};
// A search from FindFirstFileA.
using FindHandle = UniqueHandle<FindTraits>;

struct KernelTraits
{
    using Handle = HANDLE;
    static Handle Invalid() { return nullptr; }
    static bool Valid(Handle h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(Handle h) { ::CloseHandle(h); }
};
// Files, events, threads, processes: anything closed with CloseHandle.
using KernelHandle = UniqueHandle<KernelTraits>;

struct ChangeNotificationTraits
{
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static bool Valid(Handle h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(Handle h) { ::FindCloseChangeNotification(h); }
};
using ChangeNotificationHandle = UniqueHandle<ChangeNotificationTraits>;

struct LibraryTraits
{
    using Handle = HMODULE;
    static Handle Invalid() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::FreeLibrary(h); }
};
using LibraryHandle = UniqueHandle<LibraryTraits>;

template <class T> struct GdiTraits
{
    using Handle = T;
    static Handle Invalid() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DeleteObject(h); }
};
using FontHandle = UniqueHandle<GdiTraits<HFONT>>;
using BrushHandle = UniqueHandle<GdiTraits<HBRUSH>>;
using PenHandle = UniqueHandle<GdiTraits<HPEN>>;
using BitmapHandle = UniqueHandle<GdiTraits<HBITMAP>>;
using RegionHandle = UniqueHandle<GdiTraits<HRGN>>;

struct MemoryDcTraits
{
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DeleteDC(h); }
};
// A DC made with CreateCompatibleDC (window DCs are released, see WindowDc).
using MemoryDcHandle = UniqueHandle<MemoryDcTraits>;

// A window's DC from GetDC, released to its window.
class WindowDc
{
  public:
    explicit WindowDc(HWND wnd) : wnd_(wnd), dc_(::GetDC(wnd)) {}
    ~WindowDc()
    {
        if (dc_)
            ::ReleaseDC(wnd_, dc_);
    }
    WindowDc(const WindowDc &) = delete;
    WindowDc &operator=(const WindowDc &) = delete;
    HDC get() const { return dc_; }

  private:
    HWND wnd_;
    HDC dc_;
};

struct MenuTraits
{
    using Handle = HMENU;
    static Handle Invalid() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DestroyMenu(h); }
};
using MenuHandle = UniqueHandle<MenuTraits>;

struct ImageListTraits
{
    using Handle = HIMAGELIST;
    static Handle Invalid() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::ImageList_Destroy(h); }
};
using ImageListHandle = UniqueHandle<ImageListTraits>;

struct IconTraits
{
    using Handle = HICON;
    static Handle Invalid() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DestroyIcon(h); }
};
using IconHandle = UniqueHandle<IconTraits>;

// A COM interface pointer holding one reference.
template <class T> class ComPtr
{
  public:
    ComPtr() = default;
    explicit ComPtr(T *p) : p_(p) {} // adopts the reference
    ~ComPtr() { reset(); }
    ComPtr(ComPtr &&o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr &operator=(ComPtr &&o) noexcept
    {
        if (this != &o)
        {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    ComPtr(const ComPtr &) = delete;
    ComPtr &operator=(const ComPtr &) = delete;

    T *get() const { return p_; }
    T *operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For out-parameters: releases what is held and hands out the slot.
    T **put()
    {
        reset();
        return &p_;
    }
    void **put_void() { return reinterpret_cast<void **>(put()); }
    T *release() { return std::exchange(p_, nullptr); }
    void reset()
    {
        if (p_)
            std::exchange(p_, nullptr)->Release();
    }

  private:
    T *p_ = nullptr;
};

// Switches the system's critical-error boxes off for its lifetime, so that a drive without a
// medium gives an error code instead of an "insert a disk" box, and restores the old mode.
class ErrorModeScope
{
  public:
    ErrorModeScope() : old_(::SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    ~ErrorModeScope() { ::SetErrorMode(old_); }
    ErrorModeScope(const ErrorModeScope &) = delete;
    ErrorModeScope &operator=(const ErrorModeScope &) = delete;

  private:
    UINT old_;
};

} // namespace vcl
