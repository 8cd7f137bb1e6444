// Another program on the clipboard and in drag and drop, for the paste, copy and drop tests of
// the main window: it puts a file list on the clipboard as the shell does, reads what the window
// put there and writes it down, or drags a file list onto a point of the screen.
//
//   clipboard_peer put <effect> <path>...   CF_HDROP and "Preferred DropEffect" (1 copy, 2 move)
//   clipboard_peer get <output file>        one line per file, then "effect=<n>" and a line per
//                                           shell format found ("idlist", "filenamemap")
//   clipboard_peer drag <x> <y> <allowed> <path>...
//                                           an OLE drag of CF_HDROP with the left button, dropped
//                                           at the screen point; the exit code is the effect the
//                                           target reported (0..7), 20 when nothing was dropped
//   clipboard_peer rdrag <x> <y> <allowed> <path>...
//                                           the same with the right button
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ole2.h>
#include <shlobj.h>
#include <string>
#include <vector>

namespace
{

bool OpenClipboardRetrying()
{
    for (int i = 0; i < 100; ++i)
    {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(20);
    }
    return false;
}

// The dropped files as a DROPFILES block in movable memory.
HGLOBAL MakeDropFiles(const std::vector<std::string> &Files)
{
    std::size_t size = sizeof(DROPFILES) + 1;
    for (const std::string &f : Files)
        size += f.size() + 1;
    HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto *header = static_cast<DROPFILES *>(GlobalLock(drop));
    header->pFiles = sizeof(DROPFILES);
    char *p = reinterpret_cast<char *>(header) + sizeof(DROPFILES);
    for (const std::string &f : Files)
    {
        std::memcpy(p, f.c_str(), f.size() + 1);
        p += f.size() + 1;
    }
    GlobalUnlock(drop);
    return drop;
}

int Put(DWORD Effect, const std::vector<std::string> &Files)
{
    HGLOBAL drop = MakeDropFiles(Files);
    HGLOBAL effect = GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD));
    *static_cast<DWORD *>(GlobalLock(effect)) = Effect;
    GlobalUnlock(effect);
    if (!OpenClipboardRetrying())
        return 2;
    EmptyClipboard();
    SetClipboardData(CF_HDROP, drop);
    SetClipboardData(RegisterClipboardFormatA("Preferred DropEffect"), effect);
    CloseClipboard();
    return 0;
}

int Get(const char *Output)
{
    if (!OpenClipboardRetrying())
        return 2;
    std::string text;
    if (HANDLE drop = GetClipboardData(CF_HDROP))
    {
        const UINT count = DragQueryFileA(static_cast<HDROP>(drop), 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i)
        {
            char name[MAX_PATH] = {};
            DragQueryFileA(static_cast<HDROP>(drop), i, name, MAX_PATH);
            text += std::string(name) + "\n";
        }
    }
    if (HANDLE effect = GetClipboardData(RegisterClipboardFormatA("Preferred DropEffect")))
    {
        text += "effect=" + std::to_string(*static_cast<DWORD *>(GlobalLock(effect))) + "\n";
        GlobalUnlock(effect);
    }
    if (IsClipboardFormatAvailable(RegisterClipboardFormatA("Shell IDList Array")))
        text += "idlist\n";
    if (IsClipboardFormatAvailable(RegisterClipboardFormatA("FileNameMap")))
        text += "filenamemap\n";
    CloseClipboard();
    FILE *out = std::fopen(Output, "wb");
    if (!out)
        return 3;
    std::fputs(text.c_str(), out);
    std::fclose(out);
    return 0;
}

// A data object offering one format, CF_HDROP, as the shell's does for files.
class FileData : public IDataObject
{
  public:
    explicit FileData(std::vector<std::string> Files) : FFiles(std::move(Files)) {}

    STDMETHODIMP QueryInterface(REFIID Id, void **Object) override
    {
        if (Id == IID_IUnknown || Id == IID_IDataObject)
        {
            *Object = static_cast<IDataObject *>(this);
            AddRef();
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++FRefs; }
    STDMETHODIMP_(ULONG) Release() override { return --FRefs; } // lives on main's stack

    STDMETHODIMP GetData(FORMATETC *Format, STGMEDIUM *Medium) override
    {
        if (QueryGetData(Format) != S_OK)
            return DV_E_FORMATETC;
        Medium->tymed = TYMED_HGLOBAL;
        Medium->hGlobal = MakeDropFiles(FFiles);
        Medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC *, STGMEDIUM *) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC *Format) override
    {
        return Format->cfFormat == CF_HDROP && (Format->tymed & TYMED_HGLOBAL) ? S_OK
                                                                               : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC *, FORMATETC *Out) override
    {
        Out->ptd = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetData(FORMATETC *, STGMEDIUM *, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD Direction, IEnumFORMATETC **Enum) override
    {
        if (Direction != DATADIR_GET)
            return E_NOTIMPL;
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SHCreateStdEnumFmtEtc(1, &format, Enum);
    }
    STDMETHODIMP DAdvise(FORMATETC *, DWORD, IAdviseSink *, DWORD *) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA **) override { return OLE_E_ADVISENOTSUPPORTED; }

  private:
    std::vector<std::string> FFiles;
    ULONG FRefs = 1;
};

// Holds the drag over the target for a few rounds of the drag loop (so that the target sees
// the drag enter and move), then lets go.
class HoldThenDrop : public IDropSource
{
  public:
    STDMETHODIMP QueryInterface(REFIID Id, void **Object) override
    {
        if (Id == IID_IUnknown || Id == IID_IDropSource)
        {
            *Object = static_cast<IDropSource *>(this);
            AddRef();
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP QueryContinueDrag(BOOL Escape, DWORD) override
    {
        if (Escape)
            return DRAGDROP_S_CANCEL;
        return ++FRounds < 6 ? S_OK : DRAGDROP_S_DROP;
    }
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

  private:
    int FRounds = 0;
};

int Drag(int X, int Y, DWORD Allowed, const std::vector<std::string> &Files, BYTE Button)
{
    if (FAILED(OleInitialize(nullptr)))
        return 30;
    SetCursorPos(X, Y);
    // The drag loop reads the buttons from this thread's key state: a left-button drag, without
    // pressing a button over anybody's window.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[Button] = 0x80;
    SetKeyboardState(keys);
    FileData data(Files);
    HoldThenDrop source;
    DWORD effect = 0;
    const HRESULT result = DoDragDrop(&data, &source, Allowed, &effect);
    keys[Button] = 0;
    SetKeyboardState(keys);
    OleUninitialize();
    return result == DRAGDROP_S_DROP ? static_cast<int>(effect) : 20;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "get") == 0)
        return Get(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "put") == 0)
        return Put(static_cast<DWORD>(std::atoi(argv[2])),
                   std::vector<std::string>(argv + 3, argv + argc));
    const bool right = argc >= 2 && std::strcmp(argv[1], "rdrag") == 0;
    if (argc >= 6 && (right || std::strcmp(argv[1], "drag") == 0))
        return Drag(std::atoi(argv[2]), std::atoi(argv[3]), static_cast<DWORD>(std::atoi(argv[4])),
                    std::vector<std::string>(argv + 5, argv + argc),
                    right ? VK_RBUTTON : VK_LBUTTON);
    std::fprintf(stderr, "usage: clipboard_peer put <effect> <path>... | get <file> | [r]drag "
                         "<x> <y> <allowed> <path>...\n");
    return 1;
}
