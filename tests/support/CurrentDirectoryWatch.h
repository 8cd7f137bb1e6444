// Notes every change of the process's current directory that the code linked into the test
// executable asks for while the watch lives: the calls to SetCurrentDirectoryA and
// SetCurrentDirectoryW, with their paths. A walk that changed the directory and put it back
// before it returned looks the same from outside; this sees it.
//
// How it works: each call of a kernel32 function goes through the executable's import address
// table. The watch writes its own functions into the two slots (they note the call and pass it
// on) and writes the old addresses back when it ends. Calls made inside system DLLs do not pass
// through the slots and are not seen. One watch at a time, on the test's thread.
#pragma once

#include <windows.h>
#include <cstring>
#include <string>
#include <vector>

namespace fwtest
{

class CurrentDirectoryWatch
{
  public:
    CurrentDirectoryWatch()
    {
        Current() = this;
        void *a = reinterpret_cast<void *>(&NoteA);
        void *w = reinterpret_cast<void *>(&NoteW);
        FPatched = Swap(a, w);
        FOriginalA = reinterpret_cast<TSetA>(a);
        FOriginalW = reinterpret_cast<TSetW>(w);
    }
    ~CurrentDirectoryWatch()
    {
        void *a = reinterpret_cast<void *>(FOriginalA);
        void *w = reinterpret_cast<void *>(FOriginalW);
        if (FPatched)
            Swap(a, w);
        Current() = nullptr;
    }
    CurrentDirectoryWatch(const CurrentDirectoryWatch &) = delete;
    CurrentDirectoryWatch &operator=(const CurrentDirectoryWatch &) = delete;

    // Whether a slot was found to watch: without one the watch would see nothing.
    bool Watching() const { return FPatched; }
    // The paths asked for, in order (wide ones converted to the code page).
    const std::vector<std::string> &Calls() const { return FCalls; }

  private:
    using TSetA = BOOL(WINAPI *)(LPCSTR);
    using TSetW = BOOL(WINAPI *)(LPCWSTR);

    static CurrentDirectoryWatch *&Current()
    {
        static CurrentDirectoryWatch *watch = nullptr;
        return watch;
    }
    static BOOL WINAPI NoteA(LPCSTR Path)
    {
        CurrentDirectoryWatch *watch = Current();
        watch->FCalls.push_back(Path ? Path : "");
        return watch->FOriginalA(Path);
    }
    static BOOL WINAPI NoteW(LPCWSTR Path)
    {
        CurrentDirectoryWatch *watch = Current();
        char narrow[MAX_PATH * 2] = "";
        if (Path)
            WideCharToMultiByte(CP_ACP, 0, Path, -1, narrow, sizeof narrow, "?", nullptr);
        watch->FCalls.push_back(narrow);
        return watch->FOriginalW(Path);
    }

    // Exchanges A and W with what the executable's slots of the two functions hold; true when
    // a slot was found. A slot that is not there leaves its argument as it was.
    static bool Swap(void *&A, void *&W)
    {
        auto *base = reinterpret_cast<BYTE *>(GetModuleHandleA(nullptr));
        const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
        const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY &imports =
            nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (imports.VirtualAddress == 0)
            return false;
        bool found = false;
        for (auto *module =
                 reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
             module->Name != 0; ++module)
        {
            if (lstrcmpiA(reinterpret_cast<const char *>(base + module->Name), "kernel32.dll") != 0)
                continue;
            // The names are in the lookup table; the address table holds what the loader bound.
            const DWORD lookup =
                module->OriginalFirstThunk ? module->OriginalFirstThunk : module->FirstThunk;
            auto *name = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + lookup);
            auto *slot = reinterpret_cast<IMAGE_THUNK_DATA *>(base + module->FirstThunk);
            for (; name->u1.AddressOfData != 0; ++name, ++slot)
            {
                if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal) || !module->OriginalFirstThunk)
                    continue;
                const char *function = reinterpret_cast<const char *>(
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + name->u1.AddressOfData)
                        ->Name);
                void **with = std::strcmp(function, "SetCurrentDirectoryA") == 0   ? &A
                              : std::strcmp(function, "SetCurrentDirectoryW") == 0 ? &W
                                                                                   : nullptr;
                DWORD old = 0;
                if (!with || !VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function,
                                             PAGE_READWRITE, &old))
                    continue;
                const ULONG_PTR held = slot->u1.Function;
                slot->u1.Function = reinterpret_cast<ULONG_PTR>(*with);
                *with = reinterpret_cast<void *>(held);
                VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
                found = true;
            }
        }
        return found;
    }

    bool FPatched = false;
    TSetA FOriginalA = nullptr;
    TSetW FOriginalW = nullptr;
    std::vector<std::string> FCalls;
};

} // namespace fwtest
