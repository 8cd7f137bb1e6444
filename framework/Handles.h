// Owners for Win32 handles and COM pointers: each kind of handle has exactly one owner type.
// They are move-only, give the raw handle only through get(), and never convert implicitly.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <exception>
#include <string>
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

// --- Owners for services and controls: whole-window DCs, registry keys, global memory, the
// clipboard, the current directory and update brackets.

// A window's whole DC (frame included) from GetWindowDC, released to its window.
class WholeWindowDc
{
  public:
    explicit WholeWindowDc(HWND wnd) : wnd_(wnd), dc_(::GetWindowDC(wnd)) {}
    ~WholeWindowDc()
    {
        if (dc_)
            ::ReleaseDC(wnd_, dc_);
    }
    WholeWindowDc(const WholeWindowDc &) = delete;
    WholeWindowDc &operator=(const WholeWindowDc &) = delete;
    HDC get() const { return dc_; }

  private:
    HWND wnd_;
    HDC dc_;
};

struct RegistryKeyTraits
{
    using Handle = HKEY;
    static Handle Invalid() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::RegCloseKey(h); }
};
// A key from RegOpenKeyExA or RegCreateKeyExA.
using RegistryKeyHandle = UniqueHandle<RegistryKeyTraits>;

struct GlobalMemoryTraits
{
    using Handle = HGLOBAL;
    static Handle Invalid() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::GlobalFree(h); }
};
// A block from GlobalAlloc, freed unless it is handed on (release) to the clipboard or to OLE.
using GlobalMemoryHandle = UniqueHandle<GlobalMemoryTraits>;

// The clipboard, open while this lives (when OpenClipboard succeeded) and closed on every path.
class ClipboardScope
{
  public:
    explicit ClipboardScope(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}
    ~ClipboardScope()
    {
        if (open_)
            ::CloseClipboard();
    }
    ClipboardScope(const ClipboardScope &) = delete;
    ClipboardScope &operator=(const ClipboardScope &) = delete;
    bool IsOpen() const { return open_; }

  private:
    bool open_;
};

// Puts the process's current directory back when it goes out of scope, however the scope is
// left. Saved() is false when the directory could not be read, so it cannot be put back: code
// that is about to change it then should not start.
class CurrentDirectoryScope
{
  public:
    CurrentDirectoryScope()
    {
        // The current directory may be longer than MAX_PATH: ask for the size first.
        const DWORD size = ::GetCurrentDirectoryA(0, nullptr);
        if (size == 0)
            return;
        saved_.resize(size + 1);
        const DWORD length = ::GetCurrentDirectoryA(size + 1, saved_.data());
        saved_.resize(length != 0 && length <= size ? length : 0);
    }
    ~CurrentDirectoryScope()
    {
        if (!saved_.empty())
            ::SetCurrentDirectoryA(saved_.c_str());
    }
    CurrentDirectoryScope(const CurrentDirectoryScope &) = delete;
    CurrentDirectoryScope &operator=(const CurrentDirectoryScope &) = delete;
    bool Saved() const { return !saved_.empty(); }
    const std::string &Path() const { return saved_; }

  private:
    std::string saved_;
};

// Where an exception from the end of an update bracket goes (see UpdateScope); the program
// hands it to the application's exception display. Unset, it is dropped.
inline void (*UpdateScopeError)(std::exception_ptr) = nullptr;

// An update bracket (BeginUpdate ... EndUpdate) of any object that has the two, closed on every
// path. The destructor never throws: EndUpdate fires change events, and an exception from one
// of them would end the program when the scope is left by another exception. An exception
// from EndUpdate while no other is in flight goes to UpdateScopeError; one during unwinding is
// dropped so that the first one reaches the caller.
template <class T> class UpdateScope
{
  public:
    explicit UpdateScope(T &target) : target_(target), uncaught_(std::uncaught_exceptions())
    {
        target_.BeginUpdate();
    }
    ~UpdateScope() noexcept
    {
        try
        {
            target_.EndUpdate();
        }
        catch (...)
        {
            if (std::uncaught_exceptions() == uncaught_ && UpdateScopeError)
                UpdateScopeError(std::current_exception());
        }
    }
    UpdateScope(const UpdateScope &) = delete;
    UpdateScope &operator=(const UpdateScope &) = delete;

  private:
    T &target_;
    int uncaught_;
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
