/*
 * Gives every command id its handler, caption, picture, tag, radio group and the rules that check
 * or enable it, and ties menu items and tool buttons to those commands. MakeTable builds the
 * entries once, in exactly the order of TCommandId, and CommandInfo looks one up by indexing with
 * its id, throwing when the entry at that place carries another id. TCommands builds menus from a
 * layout and binds each item or button so that a click calls the table's handler on the form. It
 * keeps one item per command (the menu bar's own when there is one) for Run, shortcuts and
 * captions, and applies the rules to items and buttons from the form's TMenuState. Function keys
 * reach a command through FunctionCommandTarget.
 */
#include "app/commands/Commandtable.h"

#include "app/commands/Keymap.h"
#include "app/roles/Archivebrowsing.h"
#include "app/roles/Archivecommands.h"
#include "app/roles/Dragdrop.h"
#include "app/roles/Favoritescommands.h"
#include "app/roles/Filecommands.h"
#include "app/roles/Foldersettings.h"
#include "app/roles/Navigation.h"
#include "app/roles/Renamecommands.h"
#include "app/roles/Selectioncommands.h"
#include "app/roles/Splitcommands.h"
#include "app/roles/Systemmenu.h"
#include "app/roles/Viewcommands.h"
#include "app/window/Commandlinepanel.h"
#include "app/window/Functionbar.h"
#include "app/window/Main.h"
#include "framework/ComCtrls.h"
#include "framework/SysUtils.h"
#include "resources/resource.h"

#include <algorithm>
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

// --- Rules ------------------------------------------------------------------------------------

bool ViewStyleChecked(const TMenuState &S, int Tag)
{
    // Tag 0 is the List item and tag 1 the Large Icons item, both in mgViewStyle, so each reads
    // its own flag of the state.
    return Tag == 0 ? S.List : S.LargeIcon;
}
bool SortChecked(const TMenuState &S, int Tag)
{
    // The sort items carry tags 0..4 in the order by Name, by Extension, by Size, by Time, None,
    // so SortItem 2 checks by Size and no other item of mgSort.
    return S.SortItem == Tag;
}
bool ColumnChecked(const TMenuState &S, int Tag)
{
    // Column items carry tags 0..6, where 0 is Auto and n the n-column item; ColumnItem 3 checks
    // "&3 Col".
    return S.ColumnItem == Tag;
}
bool FilterChecked(const TMenuState &S, int Tag)
{
    // Filter items carry tags 0..FilterCount-1 in table order, so FilterItem 0 checks All Files;
    // Custom Filter has its own rule below.
    return S.FilterItem == Tag;
}
bool CustomFilterChecked(const TMenuState &S, int)
{
    // The Custom Filter item's tag is not used: it is checked exactly when FilterItem holds
    // CustomFilterItem.
    return S.FilterItem == CustomFilterItem;
}
bool WorkFolderChecked(const TMenuState &S, int Tag)
{
    // The Set Work Folder items carry tags 0..2, each reading its own slot of the state's array.
    return S.WorkFolderChecked[Tag];
}
bool GoWorkFolderEnabled(const TMenuState &S, int Tag)
{
    // The Go Work Folder items index the same way, so a false GoWorkFolderEnabled[1] greys only
    // ciGoWorkFolder2.
    return S.GoWorkFolderEnabled[Tag];
}
template <bool TMenuState::*Field> bool Flag(const TMenuState &S, int)
{
    // One instantiation per TMenuState flag, such as Flag<&TMenuState::FolderShown>, lets many
    // commands share a rule that ignores their tag.
    return S.*Field;
}

// --- The table --------------------------------------------------------------------------------

