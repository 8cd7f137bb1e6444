#include "app/roles/Navigation.h"

#include "app/commands/Commandcontext.h"
#include "app/roles/Archivebrowsing.h"
#include "app/roles/Commandlinesite.h"
#include "app/roles/Foldersettings.h"
#include "app/rules/Filerules.h"
#include "app/rules/Functionkeys.h"
#include "app/window/Main.h"
#include "app/window/Sound.h"
#include "app/window/Statuspanels.h"
#include "app/window/Treewindow.h"
#include "controls/Files.h"
#include "dialogs/Common.h"
#include "dialogs/Customizefolder.h"
#include "framework/Buttons.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/StdCtrls.h"
#include "framework/SysUtils.h"
#include "operations/Filesystem.h"
#include "resources/resource.h"
#include "services/Driveutil.h"
#include "services/Fileutil.h"
#include "services/Shellchangenotify.h"
#include "services/Shellutil.h"

namespace
{

const char *const WorkFolderHint = "Work Folder";
constexpr int WorkButtonSize = 21;

// A work button's slot (0..2) from its tag (1..3); -1 for anything else.
int SlotOfButton(const TObject *Sender)
{
    const auto *component = dynamic_cast<const TComponent *>(Sender);
    return component && component->Tag >= 1 && component->Tag <= 3 ? component->Tag - 1 : -1;
}

// A menu item's slot (its tag 0..2); -1 for anything else.
int SlotOfItem(const TObject *Sender)
{
    const auto *component = dynamic_cast<const TComponent *>(Sender);
    return component && component->Tag >= 0 && component->Tag <= 2 ? component->Tag : -1;
}

} // namespace

bool TNavigation::OpensAsArchive(const AnsiString &Path) const
{
    const TArchiveAddress address =
        SplitArchiveAddress(Path, [](const AnsiString &Name) { return FileExists(Name); });
    // The archive file itself goes where Enter on it goes: to the archive program when one is
    // configured for archives. A folder inside it only the list can show.
    return !address.ArchiveFile.empty() && (!address.Folder.empty() || !FForm.Options().ExtArcPrg);
}

TNavigation::TNavigation(TMainForm &Form)
    : FForm(Form), FContext(Form.Context()),
      FTreeSettings(std::make_unique<TTreeSettingsBinding>(Form)),
      FTreeFolderEvents(std::make_unique<TTreeFolderEventsBinding>(Form))
{
    FHistory.OnChange = [this] { RebuildHistoryMenus(); };
    BrowseNetwork = [&Form](const AnsiString &StartPath) {
        AnsiString path;
        ::BrowseNetwork(path, &Form, StartPath);
        return path;
    };

    pWorkFolder = new TPanel(&Form);
    pWorkFolder->Name = "pWorkFolder";
    pWorkFolder->SetParent(Form.AddressPanel);
    pWorkFolder->SetBevelOuter(bvNone);
    pWorkFolder->SetWidth(3 * WorkButtonSize + 4);
    pWorkFolder->SetAlign(alRight);
    for (int i = 0; i < 3; ++i)
    {
        TSpeedButton *button = PlaceControl<TSpeedButton>(
            pWorkFolder, &Form, 2 + i * WorkButtonSize, 3, WorkButtonSize, WorkButtonSize);
        button->Name = Format("bWork%d", i + 1);
        button->SetCaption(IntToStr(i + 1));
        button->Tag = i + 1;
        button->SetFlat(true);
        button->SetHint(WorkFolderHint);
        button->SetShowHint(true);
        button->Font()->SetStyle(TFontStyles{fsBold});
        button->OnClick = [this](TObject *Sender) { bWork1Click(Sender); };
        button->OnMouseUp = [this](TObject *Sender, TMouseButton Button, TShiftState Shift, int X,
                                   int Y) { bWork1MouseUp(Sender, Button, Shift, X, Y); };
        bWork[i] = button;
    }
}

TNavigation::~TNavigation() = default;

