// Another program on the clipboard, for the paste and copy tests of the main window: it puts a
// file list there as the shell does, or reads what the window put there and writes it down.
//
//   clipboard_peer put <effect> <path>...   CF_HDROP and "Preferred DropEffect" (1 copy, 2 move)
//   clipboard_peer get <output file>        one line per file, then "effect=<n>" and a line per
//                                           shell format found ("idlist", "filenamemap")
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>
#include <shlobj.h>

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

int Put(DWORD Effect, const std::vector<std::string> &Files)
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

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "get") == 0)
        return Get(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "put") == 0)
        return Put(static_cast<DWORD>(std::atoi(argv[2])),
                   std::vector<std::string>(argv + 3, argv + argc));
    std::fprintf(stderr, "usage: clipboard_peer put <effect> <path>... | get <file>\n");
    return 1;
}