std::vector<TCommandInfo> MakeTable()
{
    // The entries must follow TCommandId order exactly: CommandInfo indexes this vector by id and
    // throws when an entry sits in another place, so a new id needs its entry at the same position
    // here.
    std::vector<TCommandInfo> t;
    // Appends a block of literal entries; the loops between blocks add the numbered families,
    // keeping the ids contiguous.
    const auto append = [&t](std::initializer_list<TCommandInfo> Entries) {
        t.insert(t.end(), Entries);
    };
    // Each handler is Call<accessor, member>, which asks the form for the role object and calls
    // that member with the sender; Exit is the only inline lambda. An entry without an Enabled
    // rule counts as always enabled, and ApplyRules leaves the enabled or checked state of an item
    // without the matching rule as it is.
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
         .Caption = "Open with &Parameters"},
        {.Id = ciCopy,
         .Handler = Call<&M::FileCommands, &Files::Copy1Click>,
         .Caption = "&Copy",
         .Image = miCopy},
        {.Id = ciMove,
         .Handler = Call<&M::FileCommands, &Files::Move1Click>,
         .Caption = "Mo&ve",
         .Image = miMove,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciDelete,
         .Handler = Call<&M::FileCommands, &Files::Delete1Click>,
         .Caption = "&Delete",
         .Image = miDelete,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciRename,
         .Handler = Call<&M::RenameCommands, &Ren::Rename1Click>,
         .Caption = "&Rename",
         .Image = miRename,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciAttributes,
         .Handler = Call<&M::RenameCommands, &Ren::AttributesTime1Click>,
         .Caption = "&Attributes/Time...",
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciDescription,
         .Handler = Call<&M::SelectionCommands, &Sel::Description1Click>,
         .Caption = "D&escription",
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciProperties,
         .Handler = Call<&M::RenameCommands, &Ren::Properties1Click>,
         .Caption = "Proper&ties",
         .Image = miProperties,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciCreateNew,
         .Handler = Call<&M::FileCommands, &Files::CreateNew1Click>,
         .Caption = "Create Ne&w",
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciExit,
         .Handler = [](TMainForm &Form, TObject *) { Form.Close(); },
         .Caption = "E&xit",
         .Image = miExit},

        // Folder
        {.Id = ciTree, .Handler = Call<&M::Navigation, &Nav::Tree1Click>, .Caption = "&Tree..."},
        {.Id = ciFavorites,
         .Handler = Call<&M::Favorites, &TFavoritesCommands::Favorites1Click>,
         .Caption = "&Favorites",
         .Image = miFavorites},
        {.Id = ciCreateNewFolder,
         .Handler = Call<&M::FileCommands, &Files::CreateNewFolder1Click>,
         .Caption = "&Create New Folder",
         .Image = miNewFolder,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciBack,
         .Handler = Call<&M::Navigation, &Nav::Back1Click>,
         .Caption = "&Back",
         .Image = miBack,
         .Enabled = Flag<&TMenuState::BackEnabled>},
        {.Id = ciForward,
         .Handler = Call<&M::Navigation, &Nav::Foward1Click>,
         .Caption = "&Foward",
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
         .Enabled = Flag<&TMenuState::LastDestinationEnabled>},
        {.Id = ciNetwork,
         .Handler = Call<&M::Navigation, &Nav::Network1Click>,
         .Caption = "&Network..."},
    });
    // The Set and Go items share their mnemonics; only the Go captions show the Win+digit key
    // after the tab.
    const char *const setWork[] = {"Work Folder &1", "Work Folder &2", "Work Folder &3"};
    // The Windows key goes to a work folder from the list (Keymap.h): the items show it.
    const char *const goWork[] = {"Work Folder &1\tWin+1", "Work Folder &2\tWin+2",
                                  "Work Folder &3\tWin+3"};
    // Produces ciSetWorkFolder1..3 with tags 0..2; the three share one handler, and
    // WorkFolderChecked reads the slot from the tag.
    for (int i = 0; i < 3; ++i)
        t.push_back({.Id = static_cast<TCommandId>(ciSetWorkFolder1 + i),
                     .Handler = Call<&M::Navigation, &Nav::SetWorkFolder>,
                     .Caption = setWork[i],
                     .Tag = i,
                     .Checked = WorkFolderChecked});
    // ciGoWorkFolder1..3 follow directly in the enum, again with tags 0..2, each enabled per slot
    // by GoWorkFolderEnabled.
    for (int i = 0; i < 3; ++i)
        t.push_back({.Id = static_cast<TCommandId>(ciGoWorkFolder1 + i),
                     .Handler = Call<&M::Navigation, &Nav::GoWorkFolder>,
                     .Caption = goWork[i],
                     .Tag = i,
                     .Enabled = GoWorkFolderEnabled});
    // Within pairs that share a handler the tag tells them apart: Copy 0 and Cut 1, Select Group 1
    // and Unselect Group 0, List 0 and Large Icons 1. Entries with a CaptionId get their caption
    // from the string resources in ApplyCaptions, with CaptionSuffix appended.
    append({
        {.Id = ciRefresh,
         .Handler = Call<&M::Navigation, &Nav::Refresh1Click>,
         .Caption = "&Refresh",
         .Image = miRefresh},

        // Edit
        {.Id = ciClipboardCopy,
         .Handler = Call<&M::SelectionCommands, &Sel::Copy2Click>,
         .Caption = "&Copy",
         .Image = miClipboardCopy,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciCut,
         .Handler = Call<&M::SelectionCommands, &Sel::Copy2Click>,
         .Caption = "Cu&t",
         .Image = miCut,
         .Tag = 1,
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciPaste,
         .Handler = Call<&M::SelectionCommands, &Sel::Paste1Click>,
         .Caption = "&Paste",
         .Image = miPaste,
         .Enabled = Flag<&TMenuState::PasteEnabled>},
        {.Id = ciPasteShortcut,
         .Handler = Call<&M::SelectionCommands, &Sel::PasteShortcut1Click>,
         .Caption = "Paste &Shortcut",
         .Enabled = Flag<&TMenuState::PasteEnabled>},
        {.Id = ciCopyPathName,
         .Handler = Call<&M::SelectionCommands, &Sel::CopyPathName1Click>,
         .Caption = "Copy Pat&h Name"},
        {.Id = ciSelectAll,
         .Handler = Call<&M::SelectionCommands, &Sel::SelectAll1Click>,
         .Caption = "Select &All",
         .Image = miSelectAll},
        {.Id = ciInvertSelection,
         .Handler = Call<&M::SelectionCommands, &Sel::InvertSelection1Click>,
         .Caption = "&Invert Selection",
         .CaptionId = IDS_MENU_INVERT_SELECTION},
        {.Id = ciRestoreSelection,
         .Handler = Call<&M::FileCommands, &Files::Restorelastselection1Click>,
         .Caption = "&Restore Selection"},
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
         .Caption = "Select Same &Ext"},
        {.Id = ciFind,
         .Handler = Call<&M::View, &View::Find1Click>,
         .Caption = "&Find",
         .Image = miFind},
        {.Id = ciFindNext,
         .Handler = Call<&M::View, &View::FindNext1Click>,
         .Caption = "Find Ne&xt"},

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
    const char *const sorts[] = {"by Name", "by Extension", "by Size", "by Time", "None"};
    // Tags 0..4 are also the values SortChecked compares with, all in radio group mgSort;
    // ciSortBySize, for example, gets tag 2.
    for (int i = 0; i < 5; ++i)
        t.push_back({.Id = static_cast<TCommandId>(ciSortByName + i),
                     .Handler = Call<&M::View, &View::byName1Click>,
                     .Caption = sorts[i],
                     .Tag = i,
                     .Group = mgSort,
                     .Checked = SortChecked});
    // Descend sits between the sort and column families in the enum, so it is pushed on its own
    // here and is not part of mgSort.
    t.push_back({.Id = ciDescend,
                 .Handler = Call<&M::View, &View::Descend1Click>,
                 .Caption = "Descend",
                 .Checked = Flag<&TMenuState::Descend>});
    const char *const columns[] = {"&Auto",  "&1 Col", "&2 Col", "&3 Col",
                                   "&4 Col", "&5 Col", "&6 Col"};
    // Seven entries with n from 0 (Auto) to 6, so ciColumns4 is ciColumnsAuto + 4 with tag 4.
    for (int n = 0; n <= 6; ++n)
        t.push_back({.Id = static_cast<TCommandId>(ciColumnsAuto + n),
                     .Handler = Call<&M::View, &View::Auto1Click>,
                     .Caption = columns[n],
                     .Tag = n,
                     .Group = mgColumn,
                     .Checked = ColumnChecked});
    const char *const filters[] = {"&All Files",   "Pro&gram Files",    "&Document files",
                                   "&Image files", "&Multimedia files", "A&rchive files"};
    // Ties the caption list to FilterCount at compile time, so the loop never indexes past the
    // captions.
    static_assert(std::size(filters) == FilterCount);
    // The filter ids from ciFilterAll get tags 0..FilterCount-1 and share FilterClick; Custom
    // Filter follows in the same radio group with its own handler.
    for (int i = 0; i < FilterCount; ++i)
        t.push_back({.Id = static_cast<TCommandId>(ciFilterAll + i),
                     .Handler = Call<&M::View, &View::FilterClick>,
                     .Caption = filters[i],
                     .Tag = i,
                     .Group = mgFilter,
                     .Checked = FilterChecked});
    // The System, Archive and Tools pairs share handlers as well: Desktop 0, Start Menu 1, My
    // Documents 2; Add 0 and Move to Archive 1; View 0 and Edit Text 1; Lowercase 0 and Uppercase
    // 1; Drop Cancel 0 against Copy 1, Move 2, Shortcuts 3.
    append({
        {.Id = ciCustomFilter,
         .Handler = Call<&M::View, &View::CustomFilter1Click>,
         .Caption = "Custom &Filter",
         .Group = mgFilter,
         .Checked = CustomFilterChecked},
        {.Id = ciLongFilename,
         .Handler = Call<&M::View, &View::ShowLongFilename1Click>,
         .Caption = "&Long Filename",
         .Checked = Flag<&TMenuState::ShowLongFilename>},
        {.Id = ciHiddenFiles,
         .Handler = Call<&M::View, &View::ShowHiddenFile1Click>,
         .Caption = "&Hidden File",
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
         .Image = miDesktop},
        {.Id = ciStartMenu,
         .Handler = Call<&M::SystemMenu, &Sys::Desktop1Click>,
         .Caption = "&Start Menu",
         .Tag = 1},
        {.Id = ciMyDocuments,
         .Handler = Call<&M::SystemMenu, &Sys::Desktop1Click>,
         .Caption = "&My Documents",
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
         .Image = miRecycleBin},
        {.Id = ciEmptyRecycleBin,
         .Handler = Call<&M::SystemMenu, &Sys::EmtypRecycleBin1Click>,
         .Caption = "&Empty Recycle Bin"},
        {.Id = ciGotoTempFolder,
         .Handler = Call<&M::SystemMenu, &Sys::GotoTempFolder1Click>,
         .Caption = "&Go to Temp Folder"},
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
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciMoveToArchive,
         .Handler = Call<&M::ArchiveCommands, &Arc::AddToArchive1Click>,
         .Caption = "&Move to Archive",
         .Tag = 1,
         .Enabled = Flag<&TMenuState::FolderShown>},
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
         .Enabled = Flag<&TMenuState::InstallEnabled>},

        // Tools
        {.Id = ciViewText,
         .Handler = Call<&M::ArchiveCommands, &Arc::ViewText1Click>,
         .Caption = "&View Text"},
        {.Id = ciEditText,
         .Handler = Call<&M::ArchiveCommands, &Arc::ViewText1Click>,
         .Caption = "&Edit Text",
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
         .Enabled = Flag<&TMenuState::FolderShown>},
        {.Id = ciJoinFiles,
         .Handler = Call<&M::SplitCommands, &TSplitCommands::JoinFiles1Click>,
         .Caption = "&Join Files",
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
         .Caption = "&Create Shortcut to Desktop"},
        {.Id = ciOptions,
         .Handler = Call<&M::SystemMenu, &Sys::Options1Click>,
         .Caption = "&Options..."},

        // Help
        {.Id = ciContents,
         .Handler = Call<&M::SystemMenu, &Sys::Contents1Click>,
         .Caption = "&Contents",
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
    // Handed to CommandTable's static, which is built from it only once.
    return t;
}

} // namespace

