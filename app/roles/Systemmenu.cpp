/*
 * Carries out the main window's system, network, help and about handlers by calling the functions
 * of Systemcommands.h with Calls and the form's handle. The list follows only where it must. A
 * network dialog that answers NO_ERROR triggers ReloadList, and the folder commands move the list
 * through ShowFolder. Format1Click chains the excluded-drive text, the SelectDriveFunc seam and
 * the warning.
 */
#include "app/roles/Systemmenu.h"

#include "app/commands/Commandcontext.h"
#include "app/settings/Preferencespages.h"
#include "app/window/Main.h"
#include "app/window/Mainmenu.h"
#include "controls/Files.h"
#include "dialogs/About.h"
#include "dialogs/Organizefav.h"
#include "dialogs/Preferences.h"
#include "framework/ComCtrls.h"
#include "framework/Menus.h"
#include "services/Fileutil.h"

// The default chooser passes only the owner, the drive and the exclusion text through to
// SelectDrive.
TSystemMenuCommands::TSystemMenuCommands(TMainForm &Form)
    : SelectDriveFunc([](TCustomForm *Owner, AnsiString &Drive, const char *Excluded) {
          return SelectDrive(Owner, Drive, nullptr, 0, 0, Excluded);
      }),
      FForm(Form), FContext(Form.Context())
{
}

void TSystemMenuCommands::ShowFolder(const AnsiString &Folder)
{
    // An empty path comes from a shell folder that could not be found or an unknown tag, and the
    // list stays where it is.
    if (!Folder.empty())
        FContext.SetFolder(Folder);
}

void TSystemMenuCommands::ReloadList()
{
    FContext.RefreshKeepingFocus(true);
}

// --- Folders ----------------------------------------------------------------------------------

void TSystemMenuCommands::Desktop1Click(TObject *Sender)
{
    // A sender that is not a component does nothing; a tag outside 0 to 2 gives an empty folder,
    // which ShowFolder ignores.
    if (auto *component = dynamic_cast<TComponent *>(Sender))
        ShowFolder(UserShellFolder(component->Tag, Calls));
}

void TSystemMenuCommands::GotoTempFolder1Click(TObject *)
{
    ShowFolder(Fileutil::GetTempDir());
}

// --- Programs of the system -------------------------------------------------------------------

void TSystemMenuCommands::ControlPanel1Click(TObject *)
{
    RunControlPanel(Calls);
}

void TSystemMenuCommands::AddRemoveProgram1Click(TObject *)
{
    RunAddRemovePrograms(Calls);
}

void TSystemMenuCommands::DiskCopy1Click(TObject *)
{
    RunDiskCopy(Calls);
}

void TSystemMenuCommands::OpenWith1Click(TObject *)
{
    RunOpenWith(FContext.FocusedPath(), Calls);
}

void TSystemMenuCommands::CreateShortcuttoDesktop1Click(TObject *)
{
    // A shortcut that could not be made is the shell's to report; the list is not touched.
    CreateShortcutToDesktop(FContext.FocusedPath(), Calls);
}

// --- Network drives, recycle bin, format ------------------------------------------------------

void TSystemMenuCommands::MapNetworkDrive1Click(TObject *)
{
    if (MapNetworkDrive(FForm.Handle(), Calls))
        ReloadList();
}

void TSystemMenuCommands::DisconnectNetworkDrive1Click(TObject *)
{
    if (DisconnectNetworkDrive(FForm.Handle(), Calls))
        ReloadList();
}

void TSystemMenuCommands::RecycleBin1Click(TObject *)
{
    OpenRecycleBin(FForm.Handle(), Calls);
}

void TSystemMenuCommands::EmtypRecycleBin1Click(TObject *)
{
    EmptyRecycleBin(FForm.Handle(), Calls);
}

void TSystemMenuCommands::Format1Click(TObject *)
{
    const AnsiString excluded = FormatExcludedDrives(Calls);
    AnsiString drive = FContext.Drive();
    // The chooser starts from the current drive. Cancelling or an empty choice stops here, and
    // only the first character goes on to the warning.
    if (SelectDriveFunc(&FForm, drive, excluded.c_str()) != mrOk || drive.empty())
        return;
    FormatDriveAfterWarning(FForm.Handle(), drive[0], Calls);
}

// --- Help and about ---------------------------------------------------------------------------

void TSystemMenuCommands::Contents1Click(TObject *)
{
    ShowHelp(Application->Handle(), ProgramFolder, htContents, Calls);
}

void TSystemMenuCommands::Shortcut1Click(TObject *)
{
    ShowHelp(Application->Handle(), ProgramFolder, htShortcut, Calls);
}

void TSystemMenuCommands::Options1Click(TObject *)
{
    // The dialog enables the main window again and frees itself when it closes.
    if (fPreferences)
        return;
    // The form is created, given the program folder and the hook that reloads the main window's
    // options, and centred. The main window is then disabled before the dialog shows.
    Application->CreateForm(fPreferences);
    fPreferences->ProgramFolder = ProgramFolder;
    ConnectPreferences(fPreferences, [this] { FForm.LoadOptions(); });
    CenterForm(fPreferences, &FForm);
    FForm.SetEnabled(false);
    fPreferences->Show();
}

void TSystemMenuCommands::About1Click(TObject *)
{
    // The about box is centred over the main window before it shows, and its result is ignored.
    RunModalForm(
        fAbout, [this](TfAbout *Dialog) { CenterForm(Dialog, &FForm); },
        [](TfAbout *, TModalResult) {});
}
