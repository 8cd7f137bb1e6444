/*
 * Implements the network browser that walks the shell's network namespace and hands back a chosen
 * share path. Browse picks a start list, Navigate binds it to a folder and Enumerate fills FRows
 * with the folder items that are folders. The owner-data list view then asks lvNetworkData and the
 * custom-draw handler for each row, and ItemOfRow maps rows to items around the ".." row.
 * FCurrentList, FCurrentFolder, FAtTop and FRows describe one folder together, and only Navigate
 * and Enumerate change them. OpenRow either descends through Navigate or stores FResultPath and
 * ends the modal loop; every shell query goes through NetworkShell.
 */
#include "dialogs/Network.h"

#include "controls/Xpanel.h"
#include "dialogs/Common.h"
#include "framework/ExtCtrls.h"
#include "framework/ImgList.h"
#include "framework/SysUtils.h"
#include "services/Shellmenu.h"
#include "services/Shellutil.h"

#include <algorithm>

TfNetwork *fNetwork = nullptr;

namespace
{

// Enumerate folders, other items and hidden ones.
constexpr DWORD EnumFlags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;

// Success codes, S_FALSE among them, pass through; a failure becomes an Exception carrying the
// code in hex and the system's message for it.
void OleCheck(HRESULT Result)
{
    if (FAILED(Result))
        throw Exception(Format("Shell error %08lX: %s", static_cast<unsigned long>(Result),
                               SysErrorMessage(static_cast<unsigned long>(Result)).c_str()));
}

// One more reference to a folder held elsewhere.
vcl::ComPtr<IShellFolder> Shared(IShellFolder *Folder)
{
    // The AddRef gives the returned pointer a reference of its own, so it and the original holder
    // can each release theirs; null stays null.
    if (Folder)
        Folder->AddRef();
    return vcl::ComPtr<IShellFolder>(Folder);
}

// A shell query that fails leaves its field at the default, so the item keeps ImageIndex 0, an
// empty TypeName or Attributes 0.
void ReadSystemInfo(TNetworkItem &Item)
{
    LPCITEMIDLIST absolute = Item.AbsoluteList.get();
    Item.ImageIndex = Pidl::GetShellImage(absolute, false, false);
    SHFILEINFOA info{};
    // SHGFI_PIDL makes the shell read the first argument as an ID list rather than a path, hence
    // the cast.
    if (SHGetFileInfoA(reinterpret_cast<LPCSTR>(absolute), 0, &info, sizeof info,
                       SHGFI_TYPENAME | SHGFI_PIDL))
        Item.TypeName = info.szTypeName;
    vcl::ComPtr<IShellFolder> desktop = Pidl::DesktopFolder();
    WIN32_FIND_DATAA data{};
    // The shell answers for the item's own folder: split the list into parent and last id.
    Pidl::TPIDLOwner parentList(Pidl::CopyPIDL(absolute));
    // The strip works on a copy, so the item's own AbsoluteList stays whole.
    Pidl::StripLastID(parentList.get());
    vcl::ComPtr<IShellFolder> parent = Pidl::BindToFolder(parentList.get());
    Pidl::TPIDLOwner last(Pidl::RelativeFromAbsolute(absolute));
    // The attributes are set only when the parent binds, the last id exists and the find-data
    // query succeeds.
    if (parent && last.get() &&
        SUCCEEDED(
            SHGetDataFromIDListA(parent.get(), last.get(), SHGDFIL_FINDDATA, &data, sizeof data)))
        Item.Attributes = data.dwFileAttributes;
}

} // namespace

// Wires each entry to the real shell; callers take ownership of the ID lists returned by
// NetworkFolder and ParsePath through TPIDLOwner.
TNetworkShell SystemNetworkShell()
{
    TNetworkShell shell;
    shell.Desktop = [] { return Pidl::DesktopFolder(); };
    shell.NetworkFolder = []() -> LPITEMIDLIST {
        LPITEMIDLIST list = nullptr;
        if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_NETWORK, &list)))
            return nullptr;
        return list;
    };
    shell.ParsePath = [](const AnsiString &Path) { return Pidl::GetPIDLFromPath(Path); };
    shell.ReadInfo = ReadSystemInfo;
    shell.ShortcutTarget = [](const AnsiString &File) { return Fileutil::GetShortcutTarget(File); };
    return shell;
}

