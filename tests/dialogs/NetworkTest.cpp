// The network browser over a made-up namespace (the neighbourhood, two servers, their shares),
// and once over the real shell.
#include "dialogs/Network.h"
#include "dialogs/Common.h"
#include "framework/ComCtrls.h"
#include "framework/SysUtils.h"

#include "dialogs/DialogTest.h"
#include "support/TempFolder.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

// --- A made-up namespace ----------------------------------------------------------------------

// How a folder hands out an item's name, so that every form of the shell's answer is read.
enum TNameForm
{
    nfWide,   // STRRET_WSTR
    nfAnsi,   // STRRET_CSTR
    nfOffset, // STRRET_OFFSET: the name inside the item's own bytes
};

// One entry of the made-up tree. Folder false marks an item the browser leaves out, TypeName is
// what ReadInfo reports for it, and Form picks how GetDisplayNameOf returns its name.
struct Node
{
    std::string Name;
    bool Folder = true;
    std::string TypeName = "Network share";
    TNameForm Form = nfWide;
    std::vector<Node> Children;
};

// An item id is {count, 'I', name, 0}: the name starts at byte 3.
LPITEMIDLIST MakeId(const std::string &Name)
{
    // The size counts the two length bytes, the 'I' tag, the name and its zero; two more bytes
    // hold the zero length that ends the list. For "SRV1" that is 2+1+4+1 = 8, with a 10-byte
    // allocation.
    const USHORT size = static_cast<USHORT>(2 + 1 + Name.size() + 1);
    LPITEMIDLIST id = Pidl::CreatePIDL(size + 2);
    auto *bytes = reinterpret_cast<BYTE *>(id);
    std::memcpy(bytes, &size, 2);
    bytes[2] = 'I';
    std::memcpy(bytes + 3, Name.c_str(), Name.size() + 1);
    // The terminating zero length is written at offset size, right after this id.
    bytes[size] = bytes[size + 1] = 0;
    return id;
}

std::string IdName(LPCITEMIDLIST Id)
{
    // An id of three bytes or fewer has no name; otherwise the name is the zero-terminated text
    // MakeId put at byte 3.
    return Id && Id->mkid.cb > 3 ? std::string(reinterpret_cast<const char *>(Id) + 3) : "";
}

class FakeEnum final : public IEnumIDList
{
  public:
    // Hands out one newly made id per name, in order. The caller takes each id, and the count
    // starts at 1 so the creator holds the first reference.
    explicit FakeEnum(std::vector<std::string> Names) : FNames(std::move(Names)) {}
    STDMETHODIMP QueryInterface(REFIID riid, void **ppv) override
    {
        *ppv = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IEnumIDList))
            return E_NOINTERFACE;
        AddRef();
        *ppv = this;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++FRefs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG refs = --FRefs;
        if (refs == 0)
            delete this;
        return refs;
    }
    STDMETHODIMP Next(ULONG Count, LPITEMIDLIST *Ids, ULONG *Fetched) override
    {
        ULONG n = 0;
        // Next fills at most Count ids and returns S_FALSE when fewer remained, which ends the
        // caller's enumeration.
        while (n < Count && FNext < FNames.size())
            Ids[n++] = MakeId(FNames[FNext++]);
        if (Fetched)
            *Fetched = n;
        return n == Count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG) override { return E_NOTIMPL; }
    STDMETHODIMP Reset() override
    {
        FNext = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumIDList **) override { return E_NOTIMPL; }

  private:
    std::vector<std::string> FNames;
    size_t FNext = 0;
    ULONG FRefs = 1;
};

