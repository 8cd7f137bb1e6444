#include "app/Main.h"

#include "app/Startup.h"
#include "controls/Velmorafileview.h"
#include "framework/ExtCtrls.h"
#include "framework/IniFiles.h"
#include "framework/StdCtrls.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "services/Fileutil.h"
#include "services/Functions.h"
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
        // The [Option] settings are applied here once the settings file has its loader.
    }
    // Menu captions, the tool bar and status area, the drop target and the separator shapes
    // of the address panel come with the window chrome.
    for (int i = 0; i < 3; ++i)
        FWorkFolders[i] = FIniFile->ReadString("WorkFolder", IntToStr(i + 1), "");
    FFindActive = false;
}

void TMainForm::RestoreWindowAndFolder()
{
    const TWindowPlacement placement =
        ParseWindowPlacement(FIniFile->ReadString("Window", "File", "0,100,100,550,500"));
    if (placement.Maximized)
        SetWindowState(wsMaximized);
    else
        SetBounds(placement.Left, placement.Top, placement.Width, placement.Height);

    const AnsiString parameter = StartFolderParameter(::GetCommandLineA());
    const bool parameterIsFolder = !parameter.empty() && Fileutil::DirExists(parameter);
    TStartOptions options;
    options.StartDir = FIniFile->ReadBool("Option", "StartDir", false);
    options.Start = FIniFile->ReadString("Option", "Start", "C:\\");
    options.SaveLastDir = FIniFile->ReadBool("Option", "SaveLastDir", true);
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
    // The folder watcher is pointed at the shown folder once it exists.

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

        if (FIniFile->ReadBool("Option", "SaveLastDir", true))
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
    if (Application && Application->MainForm() == this)
        Application->OnMessage = nullptr;
    ::SetErrorMode(0);
}

void TMainForm::Dispatch(TMessage &Message)
{
    switch (Message.Msg)
    {
    case WM_WINDOWPOSCHANGING:
        // The name tooltip, once there is one, is hidden here. The message goes on: the
        // system's handling is what holds the minimum size for sizes the program sets.
        TForm::Dispatch(Message);
        return;
    default:
        TForm::Dispatch(Message);
    }
}

void TMainForm::AppMessage(MSG &, bool &)
{
    // The name tooltip hides itself on the messages it lists, once there is one.
}

void TMainForm::FileViewChangeDir(TObject *)
{
    cbAddress->SetText(FileView->Folder());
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
