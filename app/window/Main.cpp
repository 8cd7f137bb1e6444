#include "app/window/Main.h"

#include "app/commands/Commandcontext.h"
#include "app/commands/Commandtable.h"
#include "app/roles/Archivebrowsing.h"
#include "app/roles/Archivecommands.h"
#include "app/roles/Commandlinesite.h"
#include "app/roles/Dragdrop.h"
#include "app/roles/Favoritescommands.h"
#include "app/roles/Filecommands.h"
#include "app/roles/Foldersettings.h"
#include "app/roles/Keyboard.h"
#include "app/roles/Navigation.h"
#include "app/roles/Renamecommands.h"
#include "app/roles/Selectioncommands.h"
#include "app/roles/Splitcommands.h"
#include "app/roles/Systemmenu.h"
#include "app/roles/Viewcommands.h"
#include "app/settings/Settings.h"
#include "app/settings/Startup.h"
#include "app/window/Commandlinepanel.h"
#include "app/window/Functionbar.h"
#include "app/window/Mainmenu.h"
#include "app/window/Sound.h"
#include "app/window/Statuspanels.h"
#include "controls/Velmorafileview.h"
#include "controls/Xpanel.h"
#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/IniFiles.h"
#include "framework/Menus.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"
#include "operations/Operation.h"
#include "operations/windows/Opsink.h"
#include "resources/resource.h"
#include "services/Dropsource.h"
#include "services/Droptarget.h"
#include "services/Fileutil.h"
#include "services/Programtemp.h"
#include "services/Shellchangenotify.h"
#include "services/Shellutil.h"

#include <cstring>

char ProgramFolder[MAX_PATH] = "";
AnsiString ProgramFolderOverride;
TMainForm *MainForm = nullptr;

namespace
{

// A file beside the program.
AnsiString ProgramFile(const char *Name)
{
    return Format("%s%s", ProgramFolder, Name);
}

// The whole text of a file; nothing when it is missing or cannot be read.
std::optional<AnsiString> ReadTextFile(const AnsiString &FileName)
{
    if (!FileExists(FileName))
        return std::nullopt;
    try
    {
        TStringList lines;
        lines.LoadFromFile(FileName);
        return lines.Text();
    }
    catch (const Exception &)
    {
        return std::nullopt;
    }
}

// The address line: its label, then the box.
constexpr int AddressLabelWidth = 54;
constexpr int AddressBoxLeft = 6 + AddressLabelWidth + 2;

// Each channel of Color reduced by Share of itself, truncated toward zero.
TColor DarkenColor(TColor Color, double Share)
{
    const auto channel = [&](int Shift) {
        const int c = (Color >> Shift) & 0xFF;
        return static_cast<TColor>(static_cast<int>(c - c * Share)) << Shift;
    };
    return channel(0) | channel(8) | channel(16);
}

} // namespace

