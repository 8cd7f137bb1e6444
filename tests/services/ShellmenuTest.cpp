/*
 * Tests the shell context-menu helpers in Shellmenu, first against fake COM objects and then
 * against the real shell on a temporary folder. FakeFolder hands out FakeContextMenu from
 * GetUIObjectOf, and the menu writes into a shared MenuLog the id range, flags and verb it was
 * given. PopupChooser replaces the interactive popup through SetTrackPopupFunc, records what it
 * was shown and answers a fixed id; its destructor resets the seam with null. The fake tests check
 * how a chosen id becomes a command offset, that every COM reference is given back and which
 * requests are refused before the shell is asked.
 */
#include "services/Shellmenu.h"

#include "framework/StringList.h"
#include "services/Pidl.h"
#include "support/TempFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Pidl::TPIDLOwner;
using Shellmenu::ShellMenuFirstId;
using Shellmenu::ShellMenuLastId;

// ---- Fakes: a shell folder whose items' menu records what the shell would be asked ----------

struct MenuLog
{
    // Arguments of the last QueryContextMenu call; all stay zero when the menu was never queried.
    UINT First = 0, Last = 0, Flags = 0;
    int MenuItems = 0; // items the popup held after QueryContextMenu
    bool Invoked = false;
    bool VerbIsNumber = false;
    // Only one of VerbNumber and VerbText is filled per invoke, chosen by whether the verb arrived
    // as an integer or as a string.
    UINT VerbNumber = 0;
    std::string VerbText;
    DWORD Show = 0;
    HWND Window = nullptr;
};

// Refs starts at 1 and Release never deletes, so a test can check that Refs is back to 1 to prove
// that every reference the code under test took was released.
class FakeContextMenu : public IContextMenu2
{
  public:
    explicit FakeContextMenu(MenuLog &Log) : FLog(Log) {}
    LONG Refs = 1;
    // Set to false to make QueryInterface refuse IID_IContextMenu2 and so drive the failure path.
    bool OfferMenu2 = true;
    // Makes QueryContextMenu fail after logging its arguments but before adding any item.
    bool FailQuery = false;

    STDMETHODIMP QueryInterface(REFIID riid, void **ppv) override
    {
        *ppv = nullptr;
        // The same object answers for all three interfaces, with one AddRef per successful query,
        // so Refs counts the outstanding references.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IContextMenu) ||
            (OfferMenu2 && IsEqualIID(riid, IID_IContextMenu2)))
        {
            *ppv = static_cast<IContextMenu2 *>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++Refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        return static_cast<ULONG>(--Refs); // owned by the test
    }
    STDMETHODIMP QueryContextMenu(HMENU Menu, UINT, UINT First, UINT Last, UINT Flags) override
    {
        FLog.First = First;
        FLog.Last = Last;
        FLog.Flags = Flags;
        if (FailQuery)
            return E_FAIL;
        // Adds 25 items with ids First to First+24; the success code carries 25, the number of ids
        // used.
        for (UINT i = 0; i < 25; ++i)
            AppendMenuA(Menu, MF_STRING, First + i, "item");
        FLog.MenuItems = GetMenuItemCount(Menu);
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 25);
    }
    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO Info) override
    {
        FLog.Invoked = true;
        // A verb pointer that passes IS_INTRESOURCE is a command offset, not a string.
        FLog.VerbIsNumber = IS_INTRESOURCE(Info->lpVerb);
        if (FLog.VerbIsNumber)
            FLog.VerbNumber = static_cast<UINT>(reinterpret_cast<UINT_PTR>(Info->lpVerb));
        else
            FLog.VerbText = Info->lpVerb;
        FLog.Show = static_cast<DWORD>(Info->nShow);
        FLog.Window = Info->hwnd;
        // Fails unless cbSize is 36, so a test expecting true also checks the structure size the
        // caller filled in.
        return Info->cbSize == 36 ? S_OK : E_INVALIDARG;
    }
    STDMETHODIMP GetCommandString(UINT_PTR, UINT, UINT *, LPSTR, UINT) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP HandleMenuMsg(UINT, WPARAM, LPARAM) override { return S_OK; }

  private:
    MenuLog &FLog;
};

