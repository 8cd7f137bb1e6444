/*
 * Builds the program's single command table and binds menu items and toolbar buttons to it.
 * MakeTable lists the commands in TCommandId order. Each entry gives a handler, which is a role
 * accessor of TMainForm joined by Call to a member of that role, along with a caption, shortcut,
 * image, tag, radio group and the rules for the checked and enabled states. CommandInfo checks
 * that an entry's index equals its id. KeyCommandTarget and FunctionCommandTarget map key and
 * function-bar commands onto ids. TCommands builds items from a layout, records which component
 * runs which id, and later applies the rules of a TMenuState to the checks and enables of items
 * and buttons.
 */
#include "app/Commands.h"

#include "app/Archivebrowsing.h"
#include "app/Archivecommands.h"
#include "app/Commandpanel.h"
#include "app/Dragdrop.h"
#include "app/Favoritescommands.h"
#include "app/Filecommands.h"
#include "app/Foldersettings.h"
#include "app/Functionbar.h"
#include "app/Main.h"
#include "app/Navigation.h"
#include "app/Renamecommands.h"
#include "app/Selectioncommands.h"
#include "app/Splitcommands.h"
#include "app/Systemmenu.h"
#include "app/Viewcommands.h"
#include "framework/ComCtrls.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"

#include <stdexcept>
#include <vector>

