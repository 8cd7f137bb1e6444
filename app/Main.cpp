#include "app/Main.h"

#include "app/Settings.h"
#include "app/Startup.h"
#include "controls/Velmorafileview.h"
#include "framework/ExtCtrls.h"
#include "framework/IniFiles.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "services/Fileutil.h"
#include "services/Functions.h"
#include "services/Shellchangenotify.h"
#include "services/Shellutil.h"

#include <cstring>

char ProgramFolder[MAX_PATH] = "";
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

} // namespace

TMainForm::TMainForm(TComponent *AOwner) : TForm(AOwner)
{
    Name = "MainForm";
    SetCaption(LoadStr(1));
    SetBounds(100, 100, 550, 500);
    // The form answers WM_GETMINMAXINFO from its constraints, also while its window is being
    // made (before any message reaches Dispatch).
    Constraints.MinWidth = MinWidth;
    Constraints.MinHeight = MinHeight;

    AddressPanel = new TPanel(this);
    AddressPanel->Name = "AddressPanel";
    AddressPanel->SetParent(this);
    AddressPanel->SetAlign(alTop);
    AddressPanel->SetHeight(27);
    AddressPanel->SetBevelOuter(bvNone);

    cbAddress = new TComboBox(this);
    cbAddress->Name = "cbAddress";
    cbAddress->SetParent(AddressPanel);
    cbAddress->SetBounds(2, 3, AddressPanel->Width() - 4, 200);
    cbAddress->OnKeyPress = [this](TObject *Sender, char &Key) { cbAddressKeyPress(Sender, Key); };
    AddressPanel->OnResize = [this](TObject *) {
        cbAddress->SetWidth(AddressPanel->ClientWidth() - 4);
    };

    FileView = new TVelmoraFileView(this);
    FileView->Name = "FileView";
    FileView->SetParent(this);
    FileView->SetAlign(alClient);
    FileView->OnChangeDir = [this](TObject *Sender) { FileViewChangeDir(Sender); };
    SetActiveControl(FileView);

    SHChangeNotify = new TShellChangeNotify(this);
    SHChangeNotify->Name = "SHChangeNotify";
    // Other programs often change a folder in bursts (an unpacker, a copy): one reload for each.
    SHChangeNotify->Delay = 2000;
    SHChangeNotify->OnChange = [this](TObject *Sender) { SHChangeNotifyChange(Sender); };

    OnShow = [this](TObject *Sender) { FormShow(Sender); };
    OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };

    Application->OnMessage = [this](MSG &Msg, bool &Handled) { AppMessage(Msg, Handled); };

    char exe[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const AnsiString folder = ExtractFilePath(exe);
    if (folder.size() < sizeof ProgramFolder)
        std::strcpy(ProgramFolder, folder.c_str());
    else
        ProgramFolder[0] = '\0';

    FIniFile = std::make_unique<TIniFile>(ProgramFile("velmora.ini"));
    FLastSelection = std::make_unique<TStringList>();
    FCommandHistory = std::make_unique<TStringList>();
    // The history menus are rebuilt from here once navigation has its menus.
    FHistory = std::make_unique<TStringHistory>(12);
    FNavigating = false;
    // The file list's context-menu subclassing and the drop target come with the shell menu
    // and drag-and-drop wiring.

    // A drive without a medium gives an error code instead of a system box.
    ::SetErrorMode(SEM_FAILCRITICALERRORS);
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
    // Menu captions, the drop target and the separator shapes of the address panel come with
    // the window chrome, and with it the tool bar and status area that [Window] shows or hides.
    const TSettingSource settings = IniSettingSource(*FIniFile);
    FWindowSettings = ReadWindowSettings(settings);
    for (int i = 0; i < 3; ++i)
        FWorkFolders[i] = ReadStringSetting(settings, "WorkFolder", IntToStr(i + 1));
    FFindActive = false;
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
        for (const AnsiString &line : plan.DriveFolders)
            driveFolders->Add(line);
        // The folder shown already is the one to remember for its drive.
        if (!FileView->Folder().empty())
            driveFolders->SetValues(Fileutil::RootPath(FileView->Drive()), FileView->Folder());
    }
    if (!plan.Drive.empty())
        FileView->SetDrive(plan.Drive);
    if (FileView->Folder().empty() || FileView->Drive().empty())
        FileView->SetFolder("C:\\");
    SHChangeNotify->SetFolder(FileView->Folder());

    if (const std::optional<AnsiString> history = ReadTextFile(ProgramFile("history.dat")))
        FCommandHistory->SetText(*history);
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
        for (int i = 0; i < 3; ++i)
            FIniFile->WriteString("WorkFolder", IntToStr(i + 1), FWorkFolders[i]);
        FIniFile->UpdateFile();

        if (ReadBoolSetting(IniSettingSource(*FIniFile), "Option", "SaveLastDir"))
        {
            TLastDir lastDir;
            const TStringList *driveFolders = FileView->DriveFolders();
            for (int i = 0; i < driveFolders->Count(); ++i)
                lastDir.DriveFolders.push_back(driveFolders->Strings(i));
            lastDir.Drive = FileView->Drive();
            TStringList lines;
            lines.SetText(JoinLastDir(lastDir));
            lines.SaveToFile(ProgramFile("last.dir"));
        }
        FCommandHistory->SaveToFile(ProgramFile("history.dat"));
    }
    catch (...)
    {
    }
}

void TMainForm::FormDestroy(TObject *)
{
    // The watcher outlives this part of the window (it is freed with the components): it must
    // not call back into it any more.
    SHChangeNotify->OnChange = nullptr;
    SHChangeNotify->Lock = false;
    SHChangeNotify->SetActive(false);
    if (Application && Application->MainForm() == this)
        Application->OnMessage = nullptr;
    ::SetErrorMode(0);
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
        const AnsiString title =
            o.PathCaption && !FileView->Folder().empty() ? FileView->Folder() : LoadStr(1);
        Application->SetTitle(title);
        SetCaption(title);
        // CtrlX is kept in FOptions for the menus, which read it when they are made.

        FileView->SetColorFile(ProgramFile("velmora.col"));
    }
    // The lock keeps the watcher off while automatic refresh is off: the off/on pairs around
    // the program's own file operations must not switch it on again. It follows the option
    // alone, not whether watching started: a folder that cannot be watched now must not keep
    // the watcher off for the folders shown later.
    SHChangeNotify->Lock = false;
    SHChangeNotify->SetActive(o.AutoRefresh);
    SHChangeNotify->Lock = !o.AutoRefresh;
    // The function-key bar's captions are rebuilt here once the bar exists.
}

void TMainForm::FileViewChangeDir(TObject *)
{
    if (Application->Tag == 1)
    {
        Application->SetTitle(FileView->Folder());
        SetCaption(FileView->Folder());
    }
    cbAddress->SetText(FileView->Folder());
    SHChangeNotify->SetFolder(FileView->Folder());
}

void TMainForm::SHChangeNotifyChange(TObject *)
{
    if (!SHChangeNotify->Active())
        return;
    const TFile *focused = FileView->GetItemFocused();
    FileView->Refresh(focused ? focused->GetFullName() : AnsiString(), true);
}

void TMainForm::cbAddressKeyPress(TObject *, char &Key)
{
    if (Key != '\r')
        return;
    Key = 0;
    const AnsiString path = Trim(cbAddress->Text());
    if (Fileutil::DirExists(path))
        FileView->SetFolder(path);
    else if (!path.empty())
        Fileutil::ExecuteFile(path, "", "", false);
    cbAddress->SetText(FileView->Folder());
}
