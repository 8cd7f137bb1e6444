// Owners for Win32 handles and COM pointers: each kind of handle has exactly one owner type.
// They are move-only, give the raw handle only through get(), and never convert implicitly.
// After them come the scope guards (locks, selections, paint, update brackets, modes, and
// ScopeExit for a one-off action): whatever a scope takes or changes is given back on every
// way out of it, exceptions included.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <exception>
#include <shtypes.h>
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
    // For out-parameters: closes what is held and hands out the slot.
    Handle *put()
    {
        reset();
        return &h_;
    }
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

struct ItemIdListTraits
{
    using Handle = LPITEMIDLIST;
    static Handle Invalid() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    // The shell allocates item id lists with the task allocator.
    static void Close(Handle h) { ::CoTaskMemFree(h); }
};
// An item id list that the shell made (or one made with the shell's allocator).
using ItemIdListHandle = UniqueHandle<ItemIdListTraits>;

// A kernel handle that was opened through a replaceable layer (a file system that tests fake,
// say) and is closed through the same layer: Closer::Close(HANDLE) returns false when closing
// failed.
template <class Closer> class SeamHandle
{
  public:
    SeamHandle(Closer &closer, HANDLE h) : closer_(closer), h_(h) {}
    ~SeamHandle() { Close(); }
    SeamHandle(const SeamHandle &) = delete;
    SeamHandle &operator=(const SeamHandle &) = delete;

    explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }
    void reset(HANDLE h)
    {
        Close();
        h_ = h;
    }
    // False when closing failed (for a written file: the data may not all be on disk).
    bool Close()
    {
        if (!*this)
            return true;
        return closer_.Close(std::exchange(h_, INVALID_HANDLE_VALUE));
    }

  private:
    Closer &closer_;
    HANDLE h_;
};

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
// Loading a library asks for the fault boxes to be off as well (SEM_NOGPFAULTERRORBOX).
class ErrorModeScope
{
  public:
    explicit ErrorModeScope(UINT mode = SEM_FAILCRITICALERRORS) : old_(::SetErrorMode(mode)) {}
    ~ErrorModeScope() { ::SetErrorMode(old_); }
    ErrorModeScope(const ErrorModeScope &) = delete;
    ErrorModeScope &operator=(const ErrorModeScope &) = delete;

  private:
    UINT old_;
};

// Keeps a global memory block locked for as long as it lives. Data() is null when the block is
// null or cannot be locked; Size() is what the system allocated (0 then), the only trustworthy
// bound for data that another program wrote.
class GlobalMemoryLock
{
  public:
    explicit GlobalMemoryLock(HGLOBAL block)
        : block_(block), data_(block ? ::GlobalLock(block) : nullptr),
          size_(data_ ? ::GlobalSize(block) : 0)
    {
    }
    ~GlobalMemoryLock()
    {
        if (data_)
            ::GlobalUnlock(block_);
    }
    GlobalMemoryLock(const GlobalMemoryLock &) = delete;
    GlobalMemoryLock &operator=(const GlobalMemoryLock &) = delete;

    void *Data() const { return data_; }
    SIZE_T Size() const { return size_; }

  private:
    HGLOBAL block_;
    void *data_;
    SIZE_T size_;
};

// A storage medium filled by IDataObject::GetData, given back with ReleaseStgMedium.
class StorageMedium
{
  public:
    StorageMedium() = default;
    ~StorageMedium()
    {
        if (filled_)
            ::ReleaseStgMedium(&medium_);
    }
    StorageMedium(const StorageMedium &) = delete;
    StorageMedium &operator=(const StorageMedium &) = delete;

    // Asks data for format; true when it gave a global memory block (GlobalBlock).
    bool Get(IDataObject *data, FORMATETC &format)
    {
        filled_ = SUCCEEDED(data->GetData(&format, &medium_));
        return GlobalBlock() != nullptr;
    }
    HGLOBAL GlobalBlock() const
    {
        return filled_ && medium_.tymed == TYMED_HGLOBAL ? medium_.hGlobal : nullptr;
    }