// AddRef and Release return constants and count nothing; the folder lives in the fixture.
class FakeFolder : public IShellFolder
{
  public:
    explicit FakeFolder(FakeContextMenu &Menu) : FMenu(Menu) {}
    int UIObjectCalls = 0;
    UINT LastCount = 0;

    STDMETHODIMP QueryInterface(REFIID riid, void **ppv) override
    {
        *ppv = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IShellFolder))
        {
            *ppv = this;
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG *, LPITEMIDLIST *, ULONG *) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP EnumObjects(HWND, DWORD, LPENUMIDLIST *) override { return E_NOTIMPL; }
    STDMETHODIMP BindToObject(LPCITEMIDLIST, LPBC, REFIID, void **) override { return E_NOTIMPL; }
    STDMETHODIMP BindToStorage(LPCITEMIDLIST, LPBC, REFIID, void **) override { return E_NOTIMPL; }
    STDMETHODIMP CompareIDs(LPARAM, LPCITEMIDLIST, LPCITEMIDLIST) override { return E_NOTIMPL; }
    STDMETHODIMP CreateViewObject(HWND, REFIID, void **) override { return E_NOTIMPL; }
    STDMETHODIMP GetAttributesOf(UINT, LPCITEMIDLIST *, SFGAOF *) override { return E_NOTIMPL; }
    // Counts calls and keeps Count, then lets the menu's QueryInterface decide whether the
    // requested interface is given.
    STDMETHODIMP GetUIObjectOf(HWND, UINT Count, LPCITEMIDLIST *, REFIID riid, UINT *,
                               void **ppv) override
    {
        ++UIObjectCalls;
        LastCount = Count;
        return FMenu.QueryInterface(riid, ppv);
    }
    STDMETHODIMP GetDisplayNameOf(LPCITEMIDLIST, SHGDNF, STRRET *) override { return E_NOTIMPL; }
    STDMETHODIMP SetNameOf(HWND, LPCITEMIDLIST, LPCOLESTR, SHGDNF, LPITEMIDLIST *) override
    {
        return E_NOTIMPL;
    }

  private:
    FakeContextMenu &FMenu;
};

