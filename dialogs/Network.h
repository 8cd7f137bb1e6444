// TfNetwork: the network browser ("Network"). A single-column list walks the shell's network
// namespace (the neighbourhood, its servers, their shares); opening a share closes the browser
// with the share's path ("\\server\share"). BrowseNetwork (Common.h) runs it.
//
// Rows: the browsed folder's items that are folders and not "System Folder"s, sorted by the
// folder's own order. Below the top (a folder that is not a direct child of the desktop) list
// row 0 is ".." and row r shows item r - 1. The list view asks for the rows it shows (owner
// data), so a server with many shares costs nothing until they are scrolled into view.
//
// Everything the browser asks the shell goes through NetworkShell, so that tests can hand it a
// namespace of their own (the network neighbourhood is empty under Wine). A shell call that
// fails raises Exception, which reaches the user as the application's error box; the browser
// stays open.
#pragma once

#include "framework/ComCtrls.h"
#include "framework/Forms.h"
#include "framework/Handles.h"
#include "services/Pidl.h"

#include <functional>
#include <memory>
#include <shlobj.h>
#include <vector>

class TBitmap;
class TXPanel;

// One listed shell item. It owns both of its lists.
struct TNetworkItem
{
    Pidl::TPIDLOwner AbsoluteList; // the browsed folder's list followed by the item's id
    Pidl::TPIDLOwner RelativeList; // the item's id inside the browsed folder
    bool InfoPending = true;       // false once ReadInfo has filled the fields below
    AnsiString DisplayName;        // the shell's name of the item inside its folder
    AnsiString TypeName;           // the shell's type name ("System Folder" items are skipped)
    int ImageIndex = 0;            // small closed icon in the system image list
    DWORD Attributes = 0;          // file attributes from the shell's find data
};

// What the browser asks the shell. The system's answers by default; tests replace it.
struct TNetworkShell
{
    // The desktop folder; empty when the shell cannot give it.
    std::function<vcl::ComPtr<IShellFolder>()> Desktop;
    // The absolute list of the network neighbourhood (CSIDL_NETWORK); null on failure.
    std::function<LPITEMIDLIST()> NetworkFolder;
    // The absolute list of a parsing name such as "\\server"; null when the shell does not know
    // it.
    std::function<LPITEMIDLIST(const AnsiString &Path)> ParsePath;
    // Fills the image index, the type name and the attributes of an item from its absolute
    // list.
    std::function<void(TNetworkItem &Item)> ReadInfo;
    // The target of the shortcut file, or empty (see Fileutil::GetShortcutTarget).
    std::function<AnsiString(const AnsiString &ShortcutFile)> ShortcutTarget;
};
TNetworkShell SystemNetworkShell();
extern TNetworkShell NetworkShell;

// The server a browse starts at: "\\" and the characters after the first two up to the first
// "\" or "/" ("\\srv" for "\\srv\share\dir" and for "//srv/share"); empty for a path shorter
// than 3 characters, where browsing starts at the network neighbourhood.
AnsiString NetworkStartServer(const AnsiString &StartPath);
// A share's parsing name: it begins with "\" and holds exactly three backslashes.
bool IsShareName(const AnsiString &ParsingName);
// What opening a folder with this parsing name answers: "\\server\share" for a path with more
// than two backslashes that begins with "\"; empty otherwise (the folder is entered instead).
AnsiString ChosenSharePath(const AnsiString &ParsingName);

class TfNetwork : public TForm
{
  public:
    explicit TfNetwork(TComponent *AOwner);
    ~TfNetwork() override;

    TXPanel *pToolbar = nullptr;
    TToolBar *ToolBar1 = nullptr;
    TToolButton *tbUp = nullptr;
    TToolButton *tbRoot = nullptr;
    TListView *lvNetwork = nullptr;
    TStatusBar *StatusBar = nullptr;

    // Starts at StartPath's server (or at the network neighbourhood), shows the browser
    // modally and puts the chosen share into Result (empty unless the result was 1).
    void Browse(const AnsiString &StartPath, AnsiString &Result);
    // Shows the folder of the absolute list (copied); nothing for null.
    void Navigate(LPCITEMIDLIST Absolute);

    int ItemCount() const { return static_cast<int>(FRows.size()); }
    const TNetworkItem *Item(int Index) const { return FRows.at(Index).get(); }
    // The item shown on a list row; null for the ".." row and outside the list.
    TNetworkItem *ItemOfRow(int Row) const;
    bool AtTop() const { return FAtTop; }
    const AnsiString &CurrentPath() const { return FCurrentPath; }

    void lvNetworkDblClick(TObject *Sender);
    void lvNetworkKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);
    void lvNetworkData(TObject *Sender, TListItem *Item);
    void lvNetworkCustomDrawItem(TListView *Sender, TListItem *Item, TCustomDrawState State,
                                 bool &DefaultDraw);
    void lvNetworkChange(TObject *Sender, TListItem *Item, TItemChange Change);
    void lvNetworkContextPopup(TObject *Sender, TPoint MousePos, bool &Handled);
    void tbUpClick(TObject *Sender);
    void tbRootClick(TObject *Sender);

  private:
    void Enumerate(vcl::ComPtr<IShellFolder> Folder);
    void OpenRow(int Row);
    void SelectRow(int Row);
    // The parsing name of a listed item.
    AnsiString ParsingName(const TNetworkItem *Item) const;

    std::vector<std::unique_ptr<TNetworkItem>> FRows;
    Pidl::TPIDLOwner FCurrentList;
    vcl::ComPtr<IShellFolder> FDesktop;
    AnsiString FCurrentPath;
    bool FAtTop = true;
    AnsiString FResultPath;
    vcl::ComPtr<IShellFolder> FCurrentFolder;
    TImageList *FToolImages = nullptr;
    TImageList *FSystemImages = nullptr;
    std::unique_ptr<TBitmap> FUpImage;
    vcl::ComPtr<IContextMenu2> FContextMenu;
};

// The browser while BrowseNetwork has it up.
extern TfNetwork *fNetwork;