// Built during static initialisation; a test must replace it before creating the form, because the
// constructor already calls Desktop.
TNetworkShell NetworkShell = SystemNetworkShell();

// The first two characters are skipped whatever they are: for "\\srv\share\dir" the search from
// index 2 finds the "\" at index 5, substr(2, 3) is "srv" and the answer is "\\srv".
AnsiString NetworkStartServer(const AnsiString &StartPath)
{
    if (StartPath.size() < 3)
        return AnsiString();
    size_t end = StartPath.find_first_of("\\/", 2);
    return "\\\\" + StartPath.substr(2, end == AnsiString::npos ? AnsiString::npos : end - 2);
}

// "\\srv\share" holds three backslashes and counts as a share; "\\srv" (two) and "\\srv\share\dir"
// (four) do not.
bool IsShareName(const AnsiString &ParsingName)
{
    return !ParsingName.empty() && ParsingName[0] == '\\' &&
           std::count(ParsingName.begin(), ParsingName.end(), '\\') == 3;
}

// ExtractFileDrive of a UNC path keeps server and share, so "\\srv\share\dir" gives "\\srv\share";
// "\\srv" with two backslashes gives empty.
AnsiString ChosenSharePath(const AnsiString &ParsingName)
{
    if (ParsingName.empty() || ParsingName[0] != '\\' ||
        std::count(ParsingName.begin(), ParsingName.end(), '\\') <= 2)
        return AnsiString();
    return ExtractFileDrive(ParsingName);
}

// --- The form ---------------------------------------------------------------------------------