// One folder of the namespace. Its parsing name is Path; an item's is Path + "\" + name (the
// neighbourhood's children are "\\" + name).
class FakeFolder final : public IShellFolder
{
  public:
    // Keeps a pointer into the fixture's tree, which must outlive every folder made from it.
    FakeFolder(const Node *ANode, std::string APath) : FNode(ANode), FPath(std::move(APath)) {}
    STDMETHODIMP QueryInterface(REFIID riid, void **ppv) override
    {
        *ppv = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IShellFolder))
            return E_NOINTERFACE;
        AddRef();
        *ppv = this;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++FRefs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG refs = --FRefs;
        if (refs == 0)
            delete this;
        return refs;
    }
    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR Name, ULONG *, LPITEMIDLIST *Ids,
                                  ULONG *) override
    {
        // The desktop knows "\\server" as neighbourhood + server.
        char text[MAX_PATH];
        WideCharToMultiByte(CP_ACP, 0, Name, -1, text, MAX_PATH, nullptr, nullptr);
        // Only the desktop's first child is searched, so only "\\server" names under the
        // neighbourhood parse; anything else fails with a null list.
        const Node &network = FNode->Children.at(0);
        for (const Node &server : network.Children)
            if (lstrcmpiA(text, ("\\\\" + server.Name).c_str()) == 0)
            {
                // The two single ids are joined into one absolute list; the owners free the
                // temporary parts when the scope ends.
                Pidl::TPIDLOwner first(MakeId(network.Name)), second(MakeId(server.Name));
                *Ids = Pidl::ConcatPIDLs(first.get(), second.get());
                return S_OK;
            }
        *Ids = nullptr;
        return E_FAIL;
    }
    STDMETHODIMP EnumObjects(HWND, DWORD, LPENUMIDLIST *Enum) override
    {
        // The flags are ignored and every child is listed, folder or not, so the browser has to
        // filter.
        std::vector<std::string> names;
        // Handed out in reverse, so that the browser must sort them.
        for (auto it = FNode->Children.rbegin(); it != FNode->Children.rend(); ++it)
            names.push_back(it->Name);
        *Enum = new FakeEnum(names);
        return S_OK;
    }
    STDMETHODIMP BindToObject(LPCITEMIDLIST Ids, LPBC, REFIID riid, void **ppv) override
    {
        *ppv = nullptr;
        const Node *node = FNode;
        std::string path = FPath;
        // Walks the id list one id at a time from this folder, building the parsing path as
        // GetDisplayNameOf does; a missing or non-folder step fails.
        for (LPCITEMIDLIST id = Ids; id && id->mkid.cb; id = Pidl::NextPIDL(id))
        {
            node = Child(node, IdName(id));
            if (!node || !node->Folder)
                return E_FAIL;
            path = ChildPath(node, path, node->Name);
        }
        auto *folder = new FakeFolder(node, path);
        HRESULT result = folder->QueryInterface(riid, ppv);
        // The new folder starts with one reference. QueryInterface adds the caller's, and Release
        // drops the creator's, so the caller holds the only reference, or the folder is freed when
        // the interface is refused.
        folder->Release();
        return result;
    }
    STDMETHODIMP BindToStorage(LPCITEMIDLIST, LPBC, REFIID, void **) override { return E_NOTIMPL; }
    STDMETHODIMP CompareIDs(LPARAM, LPCITEMIDLIST A, LPCITEMIDLIST B) override
    {
        int order = lstrcmpiA(IdName(A).c_str(), IdName(B).c_str());
        // The sign of the case-insensitive comparison goes into the code part of a success
        // HRESULT, where CompareIDs reports order; the short cast keeps a negative result in 16
        // bits.
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<USHORT>(static_cast<short>(order)));
    }
    STDMETHODIMP CreateViewObject(HWND, REFIID, void **) override { return E_NOTIMPL; }
    STDMETHODIMP GetAttributesOf(UINT Count, LPCITEMIDLIST *Ids, SFGAOF *Attributes) override
    {
        // Attributes are and-ed over all asked ids: any non-folder clears SFGAO_FOLDER, and every
        // other bit is cleared afterwards, so only the folder bit can come back set.
        for (UINT i = 0; i < Count; ++i)
        {
            const Node *node = Child(FNode, IdName(Ids[i]));
            if (!node)
                return E_FAIL;
            if (!node->Folder)
                *Attributes &= ~static_cast<SFGAOF>(SFGAO_FOLDER);
        }
        *Attributes &= SFGAO_FOLDER;
        return S_OK;
    }
    STDMETHODIMP GetUIObjectOf(HWND, UINT, LPCITEMIDLIST *, REFIID, UINT *, void **) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDisplayNameOf(LPCITEMIDLIST Ids, SHGDNF Flags, STRRET *Name) override
    {
        // A list of several ids (the desktop asked for a deep item) names its last one.
        const Node *node = FNode;
        std::string path = FPath;
        LPCITEMIDLIST last = Ids;
        for (LPCITEMIDLIST id = Ids; id && id->mkid.cb; id = Pidl::NextPIDL(id))
        {
            node = Child(node, IdName(id));
            if (!node)
                return E_FAIL;
            path = ChildPath(node, path, node->Name);
            last = id;
        }
        // An empty list names no item, so it fails.
        if (node == FNode)
            return E_FAIL;
        // Parsing names always come back as wide text; only display names follow the node's Form.
        if (Flags & SHGDN_FORPARSING)
            return Wide(path, Name);
        switch (node->Form)
        {
        case nfWide:
            return Wide(node->Name, Name);
        case nfAnsi:
            Name->uType = STRRET_CSTR;
            lstrcpynA(Name->cStr, node->Name.c_str(), MAX_PATH);
            return S_OK;
        case nfOffset:
            // The offset counts from the start of the id the folder was asked about.
            Name->uType = STRRET_OFFSET;
            // For a single id last equals Ids and the offset is 3; for a deeper list it adds the
            // bytes of the ids before the last.
            Name->uOffset = static_cast<UINT>(reinterpret_cast<const BYTE *>(last) -
                                              reinterpret_cast<const BYTE *>(Ids) + 3);
            return S_OK;
        }
        return E_FAIL;
    }
    STDMETHODIMP SetNameOf(HWND, LPCITEMIDLIST, LPCOLESTR, SHGDNF, LPITEMIDLIST *) override
    {
        return E_NOTIMPL;
    }

  private:
    static const Node *Child(const Node *Parent, const std::string &Name)
    {
        for (const Node &child : Parent->Children)
            if (child.Name == Name)
                return &child;
        return nullptr;
    }
    // The neighbourhood's parsing name is a class id; its children are "\\server".
    static std::string ChildPath(const Node *, const std::string &Path, const std::string &Name)
    {
        // The empty path is the desktop, whose only child is the neighbourhood.
        if (Path.empty())
            return "::{NETWORK}";
        if (Path == "::{NETWORK}")
            return "\\\\" + Name;
        return Path + "\\" + Name;
    }
    static HRESULT Wide(const std::string &Text, STRRET *Name)
    {
        Name->uType = STRRET_WSTR;
        // The first call measures the length including the zero. The buffer comes from the task
        // allocator, as STRRET_WSTR requires, so the receiver frees it with CoTaskMemFree.
        int n = MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, nullptr, 0);
        Name->pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(n * sizeof(WCHAR)));
        MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, Name->pOleStr, n);
        return S_OK;
    }

    const Node *FNode;
    std::string FPath;
    ULONG FRefs = 1;
};