namespace
{

// The handler Handler of the role the form's accessor Role returns.
template <auto Role, auto Handler> void Call(TMainForm &Form, TObject *Sender)
{
    ((Form.*Role)().*Handler)(Sender);
}

using M = TMainForm;
using Nav = TNavigation;
using View = TViewCommands;
using Files = TFileCommands;
using Sel = TSelectionCommands;
using Arc = TArchiveCommands;
using Ren = TRenameCommands;
using Sys = TSystemMenuCommands;

// An empty Shift gives the bare key, as Key(VK_F9) does for Properties.
TShortCut Key(WORD VirtualKey, TShiftState Shift = {})
{
    return ShortCut(VirtualKey, Shift);
}

// --- Rules ------------------------------------------------------------------------------------

bool ViewStyleChecked(const TMenuState &S, int Tag)
{
    // The List item has tag 0 and reads List; any other tag (Large Icons has 1) reads LargeIcon.
    return Tag == 0 ? S.List : S.LargeIcon;
}
bool SortChecked(const TMenuState &S, int Tag)
{
    // The five sort items carry tags 0 to 4, so the one whose tag equals SortItem is checked.
    return S.SortItem == Tag;
}
bool ColumnChecked(const TMenuState &S, int Tag)
{
    return S.ColumnItem == Tag;
}
bool FilterChecked(const TMenuState &S, int Tag)
{
    return S.FilterItem == Tag;
}
bool CustomFilterChecked(const TMenuState &S, int)
{
    // The tag is ignored: the custom filter shares the filter radio group but is checked by the
    // constant CustomFilterItem.
    return S.FilterItem == CustomFilterItem;
}
bool WorkFolderChecked(const TMenuState &S, int Tag)
{
    // Tag is 0, 1 or 2, given by the work-folder loops, and indexes the three-entry arrays of the
    // state.
    return S.WorkFolderChecked[Tag];
}
bool GoWorkFolderEnabled(const TMenuState &S, int Tag)
{
    return S.GoWorkFolderEnabled[Tag];
}
// One rule per bool field of TMenuState, so most entries need no function of their own; the tag is
// ignored.
template <bool TMenuState::*Field> bool Flag(const TMenuState &S, int)
{
    return S.*Field;
}

// --- The table --------------------------------------------------------------------------------

std::vector<TCommandInfo> MakeTable()
{
    // The modifier sets used by the shortcuts below; Key with no set means no modifier.
    const TShiftState Ctrl{ssCtrl}, Alt{ssAlt}, CtrlAlt{ssCtrl, ssAlt}, CtrlShift{ssCtrl, ssShift};
    // Entries are appended in order, and each entry's position must equal its Id, because
    // CommandInfo indexes the table by id.
    std::vector<TCommandInfo> t;
    const auto append = [&t](std::initializer_list<TCommandInfo> Entries) {
        t.insert(t.end(), Entries);
    };
    // ciNone sits at index 0, so table[ciNone].Id == ciNone and the ids that follow line up from
    // 1.
    append({
        {.Id = ciNone},

        // File
        {.Id = ciOpen,
         .Handler = Call<&M::Navigation, &Nav::Open1Click>,
         .Caption = "&Open",
         .Image = miOpen,
         .CaptionId = IDS_MENU_OPEN},
        {.Id = ciOpenWithParams,
         .Handler = Call<&M::FunctionBar, &TFunctionBar::OpenWithParam1Click>,
         .Caption = "Open with &Parameters",
         .ShortCut = Key(VK_RETURN, Ctrl)},
        {.Id = ciCopy,
         .Handler = Call<&M::FileCommands, &Files::Copy1Click>,
         .Caption = "&Copy",
         .ShortCut = Key('C', Alt),
         .Image = miCopy},
        {.Id = ciMove,
         .Handler = Call<&M::FileCommands, &Files::Move1Click>,
         .Caption = "Mo&ve",
         .ShortCut = Key('M', Alt),
         .Image = miMove,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciDelete,
         .Handler = Call<&M::FileCommands, &Files::Delete1Click>,
         .Caption = "&Delete",
         .ShortCut = Key('D', Alt),
         .Image = miDelete,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciRename,
         .Handler = Call<&M::RenameCommands, &Ren::Rename1Click>,
         .Caption = "&Rename",
         .ShortCut = Key('R', Alt),
         .Image = miRename,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciAttributes,
         .Handler = Call<&M::RenameCommands, &Ren::AttributesTime1Click>,
         .Caption = "&Attributes/Time...",
         .ShortCut = Key('Z', Ctrl),
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciDescription,
         .Handler = Call<&M::SelectionCommands, &Sel::Description1Click>,
         .Caption = "D&escription",
         .ShortCut = Key(VK_RETURN, Alt),
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciProperties,
         .Handler = Call<&M::RenameCommands, &Ren::Properties1Click>,
         .Caption = "Proper&ties",
         .ShortCut = Key(VK_F9),
         .Image = miProperties,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciCreateNew,
         .Handler = Call<&M::FileCommands, &Files::CreateNew1Click>,
         .Caption = "Create Ne&w",
         .ShortCut = Key('N', Ctrl),
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciExit,
         .Handler = [](TMainForm &Form, TObject *) { Form.Close(); },
         .Caption = "E&xit",
         .ShortCut = Key('X', Alt),
         .Image = miExit},

        // Folder
        {.Id = ciTree,
         .Handler = Call<&M::Navigation, &Nav::Tree1Click>,
         .Caption = "&Tree...",
         .ShortCut = Key(VK_F10)},
        {.Id = ciFavorites,
         .Handler = Call<&M::Favorites, &TFavoritesCommands::Favorites1Click>,
         .Caption = "&Favorites",
         .ShortCut = Key(VK_F11),
         .Image = miFavorites},
        {.Id = ciCreateNewFolder,
         .Handler = Call<&M::FileCommands, &Files::CreateNewFolder1Click>,
         .Caption = "&Create New Folder",
         .ShortCut = Key('K', Alt),
         .Image = miNewFolder,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciBack,
         .Handler = Call<&M::Navigation, &Nav::Back1Click>,
         .Caption = "&Back",
         .ShortCut = Key(VK_LEFT, Alt),
         .Image = miBack,
         .Enabled = Flag<&TMenuState::BackEnabled>},
        {.Id = ciForward,
         .Handler = Call<&M::Navigation, &Nav::Foward1Click>,
         .Caption = "&Foward",
         .ShortCut = Key(VK_RIGHT, Alt),
         .Image = miForward,
         .Enabled = Flag<&TMenuState::ForwardEnabled>},
        {.Id = ciUp,
         .Handler = Call<&M::Navigation, &Nav::Up1Click>,
         .Caption = "&Up One Level",
         .Image = miUp,
         .CaptionId = IDS_MENU_UP_ONE_LEVEL},
        {.Id = ciRoot,
         .Handler = Call<&M::Navigation, &Nav::Top1Click>,
         .Caption = "Roo&t",
         .Image = miRoot,
         .CaptionId = IDS_MENU_ROOT},
        {.Id = ciLastDestination,
         .Handler = Call<&M::FileCommands, &Files::LastDestination1Click>,
         .Caption = "Last &Destination",
         .ShortCut = Key(VK_BACK, Ctrl),
         .Enabled = Flag<&TMenuState::LastDestinationEnabled>},
        {.Id = ciNetwork,
         .Handler = Call<&M::Navigation, &Nav::Network1Click>,
         .Caption = "&Network..."},
    });
    // The set items show their Ctrl shortcut from ShortCut; the go items spell out the Windows-key
    // hint in the caption, because that key is not a menu shortcut.
    const char *const setWork[] = {"Work Folder &1", "Work Folder &2", "Work Folder &3"};
    // The Windows key goes to a work folder from the list (Keymap): the items show it.
    const char *const goWork[] = {"Work Folder &1\tWin+1", "Work Folder &2\tWin+2",
                                  "Work Folder &3\tWin+3"};
    // The ids ciSetWorkFolder1 to 3 must be consecutive enum values; i = 1 gives ciSetWorkFolder2,
    // Ctrl+2 and tag 1. All three share one handler and differ only in tag.
    for (int i = 0; i < 3; ++i)
        t.push_back({.Id = static_cast<TCommandId>(ciSetWorkFolder1 + i),
                     .Handler = Call<&M::Navigation, &Nav::SetWorkFolder>,
                     .Caption = setWork[i],
                     .ShortCut = Key('1' + i, Ctrl),
                     .Tag = i,
                     .Checked = WorkFolderChecked});
    // The virtual-key codes F1 to F3 are consecutive, so i = 2 gives Alt+F3; the enabled rule
    // reads GoWorkFolderEnabled[2].
    for (int i = 0; i < 3; ++i)
        t.push_back({.Id = static_cast<TCommandId>(ciGoWorkFolder1 + i),
                     .Handler = Call<&M::Navigation, &Nav::GoWorkFolder>,
                     .Caption = goWork[i],
                     .ShortCut = Key(VK_F1 + i, Alt),
                     .Tag = i,
                     .Enabled = GoWorkFolderEnabled});
    append({
        {.Id = ciRefresh,
         .Handler = Call<&M::Navigation, &Nav::Refresh1Click>,
         .Caption = "&Refresh",
         .ShortCut = Key('R', Ctrl),
         .Image = miRefresh},

        // Edit
        {.Id = ciClipboardCopy,
         .Handler = Call<&M::SelectionCommands, &Sel::Copy2Click>,
         .Caption = "&Copy",
         .ShortCut = Key('C', Ctrl),
         .Image = miClipboardCopy,
         .Enabled = Flag<&TMenuState::FolderShown>},
        // Its shortcut follows [Option] CtrlX (TMenusAndToolBar::ApplyCtrlX).
        {.Id = ciCut,
         .Handler = Call<&M::SelectionCommands, &Sel::Copy2Click>,
         .Caption = "Cu&t",
         .Image = miCut,
         .Tag = 1,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciPaste,
         .Handler = Call<&M::SelectionCommands, &Sel::Paste1Click>,
         .Caption = "&Paste",
         .ShortCut = Key('V', Ctrl),
         .Image = miPaste,
         .Enabled = Flag<&TMenuState::PasteEnabled>},
        {.Id = ciPasteShortcut,
         .Handler = Call<&M::SelectionCommands, &Sel::PasteShortcut1Click>,
         .Caption = "Paste &Shortcut",
         .ShortCut = Key('V', CtrlAlt),
         .Enabled = Flag<&TMenuState::PasteEnabled>},
        {.Id = ciCopyPathName,
         .Handler = Call<&M::SelectionCommands, &Sel::CopyPathName1Click>,
         .Caption = "Copy Pat&h Name",
         .ShortCut = Key('C', CtrlAlt)},
        {.Id = ciSelectAll,
         .Handler = Call<&M::SelectionCommands, &Sel::SelectAll1Click>,
         .Caption = "Select &All",
         .ShortCut = Key('U', Alt),
         .Image = miSelectAll},
        {.Id = ciInvertSelection,
         .Handler = Call<&M::SelectionCommands, &Sel::InvertSelection1Click>,
         .Caption = "&Invert Selection",
         .ShortCut = Key('I', CtrlShift),
         .CaptionId = IDS_MENU_INVERT_SELECTION},
        {.Id = ciRestoreSelection,
         .Handler = Call<&M::FileCommands, &Files::Restorelastselection1Click>,
         .Caption = "&Restore Selection",
         .ShortCut = Key('R', CtrlShift)},
        {.Id = ciSelectGroup,
         .Handler = Call<&M::SelectionCommands, &Sel::SelectGroup1Click>,
         .Caption = "Select &Group",
         .Tag = 1,
         .CaptionId = IDS_MENU_SELECT_GROUP,
         .CaptionSuffix = "(&G)\t+"},
        {.Id = ciUnselectGroup,
         .Handler = Call<&M::SelectionCommands, &Sel::SelectGroup1Click>,
         .Caption = "&Unselect Group",
         .CaptionId = IDS_MENU_DESELECT_GROUP,
         .CaptionSuffix = "(&D)\t-"},
        {.Id = ciSelectSameExt,
         .Handler = Call<&M::SelectionCommands, &Sel::SelectSameExtension1Click>,
         .Caption = "Select Same &Ext",
         .ShortCut = Key(VK_DIVIDE)},
        {.Id = ciFind,
         .Handler = Call<&M::View, &View::Find1Click>,
         .Caption = "&Find",
         .ShortCut = Key('F', Ctrl),
         .Image = miFind},
        {.Id = ciFindNext,
         .Handler = Call<&M::View, &View::FindNext1Click>,
         .Caption = "Find Ne&xt",
         .ShortCut = Key('L', Ctrl)},

        // View
        {.Id = ciToolbar,
         .Handler = Call<&M::View, &View::Toolbars1Click>,
         .Caption = "&Toolbar",
         .Checked = Flag<&TMenuState::Toolbars>},
        {.Id = ciStatusBar,
         .Handler = Call<&M::View, &View::StatusBar1Click>,
         .Caption = "Status &Bar",
         .Checked = Flag<&TMenuState::StatusBar>},
        {.Id = ciList,
         .Handler = Call<&M::View, &View::List1Click>,
         .Caption = "L&ist",
         .Image = miList,
         .Group = mgViewStyle,
         .Checked = ViewStyleChecked},
        {.Id = ciLargeIcons,
         .Handler = Call<&M::View, &View::List1Click>,
         .Caption = "Lar&ge Icons",
         .Image = miLargeIcon,
         .Tag = 1,
         .Group = mgViewStyle,
         .Checked = ViewStyleChecked},
    });
    // The caption and the letter of the Ctrl+Alt shortcut for each sort item; "None" uses 'O'.
    const struct
    {
        const char *Caption;
        char Letter;
    } sorts[] = {
        {"by Name", 'N'}, {"by Extension", 'E'}, {"by Size", 'S'}, {"by Time", 'T'}, {"None", 'O'}};
    // i = 3 gives ciSortByTime's slot: "by Time", Ctrl+Alt+T and tag 3, checked while SortItem is
    // 3.
    for (int i = 0; i < 5; ++i)
        t.push_back({.Id = static_cast<TCommandId>(ciSortByName + i),
                     .Handler = Call<&M::View, &View::byName1Click>,
                     .Caption = sorts[i].Caption,
                     .ShortCut = Key(sorts[i].Letter, CtrlAlt),
                     .Tag = i,
                     .Group = mgSort,
                     .Checked = SortChecked});
    // Descend is a check toggle outside the sort radio group, so it can be combined with any sort.
    t.push_back({.Id = ciDescend,
                 .Handler = Call<&M::View, &View::Descend1Click>,
                 .Caption = "Descend",
                 .ShortCut = Key(VK_OEM_MINUS, Alt),
                 .Checked = Flag<&TMenuState::Descend>});
    const char *const columns[] = {"&Auto",  "&1 Col", "&2 Col", "&3 Col",
                                   "&4 Col", "&5 Col", "&6 Col"};
    // n runs from 0 to 6 inclusive, giving seven items: Alt+0 is Auto with tag 0, and Alt+3 is "3
    // Col" with tag 3.
    for (int n = 0; n <= 6; ++n)
        t.push_back({.Id = static_cast<TCommandId>(ciColumnsAuto + n),
                     .Handler = Call<&M::View, &View::Auto1Click>,
                     .Caption = columns[n],
                     .ShortCut = Key('0' + n, Alt),
                     .Tag = n,
                     .Group = mgColumn,
                     .Checked = ColumnChecked});
    const char *const filters[] = {"&All Files",   "Pro&gram Files",    "&Document files",
                                   "&Image files", "&Multimedia files", "A&rchive files"};
    // The build fails if the captions and FilterCount ever differ in number.
    static_assert(std::size(filters) == FilterCount);
    // The tags run from 0 to FilterCount - 1 and are compared with FilterItem; the custom filter
    // that follows joins the same radio group.
    for (int i = 0; i < FilterCount; ++i)
        t.push_back({.Id = static_cast<TCommandId>(ciFilterAll + i),
                     .Handler = Call<&M::View, &View::FilterClick>,
                     .Caption = filters[i],
                     .Tag = i,
                     .Group = mgFilter,
                     .Checked = FilterChecked});
    // The Cut and Extract entries get no shortcut here; ApplyCtrlX assigns them one according to
    // the option.
    append({
        {.Id = ciCustomFilter,
         .Handler = Call<&M::View, &View::CustomFilter1Click>,
         .Caption = "Custom &Filter",
         .ShortCut = Key('F', CtrlAlt),
         .Group = mgFilter,
         .Checked = CustomFilterChecked},
        {.Id = ciLongFilename,
         .Handler = Call<&M::View, &View::ShowLongFilename1Click>,
         .Caption = "&Long Filename",
         .ShortCut = Key('L', Alt),
         .Checked = Flag<&TMenuState::ShowLongFilename>},
        {.Id = ciHiddenFiles,
         .Handler = Call<&M::View, &View::ShowHiddenFile1Click>,
         .Caption = "&Hidden File",
         .ShortCut = Key('Z', Alt),
         .Checked = Flag<&TMenuState::ShowHiddenFile>},
        {.Id = ciCustomizeFolder,
         .Handler = Call<&M::FolderSettings, &TFolderSettingsCommands::CustomizeThisFolder1Click>,
         .Caption = "Customi&ze This Folder..."},
        {.Id = ciClearCustomizeSetting,
         .Handler = Call<&M::FolderSettings, &TFolderSettingsCommands::ClearCustomizeSetting1Click>,
         .Caption = "Clear Customize Settin&g"},
        {.Id = ciAutoRefresh,
         .Handler = Call<&M::View, &View::AutoRefreshList1Click>,
         .Caption = "&Auto Refresh List",
         .Checked = Flag<&TMenuState::AutoRefreshList>},

        // System
        {.Id = ciDesktop,
         .Handler = Call<&M::SystemMenu, &Sys::Desktop1Click>,
         .Caption = "&Desktop",
         .ShortCut = Key('D', Ctrl),
         .Image = miDesktop},
        {.Id = ciStartMenu,
         .Handler = Call<&M::SystemMenu, &Sys::Desktop1Click>,
         .Caption = "&Start Menu",
         .ShortCut = Key('S', Ctrl),
         .Tag = 1},
        {.Id = ciMyDocuments,
         .Handler = Call<&M::SystemMenu, &Sys::Desktop1Click>,
         .Caption = "&My Documents",
         .ShortCut = Key('W', Ctrl),
         .Image = miDocuments,
         .Tag = 2},
        {.Id = ciControlPanel,
         .Handler = Call<&M::SystemMenu, &Sys::ControlPanel1Click>,
         .Caption = "&Control Panel"},
        {.Id = ciAddRemovePrograms,
         .Handler = Call<&M::SystemMenu, &Sys::AddRemoveProgram1Click>,
         .Caption = "Add/Remo&ve Programs"},
        {.Id = ciRecycleBin,
         .Handler = Call<&M::SystemMenu, &Sys::RecycleBin1Click>,
         .Caption = "&Recycle Bin",
         .ShortCut = Key('B', Ctrl),
         .Image = miRecycleBin},
        {.Id = ciEmptyRecycleBin,
         .Handler = Call<&M::SystemMenu, &Sys::EmtypRecycleBin1Click>,
         .Caption = "&Empty Recycle Bin"},
        {.Id = ciGotoTempFolder,
         .Handler = Call<&M::SystemMenu, &Sys::GotoTempFolder1Click>,
         .Caption = "&Go to Temp Folder",
         .ShortCut = Key('P', Ctrl)},
        {.Id = ciEmptyTempFolder,
         .Handler = Call<&M::ArchiveCommands, &Arc::EmptyTempFolder1Click>,
         .Caption = "Empty &Temp Folder"},
        {.Id = ciFormat,
         .Handler = Call<&M::SystemMenu, &Sys::Format1Click>,
         .Caption = "&Format..."},
        {.Id = ciCommandLine,
         .Handler = Call<&M::CommandLine, &TCommandPanel::CommandLine1Click>,
         .Caption = "Comm&and Line",
         .CaptionId = IDS_MENU_COMMAND_LINE},

        // Archive
        {.Id = ciAddToArchive,
         .Handler = Call<&M::ArchiveCommands, &Arc::AddToArchive1Click>,
         .Caption = "&Add to Archive",
         .ShortCut = Key('A', Ctrl),
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciMoveToArchive,
         .Handler = Call<&M::ArchiveCommands, &Arc::AddToArchive1Click>,
         .Caption = "&Move to Archive",
         .ShortCut = Key('M', Ctrl),
         .Tag = 1,
         .Enabled = Flag<&TMenuState::FolderShown>},
        // Its shortcut follows [Option] CtrlX (TMenusAndToolBar::ApplyCtrlX).
        {.Id = ciExtract,
         .Handler = Call<&M::ArchiveCommands, &Arc::Extract1Click>,
         .Caption = "E&xtract",
         .Enabled = Flag<&TMenuState::ExtractEnabled>},
        {.Id = ciArchiveProperties,
         .Handler = Call<&M::ArchiveCommands, &Arc::Properties2Click>,
         .Caption = "P&roperties",
         .Enabled = Flag<&TMenuState::ArchivePropertiesEnabled>},
        {.Id = ciInstall,
         .Handler = Call<&M::ArchiveCommands, &Arc::Install1Click>,
         .Caption = "In&stall",
         .ShortCut = Key('I', Ctrl),
         .Enabled = Flag<&TMenuState::InstallEnabled>},

        // Tools
        {.Id = ciViewText,
         .Handler = Call<&M::ArchiveCommands, &Arc::ViewText1Click>,
         .Caption = "&View Text",
         .ShortCut = Key('V', Alt)},
        {.Id = ciEditText,
         .Handler = Call<&M::ArchiveCommands, &Arc::ViewText1Click>,
         .Caption = "&Edit Text",
         .ShortCut = Key('B', Alt),
         .Tag = 1},
        {.Id = ciDeleteAllDescriptions,
         .Handler = Call<&M::SelectionCommands, &Sel::DeleteAllDescriptions1Click>,
         .Caption = "&Delete All Descriptions",
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciSaveSelectedList,
         .Handler = Call<&M::SelectionCommands, &Sel::SaveSelectedList1Click>,
         .Caption = "&Save Selected List"},
        {.Id = ciLowercase,
         .Handler = Call<&M::RenameCommands, &Ren::CharCaseFilename>,
         .Caption = "&Lowercase Filename",
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciUppercase,
         .Handler = Call<&M::RenameCommands, &Ren::CharCaseFilename>,
         .Caption = "&Uppercase Filename",
         .Tag = 1,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciSplitFile,
         .Handler = Call<&M::SplitCommands, &TSplitCommands::SplitFile1Click>,
         .Caption = "Spli&t File...",
         .ShortCut = Key('S', CtrlShift),
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciJoinFiles,
         .Handler = Call<&M::SplitCommands, &TSplitCommands::JoinFiles1Click>,
         .Caption = "&Join Files",
         .ShortCut = Key('A', CtrlShift),
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciDiskCopy,
         .Handler = Call<&M::SystemMenu, &Sys::DiskCopy1Click>,
         .Caption = "Dis&k Copy"},
        {.Id = ciMapNetworkDrive,
         .Handler = Call<&M::SystemMenu, &Sys::MapNetworkDrive1Click>,
         .Caption = "&Map Network Drive..."},
        {.Id = ciDisconnectNetworkDrive,
         .Handler = Call<&M::SystemMenu, &Sys::DisconnectNetworkDrive1Click>,
         .Caption = "Disconnect &Network Drive..."},
        {.Id = ciShortcutToDesktop,
         .Handler = Call<&M::SystemMenu, &Sys::CreateShortcuttoDesktop1Click>,
         .Caption = "&Create Shortcut to Desktop",
         .ShortCut = Key('K', Ctrl)},
        {.Id = ciOptions,
         .Handler = Call<&M::SystemMenu, &Sys::Options1Click>,
         .Caption = "&Options...",
         .ShortCut = Key(VK_F12, Ctrl)},

        // Help
        {.Id = ciContents,
         .Handler = Call<&M::SystemMenu, &Sys::Contents1Click>,
         .Caption = "&Contents",
         .ShortCut = Key(VK_F1),
         .Image = miHelp},
        {.Id = ciShortcutKeys,
         .Handler = Call<&M::SystemMenu, &Sys::Shortcut1Click>,
         .Caption = "&Shortcut"},
        {.Id = ciAbout, .Handler = Call<&M::SystemMenu, &Sys::About1Click>, .Caption = "&About..."},

        // Pop-up menus only
        {.Id = ciFolderProperties,
         .Handler = Call<&M::RenameCommands, &Ren::Properties4Click>,
         .Caption = "Properties",
         .Image = miProperties},
        {.Id = ciOpenWith,
         .Handler = Call<&M::SystemMenu, &Sys::OpenWith1Click>,
         .Caption = "Open &With..."},
        {.Id = ciCreateShortcut,
         .Handler = Call<&M::RenameCommands, &Ren::CreateShortcut1Click>,
         .Caption = "Create Shortcut"},
        {.Id = ciExtractTo,
         .Handler = Call<&M::ArchiveCommands, &Arc::Extractto2Click>,
         .Caption = "Extract to"},
        {.Id = ciExplorerMenu,
         .Handler = Call<&M::DragDrop, &TDragDropCommands::ExplorerMenu1Click>,
         .Caption = "&Explorer Menu"},
        // The drop menu's items tell the handler by their tag; Cancel (0) does nothing.
        {.Id = ciDropCopy,
         .Handler = Call<&M::DragDrop, &TDragDropCommands::DropMenuClick>,
         .Caption = "&Copy Here",
         .Tag = 1},
        {.Id = ciDropMove,
         .Handler = Call<&M::DragDrop, &TDragDropCommands::DropMenuClick>,
         .Caption = "&Move Here",
         .Tag = 2},
        {.Id = ciDropShortcuts,
         .Handler = Call<&M::DragDrop, &TDragDropCommands::DropMenuClick>,
         .Caption = "Create &Shortcut(s) Here",
         .Tag = 3},
        {.Id = ciDropCancel,
         .Handler = Call<&M::DragDrop, &TDragDropCommands::DropMenuClick>,
         .Caption = "Cancel"},
        {.Id = ciArchiveOpen,
         .Handler = Call<&M::ArchiveBrowsing, &TArchiveBrowsing::Open2Click>,
         .Caption = "&Open"},
        {.Id = ciArchiveExtract,
         .Handler = Call<&M::ArchiveCommands, &Arc::Extract3Click>,
         .Caption = "&Extract"},
        {.Id = ciArchiveClose,
         .Handler = Call<&M::ArchiveBrowsing, &TArchiveBrowsing::Close1Click>,
         .Caption = "E&xit"},
        {.Id = ciAddToFavorites,
         .Handler = Call<&M::Favorites, &TFavoritesCommands::AddtoFavorites1Click>,
         .Caption = "Add to Favorites"},
        {.Id = ciOrganizeFavorites,
         .Handler = Call<&M::Favorites, &TFavoritesCommands::OrganizeFavorites1Click>,
         .Caption = "Organize Favorites"},
    });
    // The vector holds one entry per id, from ciNone up to the last pop-up entry.
    return t;
}

} // namespace