bool TNavigation::ShowFolder(const AnsiString &Folder)
{
    if (Folder.empty())
        return false;
    // While an archive is shown the list takes any text for its folder: only a folder of the
    // disk may go to it.
    if (FForm.InArchive() && !Fileutil::DirExists(Folder))
        return OpenArchiveAddress(Folder);
    return FContext.SetFolder(Folder) || OpenArchiveAddress(Folder);
}

bool TNavigation::OpenArchiveAddress(const AnsiString &Path)
{
    if (!OpenArchive)
        return false;
    const TArchiveAddress address =
        SplitArchiveAddress(Path, [](const AnsiString &Name) { return FileExists(Name); });
    return !address.ArchiveFile.empty() &&
           OpenArchive(ExpandFileName(address.ArchiveFile), address.Folder);
}

bool TNavigation::EnterFolder(const AnsiString &Folder)
{
    if (Folder.empty())
        return false;
    if (FContext.SetFolder(Folder))
        return true;
    const DWORD error = ::GetLastError();
    ShowErrorText(SysErrorMessage(error != 0 ? error : ERROR_PATH_NOT_FOUND));
    return false;
}

bool TNavigation::CheckUsableNames(const AnsiString &Path, bool Typed)
{
    for (std::size_t start = 0; start < Path.size();)
    {
        std::size_t end = Path.find_first_of("\\/", start);
        if (end == AnsiString::npos)
            end = Path.size();
        const bool first = start == 0;
        const AnsiString name = Path.substr(start, end - start);
        start = end + 1;
        // The drive ("C:") is no name of the file system.
        if (first && name.size() == 2 && name[1] == ':')
            continue;
        if (Fileutil::IsReservedFileName(name) || (!Typed && name.find('?') != AnsiString::npos))
        {
            ShowErrorText(Format(LoadStr(IDS_COPY_UNREADABLE_NAME).c_str(), Path.c_str()));
            return false;
        }
    }
    return true;
}

void TNavigation::ShowErrorText(const AnsiString &Text)
{
    Application->MessageBox(Text, LoadStr(IDS_ERROR_CAPTION), MB_ICONSTOP | MB_OK);
}

// --- Address box ------------------------------------------------------------------------------

void TNavigation::cbAddressKeyPress(TObject *, char &Key)
{
    if (Key != '\r')
        return;
    Key = 0;
    const AnsiString path = Trim(FForm.cbAddress->Text());
    // The system would go to or start something else than what was typed for "data." (the
    // entry "data") or "aux.txt" (the device), and cannot take a path that long: each is said
    // so. An address such as "http://..." is no path of the file system.
    const bool isPath = path.find("://") == AnsiString::npos;
    if (!path.empty() && (!isPath || CheckUsableNames(path, true)))
    {
        if (Fileutil::PathTooLong(path))
        {
            ShowErrorText(SysErrorMessage(ERROR_FILENAME_EXCED_RANGE));
        }
        else if (Fileutil::DirExists(path))
        {
            // The list takes the keys next: arrows move in the folder just entered.
            if (EnterFolder(path))
                FContext.FocusList();
        }
        else if (OpensAsArchive(path))
        {
            // The address the list shows inside an archive: the archive opened at that folder.
            if (OpenArchiveAddress(path))
                FContext.FocusList();
            else
                ShowErrorText(SysErrorMessage(ERROR_PATH_NOT_FOUND));
        }
        else
        {
            // A mistyped name is told as the function keys and the command line tell it.
            LaunchReported(FForm.CommandSite(), path, AnsiString());
        }
    }
    FForm.cbAddress->SetText(FContext.Folder());
}

void TNavigation::cbAddressDropDown(TObject *)
{
    FillDriveList();
}

void TNavigation::cbAddressExit(TObject *)
{
    FForm.cbAddress->SetText(FContext.Folder());
}