std::span<const TCommandInfo> CommandTable()
{
    // Built on the first call (a function-local static, initialised once even under concurrent
    // first calls) and kept for the life of the program, so the span handed out never dangles.
    static const std::vector<TCommandInfo> table = MakeTable();
    return table;
}

const TCommandInfo &CommandInfo(TCommandId Id)
{
    const std::span<const TCommandInfo> table = CommandTable();
    // With an entry missing before ciMove, table[ciMove] would hold the next command's info; its
    // Id then differs and this throws instead of handing out the wrong command.
    if (Id < 0 || static_cast<size_t>(Id) >= table.size() || table[Id].Id != Id)
        throw std::logic_error("command table out of order");
    return table[Id];
}

// Maps a function-bar command to the menu command it runs by a linear search of a fixed table; a
// function command that is not listed yields ciNone.
TCommandId FunctionCommandTarget(TFunctionCommand Command)
{
    // Refresh is not here: the command site does it, keeping the focused item but not the
    // selection (the Refresh item keeps the selection).
    static constexpr struct
    {
        TFunctionCommand Function;
        TCommandId Command;
    } targets[] = {
        {fcCopy, ciCopy},
        {fcMove, ciMove},
        {fcDelete, ciDelete},
        {fcRename, ciRename},
        {fcNewFolder, ciCreateNewFolder},
        {fcSelectAll, ciSelectAll},
        {fcTextView, ciViewText},
        {fcAttrib, ciAttributes},
        {fcAddCopy, ciAddToArchive},
        {fcExtract, ciExtract},
        {fcDesktop, ciDesktop},
        {fcMyDoc, ciMyDocuments},
        {fcFindNext, ciFindNext},
        {fcTextEdit, ciEditText},
        {fcAddMove, ciMoveToArchive},
    };
    for (const auto &target : targets)
        if (target.Function == Command)
            return target.Command;
    return ciNone;
}

