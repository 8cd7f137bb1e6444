// Resource ids shared by the resource script and the code.
#pragma once

// Function keys, the function-key bar and the command-line panel.
#define sOpenWithParameters 507   // caption of the parameter box of "Open with parameters"
#define sMakeFolderSyntax 553     // "md" without a name
#define sCommandLineTooLong 554   // holds "%d" for the longest command line
#define sFunctionStringTooLong 555 // the function-key editor's OK with too much text
#define sFunctionBarAlt 900       // the bar's captions while Alt is held, one per line
#define sFunctionBarCtrl 901      // the bar's captions while Ctrl is held, one per line

// Folder tree window, drive chooser and network browser.
#define sErrorCaption 512          // "Error": caption of the error boxes
#define sDisplayName 533           // the favourites prompt's second line
#define sSendToRecycleBin 541      // the delete question, "%s" the folder's name
#define sNewFolder 547             // caption and first name of a new folder
#define sNewFolderPrompt 548       // the new-folder prompt
#define sAddFavorites 572          // caption of the favourites prompt
#define sRenamePrompt 576          // the rename prompt
#define sFolderNotFound 591        // a chosen folder that is gone
#define sRenameCaption 592         // caption of the rename prompt
#define sExpand 1001               // the tree's pop-up entry for a collapsed folder
#define sCollapse 1002             // ... and for an expanded one
#define sHiddenFoldersHint 1600    // after turning hidden folders on
#define sDriveNotReady 1601        // the drive chooser's choice of an unready drive, "%s" "A:"