std::span<const TCommandInfo> CommandTable()
{
    // Built once, on the first call; the static vector lives until the program ends, so the
    // returned span stays valid.
    static const std::vector<TCommandInfo> table = MakeTable();
    return table;
}

const TCommandInfo &CommandInfo(TCommandId Id)
{
    const std::span<const TCommandInfo> table = CommandTable();
    // An entry left out or placed out of order shifts every later id off its slot, and the first
    // lookup then throws instead of running the wrong command.
    if (Id < 0 || static_cast<size_t>(Id) >= table.size() || table[Id].Id != Id)
        throw std::logic_error("command table out of order");
    return table[Id];
}

// Key commands that return ciNone have no table command behind them.
TCommandId KeyCommandTarget(TKeyCommand Command)
{
    // Every key command is named here, so that one added without its target stops the build
    // (the switch covers the whole enumeration) or, given a value outside it, throws.
    switch (Command)
    {
    case kcNetwork:
        return ciNetwork;
    case kcCopy:
        return ciCopy;
    case kcDelete:
        return ciDelete;
    case kcInvertSelection:
        return ciInvertSelection;
    case kcSelectGroup:
        return ciSelectGroup;
    case kcUnselectGroup:
        return ciUnselectGroup;
    case kcFavouritesMenu:
        return ciFavorites;
    case kcCommandLine:
        return ciCommandLine;
    case kcNone:
    case kcWorkFolder:
    case kcFavourite:
    case kcChangeDrive:
    case kcFunctionKey:
    case kcParentFolder:
    case kcEscape:
    case kcContextMenu:
    case kcRootFolder:
        return ciNone;
    // kcCount is only a count, so it falls through to the throw.
    case kcCount:
        break;
    }
    // Also reached by a value cast from outside the enumeration.
    throw std::logic_error("a key command without its target");
}