// The desktop: one child, the neighbourhood, with two servers (named in two forms), an item of
// the type the browser leaves out and a printer that is no folder; each server has two shares
// (named by offset) and a printer.
Node MakeDesktop()
{
    // Builds one server with two shares and a printer that is not a folder; only the server's own
    // name form varies.
    auto server = [](const char *Name, TNameForm Form) {
        Node n{Name, true, "Server", Form, {}};
        n.Children = {{"Public", true, "Network share", nfOffset, {}},
                      {"Docs", true, "Network share", nfOffset, {}},
                      {"LaserJet", false, "Printer", nfWide, {}}};
        return n;
    };
    Node network{"Network", true, "Network", nfWide, {}};
    // The neighbourhood mixes SRV2 in ANSI form, a "System Folder" the browser drops, SRV1 in wide
    // form and a printer that is not a folder.
    network.Children = {server("SRV2", nfAnsi),
                        {"Entire Network", true, "System Folder", nfWide, {}},
                        server("SRV1", nfWide),
                        {"Printer", false, "Printer", nfWide, {}}};
    Node desktop{"", true, "", nfWide, {}};
    desktop.Children = {network};
    return desktop;
}

class NetworkTest : public DialogTest
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The current hooks are saved here and put back in TearDown, because NetworkShell is
        // shared with every later test.
        saved = NetworkShell;
        // Each call builds a fresh desktop folder over the fixture's tree, so the tree must
        // outlive the browser.
        NetworkShell.Desktop = [this] {
            return vcl::ComPtr<IShellFolder>(new FakeFolder(&desktop, ""));
        };
        // A single id naming the neighbourhood, relative to the desktop.
        NetworkShell.NetworkFolder = [] { return MakeId("Network"); };
        // Every path passed in is recorded, so a test can check which server the browser started
        // at; unknown servers give a null list.
        NetworkShell.ParsePath = [this](const AnsiString &Path) -> LPITEMIDLIST {
            parsed.push_back(Path);
            vcl::ComPtr<IShellFolder> root(new FakeFolder(&desktop, ""));
            wchar_t wide[MAX_PATH];
            MultiByteToWideChar(CP_ACP, 0, Path.c_str(), -1, wide, MAX_PATH);
            LPITEMIDLIST list = nullptr;
            root->ParseDisplayName(nullptr, nullptr, wide, nullptr, &list, nullptr);
            return list;
        };
        NetworkShell.ReadInfo = [this](TNetworkItem &Item) {
            // The type name of the item the absolute list ends with.
            Item.TypeName = typeNames[LastName(Item.AbsoluteList.get())];
            Item.ImageIndex = 3;
        };
        // Both servers have shares with the same names, so the map holds one entry per name, with
        // the same type for each.
        for (const Node &n : desktop.Children[0].Children)
        {
            typeNames[n.Name] = n.TypeName;
            for (const Node &share : n.Children)
                typeNames[share.Name] = share.TypeName;
        }
    }
    void TearDown() override
    {
        NetworkShell = saved;
        DialogTest::TearDown();
    }
    static std::string LastName(LPCITEMIDLIST List)
    {
        std::string name;
        // Keeps overwriting name while walking, so the last id's name is returned; an empty list
        // gives an empty string.
        for (LPCITEMIDLIST id = List; id && id->mkid.cb; id = Pidl::NextPIDL(id))
            name = IdName(id);
        return name;
    }
    // The captions of the browser's rows as the list view shows them.
    static std::vector<AnsiString> Rows()
    {
        std::vector<AnsiString> rows;
        for (int i = 0; i < fNetwork->lvNetwork->Items()->Count(); ++i)
            rows.push_back(fNetwork->lvNetwork->Items()->Item(i)->Caption());
        return rows;
    }

    // The tree is built before SetUp runs, so the hooks installed there can point into it.
    Node desktop = MakeDesktop();
    std::map<std::string, std::string> typeNames;
    std::vector<AnsiString> parsed;
    TNetworkShell saved;
};