void TNavigation::FillDriveList()
{
    TStrings *items = FForm.cbAddress->Items();
    items->BeginUpdate();
    items->Clear();
    char letters[32] = {};
    const int count = Fileutil::GetDriveList(letters);
    for (int i = 0; i < count; ++i)
        items->Add(Fileutil::GetVolumeName(Format("%c:\\", letters[i])) +
                   Format(" (%c:)", letters[i]));
    items->Add(LoadStr(IDS_NETWORK_ITEM));
    items->EndUpdate();
}

void TNavigation::cbAddressClick(TObject *)
{
    const int index = FForm.cbAddress->ItemIndex();
    char letters[32] = {};
    const int count = Fileutil::GetDriveList(letters);
    if (index >= 0 && index < count)
    {
        FContext.SetDrive(Format("%c:", letters[index]));
    }
    else if (index == count && BrowseNetwork)
    {
        const AnsiString path = BrowseNetwork("");
        if (!path.empty())
            FContext.SetDrive(ExtractFileDrive(path));
    }
    // The box shows the chosen item's text until the folder puts its own back.
    FForm.cbAddress->SetText(FContext.Folder());
}

// --- Opening ----------------------------------------------------------------------------------

void TNavigation::FileViewOpen(TObject *, bool &Handled)
{
    const TFile *item = FContext.FocusedItem();
    if (!item)
        return;
    if (item->GetKind() == fkDrive && !item->Name().empty() && item->Name()[0] == '/')
    {
        if (BrowseNetwork)
        {
            ShowFolder(BrowseNetwork(ExtractFileDrive(FContext.Folder())));
            Handled = true;
        }
        return;
    }
    if (FForm.InArchive() && OpenInArchive)
    {
        OpenInArchive();
        Handled = true;
        return;
    }
    if (item->GetKind() == fkDrive || item->IsParent())
        return;
    // An entry whose listed name would open another entry or a device is refused with a word
    // to the user, before anything below can open it by that name.
    const AnsiString fileName = FContext.FocusedPath();
    if (!CheckUsableNames(fileName, false))
    {
        Handled = true;
        return;
    }
    if (item->GetKind() == fkFolder)
    {
        EnterFolder(item->Name());
        Handled = true;
        return;
    }
    if (Fileutil::PathTooLong(fileName))
    {
        // The shell takes no path this long; nothing would happen without a word.
        ShowErrorText(SysErrorMessage(ERROR_FILENAME_EXCED_RANGE));
        Handled = true;
        return;
    }
    if (Fileutil::IsArchiveName(fileName) && !FForm.Options().ExtArcPrg && OpenArchive)
    {
        OpenArchive(fileName, AnsiString());
        Handled = true;
        return;
    }
    if (SameText(item->Ext(), "lnk"))
    {
        const AnsiString target = Fileutil::GetShortcutTarget(fileName);
        const DWORD attributes = ::GetFileAttributesA(target.c_str());
        if (!target.empty() && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            ShowFolder(target);
            Handled = true;
        }
        return;
    }
    if (SameText(item->Ext(), "wav") && FForm.Options().Wav)
    {
        PlayWaveFile(fileName);
        Handled = true;
    }
}

void TNavigation::Open1Click(TObject *)
{
    // The list's own opening, as Enter runs it; the key itself would be read with the keys held
    // now (Ctrl of Ctrl+Enter), and the list opens only on a plain Enter.
    FContext.FocusList();
    FContext.OpenFocused();
}

void TNavigation::Tree1Click(TObject *)
{
    const AnsiString folder = PickFolder(FContext.Dialogs.FolderPicker, LoadStr(IDS_SELECT_FOLDER),
                                         FContext.Drive(), FContext.DriveFolders());
    if (!folder.empty() && CheckUsableNames(folder, false))
        EnterFolder(folder);
}

void TNavigation::Network1Click(TObject *)
{
    if (BrowseNetwork)
        ShowFolder(BrowseNetwork(ExtractFileDrive(FContext.Folder())));
}

void TNavigation::Refresh1Click(TObject *)
{
    FContext.Refresh("", true);
}