// --- Binding ----------------------------------------------------------------------------------

TCommands::TCommands(TMainForm &Form) : FForm(Form)
{
}

// Makes one menu item for a command: the layout's caption wins over the table's, the shortcut
// starts as scNone for ApplyShortCuts to set, and the tag is the table's, the same one its rules
// receive.
TMenuItem *TCommands::NewItem(TCommandId Id, const char *Name, const char *Caption)
{
    const TCommandInfo &info = CommandInfo(Id);
    TMenuItem *item =
        ::NewItem(&FForm, Caption ? Caption : info.Caption, scNone, nullptr, info.Tag);
    item->Name = Name;
    item->SetImageIndex(info.Image);
    // Commands of a radio family (view style, sort, column, filter) become radio items sharing
    // their group's index.
    if (info.Group != mgNone)
    {
        item->SetRadioItem(true);
        item->SetGroupIndex(info.Group);
    }
    Bind(item, Id);
    return item;
}

std::vector<TMenuItem *> TCommands::Build(TMenuItem *Parent,
                                          std::span<const TMenuLayoutItem> Layout, bool MenuBar)
{
    // made has one slot per layout entry, nullptr for separator lines, so callers can address the
    // items by layout position.
    std::vector<TMenuItem *> made;
    // parents[level] is the menu the items of that level go into.
    std::vector<TMenuItem *> parents{Parent};
    for (const TMenuLayoutItem &entry : Layout)
    {
        // Cutting parents to Level+1 drops the deeper menus left by earlier entries; the item is
        // then pushed so an entry one level deeper goes into it. Layout File(0), Open(1), Edit(0):
        // File goes into Parent and parents becomes [Parent, File]; Open goes into File; Edit cuts
        // back to [Parent] and goes into Parent. A level rises by at most one from one entry to
        // the next.
        parents.resize(entry.Level + 1);
        TMenuItem *into = parents[entry.Level];
        TMenuItem *item = nullptr;
        // An entry without a Name is a separator line.
        if (!entry.Name)
            item = NewLine(&FForm);
        else if (entry.Command == ciNone)
        {
            // A named entry without a command is a sub-menu heading: it gets no handler and no
            // binding, so CommandOf reports ciNone for it and ApplyRules skips it.
            item = ::NewItem(&FForm, entry.Caption ? entry.Caption : "");
            item->Name = entry.Name;
        }
        else
        {
            // NewItem binds the item; on the menu bar it then becomes the command's item even when
            // a pop-up item was bound first, and only these items take part in shortcut handling.
            item = NewItem(entry.Command, entry.Name, entry.Caption);
            if (MenuBar)
            {
                FItems[entry.Command] = item;
                FMenuBarItem[entry.Command] = true;
            }
        }
        into->Add(item);
        made.push_back(entry.Name ? item : nullptr);
        parents.push_back(item);
    }
    return made;
}