TfNetwork::TfNetwork(TComponent *AOwner) : TForm(AOwner), FUpImage(std::make_unique<TBitmap>())
{
    SetCaption("Network");
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetBounds(Left(), Top(), 260, 340);

    // Images are added in this order, so index 0 is the up picture and 1 the network picture,
    // matching tbUp and tbRoot below.
    FToolImages = new TImageList(this);
    for (const char *name : {"NETUP", "NETE"})
    {
        TBitmap picture;
        picture.LoadFromResourceName(GetModuleHandleA(nullptr), name);
        FToolImages->AddMasked(&picture, 0xFF00FF);
    }
    // The same up picture is loaded again as a bitmap, because the ".." row paints it itself
    // instead of taking it from an image list.
    FUpImage->LoadFromResourceName(GetModuleHandleA(nullptr), "NETUP");
    FUpImage->SetTransparent(true);

    pToolbar = PlaceControl<TXPanel>(this, this, 0, 0, ClientWidth(), 30);
    pToolbar->SetAlign(alTop);
    pToolbar->OnPaint = [this](TCanvas *Canvas) {
        DrawToolbarGradient(Canvas, pToolbar->Width(), pToolbar->Height(), clBtnFace);
    };
    ToolBar1 = PlaceControl<TToolBar>(pToolbar, this, 0, 0, 60, 26);
    ToolBar1->SetAlign(alNone);
    ToolBar1->OnAdvancedCustomDraw = [](TToolBar *Sender, const TRect &, TCustomDrawStage Stage,
                                        bool &) {
        if (Stage == cdPrePaint)
            DrawToolbarGradient(Sender->Canvas(), Sender->Width(), Sender->Height(), clBtnFace);
    };
    ToolBar1->SetFlat(true);
    ToolBar1->SetImages(FToolImages);
    tbUp = new TToolButton(this);
    tbUp->SetParent(ToolBar1);
    tbUp->SetImageIndex(0);
    tbUp->SetHint("Up (Backspace)");
    tbUp->OnClick = [this](TObject *Sender) { tbUpClick(Sender); };
    tbRoot = new TToolButton(this);
    tbRoot->SetParent(ToolBar1);
    tbRoot->SetImageIndex(1);
    tbRoot->SetHint("Network (\\)");
    tbRoot->OnClick = [this](TObject *Sender) { tbRootClick(Sender); };
    ToolBar1->SetShowHint(true);
    // The panel follows the toolbar's own height plus a margin of 4 pixels.
    pToolbar->SetHeight(ToolBar1->Height() + 4);

    StatusBar = new TStatusBar(this);
    StatusBar->SetParent(this);
    StatusBar->SetSimplePanel(true);
    StatusBar->SetSizeGrip(false);

    lvNetwork = PlaceControl<TListView>(this, this, 0, 0, ClientWidth(), 200);
    lvNetwork->SetAlign(alClient);
    lvNetwork->SetViewStyle(TListView::vsReport);
    lvNetwork->AddColumn("", 225);
    lvNetwork->SetShowColumnHeaders(false);
    lvNetwork->SetReadOnly(true);
    lvNetwork->SetRowSelect(true);
    lvNetwork->SetHideSelection(false);
    // With owner data the list keeps no items: Enumerate sets only the count and lvNetworkData
    // supplies each visible row on demand.
    lvNetwork->SetOwnerData(true);
    lvNetwork->OnData = [this](TObject *Sender, TListItem *Item) { lvNetworkData(Sender, Item); };
    // Typing a name finds nothing: the rows are not ordered for it.
    lvNetwork->OnDataFind = [](TObject *, TItemFind, const AnsiString &, const TPoint &, void *,
                               int, TSearchDirection, bool, int &Index) { Index = -1; };
    lvNetwork->OnCustomDrawItem = [this](TListView *Sender, TListItem *Item, TCustomDrawState State,
                                         bool &DefaultDraw) {
        lvNetworkCustomDrawItem(Sender, Item, State, DefaultDraw);
    };
    lvNetwork->OnChange = [this](TObject *Sender, TListItem *Item, TItemChange Change) {
        lvNetworkChange(Sender, Item, Change);
    };
    lvNetwork->OnDblClick = [this](TObject *Sender) { lvNetworkDblClick(Sender); };
    lvNetwork->OnKeyDown = [this](TObject *Sender, WORD &Key, TShiftState Shift) {
        lvNetworkKeyDown(Sender, Key, Shift);
    };
    lvNetwork->OnContextPopup = [this](TObject *Sender, TPoint MousePos, bool &Handled) {
        lvNetworkContextPopup(Sender, MousePos, Handled);
    };

    // The system's small icons, borrowed: the list is shared by the whole process.
    FSystemImages = new TImageList(this);
    SHFILEINFOA info{};
    auto systemList = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (systemList)
    {
        // Shared images stop the image list from destroying the system's handle when the form goes
        // away.
        FSystemImages->SetShareImages(true);
        FSystemImages->SetHandle(systemList);
        lvNetwork->SetSmallImages(FSystemImages);
    }

    // Without a desktop the browser shows nothing; opening it is not an error.
    FDesktop = NetworkShell.Desktop();
    // Handlers that read FCurrentFolder have a folder before the first Navigate; both pointers
    // stay empty when Desktop gives none.
    FCurrentFolder = Shared(FDesktop.get());
}

TfNetwork::~TfNetwork() = default;

void TfNetwork::Browse(const AnsiString &StartPath, AnsiString &Result)
{
    AnsiString server = NetworkStartServer(StartPath);
    // With no server the browse starts at the neighbourhood and a missing list raises; a server
    // the shell does not know gives null, which Navigate ignores, so the list stays empty.
    Pidl::TPIDLOwner start(server.empty() ? NetworkShell.NetworkFolder()
                                          : NetworkShell.ParsePath(server));
    if (server.empty() && !start.get())
        OleCheck(E_FAIL);
    Navigate(start.get());
    // FResultPath is set only by OpenRow, just before it ends the modal loop with mrOk.
    Result = ShowModal() == mrOk ? FResultPath : AnsiString();
}