void TNavigation::Up1Click(TObject *)
{
    if (FForm.InArchive())
    {
        // The archive's own folder change; the disk's ".." would leave the archive and then
        // take the list one level above the folder that holds it.
        if (ArchiveChangeFolder)
            ArchiveChangeFolder("..");
        return;
    }
    FContext.SetFolder("..");
}

void TNavigation::Top1Click(TObject *)
{
    if (FForm.InArchive())
    {
        if (ArchiveChangeFolder)
            ArchiveChangeFolder("\\");
        return;
    }
    FContext.SetFolder("\\");
}

// --- History ----------------------------------------------------------------------------------

void TNavigation::Back1Click(TObject *)
{
    const AnsiString folder = FHistory.Back();
    ShowFolder(folder);
    // Whether or not the folder could be shown: the next change is a visit again.
    FHistory.MoveAttempted();
    BackForwardChanged();
}

void TNavigation::Foward1Click(TObject *)
{
    const AnsiString folder = FHistory.Forward();
    ShowFolder(folder);
    FHistory.MoveAttempted();
    BackForwardChanged();
}

void TNavigation::ShowFolderUnrecorded(const AnsiString &Folder)
{
    FHistory.SkipNextVisit();
    ShowFolder(Folder);
    FHistory.MoveAttempted();
}

bool TNavigation::LeaveArchiveFor(const AnsiString &Folder)
{
    FHistory.StepBackTo(Folder);
    const bool shown = !Folder.empty() && FContext.SetFolder(Folder);
    FHistory.MoveAttempted();
    BackForwardChanged();
    return shown;
}

void TNavigation::HistoryItemClick(const AnsiString &Folder)
{
    ShowFolder(Folder);
}

void TNavigation::RebuildHistoryMenus()
{
    if (OnHistoryMenus)
        OnHistoryMenus(FHistory.BackEntries(), FHistory.ForwardEntries());
}

void TNavigation::BackForwardChanged()
{
    if (OnBackForwardState)
        OnBackForwardState(FHistory.CanBack(), FHistory.CanForward());
}

// --- Work folders -----------------------------------------------------------------------------

void TNavigation::ColorWorkButtons()
{
    for (int i = 0; i < 3; ++i)
        bWork[i]->Font()->SetColor(WorkFolderColor(FWorkFolders.Get(i), FContext.Folder()));
}

bool TNavigation::AssignWorkFolder(int Index, const AnsiString &Path)
{
    const bool stored = FWorkFolders.Assign(Index, Path);
    if (stored)
        bWork[Index]->SetHint(Path);
    ColorWorkButtons();
    return stored;
}

void TNavigation::GoToWorkFolder(int Index)
{
    ShowFolder(FWorkFolders.Get(Index));
}

void TNavigation::bWork1Click(TObject *Sender)
{
    const int slot = SlotOfButton(Sender);
    if (slot < 0)
        return;
    if (IsWorkFolderColor(bWork[slot]->Font()->Color()))
        GoToWorkFolder(slot);
    else if (AssignWorkFolder(slot, FContext.Folder()))
        bWork[slot]->Font()->SetColor(WorkFolderHereColor);
    FContext.FocusList();
}

void TNavigation::bWork1MouseUp(TObject *Sender, TMouseButton Button, TShiftState, int, int)
{
    const int slot = SlotOfButton(Sender);
    if (slot < 0 || Button != mbRight || !FWorkFolders.IsSet(slot))
        return;
    FWorkFolders.Clear(slot);
    bWork[slot]->SetHint(WorkFolderHint);
    bWork[slot]->Font()->SetColor(clWindowText);
}

void TNavigation::SetWorkFolder(TObject *Sender)
{
    const int slot = SlotOfItem(Sender);
    if (slot < 0)
        return;
    if (FWorkFolders.IsSet(slot))
        FWorkFolders.Clear(slot); // the button's colour follows at the next folder change
    else
        AssignWorkFolder(slot, FContext.Folder());
}