// Binds one menu item so that its click calls the table's handler on the form. Several items may
// serve one command; FBound knows each, but Item(Id) returns the first bound one unless Build
// later puts a menu-bar item in its place.
void TCommands::Bind(TMenuItem *Item, TCommandId Id)
{
    const TCommandHandler handler = CommandInfo(Id).Handler;
    TMainForm *form = &FForm;
    // The handler is copied into the closure, so a click does not consult the table again.
    Item->OnClick = [form, handler](TObject *Sender) { handler(*form, Sender); };
    FBound[Item] = Id;
    if (!FItems[Id])
        FItems[Id] = Item;
}

// A button gets the table's tag just as a menu item of its command does, and FButtons lets
// ApplyRules enable or disable every button of a command together with its item.
void TCommands::Bind(TToolButton *Button, TCommandId Id)
{
    const TCommandInfo &info = CommandInfo(Id);
    const TCommandHandler handler = info.Handler;
    TMainForm *form = &FForm;
    Button->OnClick = [form, handler](TObject *Sender) { handler(*form, Sender); };
    Button->Tag = info.Tag;
    FBound[Button] = Id;
    FButtons.emplace_back(Button, Id);
}

TCommandId TCommands::CommandOf(const TComponent *Component) const
{
    const auto found = FBound.find(Component);
    // Components never bound, sub-menu headings and lines among them, map to ciNone.
    return found == FBound.end() ? ciNone : found->second;
}