void TfNetwork::Navigate(LPCITEMIDLIST Absolute)
{
    if (!Absolute || !FDesktop)
        return;
    vcl::ComPtr<IShellFolder> folder;
    // An empty list names the desktop itself, which BindToObject cannot bind, so the desktop is
    // shared instead.
    if (Pidl::GetItemCount(Absolute) == 0)
        folder = Shared(FDesktop.get());
    else
        OleCheck(FDesktop->BindToObject(Absolute, nullptr, IID_IShellFolder, folder.put_void()));

    // The list is copied because the caller keeps ownership of Absolute; tbUpClick and OpenRow
    // free theirs right after this call.
    Pidl::TPIDLOwner list(Pidl::CopyPIDL(Absolute));
    lvNetwork->Items()->BeginUpdate();
    // EndUpdate also runs on the exception path, so a failing shell call does not leave the list
    // view locked.
    try
    {
        FCurrentPath = Pidl::GetDisplayName(FDesktop.get(), list.get(), true);
        // A list of zero or one ids is the desktop or a direct child such as the neighbourhood,
        // where no ".." row is shown.
        FAtTop = Pidl::GetItemCount(list.get()) <= 1;
        // FCurrentList must be in place before Enumerate, which appends each child id to it to
        // build the absolute lists.
        FCurrentList = std::move(list);
        Enumerate(std::move(folder));
    }
    catch (...)
    {
        lvNetwork->Items()->EndUpdate();
        throw;
    }
    lvNetwork->Items()->EndUpdate();
    // Below the top, row 0 is "..", so it is the row selected first.
    if (lvNetwork->Items()->Count() > 0)
        SelectRow(0);
}

void TfNetwork::Enumerate(vcl::ComPtr<IShellFolder> Folder)
{
    // The hourglass shows for as long as this object lives, which is the whole enumeration.
    TScreenCursor hourglass;
    HWND owner = Application ? Application->Handle() : nullptr;
    vcl::ComPtr<IEnumIDList> items;
    HRESULT result = Folder->EnumObjects(owner, EnumFlags, items.put());
    OleCheck(result);
    // The current folder is replaced only once EnumObjects has succeeded, so a failure keeps the
    // old folder and rows.
    FCurrentFolder = std::move(Folder);
    FRows.clear();
    // S_FALSE: nothing to list, and no enumerator.
    while (items)
    {
        Pidl::TPIDLOwner id;
        ULONG fetched = 0;
        // Items are fetched one at a time; any answer other than S_OK with exactly one id ends the
        // walk.
        if (items->Next(1, id.put(), &fetched) != S_OK || fetched != 1)
            break;
        auto item = std::make_unique<TNetworkItem>();
        item->DisplayName = Pidl::GetDisplayName(FCurrentFolder.get(), id.get(), false);
        item->AbsoluteList.reset(Pidl::ConcatPIDLs(FCurrentList.get(), id.get()));
        item->RelativeList = std::move(id);
        // Info is read before the filter below, so every enumerated item costs a shell query,
        // including those then dropped.
        NetworkShell.ReadInfo(*item);
        item->InfoPending = false;
        if (item->TypeName != "System Folder" &&
            Pidl::IsFolder(FCurrentFolder.get(), item->RelativeList.get()))
            FRows.push_back(std::move(item));
    }
    IShellFolder *folder = FCurrentFolder.get();
    // CompareIDs puts its answer in the code part as a signed short, negative when A comes first;
    // a failed comparison counts as "not before", and the stable sort then keeps enumeration
    // order.
    std::stable_sort(FRows.begin(), FRows.end(), [folder](const auto &A, const auto &B) {
        HRESULT order = folder->CompareIDs(0, A->RelativeList.get(), B->RelativeList.get());
        return SUCCEEDED(order) && static_cast<short>(HRESULT_CODE(order)) < 0;
    });
    // Below the top the count includes the ".." row.
    lvNetwork->Items()->SetCount(ItemCount() + (FAtTop ? 0 : 1));
    // Owner-data rows are not asked for again when the count stays the same, so the view is
    // repainted by hand.
    lvNetwork->Invalidate();
}