using Names = std::vector<AnsiString>;

} // namespace

TEST(NetworkRulesTest, StartServerSharesAndChosenPaths)
{
    const struct
    {
        const char *Start, *Server;
    } starts[] = {{"", ""},
                  {"C:", ""},
                  {"\\\\srv\\share\\dir", "\\\\srv"},
                  {"//srv/share/dir", "\\\\srv"},
                  {"\\\\srv", "\\\\srv"}};
    // Only a UNC start, with either kind of slash, gives a server, written with backslashes and
    // cut after the server name.
    for (const auto &c : starts)
        EXPECT_EQ(NetworkStartServer(c.Start), c.Server) << c.Start;

    // A share name is exactly "\\server\share"; ChosenSharePath cuts a deeper UNC path back to its
    // share and gives empty for a bare server or a local path.
    EXPECT_TRUE(IsShareName("\\\\srv\\share"));
    EXPECT_FALSE(IsShareName("\\\\srv"));
    EXPECT_FALSE(IsShareName("\\\\srv\\share\\dir"));
    EXPECT_FALSE(IsShareName("C:\\a\\b\\c"));

    EXPECT_EQ(ChosenSharePath("\\\\srv\\share"), "\\\\srv\\share");
    EXPECT_EQ(ChosenSharePath("\\\\srv\\share\\dir\\x"), "\\\\srv\\share");
    EXPECT_EQ(ChosenSharePath("\\\\srv"), "");
    EXPECT_EQ(ChosenSharePath("C:\\a\\b"), "");
}

