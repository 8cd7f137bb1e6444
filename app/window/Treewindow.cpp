/*
 * Reads and writes the tree window's settings in the main window's settings file, and binds the
 * global TreeSettingsStore and TreeFolderEvents to one main window. Each binding copies the global
 * it replaces in its constructor and puts that copy back in its destructor, so bindings nest.
 * Their handlers hold a pointer to the form, which must outlive the binding.
 */
#include "app/window/Treewindow.h"

#include "app/roles/Navigation.h"
#include "app/settings/Startup.h"
#include "app/window/Main.h"
#include "framework/IniFiles.h"

TTreeWindowSettings ReadTreeWindowSettings(const TSettingSource &Source, const TRect &MainBounds)
{
    const TOptions options = ReadOptions(Source);
    const TWindowPlacement placement = ReadPlacementSetting(Source, "Window", "Tree");
    TTreeWindowSettings settings;
    settings.SameWndSize = options.SameWndSize;
    settings.MainBounds = MainBounds;
    settings.Maximized = placement.Maximized;
    // The stored left, top, width and height become a rectangle; for example, 10,20,300,400 gives
    // {10,20,310,420}.
    settings.Bounds = TRect{placement.Left, placement.Top, placement.Left + placement.Width,
                            placement.Top + placement.Height};
    settings.FontName = options.TreeFont.Name;
    settings.FontSize = options.TreeFont.Size;
    settings.TreeRoot = options.TreeRoot;
    settings.TreePath = options.TreePath;
    settings.HiddenFolders = options.FHidden;
    return settings;
}

void WriteTreeWindowSettings(TIniFile &IniFile, const TTreeWindowSettings &Settings)
{
    TWindowPlacement placement;
    placement.Maximized = Settings.Maximized;
    placement.Left = Settings.Bounds.left;
    placement.Top = Settings.Bounds.top;
    // Width and height are derived back from the rectangle, the inverse of the read.
    placement.Width = Settings.Bounds.right - Settings.Bounds.left;
    placement.Height = Settings.Bounds.bottom - Settings.Bounds.top;
    IniFile.WriteString("Window", "Tree", FormatWindowPlacement(placement));
    // FHidden is the only option written here; the others in [Option] are left as they are.
    IniFile.WriteBool("Option", "FHidden", Settings.HiddenFolders);
    IniFile.UpdateFile();
}

// FPrevious is copied before the store is replaced, so the destructor can restore it.
TTreeSettingsBinding::TTreeSettingsBinding(TMainForm &Form) : FPrevious(TreeSettingsStore)
{
    TMainForm *form = &Form;
    TreeSettingsStore.Load = [form] {
        // The settings file is opened after the window's parts are made; the tree window is
        // only made later, but without a file it still gets the defaults over the window.
        if (!form->IniFile())
        {
            TTreeWindowSettings settings;
            settings.MainBounds = form->BoundsRect();
            return settings;
        }
        return ReadTreeWindowSettings(IniSettingSource(*form->IniFile()), form->BoundsRect());
    };
    TreeSettingsStore.Save = [form](const TTreeWindowSettings &Settings) {
        // Without a settings file, saving does nothing.
        if (form->IniFile())
            WriteTreeWindowSettings(*form->IniFile(), Settings);
    };
}

TTreeSettingsBinding::~TTreeSettingsBinding()
{
    TreeSettingsStore = FPrevious;
}

TTreeFolderEventsBinding::TTreeFolderEventsBinding(TMainForm &Form) : FPrevious(TreeFolderEvents)
{
    TMainForm *form = &Form;
    TreeFolderEvents.Releasing = [form](const AnsiString &Path,
                                        const std::function<void()> &Change) {
        // The Change callback is handed to the navigation role as it is.
        form->Navigation().TreeFolderReleasing(Path, Change);
    };
    TreeFolderEvents.Renamed = [form](const AnsiString &OldPath, const AnsiString &NewPath) {
        form->Navigation().TreeFolderRenamed(OldPath, NewPath);
    };
    TreeFolderEvents.Created = [form](const AnsiString &Path) {
        form->Navigation().TreeFolderChanged(Path);
    };
    // Deletion is handled like creation: the path is reported to the navigation role as changed.
    TreeFolderEvents.Deleted = TreeFolderEvents.Created;
}

TTreeFolderEventsBinding::~TTreeFolderEventsBinding()
{
    // The events it replaced are restored, including any handlers set by an earlier binding.
    TreeFolderEvents = FPrevious;
}