// Puts a chooser in place of the interactive popup for one test and the real one back after.
class PopupChooser
{
  public:
    explicit PopupChooser(UINT Answer)
    {
        // Captures this, so Calls, Items, At and Texts describe the most recent popup; item texts
        // are read by position.
        Shellmenu::SetTrackPopupFunc([this, Answer](HMENU Menu, HWND, int X, int Y) {
            ++Calls;
            Items = GetMenuItemCount(Menu);
            At = {X, Y};
            for (int i = 0; i < Items; ++i)
            {
                char text[128] = "";
                GetMenuStringA(Menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
                Texts.push_back(text);
            }
            // Runs while the popup is "open", letting a test look at state at that moment, such as
            // the out parameter.
            if (OnShow)
                OnShow();
            return Answer;
        });
    }
    ~PopupChooser() { Shellmenu::SetTrackPopupFunc(nullptr); }
    int Calls = 0;
    int Items = 0;
    POINT At{};
    std::vector<std::string> Texts;
    std::function<void()> OnShow;
};

// A one-item child list made for the fake folder.
struct ChildList
{
    // The bytes go into a list allocated by Pidl::CreatePIDL, so TPIDLOwner frees them with the
    // struct.
    ChildList()
    {
        const BYTE bytes[] = {4, 0, 'x', 'y', 0, 0};
        List.reset(Pidl::CreatePIDL(sizeof bytes));
        std::memcpy(List.get(), bytes, sizeof bytes);
    }
    TPIDLOwner List;
};

class ShellmenuFake : public ::testing::Test
{
  protected:
    MenuLog Log;
    FakeContextMenu Menu{Log};
    FakeFolder Folder{Menu};
    ChildList Child;
    // The same child twice; tests pass a count of 1 or 2.
    LPCITEMIDLIST Items[2] = {Child.List.get(), Child.List.get()};
    vcl::ComPtr<IContextMenu2> Out;
    // The fakes only store this handle; the tests compare it with the window InvokeCommand logged.
    HWND Window = reinterpret_cast<HWND>(0x1234);
};

// ---- The core, with fakes --------------------------------------------------------------------

TEST_F(ShellmenuFake, TheChosenIdInvokesItsOffset)
{
    // Worked example: answering ShellMenuFirstId + 4 must reach InvokeCommand as offset 4, the
    // chosen id minus the first id of the range.
    PopupChooser chooser(ShellMenuFirstId + 4);
    bool menuSetWhileShown = false;
    chooser.OnShow = [&] { menuSetWhileShown = Out.get() == &Menu; };

    EXPECT_TRUE(Shellmenu::TrackContextMenu(Window, &Folder, Items, 2, 30, 40, 0, Out));
    EXPECT_EQ(Folder.LastCount, 2u);
    EXPECT_EQ(Log.First, ShellMenuFirstId);
    EXPECT_EQ(Log.Last, ShellMenuLastId);
    EXPECT_EQ(Log.Flags, static_cast<UINT>(CMF_EXPLORE));
    EXPECT_EQ(chooser.Calls, 1);
    EXPECT_EQ(chooser.Items, 25);
    EXPECT_EQ(chooser.At.x, 30);
    EXPECT_EQ(chooser.At.y, 40);
    // True means Out held the menu while the popup ran, though it is empty again once the call
    // returns.
    EXPECT_TRUE(menuSetWhileShown);
    ASSERT_TRUE(Log.Invoked);
    EXPECT_TRUE(Log.VerbIsNumber);
    EXPECT_EQ(Log.VerbNumber, 4u);
    EXPECT_EQ(Log.Show, static_cast<DWORD>(SW_SHOWNORMAL));
    EXPECT_EQ(Log.Window, Window);
    // Every reference the function took is given back; the out parameter is empty again.
    EXPECT_FALSE(Out);
    EXPECT_EQ(Menu.Refs, 1);
}

TEST_F(ShellmenuFake, DismissedOrForeignIdsInvokeNothing)
{
    // 0: dismissed. ShellMenuFirstId - 1: an id of the program's own range, never the shell's.
    for (UINT answer : {0u, ShellMenuFirstId - 1, ShellMenuLastId + 1})
    {
        SCOPED_TRACE(answer);
        // Reset so that an earlier case's Invoked cannot pass for this one.
        Log = MenuLog{};
        PopupChooser chooser(answer);
        EXPECT_FALSE(Shellmenu::TrackContextMenu(Window, &Folder, Items, 1, 0, 0, 0, Out));
        EXPECT_EQ(chooser.Calls, 1);
        EXPECT_FALSE(Log.Invoked);
        EXPECT_FALSE(Out);
        EXPECT_EQ(Menu.Refs, 1);
    }
}

TEST_F(ShellmenuFake, AGivenCommandIsInvokedWithoutShowingTheMenu)
{
    // If the popup were shown it would answer an id; Calls staying 0 proves a given command skips
    // it.
    PopupChooser chooser(ShellMenuFirstId);
    // The recycle bin's "empty" is passed as 0x8F.
    for (int command : {1, 20, 0x8F})
    {
        SCOPED_TRACE(command);
        Log = MenuLog{};
        EXPECT_TRUE(Shellmenu::ShowItemContextMenu(Window, &Folder, Items, 1, 0, 0, command, Out));
        EXPECT_TRUE(Log.VerbIsNumber);
        // The command is one-based: 1 gives offset 0, 20 gives 19.
        EXPECT_EQ(Log.VerbNumber, static_cast<UINT>(command - 1));
    }
    EXPECT_EQ(chooser.Calls, 0);
    EXPECT_EQ(Menu.Refs, 1);
}

TEST_F(ShellmenuFake, AVerbIsInvokedByName)
{
    EXPECT_TRUE(Shellmenu::TrackContextMenu(Window, &Folder, Items, 2, "properties", Out));
    EXPECT_FALSE(Log.VerbIsNumber);
    EXPECT_EQ(Log.VerbText, "properties");
    // An empty verb is refused and returns false.
    EXPECT_FALSE(Shellmenu::TrackContextMenu(Window, &Folder, Items, 2, "", Out));
    EXPECT_EQ(Menu.Refs, 1);
}

TEST_F(ShellmenuFake, FailuresGiveFalseAndReleaseEverything)
{
    PopupChooser chooser(ShellMenuFirstId);
    {
        SCOPED_TRACE("menu without IContextMenu2");
        Menu.OfferMenu2 = false;
        EXPECT_FALSE(Shellmenu::TrackContextMenu(Window, &Folder, Items, 1, 0, 0, 0, Out));
        Menu.OfferMenu2 = true;
    }
    {
        SCOPED_TRACE("QueryContextMenu fails");
        Menu.FailQuery = true;
        EXPECT_FALSE(Shellmenu::TrackContextMenu(Window, &Folder, Items, 1, 0, 0, 0, Out));
        Menu.FailQuery = false;
    }
    EXPECT_FALSE(Out);
    EXPECT_EQ(Menu.Refs, 1);
    EXPECT_EQ(chooser.Calls, 0);
    EXPECT_FALSE(Log.Invoked);
    // A null folder and a null item list are refused as well.
    EXPECT_FALSE(Shellmenu::TrackContextMenu(Window, nullptr, Items, 1, 0, 0, 0, Out));
    EXPECT_FALSE(Shellmenu::ShowItemContextMenu(Window, &Folder, nullptr, 1, 0, 0, 0, Out));
}

// The shell builds one menu for children of one folder; a list that reaches into a subfolder
// (or names the folder itself) would give a menu for other items.
TEST_F(ShellmenuFake, ItemsThatAreNotChildrenOfTheFolderAreRefused)
{
    const BYTE deep[] = {3, 0, 'a', 3, 0, 'b', 0, 0};
    const BYTE empty[] = {0, 0};
    LPCITEMIDLIST deepList = reinterpret_cast<LPCITEMIDLIST>(deep);
    LPCITEMIDLIST emptyList = reinterpret_cast<LPCITEMIDLIST>(empty);
    PopupChooser chooser(ShellMenuFirstId);
    struct
    {
        const char *what;
        std::vector<LPCITEMIDLIST> items;
    } cases[] = {
        {"two levels", {Child.List.get(), deepList}},
        {"the folder itself", {emptyList}},
        {"no items", {}},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Shellmenu::TrackContextMenu(Window, &Folder, c.items.data(),
                                                 static_cast<int>(c.items.size()), 0, 0, 1, Out));
    }
    // Zero calls show the refusal comes before the folder is asked for a menu.
    EXPECT_EQ(Folder.UIObjectCalls, 0);
}