TEST_F(NetworkTest, TheNeighbourhoodListsServersSortedWithoutDotDot)
{
    Names rows;
    bool atTop = false;
    AnsiString status;
    WhenShown([&] {
        rows = Rows();
        atTop = fNetwork->AtTop();
        PostKey(fNetwork->lvNetwork->Handle(), VK_ESCAPE);
    });
    AnsiString path = "unset";
    // On cancel path is cleared, replacing "unset", and the form is freed, so fNetwork is null
    // afterwards.
    BrowseNetwork(path, owner.get(), "");
    // "Entire Network" is a system folder and the printer no folder: neither is listed.
    EXPECT_EQ(rows, (Names{"SRV1", "SRV2"}));
    EXPECT_TRUE(atTop);
    EXPECT_EQ(path, "");
    EXPECT_EQ(fNetwork, nullptr);
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(NetworkTest, AUncStartPathStartsAtItsServerWhateverTheSlashes)
{
    for (const char *start : {"\\\\SRV2\\Docs\\folder", "//SRV2/Docs/folder"})
    {
        parsed.clear();
        Names rows;
        AnsiString current;
        WhenShown([&] {
            rows = Rows();
            current = fNetwork->CurrentPath();
            PostKey(fNetwork->lvNetwork->Handle(), VK_ESCAPE);
        });
        AnsiString path;
        BrowseNetwork(path, owner.get(), start);
        // Both slash forms parse to "\\SRV2" alone, and the listing starts with ".." because it
        // lies below the neighbourhood.
        EXPECT_EQ(parsed, (Names{"\\\\SRV2"})) << start;
        EXPECT_EQ(current, "\\\\SRV2") << start;
        // Shares named by offset inside their ids; the printer is left out.
        EXPECT_EQ(rows, (Names{"..", "Docs", "Public"})) << start;
    }
}

TEST_F(NetworkTest, EnteringAServerAndOpeningAShareAnswersTheSharesPath)
{
    Names serverRows;
    AnsiString status;
    WhenShown([&] {
        // Row 1 is SRV2 (SRV1 sorts first); its name comes as an ANSI string.
        fNetwork->lvNetwork->SetItemIndex(1);
        PostKey(fNetwork->lvNetwork->Handle(), VK_RETURN);
        WhenShown([&] {
            serverRows = Rows();
            fNetwork->lvNetwork->SetItemIndex(2); // Public
            status = fNetwork->StatusBar->SimpleText();
            // The double click lands inside row 2's rectangle and opens Public, whose parsing path
            // the status bar showed once it was selected.
            SendMessageA(
                fNetwork->lvNetwork->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                MAKELPARAM(30, fNetwork->lvNetwork->Items()->Item(2)->DisplayRect().top + 2));
        });
    });
    AnsiString path;
    BrowseNetwork(path, owner.get(), "");
    EXPECT_EQ(serverRows, (Names{"..", "Docs", "Public"}));
    EXPECT_EQ(status, "\\\\SRV2\\Public");
    EXPECT_EQ(path, "\\\\SRV2\\Public");
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(NetworkTest, BackspaceGoesUpToTheFolderJustLeftAndDoesNothingAtTheTop)
{
    int selectedAfterUp = -1;
    Names rowsAtTop, rowsAfterSecondBack;
    WhenShown([&] {
        // Backspace at the top leaves the server list as it was; entering SRV2 and going back then
        // selects SRV2's row, index 1, rather than the first row.
        PostKey(fNetwork->lvNetwork->Handle(), VK_BACK); // already at the top
        WhenShown([&] {
            rowsAtTop = Rows();
            fNetwork->lvNetwork->SetItemIndex(1); // SRV2
            PostKey(fNetwork->lvNetwork->Handle(), VK_RETURN);
            WhenShown([&] {
                PostKey(fNetwork->lvNetwork->Handle(), VK_BACK);
                WhenShown([&] {
                    selectedAfterUp = fNetwork->lvNetwork->ItemIndex();
                    rowsAfterSecondBack = Rows();
                    PostKey(fNetwork->lvNetwork->Handle(), VK_ESCAPE);
                });
            });
        });
    });
    AnsiString path;
    BrowseNetwork(path, owner.get(), "");
    EXPECT_EQ(rowsAtTop, (Names{"SRV1", "SRV2"}));
    EXPECT_EQ(rowsAfterSecondBack, (Names{"SRV1", "SRV2"}));
    EXPECT_EQ(selectedAfterUp, 1);
    EXPECT_EQ(path, "");
}

TEST_F(NetworkTest, AServerTheShellDoesNotKnowGivesAnEmptyList)
{
    // rows starts non-empty, so an empty result shows that the callback ran and found no rows.
    Names rows{"unset"};
    WhenShown([&] {
        rows = Rows();
        PostKey(fNetwork->lvNetwork->Handle(), VK_ESCAPE);
    });
    AnsiString path;
    // Parsing "\\NOWHERE" fails; the browser shows no rows and raises no exception.
    BrowseNetwork(path, owner.get(), "\\\\NOWHERE\\share");
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(exceptions.empty());
}

// The real shell: a file-system folder below the desktop lists its subfolders, not its files,
// in the shell's order, below a ".." row.
TEST_F(NetworkTest, TheRealDesktopEnumeratesAFolder)
{
    // Uses the system hooks; TearDown still restores the state saved in SetUp.
    NetworkShell = SystemNetworkShell();
    fwtest::TempFolder folder;
    CreateDirectoryA((folder / "beta").c_str(), nullptr);
    CreateDirectoryA((folder / "Alpha").c_str(), nullptr);
    folder.WriteFile("file.txt", "x");
    Application->CreateForm(fNetwork);
    // The form is created and owned here and driven with Navigate instead of BrowseNetwork, so no
    // modal loop runs.
    std::unique_ptr<TfNetwork> browser(fNetwork);
    Pidl::TPIDLOwner list(Pidl::GetPIDLFromPath(folder.Path()));
    ASSERT_NE(list.get(), nullptr);
    browser->Navigate(list.get());
    EXPECT_FALSE(browser->AtTop());
    EXPECT_TRUE(SameText(browser->CurrentPath(), folder.Path())) << browser->CurrentPath();
    // Only the two subfolders become items, with file.txt left out, and "Alpha" comes before
    // "beta" in the shell's order.
    ASSERT_EQ(browser->ItemCount(), 2);
    EXPECT_EQ(browser->Item(0)->DisplayName, "Alpha");
    EXPECT_EQ(browser->Item(1)->DisplayName, "beta");
    EXPECT_EQ(browser->Item(1)->Attributes & FILE_ATTRIBUTE_DIRECTORY,
              DWORD{FILE_ATTRIBUTE_DIRECTORY});
    EXPECT_GE(browser->Item(0)->ImageIndex, 0);
    EXPECT_FALSE(browser->Item(0)->InfoPending);
    // The list view has one more row than there are items: row 0 is ".." with no item, and row 1
    // maps to item 0.
    EXPECT_EQ(browser->lvNetwork->Items()->Count(), 3);
    EXPECT_EQ(browser->ItemOfRow(1), browser->Item(0));
    EXPECT_EQ(browser->ItemOfRow(0), nullptr);
}