TCommandId FunctionCommandTarget(TFunctionCommand Command)
{
    // Unlike KeyCommandTarget, an unlisted function command quietly maps to ciNone through
    // default.
    switch (Command)
    {
    case fcCopy:
        return ciCopy;
    case fcMove:
        return ciMove;
    case fcDelete:
        return ciDelete;
    case fcRename:
        return ciRename;
    case fcNewFolder:
        return ciCreateNewFolder;
    case fcSelectAll:
        return ciSelectAll;
    case fcTextView:
        return ciViewText;
    case fcAttrib:
        return ciAttributes;
    case fcAddCopy:
        return ciAddToArchive;
    case fcExtract:
        return ciExtract;
    case fcFindNext:
        return ciFindNext;
    case fcTextEdit:
        return ciEditText;
    case fcAddMove:
        return ciMoveToArchive;
    default:
        return ciNone;
    }
}

// --- Binding ----------------------------------------------------------------------------------

TCommands::TCommands(TMainForm &Form) : FForm(Form)
{
}

// Caption overrides the table's caption when given. Only menu-bar items carry the shortcut, so the
// same command in a pop-up shows none.
TMenuItem *TCommands::NewItem(TCommandId Id, const char *Name, const char *Caption,
                              bool WithShortCut)
{
    const TCommandInfo &info = CommandInfo(Id);
    TMenuItem *item = ::NewItem(&FForm, Caption ? Caption : info.Caption,
                                WithShortCut ? info.ShortCut : scNone, nullptr, info.Tag);
    item->Name = Name;
    item->SetImageIndex(info.Image);
    // Entries with a group become radio items, and that group keeps one item checked among those
    // that share it.
    if (info.Group != mgNone)
    {
        item->SetRadioItem(true);
        item->SetGroupIndex(info.Group);
    }
    // Bind sets OnClick and records the item as the command's item unless one is already recorded.
    Bind(item, Id);
    return item;
}