// ---- With the shell --------------------------------------------------------------------------

class ShellmenuShell : public ::testing::Test
{
  protected:
    // Two files plus a subfolder holding a third, so requests can name files, a folder or an item
    // one level down.
    void SetUp() override
    {
        Temp.WriteFile("one.txt", "1");
        Temp.WriteFile("two.txt", "2");
        CreateDirectoryA((Temp / "sub").c_str(), nullptr);
        Temp.WriteFile("sub\\three.txt", "3");
    }
    fwtest::TempFolder Temp;
    vcl::ComPtr<IContextMenu2> Out;
};

TEST_F(ShellmenuShell, FilesMenuIsBuiltAndDismissingInvokesNothing)
{
    struct
    {
        const char *what;
        std::vector<const char *> names;
    } cases[] = {
        {"two files", {"one.txt", "two.txt"}},
        {"a folder and a file", {"sub", "one.txt"}},
        {"one name gone", {"one.txt", "missing.txt"}},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        TStringList names;
        for (const char *n : c.names)
            names.Add(n);
        // Answering 0 dismisses the popup: the menu is built and shown, yet nothing runs and the
        // call returns false.
        PopupChooser chooser(0);
        bool menuSetWhileShown = false;
        chooser.OnShow = [&] { menuSetWhileShown = static_cast<bool>(Out); };
        EXPECT_FALSE(Shellmenu::ShowFilesContextMenu(nullptr, Temp.Path(), &names, 5, 6, Out));
        ASSERT_EQ(chooser.Calls, 1);
        EXPECT_GT(chooser.Items, 0);
        EXPECT_TRUE(menuSetWhileShown);
        // The third case keeps one existing name, and a menu is still built for it.
        EXPECT_FALSE(Out);
    }
}

