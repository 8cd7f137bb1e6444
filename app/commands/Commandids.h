// The main window's commands by id. Menu items, pop-up items, tool buttons, the file list's
// keys and the internal commands of the function keys all name a command by one of these; the
// command table (Commandtable.h) gives each its handler, caption, shortcut, picture and state rule.
// Items that share a handler but differ in their tag (Desktop, Start Menu, My Documents; the
// sort keys...) are commands of their own, so a key can name exactly the one it runs.
#pragma once

enum TCommandId
{
    ciNone, // a menu that only opens a sub-menu, a line, a key handled in place

    // File
    ciOpen,
    ciOpenWithParams,
    ciCopy,
    ciMove,
    ciDelete,
    ciRename,
    ciAttributes,
    ciDescription,
    ciProperties,
    ciCreateNew,
    ciExit,

    // Folder
    ciTree,
    ciFavorites,
    ciCreateNewFolder,
    ciBack,
    ciForward,
    ciUp,
    ciRoot,
    ciLastDestination,
    ciNetwork,
    ciSetWorkFolder1,
    ciSetWorkFolder2,
    ciSetWorkFolder3,
    ciGoWorkFolder1,
    ciGoWorkFolder2,
    ciGoWorkFolder3,
    ciRefresh,

    // Edit
    ciClipboardCopy,
    ciCut,
    ciPaste,
    ciPasteShortcut,
    ciCopyPathName,
    ciSelectAll,
    ciInvertSelection,
    ciRestoreSelection,
    ciSelectGroup,
    ciUnselectGroup,
    ciSelectSameExt,
    ciFind,
    ciFindNext,

    // View
    ciToolbar,
    ciStatusBar,
    ciList,
    ciLargeIcons,
    ciSortByName,
    ciSortByExtension,
    ciSortBySize,
    ciSortByTime,
    ciSortNone,
    ciDescend,
    ciColumnsAuto,
    ciColumns1,
    ciColumns2,
    ciColumns3,
    ciColumns4,
    ciColumns5,
    ciColumns6,
    ciFilterAll,
    ciFilterPrograms,
    ciFilterDocuments,
    ciFilterImages,
    ciFilterMultimedia,
    ciFilterArchives,
    ciCustomFilter,
    ciLongFilename,
    ciHiddenFiles,
    ciCustomizeFolder,
    ciClearCustomizeSetting,
    ciAutoRefresh,

    // System
    ciDesktop,
    ciStartMenu,
    ciMyDocuments,
    ciControlPanel,
    ciAddRemovePrograms,
    ciRecycleBin,
    ciEmptyRecycleBin,
    ciGotoTempFolder,
    ciEmptyTempFolder,
    ciFormat,
    ciCommandLine,

    // Archive
    ciAddToArchive,
    ciMoveToArchive,
    ciExtract,
    ciArchiveProperties,
    ciInstall,

    // Tools
    ciViewText,
    ciEditText,
    ciDeleteAllDescriptions,
    ciSaveSelectedList,
    ciLowercase,
    ciUppercase,
    ciSplitFile,
    ciJoinFiles,
    ciDiskCopy,
    ciMapNetworkDrive,
    ciDisconnectNetworkDrive,
    ciShortcutToDesktop,
    ciOptions,

    // Help
    ciContents,
    ciShortcutKeys,
    ciAbout,

    // Pop-up menus only
    ciFolderProperties, // the list's empty area: the shown folder's properties
    ciOpenWith,
    ciCreateShortcut,
    ciExtractTo,
    ciExplorerMenu,
    ciDropCopy,
    ciDropMove,
    ciDropShortcuts,
    ciDropCancel,
    ciArchiveOpen,
    ciArchiveExtract,
    ciArchiveClose,
    ciAddToFavorites,
    ciOrganizeFavorites,

    ciCount
};