// Layout is flat and each entry's Level gives its depth. The returned vector runs parallel to
// Layout, with nullptr for separators.
std::vector<TMenuItem *> TCommands::Build(TMenuItem *Parent,
                                          std::span<const TMenuLayoutItem> Layout, bool MenuBar)
{
    std::vector<TMenuItem *> made;
    // parents[level] is the menu the items of that level go into.
    std::vector<TMenuItem *> parents{Parent};
    for (const TMenuLayoutItem &entry : Layout)
    {
        // For levels 0, 1, 1, 0: the first entry goes into Parent and parents becomes [P, A]; both
        // level-1 entries go into A; the last resize leaves [P], so the final entry goes into
        // Parent. An entry may sit at most one level below the one before it.
        parents.resize(entry.Level + 1);
        TMenuItem *into = parents[entry.Level];
        TMenuItem *item = nullptr;
        // An entry without a Name is a separator.
        if (!entry.Name)
            item = NewLine(&FForm);
        else if (entry.Command == ciNone)
        {
            // An entry with no command becomes a plain item without a handler, for example a
            // submenu heading.
            item = ::NewItem(&FForm, entry.Caption ? entry.Caption : "");
            item->Name = entry.Name;
        }
        else
        {
            item = NewItem(entry.Command, entry.Name, entry.Caption, MenuBar);
            // A menu-bar item replaces any item bound earlier for the command, so Item and
            // PrepareShortCut reach the one that holds the shortcut.
            if (MenuBar)
            {
                FItems[entry.Command] = item;
                FMenuBarItem[entry.Command] = true;
            }
        }
        into->Add(item);
        // Separators are stored as nullptr, so indexes in made still match the positions in
        // Layout.
        made.push_back(entry.Name ? item : nullptr);
        // Every item, including separators, becomes the possible parent of entries one level
        // deeper.
        parents.push_back(item);
    }
    return made;
}

