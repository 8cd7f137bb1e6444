// Resource ids shared by the resource script and the code.
#pragma once

// Function keys, the function-key bar and the command-line panel.
#define sOpenWithParameters 507   // caption of the parameter box of "Open with parameters"
#define sMakeFolderSyntax 553     // "md" without a name
#define sCommandLineTooLong 554   // holds "%d" for the longest command line
#define sFunctionStringTooLong 555 // the function-key editor's OK with too much text
#define sFunctionBarAlt 900       // the bar's captions while Alt is held, one per line
#define sFunctionBarCtrl 901      // the bar's captions while Ctrl is held, one per line

// Advanced rename: the caption of the edit for Head, Tail, Cut and Change Extension, and the
// help text of Change Extension.
#define sRenameHeadCaption 1401
#define sRenameTailCaption 1402
#define sRenameCutCaption 1403
#define sRenameExtCaption 1404
#define sRenameExtHelp 1405