TEST_F(ShellmenuShell, FilesRequestsThatCannotMakeOneMenuAreRefused)
{
    struct
    {
        const char *what;
        AnsiString folder;
        std::vector<AnsiString> names;
    } cases[] = {
        {"no names", Temp.Path(), {}},
        {"all names gone", Temp.Path(), {"missing.txt"}},
        {"a name in a subfolder", Temp.Path(), {"one.txt", "sub\\three.txt"}},
        {"a full path of another folder", Temp.Path(), {Temp / "sub\\three.txt"}},
        {"missing folder", Temp / "nothere", {"one.txt"}},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        TStringList names;
        for (const auto &n : c.names)
            names.Add(n);
        PopupChooser chooser(ShellMenuFirstId);
        EXPECT_FALSE(Shellmenu::ShowFilesContextMenu(nullptr, c.folder, &names, 0, 0, Out));
        // Each refusal happens before any popup, and ShowFilesProperties refuses the same
        // requests.
        EXPECT_EQ(chooser.Calls, 0);
        EXPECT_FALSE(Shellmenu::ShowFilesProperties(nullptr, c.folder, &names));
    }
    // A null name list is refused too.
    EXPECT_FALSE(Shellmenu::ShowFilesContextMenu(nullptr, Temp.Path(), nullptr, 0, 0, Out));
}

// The real menu, with a real command chosen through the seam: "Copy" puts the files on the
// clipboard, which can be checked without any window showing up.
TEST_F(ShellmenuShell, ChoosingARealCommandRunsIt)
{
    // The shell's Copy goes through the OLE clipboard, as in the program (which initialises
    // OLE for drag and drop).
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    // Emptied first, so the CF_HDROP read afterwards can only come from this Copy.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();

    // Picks the item whose text is "&Copy" and returns the id the shell gave it; 0, as if
    // dismissed, when no such item exists.
    Shellmenu::SetTrackPopupFunc([](HMENU Menu, HWND, int, int) -> UINT {
        for (int i = 0; i < GetMenuItemCount(Menu); ++i)
        {
            char text[64] = "";
            GetMenuStringA(Menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            if (std::string(text) == "&Copy")
                return GetMenuItemID(Menu, i);
        }
        return 0;
    });
    TStringList names;
    names.Add("one.txt");
    names.Add("two.txt");
    bool invoked = Shellmenu::ShowFilesContextMenu(nullptr, Temp.Path(), &names, 0, 0, Out);
    // Reset before the checks, so a failing assertion cannot leave the chooser installed for later
    // tests.
    Shellmenu::SetTrackPopupFunc(nullptr);
    EXPECT_TRUE(invoked);
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto drop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
    // Index 0xFFFFFFFF asks DragQueryFileA for the number of files; both names were copied.
    EXPECT_EQ(drop ? DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) : 0u, 2u);
    CloseClipboard();
    // Clears the OLE clipboard's data object before OLE is shut down.
    OleSetClipboard(nullptr);
    OleUninitialize();
}

// SetErrorMode returns the previous mode, so setting 0 and then restoring it reads the mode
// without changing it.
UINT CurrentErrorMode()
{
    UINT mode = SetErrorMode(0);
    SetErrorMode(mode);
    return mode;
}

TEST_F(ShellmenuShell, PathMenu)
{
    const UINT errorMode = CurrentErrorMode();
    // An existing file, a folder with and without a trailing backslash, and a drive root each give
    // a menu shown once.
    for (const AnsiString &path :
         {Temp / "one.txt", Temp / "sub", Temp / "sub\\", AnsiString("C:\\")})
    {
        SCOPED_TRACE(path);
        PopupChooser chooser(0);
        EXPECT_FALSE(Shellmenu::ShowPathContextMenu(nullptr, path, 1, 2, Out));
        EXPECT_EQ(chooser.Calls, 1);
        EXPECT_GT(chooser.Items, 0);
    }
    for (const AnsiString &path :
         {Temp / "missing.txt", AnsiString(), Temp.Path() + "\\" + AnsiString(300, 'x')})
    {
        SCOPED_TRACE(path);
        PopupChooser chooser(ShellMenuFirstId);
        EXPECT_FALSE(Shellmenu::ShowPathContextMenu(nullptr, path, 1, 2, Out));
        EXPECT_EQ(chooser.Calls, 0);
    }
    // Whatever error mode ShowPathContextMenu changes must be restored by the time it returns.
    EXPECT_EQ(CurrentErrorMode(), errorMode);
}

} // namespace