// Below the top row 1 gives index 0 and row 0 gives -1, hence null; at the top rows and indexes
// are equal.
TNetworkItem *TfNetwork::ItemOfRow(int Row) const
{
    int index = FAtTop ? Row : Row - 1;
    if (index < 0 || index >= ItemCount())
        return nullptr;
    return FRows[index].get();
}

AnsiString TfNetwork::ParsingName(const TNetworkItem *Item) const
{
    // The name is taken relative to FCurrentFolder, so it is only meaningful for items of the rows
    // now shown.
    return Item ? Pidl::GetDisplayName(FCurrentFolder.get(), Item->RelativeList.get(), true)
                : AnsiString();
}

void TfNetwork::SelectRow(int Row)
{
    lvNetwork->SetItemIndex(Row);
    // Selected() is null when Row is outside the list, and then nothing is focused or scrolled.
    if (TListItem *item = lvNetwork->Selected())
    {
        item->SetFocused(true);
        item->MakeVisible(false);
    }
}

void TfNetwork::OpenRow(int Row)
{
    if (Row < 0)
        return;
    // Opening the ".." row goes up one level.
    if (!FAtTop && Row == 0)
    {
        tbUpClick(this);
        return;
    }
    TNetworkItem *item = ItemOfRow(Row);
    if (!item || !Pidl::IsFolder(FCurrentFolder.get(), item->RelativeList.get()))
        return;
    AnsiString path = ParsingName(item);
    // A network-places entry is a folder holding a shortcut to the place itself.
    AnsiString shortcut = IncludeTrailingBackslash(path) + "target.lnk";
    // An empty path is never checked for a shortcut, because it would turn into a plain
    // "\target.lnk".
    if (!path.empty() && FileExists(shortcut))
        path = NetworkShell.ShortcutTarget(shortcut);
    AnsiString share = ChosenSharePath(path);
    // A path with more than two backslashes, such as "\\srv\share", ends the browse; "\\srv" has
    // two, so the server is entered instead.
    if (!share.empty())
    {
        FResultPath = share;
        SetModalResult(mrOk);
        return;
    }
    Pidl::TPIDLOwner next(Pidl::ConcatPIDLs(FCurrentList.get(), item->RelativeList.get()));
    // Navigate copies the list, so next is freed on return.
    Navigate(next.get());
}

void TfNetwork::lvNetworkDblClick(TObject *)
{
    OpenRow(lvNetwork->ItemIndex());
}

void TfNetwork::lvNetworkKeyDown(TObject *, WORD &Key, TShiftState)
{
    switch (Key)
    {
    case VK_BACK:
        tbUpClick(this);
        break;
    case VK_RETURN:
        OpenRow(lvNetwork->ItemIndex());
        break;
    case VK_ESCAPE:
        SetModalResult(mrCancel);
        break;
    case VK_OEM_5: // the backslash key
        tbRootClick(this);
        break;
    default:
        return;
    }
    // A handled key is zeroed so the list view does not act on it as well.
    Key = 0;
}

void TfNetwork::lvNetworkData(TObject *, TListItem *Item)
{
    if (!FAtTop && Item->Index() == 0)
    {
        Item->SetCaption("..");
        // No icon is given, because lvNetworkCustomDrawItem paints the up picture in its place.
        Item->SetImageIndex(-1);
        return;
    }
    if (const TNetworkItem *item = ItemOfRow(Item->Index()))
    {
        Item->SetCaption(item->DisplayName);
        Item->SetImageIndex(item->ImageIndex);
    }
}