TMenuItem *TCommands::Item(TCommandId Id) const
{
    // Ids outside (ciNone, ciCount) give nullptr instead of indexing FItems; a command with no
    // bound item gives nullptr as well.
    return Id > ciNone && Id < ciCount ? FItems[Id] : nullptr;
}

bool TCommands::IsEnabled(TCommandId Id) const
{
    const TCommandInfo &info = CommandInfo(Id);
    // A command without an Enabled rule is always enabled; otherwise its rule runs on the form's
    // current menu state with the command's tag, so ciMove is enabled exactly when FolderShown is
    // set.
    return !info.Enabled || info.Enabled(FForm.MenuState(), info.Tag);
}

void TCommands::Run(TCommandId Id)
{
    // Invalid ids and disabled commands do nothing. A command with an item runs through that
    // item's click, the same OnClick as the mouse; one without an item calls its handler directly
    // with a null Sender.
    if (Id <= ciNone || Id >= ciCount || !IsEnabled(Id))
        return;
    if (TMenuItem *item = Item(Id))
        item->Click();
    else
        CommandInfo(Id).Handler(FForm, nullptr);
}

// Sets the shortcut of each menu-bar command from MenuShortCut, passing CtrlX along; a key found
// in Taken becomes scNone on the item, and an item already holding the right key is not set again.
void TCommands::ApplyShortCuts(bool CtrlX, std::span<const TShortCut> Taken)
{
    for (int id = ciNone + 1; id < ciCount; ++id)
    {
        // Only menu-bar items take shortcuts; FItems[id] is set for every id Build marked here.
        if (!FMenuBarItem[id])
            continue;
        TShortCut key = MenuShortCut(static_cast<TCommandId>(id), CtrlX);
        if (std::find(Taken.begin(), Taken.end(), key) != Taken.end())
            key = scNone;
        if (FItems[id]->ShortCut() != key)
            FItems[id]->SetShortCut(key);
    }
}

void TCommands::ApplyRules(TMenuItem *Parent, const TMenuState &State)
{
    // Applies the rules to the direct children of Parent only, so each sub-menu needs its own
    // call. A Checked rule sets the check mark from State; an Enabled rule sets the item and every
    // tool button bound to the same command; an item without a rule keeps its state.
    for (int i = 0; i < Parent->Count(); ++i)
    {
        TMenuItem *item = Parent->Items(i);
        const TCommandId id = CommandOf(item);
        if (id == ciNone)
            continue;
        const TCommandInfo &info = CommandInfo(id);
        if (info.Checked)
            item->SetChecked(info.Checked(State, info.Tag));
        if (!info.Enabled)
            continue;
        const bool enabled = info.Enabled(State, info.Tag);
        item->SetEnabled(enabled);
        // Scans all bound buttons for each item; a button whose command has no Enabled rule is
        // never touched here.
        for (const auto &[button, command] : FButtons)
            if (command == id)
                button->SetEnabled(enabled);
    }
}

// When a shortcut key arrives, brings the enabled state of the menu-bar item holding Key up to the
// current menu state, so it does not rest on the last ApplyRules; commands without an Enabled rule
// are left alone.
void TCommands::PrepareShortCut(TShortCut Key)
{
    // scNone is the shortcut of every item without one, so matching on it would touch all of them.
    if (Key == scNone)
        return;
    for (int id = ciNone + 1; id < ciCount; ++id)
        if (FMenuBarItem[id] && FItems[id]->ShortCut() == Key &&
            CommandInfo(TCommandId(id)).Enabled)
            FItems[id]->SetEnabled(IsEnabled(TCommandId(id)));
}

// Gives each command with a CaptionId its loaded string plus CaptionSuffix, so Select Group
// becomes the resource text followed by "(&G)\t+"; only the command's Item is renamed, and a
// command with no bound item is skipped.
void TCommands::ApplyCaptions()
{
    for (const TCommandInfo &info : CommandTable())
        if (info.CaptionId != 0)
            if (TMenuItem *item = Item(info.Id))
                item->SetCaption(LoadStr(info.CaptionId) + info.CaptionSuffix);
}