void TCommands::Bind(TMenuItem *Item, TCommandId Id)
{
    const TCommandHandler handler = CommandInfo(Id).Handler;
    TMainForm *form = &FForm;
    // The handler is copied into the closure, so the click calls it with the form and the clicked
    // item as Sender.
    Item->OnClick = [form, handler](TObject *Sender) { handler(*form, Sender); };
    FBound[Item] = Id;
    // The first item bound to an id stays its item; only Build's menu-bar branch overwrites it.
    if (!FItems[Id])
        FItems[Id] = Item;
}

void TCommands::Bind(TToolButton *Button, TCommandId Id)
{
    const TCommandInfo &info = CommandInfo(Id);
    const TCommandHandler handler = info.Handler;
    TMainForm *form = &FForm;
    Button->OnClick = [form, handler](TObject *Sender) { handler(*form, Sender); };
    // The button takes the table's tag, so handlers shared by several commands tell them apart the
    // same way as for menu items.
    Button->Tag = info.Tag;
    FBound[Button] = Id;
    // Kept in a list because several buttons may run one command; ApplyRules enables them all.
    FButtons.emplace_back(Button, Id);
}

TCommandId TCommands::CommandOf(const TComponent *Component) const
{
    const auto found = FBound.find(Component);
    // A component that was never bound yields ciNone.
    return found == FBound.end() ? ciNone : found->second;
}