void TfNetwork::lvNetworkCustomDrawItem(TListView *Sender, TListItem *Item, TCustomDrawState State,
                                        bool &DefaultDraw)
{
    TCanvas *canvas = Sender->Canvas();
    if (!FAtTop && Item->Index() == 0)
    {
        // The ".." row: the up picture where the icon goes, then the text.
        TRect r = Item->DisplayRect();
        // The draw state and the item's own flag are both checked, and either one paints the row
        // as selected.
        bool selected = State.Contains(cdsSelected) || Item->Selected();
        canvas->Brush()->SetColor(selected ? clHighlight : Sender->Color());
        canvas->FillRect(r);
        // The 16-pixel picture is centred in the row: in an 18-pixel row its top sits 1 pixel
        // down.
        canvas->Draw(r.left + 2, r.top + (r.bottom - r.top - 16) / 2, FUpImage.get());
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->SetColor(selected ? clHighlightText : clBlack);
        // The text starts 22 pixels in: the 2-pixel margin, the 16-pixel picture and a 4-pixel
        // gap.
        canvas->TextOut(r.left + 22, r.top + (r.bottom - r.top - canvas->TextHeight("..")) / 2,
                        "..");
        DefaultDraw = false;
        return;
    }
    // Shares can be chosen; servers and other folders show grey.
    canvas->Font()->SetColor(IsShareName(ParsingName(ItemOfRow(Item->Index()))) ? clBlack
                                                                                : 0x808080);
}

void TfNetwork::lvNetworkChange(TObject *, TListItem *Item, TItemChange)
{
    AnsiString text;
    if (Item && Item->Selected())
    {
        AnsiString name = ParsingName(ItemOfRow(Item->Index()));
        if (IsShareName(name))
            text = name;
    }
    // Changes to rows that are not selected leave the status bar alone; a selected row that is not
    // a share clears it.
    if (Item && Item->Selected())
        StatusBar->SetSimpleText(text);
}

void TfNetwork::lvNetworkContextPopup(TObject *, TPoint MousePos, bool &Handled)
{
    // Handled is always set, so the list view's own popup never appears; the ".." row and an empty
    // selection show no menu at all.
    Handled = true;
    TNetworkItem *item = ItemOfRow(lvNetwork->ItemIndex());
    if (!item)
        return;
    // MousePos is in the list's client coordinates; the shell menu needs screen coordinates.
    TPoint screen = lvNetwork->ClientToScreen(MousePos);
    LPCITEMIDLIST items[] = {item->RelativeList.get()};
    Shellmenu::ShowItemContextMenu(Handle(), FCurrentFolder.get(), items, 1, screen.x, screen.y, 0,
                                   FContextMenu);
}

void TfNetwork::tbUpClick(TObject *)
{
    // At the neighbourhood or the desktop there is no level above, and nothing happens.
    if (!FCurrentList.get() || Pidl::GetItemCount(FCurrentList.get()) <= 1)
        return;
    // The last id of the current list is kept so that, after going up, the folder just left can be
    // selected again.
    Pidl::TPIDLOwner left(Pidl::RelativeFromAbsolute(FCurrentList.get()));
    Pidl::TPIDLOwner parent(Pidl::CopyPIDL(FCurrentList.get()));
    Pidl::StripLastID(parent.get());
    Navigate(parent.get());
    // Navigate has already replaced FCurrentFolder with the parent, which is the folder that names
    // this id.
    AnsiString name = Pidl::GetDisplayName(FCurrentFolder.get(), left.get(), false);
    // When no name matches, the first item is selected, which is row 1 below the top.
    int row = FAtTop ? 0 : 1;
    for (int i = 0; i < ItemCount(); ++i)
        if (SameText(FRows[i]->DisplayName, name))
        {
            row = FAtTop ? i : i + 1;
            break;
        }
    // An empty folder below the top has a count of 1, so row 1 is skipped there.
    if (row < lvNetwork->Items()->Count())
        SelectRow(row);
}

void TfNetwork::tbRootClick(TObject *)
{
    Pidl::TPIDLOwner network(NetworkShell.NetworkFolder());
    // A missing neighbourhood raises, and the browser keeps its current folder.
    if (!network.get())
        OleCheck(E_FAIL);
    Navigate(network.get());
}