TMainForm::TMainForm(TComponent *AOwner) : TForm(AOwner)
{
    Name = "MainForm";
    SetCaption(LoadStr(IDS_APP_TITLE));
    SetBounds(100, 100, 550, 500);
    // The form answers WM_GETMINMAXINFO from its constraints, also while its window is being
    // made (before any message reaches Dispatch).
    Constraints.MinWidth = MinWidth;
    Constraints.MinHeight = MinHeight;

    AddressPanel = new TPanel(this);
    AddressPanel->Name = "AddressPanel";
    AddressPanel->SetParent(this);
    AddressPanel->SetAlign(alTop);
    AddressPanel->SetHeight(30);
    AddressPanel->SetBevelOuter(bvNone);
    // Three lines along the panel's foot, darker downwards (coloured when shown).
    for (TShape **shape : {&Shape1, &Shape2, &Shape3})
    {
        *shape = new TShape(this);
        (*shape)->SetParent(AddressPanel);
        (*shape)->SetHeight(1);
        (*shape)->SetAlign(alBottom);
    }
    Shape1->Name = "Shape1";
    Shape2->Name = "Shape2";
    Shape3->Name = "Shape3";

    Label1 = PlaceFixedLabel(AddressPanel, this, 6, 7, AddressLabelWidth, 13);
    Label1->Name = "Label1";
    Label1->SetCaption("Address :");
    cbAddress = new TComboBox(this);
    cbAddress->Name = "cbAddress";
    cbAddress->SetParent(AddressPanel);
    cbAddress->SetBounds(AddressBoxLeft, 3, AddressPanel->Width() - AddressBoxLeft - 2, 200);

    FCommands = std::make_unique<TCommands>(*this);
    FContext = MakeMainCommandContext(*this);
    FStatus = std::make_unique<TStatusPanels>(*this);

    FileView = new TVelmoraFileView(this);
    FileView->Name = "FileView";
    FileView->SetParent(this);
    FileView->SetAlign(alClient);
    SetActiveControl(FileView);

    SHChangeNotify = new TShellChangeNotify(this);
    SHChangeNotify->Name = "SHChangeNotify";
    // Other programs often change a folder in bursts (an unpacker, a copy): one reload for each.
    SHChangeNotify->Delay = 2000;

    // The list's drag source (also the clipboard writer) and drop target.
    DropSource = new TDropFileSource(this);
    DropSource->Name = "DropSource";
    // Every drag sets the effects it allows; the source never starts with none.
    DropSource->Dragtypes = TDragTypes{dtCopy, dtMove, dtLink};
    DropTarget = new TDropFileTarget(this);
    DropTarget->Name = "DropTarget";
    DropTarget->Dragtypes = TDragTypes{dtCopy, dtMove, dtLink};
    DropTarget->GetDataOnEnter = true;
    DropTarget->SetShowImage(true);

    // The view and the per-folder settings set how the list looks: they take the control.
    FFolderSettings = std::make_unique<TFolderSettingsCommands>(*this, *FileView);
    FView = std::make_unique<TViewCommands>(*this, *FileView);
    FNavigation = std::make_unique<TNavigation>(*this);
    FFileCommands = std::make_unique<TFileCommands>(*FContext);
    FSelectionCommands = std::make_unique<TSelectionCommands>(*FContext, *DropSource);
    // Drag and drop handles the list's mouse: it takes the control itself.
    FDragDrop = std::make_unique<TDragDropCommands>(*this, *FileView);

    // Archive browsing fills the list in its owner-data mode: it takes the control.
    FArchiveBrowsing = std::make_unique<TArchiveBrowsing>(*this, *FileView);

    FMenusAndToolBar = std::make_unique<TMenusAndToolBar>(*this);
    ConnectDragDropMenus();

    TArchivePrompts archivePrompts = WindowArchivePrompts(this, nullptr);
    // The settings file is opened after the roles are made: the add dialog looks it up when it
    // is shown.
    archivePrompts.AskAdd = [this](TAddArchiveAnswer &Answer) {
        return WindowArchivePrompts(this, IniFile()).AskAdd(Answer);
    };
    FArchiveCommands = std::make_unique<TArchiveCommands>(*FContext, std::move(archivePrompts),
                                                          WindowOperationSink());
    // Copy while the list shows an archive extracts the marked members (Move does nothing there).
    FFileCommands->ExtractSelection = [this](bool) { FArchiveCommands->ExtractSelection(false); };
    FFavorites = std::make_unique<TFavoritesCommands>(*this);
    ConnectFavoritesMenu();
    FSystemMenu = std::make_unique<TSystemMenuCommands>(*this);

    FRenameCommands = std::make_unique<TRenameCommands>(*this);
    // A click on the file panel of the status area opens the attribute dialog.
    for (TControl *part :
         std::initializer_list<TControl *>{FStatus->pFileInfo, FStatus->Image2, FStatus->lFileInfo})
        part->OnClick = [this](TObject *Sender) { RenameCommands().AttributesTime1Click(Sender); };
    FSplitCommands = std::make_unique<TSplitCommands>(*FContext);
    FCommandSite = std::make_unique<TMainCommandSite>(*this);
    FKeyboard = std::make_unique<TKeyboard>(*this, *FCommandSite);
    FFunctionBar = std::make_unique<TFunctionBar>(*this, *FCommandSite);
    FCommandPanel = std::make_unique<TCommandPanel>(*this, *FCommandSite);
    ConnectKeys();
    // Shift+F1..F12 in the list go to the favourites.
    FKeyboard->OpenFavorite = [this](int Index) { Favorites().OpenFavorite(Index); };

    TNavigation &nav = *FNavigation;
    TMenusAndToolBar &chrome = *FMenusAndToolBar;
    nav.OnHistoryMenus = [&chrome](const std::vector<AnsiString> &Back,
                                   const std::vector<AnsiString> &Forward) {
        chrome.RebuildHistoryMenus(Back, Forward);
    };
    nav.OnBackForwardState = [&chrome](bool CanBack, bool CanForward) {
        chrome.EnableBackForward(CanBack, CanForward);
    };
    cbAddress->OnKeyPress = [&nav](TObject *Sender, char &Key) {
        nav.cbAddressKeyPress(Sender, Key);
    };
    cbAddress->OnDropDown = [&nav](TObject *Sender) { nav.cbAddressDropDown(Sender); };
    cbAddress->OnClick = [&nav](TObject *Sender) { nav.cbAddressClick(Sender); };
    AddressPanel->OnResize = [this](TObject *) {
        cbAddress->SetWidth(AddressPanel->ClientWidth() - Navigation().pWorkFolder->Width() -
                            AddressBoxLeft - 2);
    };
    Label1->OnClick = [&nav](TObject *Sender) { nav.Tree1Click(Sender); };
    AddressPanel->OnResize(AddressPanel);
    FileView->OnChangeDir = [&nav](TObject *Sender) { nav.FileViewChangeDir(Sender); };
    FileView->OnOpen = [this, &nav](TObject *Sender, bool &Handled) {
        nav.FileViewOpen(Sender, Handled);
        if (!Handled)
            CommandSite().OpenFocusedFile(Handled);
    };
    SHChangeNotify->OnChange = [&nav](TObject *Sender) { nav.SHChangeNotifyChange(Sender); };
    TArchiveBrowsing &arc = *FArchiveBrowsing;
    nav.OpenArchive = [&arc](const AnsiString &FileName, const AnsiString &Folder) {
        return arc.OpenArchive(FileName, Folder);
    };
    nav.ArchiveChangeFolder = [&arc](const AnsiString &Folder) { arc.ChangeArchiveFolder(Folder); };
    nav.OpenInArchive = [&arc] { arc.OpenFocused(); };
    FileView->OnOwnerData = [&arc](TObject *Sender, bool &Handled) {
        arc.FileViewOwnerData(Sender, Handled);
    };
    FileView->OnGetTitle = [&arc](TObject *Sender, AnsiString &Text) {
        arc.FileViewGetTitle(Sender, Text);
    };
    FileView->OnChange = [this](TObject *Sender) { Status().FileViewChange(Sender); };
    FileView->OnChangeSelected = [this](TObject *) { Status().UpdateSelection(); };
    FileView->OnFindChange = [this](TObject *Sender, const AnsiString &Text) {
        View().FileViewFindChange(Sender, Text);
    };

    OnShow = [this](TObject *Sender) { FormShow(Sender); };
    OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
    OnResize = [this](TObject *Sender) { FormResize(Sender); };

    Application->OnMessage = [this](MSG &Msg, bool &Handled) { AppMessage(Msg, Handled); };

    char exe[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const AnsiString folder =
        ProgramFolderOverride.empty() ? ExtractFilePath(exe) : ProgramFolderOverride;
    if (folder.size() < sizeof ProgramFolder)
        std::strcpy(ProgramFolder, folder.c_str());
    else
        ProgramFolder[0] = '\0';

    FIniFile = std::make_unique<TIniFile>(ProgramFile("velmora.ini"));
    FProgramTemp = std::make_unique<TProgramTempFolder>();
    // The file list's messages pass through the form first (its context menu and drag and
    // drop take theirs there); everything else goes on to the list's own procedure.
    FOldFileViewProc = FileView->WindowProc;
    FileView->WindowProc = [this](TMessage &Message) { FileViewWndProc(Message); };

    // A drive without a medium gives an error code instead of a system box; the mode the
    // process had comes back when the window goes.
    FErrorMode = std::make_unique<vcl::ErrorModeScope>();
}

TMainForm::~TMainForm()
{
    // The form's own destroy event would come from the base destructor, when this part of the
    // object is gone already; the window's clean-up runs here instead, while all of it exists.
    FormDestroy(this);
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::FormShow(TObject *)
{
    {
        TFilesUpdate update(*FileView->Files());
        RestoreWindowAndFolder();
        LoadOptions();
    }
    MenusAndToolBar().SetMenuCaptions();
    const TSettingSource settings = IniSettingSource(*FIniFile);
    FWindowSettings = ReadWindowSettings(settings);
    SetToolbarVisible(FWindowSettings.Toolbar);
    SetStatusBarVisible(FWindowSettings.Status);
    MenusAndToolBar().ToolBar1Resize(this);
    ColorShapes();
    for (int i = 0; i < 3; ++i)
        Navigation().AssignWorkFolder(i,
                                      ReadStringSetting(settings, "WorkFolder", IntToStr(i + 1)));
    DragDrop().RegisterTarget();
    Status().UpdateStatus(true, true);
}

void TMainForm::ColorShapes()
{
    const TColor face = ::GetSysColor(COLOR_BTNFACE);
    Shape3->Pen()->SetColor(DarkenColor(face, 0.03));
    Shape2->Pen()->SetColor(DarkenColor(face, 0.06));
    Shape1->Pen()->SetColor(DarkenColor(face, 0.13));
}

void TMainForm::RestoreWindowAndFolder()
{
    const TSettingSource settings = IniSettingSource(*FIniFile);
    const TWindowPlacement placement = ReadPlacementSetting(settings, "Window", "File");
    if (placement.Maximized)
        SetWindowState(wsMaximized);
    else
        SetBounds(placement.Left, placement.Top, placement.Width, placement.Height);

    const AnsiString parameter = StartFolderParameter(::GetCommandLineA());
    const bool parameterIsFolder = !parameter.empty() && Fileutil::DirExists(parameter);
    TStartOptions options;
    options.StartDir = ReadBoolSetting(settings, "Option", "StartDir");
    options.Start = ReadStringSetting(settings, "Option", "Start");
    options.SaveLastDir = ReadBoolSetting(settings, "Option", "SaveLastDir");
    std::optional<AnsiString> lastDir;
    if (!parameterIsFolder && options.SaveLastDir)
        lastDir = ReadTextFile(ProgramFile("last.dir"));

    const TStartPlan plan = ChooseStartFolder(parameter, parameterIsFolder, options, lastDir);
    if (!plan.Folder.empty())
        FileView->SetFolder(plan.Folder);
    if (lastDir)
    {
        TStringList *driveFolders = FileView->DriveFolders();
        driveFolders->Clear();
        // The remembered folders replace whatever showing the Start folder recorded: the
        // start drive keeps the folder it had at the last close.
        for (const AnsiString &line : plan.DriveFolders)
            driveFolders->Add(line);
    }
    if (!plan.Drive.empty())
        FileView->SetDrive(plan.Drive);
    if (FileView->Folder().empty() || FileView->Drive().empty())
        FileView->SetFolder("C:\\");
    SHChangeNotify->SetFolder(FileView->Folder());

    CommandLine().LoadHistory(ProgramFile("history.dat"));
}

void TMainForm::FormClose(TObject *, TCloseAction &)
{
    // Closing never fails: a settings folder that cannot be written loses this run's settings,
    // not the window.
    try
    {
        TWindowPlacement placement;
        placement.Maximized = WindowState() == wsMaximized;
        placement.Left = Left();
        placement.Top = Top();
        placement.Width = Width();
        placement.Height = Height();
        FIniFile->WriteString("Window", "File", FormatWindowPlacement(placement));
        FIniFile->WriteBool("Window", "Toolbar", ToolbarVisible());
        FIniFile->WriteBool("Window", "Status", StatusBarVisible());
        for (int i = 0; i < 3; ++i)
            FIniFile->WriteString("WorkFolder", IntToStr(i + 1), Navigation().WorkFolders().Get(i));
        FIniFile->UpdateFile();

        if (ReadBoolSetting(IniSettingSource(*FIniFile), "Option", "SaveLastDir"))
        {
            std::vector<AnsiString> remembered;
            const TStringList *driveFolders = FileView->DriveFolders();
            for (int i = 0; i < driveFolders->Count(); ++i)
                remembered.push_back(driveFolders->Strings(i));
            // Read again rather than replaced: a run started in a folder given on the command
            // line never loaded the file, and knows only the drives it visited.
            const std::optional<AnsiString> saved = ReadTextFile(ProgramFile("last.dir"));
            const TLastDir lastDir = MergeLastDir(saved ? SplitLastDir(*saved) : TLastDir(),
                                                  remembered, FileView->Drive());
            TStringList lines;
            lines.SetText(JoinLastDir(lastDir));
            lines.SaveToFile(ProgramFile("last.dir"));
        }
        CommandLine().SaveHistory(ProgramFile("history.dat"));
    }
    catch (...)
    {
    }
    FileView->WindowProc = FOldFileViewProc;
}

void TMainForm::FormDestroy(TObject *)
{
    // The watcher outlives this part of the window (it is freed with the components): it must
    // not call back into it any more.
    SHChangeNotify->OnChange = nullptr;
    SHChangeNotify->Lock = false;
    SHChangeNotify->SetActive(false);
    // The roles go before the components: nothing a component does while it is taken down
    // (resizing, above all) may reach them.
    OnResize = nullptr;
    AddressPanel->OnResize = nullptr;
    cbAddress->OnKeyPress = nullptr;
    cbAddress->OnDropDown = nullptr;
    cbAddress->OnClick = nullptr;
    Label1->OnClick = nullptr;
    FileView->OnOpen = nullptr;
    FileView->OnChangeDir = nullptr;
    FileView->OnChange = nullptr;
    FileView->OnChangeSelected = nullptr;
    FileView->OnFindChange = nullptr;
    FileView->OnKeyUp = nullptr;
    OnShortCut = nullptr;
    cbAddress->OnEnter = nullptr;
    cbAddress->OnExit = nullptr;
    if (FFunctionBar)
        FFunctionBar->Disconnect();
    if (FCommandPanel)
        FCommandPanel->Disconnect();
    FileView->OnOwnerData = nullptr;
    FileView->OnGetTitle = nullptr;
    FileView->OnKeyDown = nullptr;
    FileView->OnMouseUp = nullptr;
    FileView->WindowProc = FOldFileViewProc;
    if (FNavigation)
    {
        FNavigation->OnHistoryMenus = nullptr;
        FNavigation->OnBackForwardState = nullptr;
    }
    if (FMenusAndToolBar)
        FMenusAndToolBar->Disconnect();
    FDragDrop.reset();
    FArchive.reset();
    // What was extracted for viewers and drags goes with the run; a file a viewer still holds
    // open stays.
    FProgramTemp->Remove();
    if (Application && Application->MainForm() == this)
        Application->OnMessage = nullptr;
    FErrorMode.reset();
}

bool TMainForm::IsShortCut(TWMKey &Key)
{
    if (!FKeyboard)
        return TForm::IsShortCut(Key);
    return FKeyboard->IsShortCut(Key, [this](TWMKey &K) { return TForm::IsShortCut(K); });
}

void TMainForm::Dispatch(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_WINDOWPOSCHANGING:
        // The name tooltip lies over the list in screen coordinates: it goes before the window
        // moves. The message goes on: the system's handling is what holds the minimum size for
        // sizes the program sets.
        if (FileView)
            FileView->HideToolTip();
        TForm::Dispatch(Message);
        return;
    case WM_INITMENUPOPUP:
        // The checks and enabled states of the menu that opens; not passed on.
        if (FMenusAndToolBar)
            MenusAndToolBar().InitMenuPopup(reinterpret_cast<HMENU>(Message.WParam));
        return;
    default:
        TForm::Dispatch(Message);
    }
}

void TMainForm::AppMessage(MSG &Msg, bool &)
{
    // Posted activity anywhere in the application (the wheel, activation changes, keys taken
    // as shortcuts, system commands) ends the name tooltip.
    if (FileView)
        FileView->HideToolTipFor(Msg.message);
}

void TMainForm::LoadOptions()
{
    FOptions = ReadOptions(IniSettingSource(*FIniFile));
    const TOptions &o = FOptions;
    {
        // One layout and paint of the list for all the changes below.
        TFilesUpdate update(*FileView->Files());
        TFont *font = FileView->Font();
        font->SetName(o.FileFont.Name);
        font->SetSize(o.FileFont.Size);
        font->SetStyle(o.FileFont.Bold ? TFontStyles{fsBold} : TFontStyles{});
        FileView->SetLongName(o.LongName);
        FileView->SetCharCase(static_cast<TCharCase>(o.CharCase));
        FileView->SetAttachExt(o.AttachExt);
        FileView->SetFocusStyle(static_cast<TFocusStyle>(o.Focus));
        FileView->SetViewHidden(o.Hidden);
        FileView->SetSortType(static_cast<TFileSortType>(o.Sort));
        FileView->SetDescend(o.Desc);
        if (o.AutoCol)
            FileView->SetAutoColumn(true);
        else
            FileView->SetColumn(o.Col);
        FileView->SetViewStyle(o.LargeIcons ? vsIcon : vsList);
        FileView->SetViewIcon(o.Icon);
        FileView->SetFolderInfo(o.FolderInfo);
        FileView->SetViewColumnLine(o.ColLine);
        FileView->SetViewFileType(o.FileType);

        // The application's tag tells every later folder change to retitle the window.
        Application->Tag = o.PathCaption ? 1 : 0;
        const AnsiString title = o.PathCaption && !FileView->Folder().empty()
                                     ? FileView->Folder()
                                     : LoadStr(IDS_APP_TITLE);
        Application->SetTitle(title);
        SetCaption(title);
        Keyboard().ApplyShortCuts();

        FileView->SetColorFile(ProgramFile("velmora.col"));
    }
    // The lock keeps the watcher off while automatic refresh is off: the off/on pairs around
    // the program's own file operations must not switch it on again. It follows the option
    // alone, not whether watching started: a folder that cannot be watched now must not keep
    // the watcher off for the folders shown later.
    SHChangeNotify->Lock = false;
    SHChangeNotify->SetActive(o.AutoRefresh);
    SHChangeNotify->Lock = !o.AutoRefresh;
    FunctionBar().UpdateFunctionBar();
}

void TMainForm::ConnectKeys()
{
    TKeyboard &keys = *FKeyboard;
    TFunctionBar &bar = *FFunctionBar;
    TArchiveBrowsing &arc = *FArchiveBrowsing;
    // Inside an archive its own folder keys come first; a key they take goes no further.
    FileView->OnKeyDown = [&arc, &keys](TObject *Sender, WORD &Key, TShiftState Shift) {
        arc.FileViewKeyDown(Sender, Key, Shift);
        if (Key != 0)
            keys.FileViewKeyDown(Sender, Key, Shift);
    };
    FileView->OnKeyUp = [&bar](TObject *Sender, WORD &Key, TShiftState Shift) {
        bar.FileViewKeyUp(Sender, Key, Shift);
    };
    OnShortCut = [&bar](TWMKey &Msg, bool &Handled) { bar.FormShortCut(Msg, Handled); };
    cbAddress->OnEnter = [&keys](TObject *Sender) { keys.cbAddressEnter(Sender); };
    cbAddress->OnExit = [this, &keys](TObject *Sender) {
        keys.cbAddressExit(Sender);
        Navigation().cbAddressExit(Sender);
    };
}

void TMainForm::FileViewWndProc(TMessage &Message)
{
    // Owner-drawn items of shell extensions in the shell's context menu are drawn by the menu
    // itself; the list only passes their messages on while that menu is up.
    switch (Message.Msg)
    {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_INITMENUPOPUP:
    case WM_MENUCHAR:
        if (FShellMenu)
            FShellMenu->HandleMenuMsg(Message.Msg, Message.WParam, Message.LParam);
        break;
    default:
        break;
    }
    FOldFileViewProc(Message);
}

void TMainForm::ConnectDragDropMenus()
{
    TDragDropCommands &drag = *FDragDrop;
    TMenusAndToolBar &chrome = *FMenusAndToolBar;
    drag.pmDrop = chrome.pmDrop;
    drag.Menus.PopupMenu = chrome.PopupMenu;
    drag.Menus.Paste2 = chrome.Paste2;
    drag.Menus.OpenWith1 = chrome.OpenWith1;
    drag.Menus.Extract2 = chrome.Extract2;
    drag.Menus.Extractto2 = chrome.Extractto2;
    drag.Menus.pmFolder = chrome.pmFolder;
    drag.Menus.pmColumn = chrome.pmColumn;
    drag.Menus.pmArrange = chrome.pmArrange;
    drag.Menus.pmArchive = FArchiveBrowsing->pmArchive;
}

void TMainForm::ConnectFavoritesMenu()
{
    TFavoritesCommands &favorites = *FFavorites;
    TMenusAndToolBar &chrome = *FMenusAndToolBar;
    favorites.pmFavorites = chrome.pmFavorites;
    favorites.tbFavorites = chrome.tbFavorites;
    favorites.OwnerDraw = [&chrome](TMenuItem *Item) {
        Item->OnDrawItem = [&chrome](TObject *Sender, TCanvas *Canvas, TRect R, bool Selected) {
            chrome.DrawMenuItem(Sender, Canvas, R, Selected);
        };
        Item->OnMeasureItem = [&chrome](TObject *Sender, TCanvas *Canvas, int &Width, int &Height) {
            chrome.MeasureMenuItem(Sender, Canvas, Width, Height);
        };
    };
    favorites.ConnectMenuItems();
}

void TMainForm::FormResize(TObject *Sender)
{
    if (FStatus && FileView)
        Status().FormResize(Sender);
}

void TMainForm::CloseArchiveObject()
{
    FileView->SetOwnerData(false);
    FArchive.reset();
}

void TMainForm::SetArchive(std::unique_ptr<TArchive> Value)
{
    FArchive = std::move(Value);
}

bool TMainForm::ToolbarVisible() const
{
    return FMenusAndToolBar->ToolBar1->Visible();
}

void TMainForm::SetToolbarVisible(bool Value)
{
    TToolBar *bar = FMenusAndToolBar->ToolBar1;
    // Above the address panel again: top-aligned controls stand in the order of their tops.
    if (Value && !bar->Visible())
        bar->SetTop(-1);
    bar->SetVisible(Value);
}

bool TMainForm::StatusBarVisible() const
{
    return FStatus->StatusBar->Visible();
}

void TMainForm::SetStatusBarVisible(bool Value)
{
    FStatus->StatusBar->SetVisible(Value);
}

void TMainForm::ShowFindText(const AnsiString &Text)
{
    FFindCaption = Text;
    MenusAndToolBar().ShowFindText(Text);
}

TViewState TMainForm::ViewState() const
{
    TViewState s;
    s.ViewStyle = FileView->ViewStyle();
    s.SortType = FileView->SortType();
    s.Descend = FileView->Descend();
    s.AutoColumn = FileView->AutoColumn();
    s.Columns = FileView->Column();
    s.FilterTag = FView->FilterTag();
    s.LongName = FileView->LongName();
    s.ViewHidden = FileView->ViewHidden();
    s.AutoRefresh = SHChangeNotify->Active();
    s.Toolbar = ToolbarVisible();
    s.StatusBar = StatusBarVisible();
    for (int i = 0; i < 3; ++i)
        s.WorkFolderSet[i] = FNavigation->WorkFolders().IsSet(i);
    s.CanBack = FNavigation->History().CanBack();
    s.CanForward = FNavigation->History().CanForward();
    s.InArchive = FContext->InArchive();
    s.HasOperands = FContext->HasOperands();
    const TFile *focused = FileView->GetItemFocused();
    const auto isArchive = [](const TFile *Item) {
        return Item->GetKind() == fkFile && Fileutil::IsArchiveName(Item->GetFullName());
    };
    if (FileView->SelCount() > 0)
    {
        const TFiles &files = *FileView->Files();
        for (int i = 0; i < files.Count() && !s.ArchiveOperand; ++i)
            s.ArchiveOperand = files.Get(i)->Selected() && isArchive(files.Get(i));
    }
    else
        s.ArchiveOperand = focused && isArchive(focused);
    s.FocusedFile = focused && focused->GetKind() == fkFile;
    s.FocusedArchive = focused && isArchive(focused);
    s.ClipboardHasFiles = ::IsClipboardFormatAvailable(CF_HDROP) != FALSE;
    s.LastDestinationSet = !FContext->LastDestination.empty();
    return s;
}

void TMainForm::PlayCompletionSound()
{
    if (FOptions.Sound)
        PlayWaveFile(ProgramFile("complete.wav"));
}