  private:
    STGMEDIUM medium_{};
    bool filled_ = false;
};

// COM for the calling thread, for as long as the object lives. Only an initialisation that
// succeeded (S_OK, or S_FALSE when the thread had it already) is paired with an uninitialise;
// RPC_E_CHANGED_MODE means the thread runs COM in another mode, which serves as well but is not
// ours to end.
class ComScope
{
  public:
    ComScope() : result_(::CoInitialize(nullptr)) {}
    ~ComScope()
    {
        if (SUCCEEDED(result_))
            ::CoUninitialize();
    }
    ComScope(const ComScope &) = delete;
    ComScope &operator=(const ComScope &) = delete;

    bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
    HRESULT Result() const { return result_; }

  private:
    HRESULT result_;
};

// One use of something counted by a pair of functions: Begin when made, End when it goes (a
// module that the first use sets up and the last one ends, say). Usable as a member.
template <void (*Begin)(), void (*End)()> class CountedUse
{
  public:
    CountedUse() { Begin(); }
    ~CountedUse() { End(); }
    CountedUse(const CountedUse &) = delete;
    CountedUse &operator=(const CountedUse &) = delete;
};

// An object selected into a DC for as long as this lives; the one it replaced is selected
// again, so that the DC never holds the object past its owner.
class SelectObjectScope
{
  public:
    SelectObjectScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(::SelectObject(dc, object)) {}
    ~SelectObjectScope()
    {
        if (old_)
            ::SelectObject(dc_, old_);
    }
    SelectObjectScope(const SelectObjectScope &) = delete;
    SelectObjectScope &operator=(const SelectObjectScope &) = delete;

  private:
    HDC dc_;
    HGDIOBJ old_;
};

// The painting of a window's invalid part: BeginPaint when made, EndPaint on every path.
class PaintScope
{
  public:
    explicit PaintScope(HWND wnd) : wnd_(wnd), dc_(::BeginPaint(wnd, &paint_)) {}
    ~PaintScope() { ::EndPaint(wnd_, &paint_); }
    PaintScope(const PaintScope &) = delete;
    PaintScope &operator=(const PaintScope &) = delete;

    HDC dc() const { return dc_; }
    const RECT &Area() const { return paint_.rcPaint; }

  private:
    HWND wnd_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// A bracket of two member functions of an object (BeginX ... EndX), closed on every path; the
// BeginUpdate/EndUpdate bracket has UpdateScope.
template <class T, void (T::*Begin)(), void (T::*End)()> class MemberBracket
{
  public:
    explicit MemberBracket(T &target) : target_(target) { (target_.*Begin)(); }
    ~MemberBracket() { (target_.*End)(); }
    MemberBracket(const MemberBracket &) = delete;
    MemberBracket &operator=(const MemberBracket &) = delete;

  private:
    T &target_;
};

// A property of an object set to a value for the scope's lifetime; the value it had is put back
// on every path.
template <class T, class V, V (T::*Get)() const, void (T::*Set)(V)> class PropertyScope
{
  public:
    PropertyScope(T &target, V value) : target_(target), old_((target.*Get)())
    {
        (target_.*Set)(value);
    }
    ~PropertyScope() { (target_.*Set)(old_); }
    PropertyScope(const PropertyScope &) = delete;
    PropertyScope &operator=(const PropertyScope &) = delete;

  private:
    T &target_;
    V old_;
};

// Runs an action when the scope is left, however it is left, unless Dismiss was called (the
// work the action would undo has been kept).
template <class F> class ScopeExit
{
  public:
    explicit ScopeExit(F action) : action_(std::move(action)) {}
    ~ScopeExit()
    {
        if (armed_)
            action_();
    }
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;
    void Dismiss() { armed_ = false; }

  private:
    F action_;
    bool armed_ = true;
};

} // namespace vcl