void TNavigation::GoWorkFolder(TObject *Sender)
{
    const int slot = SlotOfItem(Sender);
    if (slot >= 0)
        GoToWorkFolder(slot);
}

// --- After every change -----------------------------------------------------------------------

void TNavigation::FileViewChangeDir(TObject *)
{
    const AnsiString folder = FContext.Folder();
    if (FForm.InArchive() && Fileutil::DirExists(folder))
    {
        // A folder of the disk was chosen from outside the archive: leave archive mode and show
        // the folder again, which comes back here as an ordinary change.
        FForm.CloseArchiveObject();
        FContext.SetFolder(folder);
        FForm.SHChangeNotify->SetActive(true);
        return;
    }
    const bool inArchive = FForm.InArchive();
    if (!inArchive)
        FForm.FolderSettings().ApplyFolderSettings(
            FileExists(Fileutil::AddToPath(folder, FolderSettingsFileName)));
    if (Application->Tag == 1)
    {
        Application->SetTitle(folder);
        FForm.SetCaption(folder);
    }
    if (!inArchive)
        FLastFolder = folder;
    FForm.cbAddress->Font()->SetColor(inArchive ? TColor(0xFF0000) : clWindowText);
    FForm.cbAddress->SetText(folder);
    FHistory.FolderShown(folder, inArchive && !FEnteringArchive);
    FEnteringArchive = false;
    BackForwardChanged();
    FForm.Status().UpdateStatus(true, true);
    if (!inArchive)
    {
        ColorWorkButtons();
        FForm.SHChangeNotify->SetFolder(folder);
    }
}

void TNavigation::SHChangeNotifyChange(TObject *)
{
    if (FForm.InArchive() || !FForm.SHChangeNotify->Active())
        return;
    FContext.RefreshKeepingFocus(true);
    // Whoever changed the folder may have changed the free space too.
    FForm.Status().UpdateStatus(true, false);
}

// --- What the folder tree window did ----------------------------------------------------------

void TNavigation::TreeFolderReleasing(const AnsiString &Path, const std::function<void()> &Change)
{
    TShellChangeNotify *watcher = FForm.SHChangeNotify;
    const bool holds = watcher->Active() && !RenamedPath(watcher->Folder(), Path, Path).empty();
    if (holds)
        watcher->SetActive(false);
    vcl::ScopeExit again([&] {
        if (holds)
            watcher->SetActive(true);
    });
    Change();
}

void TNavigation::TreeFolderRenamed(const AnsiString &OldPath, const AnsiString &NewPath)
{
    if (!FForm.InArchive())
    {
        const TFile *focused = FContext.FocusedItem();
        AnsiString focus = focused ? focused->GetFullName() : AnsiString();
        const AnsiString moved = RenamedPath(FContext.Folder(), OldPath, NewPath);
        if (!moved.empty())
        {
            FContext.SetFolder(moved);
            FContext.Focus(FContext.Files().IndexOfName(focus));
        }
        else if (IsSameFolder(ItemFolder(OldPath), FContext.Folder(), DefaultFileSystem()))
        {
            if (SameText(focus, ExtractFileName(OldPath)))
                focus = ExtractFileName(NewPath);
            FContext.Refresh(focus, true);
        }
    }
    FForm.Status().UpdateStatus(true, false);
}

void TNavigation::TreeFolderChanged(const AnsiString &Path)
{
    if (!FForm.InArchive())
    {
        const AnsiString shown = FContext.Folder();
        if (!Fileutil::DirExists(shown))
        {
            AnsiString above = shown;
            for (AnsiString up = ItemFolder(above); !Fileutil::DirExists(above) && up != above;
                 up = ItemFolder(above))
                above = up;
            ShowFolder(above);
        }
        else if (IsSameFolder(ItemFolder(Path), shown, DefaultFileSystem()))
            FContext.RefreshKeepingFocus(true);
    }
    FForm.Status().UpdateStatus(true, false);
}