TMenuItem *TCommands::Item(TCommandId Id) const
{
    // Ids outside the table's range give nullptr instead of indexing past FItems.
    return Id > ciNone && Id < ciCount ? FItems[Id] : nullptr;
}

bool TCommands::IsEnabled(TCommandId Id) const
{
    const TCommandInfo &info = CommandInfo(Id);
    // A command without an Enabled rule is always enabled.
    return !info.Enabled || info.Enabled(FForm.MenuState(), info.Tag);
}

void TCommands::Run(TCommandId Id)
{
    // A disabled command does nothing, even when it is run by a key.
    if (Id <= ciNone || Id >= ciCount || !IsEnabled(Id))
        return;
    // With a bound item the handler gets the item as Sender and can read its tag. Without one,
    // Sender is nullptr.
    if (TMenuItem *item = Item(Id))
        item->Click();
    else
        CommandInfo(Id).Handler(FForm, nullptr);
}

// Only the direct children of Parent are updated, not their submenus.
void TCommands::ApplyRules(TMenuItem *Parent, const TMenuState &State)
{
    for (int i = 0; i < Parent->Count(); ++i)
    {
        TMenuItem *item = Parent->Items(i);
        const TCommandId id = CommandOf(item);
        if (id == ciNone)
            continue;
        const TCommandInfo &info = CommandInfo(id);
        // Checks are applied even to items that have no Enabled rule.
        if (info.Checked)
            item->SetChecked(info.Checked(State, info.Tag));
        if (!info.Enabled)
            continue;
        const bool enabled = info.Enabled(State, info.Tag);
        item->SetEnabled(enabled);
        // Toolbar buttons follow the enabled state of the menu item that runs the same command.
        for (const auto &[button, command] : FButtons)
            if (command == id)
                button->SetEnabled(enabled);
    }
}

// Re-evaluates the enabled state of the menu-bar items whose shortcut is Key, so that a key
// pressed with the menu closed sees the current state.
void TCommands::PrepareShortCut(TShortCut Key)
{
    if (Key == scNone)
        return;
    // FItems[id] is dereferenced only when FMenuBarItem[id] is set, and Build sets both together.
    for (int id = ciNone + 1; id < ciCount; ++id)
        if (FMenuBarItem[id] && FItems[id]->ShortCut() == Key &&
            CommandInfo(TCommandId(id)).Enabled)
            FItems[id]->SetEnabled(IsEnabled(TCommandId(id)));
}

// For Select Group the caption becomes LoadStr(IDS_MENU_SELECT_GROUP) followed by "(&G)\t+";
// commands without a bound item are skipped.
void TCommands::ApplyCaptions()
{
    for (const TCommandInfo &info : CommandTable())
        if (info.CaptionId != 0)
            if (TMenuItem *item = Item(info.Id))
                item->SetCaption(LoadStr(info.CaptionId) + info.CaptionSuffix);
}
