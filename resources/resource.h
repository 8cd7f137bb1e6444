// Resource ids shared by the resource script and the code.
#pragma once

// Function keys, the function-key bar and the command-line panel.
#define sOpenWithParameters 507   // caption of the parameter box of "Open with parameters"
#define sMakeFolderSyntax 553     // "md" without a name
#define sCommandLineTooLong 554   // holds "%d" for the longest command line
#define sFunctionStringTooLong 555 // the function-key editor's OK with too much text
#define sFunctionBarAlt 900       // the bar's captions while Alt is held, one per line
#define sFunctionBarCtrl 901      // the bar's captions while Ctrl is held, one per line

// --- The main window's strings ----------------------------------------------------------------
// Menu captions set at start (the part after a tab is drawn right-aligned as the key).
#define IDS_MENU_COMMAND_LINE 500
#define IDS_MENU_INVERT_SELECTION 501
#define IDS_MENU_SELECT_GROUP 502
#define IDS_MENU_DESELECT_GROUP 503
#define IDS_MENU_OPEN 504
#define IDS_MENU_UP_ONE_LEVEL 505
#define IDS_MENU_ROOT 506
// Descriptions, new files, the folder chooser.
#define IDS_DESCRIPTION_PROMPT 509
#define IDS_DESCRIPTION_CAPTION 510
#define IDS_CREATE_NEW_CAPTION 513
#define IDS_CREATE_NEW_PROMPT 514
#define IDS_SELECT_FOLDER 517
// The custom filter box, drive formatting.
#define IDS_FILTER_PROMPT 520
#define IDS_FILTER_CAPTION 521
#define IDS_FORMAT_QUESTION 522
#define IDS_FORMAT_CAPTION 523
// Archives, descriptions, favourites.
#define IDS_INSERT_DISK 525
#define IDS_EXTRACTING 526
#define IDS_COMPRESSING 527
#define IDS_DELETE_DESCRIPTIONS_QUESTION 528
#define IDS_DELETE_DESCRIPTIONS_CAPTION 529
#define IDS_DISPLAY_NAME 533
// The status panels: a folder's size text and the selection panel.
#define IDS_FOLDER 535
#define IDS_SELECTED_ITEMS 536
// Deleting to the recycle bin, installing, compressing, new folders.
#define IDS_RECYCLE_ALL_QUESTION 539
#define IDS_RECYCLE_FILE_QUESTION 540
#define IDS_RECYCLE_FOLDER_QUESTION 541
#define IDS_INSTALL_DONE 542
#define IDS_INSTALL_CAPTION 543
#define IDS_INSTALL_NOTHING 544
#define IDS_COMPRESS_MOVE 545
#define IDS_COMPRESS_COPY 546
#define IDS_NEW_FOLDER 547
#define IDS_NEW_FOLDER_PROMPT 548
// The address box's last drive-list item, favourites, the temporary folder.
#define IDS_NETWORK_ITEM 570
#define IDS_ADD_FAVORITES 572
#define IDS_EMPTY_TEMP_QUESTION 599
// A temporary folder the archive commands refuse to fill or empty.
#define IDS_TEMP_FOLDER_UNSAFE 1630
// The file panel for the network row of the drive list.
#define IDS_NETWORK_PLACES 800
// The disk panel.
#define IDS_TOTAL 1301
#define IDS_FREE 1302
// Find.
#define IDS_FIND_CAPTION 1501
#define IDS_FIND_PROMPT 1502
// The context menu's extract item.
#define IDS_EXTRACT_TO 1100
#define IDS_EXTRACT_TO_FOLDERS 1101
// Clearing per-folder settings.
#define IDS_CLEAR_SUBFOLDERS_QUESTION 1601

// Advanced rename: the caption of the edit for Head, Tail, Cut and Change Extension, and the
// help text of Change Extension.
#define sRenameHeadCaption 1401
#define sRenameTailCaption 1402
#define sRenameCutCaption 1403
#define sRenameExtCaption 1404
#define sRenameExtHelp 1405

// Folder tree window, drive chooser and network browser.
#define sErrorCaption 512          // "Error": caption of the error boxes
#define sDisplayName IDS_DISPLAY_NAME        // the favourites prompt's second line
#define sSendToRecycleBin IDS_RECYCLE_FOLDER_QUESTION // the delete question, "%s" the folder's name
#define sNewFolder IDS_NEW_FOLDER    // caption and first name of a new folder
#define sNewFolderPrompt IDS_NEW_FOLDER_PROMPT // the new-folder prompt
#define sAddFavorites IDS_ADD_FAVORITES // caption of the favourites prompt
#define sRenamePrompt 576          // the rename prompt
#define sFolderNotFound 591        // a chosen folder that is gone
#define sRenameCaption 592         // caption of the rename prompt
#define sExpand 1001               // the tree's pop-up entry for a collapsed folder
#define sCollapse 1002             // ... and for an expanded one
#define sHiddenFoldersHint 1600    // after turning hidden folders on
#define sDriveNotReady 1640        // the drive chooser's choice of an unready drive, "%s" "A:"
