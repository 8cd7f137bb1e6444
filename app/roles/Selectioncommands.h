// Selection and clipboard commands of the main window: Select All, Invert Selection, Select and
// Unselect Group, Select Same Extension; Cut, Copy, Paste and Paste Shortcut of file lists
// through the clipboard, Copy Path Name as text; the selected-items list file ("list.txt");
// editing the descriptions of the operands and deleting the folder's descriptions file.
//
// The role sees the window only through its command context (Commandcontext.h).
#pragma once

#include "framework/Types.h"

#include <windows.h>

class TCommandContext;
class TDropFileSource;
class TObject;
class TStrings;

// Puts Text on the clipboard as CF_TEXT; false when the clipboard could not be used.
bool SetClipboardText(HWND Owner, const AnsiString &Text);

class TSelectionCommands
{
  public:
    // Clipboard writes the file lists of Cut and Copy (the list's drag source).
    TSelectionCommands(TCommandContext &Context, TDropFileSource &Clipboard);

    // --- Handlers ------------------------------------------------------------------------------
    void SelectAll1Click(TObject *Sender);
    void InvertSelection1Click(TObject *Sender);
    // Tag 1 selects, Tag 0 deselects.
    void SelectGroup1Click(TObject *Sender);
    void SelectSameExtension1Click(TObject *Sender);
    // Tag 1 cuts, else copies.
    void Copy2Click(TObject *Sender);
    void Paste1Click(TObject *Sender);
    void PasteShortcut1Click(TObject *Sender);
    void CopyPathName1Click(TObject *Sender);
    void SaveSelectedList1Click(TObject *Sender);
    void Description1Click(TObject *Sender);
    void DeleteAllDescriptions1Click(TObject *Sender);

    // --- Operations ----------------------------------------------------------------------------
    // Appends the clipboard's file paths to List and returns the paste effect: 0 without a file
    // list, else move (2) for a cut and copy (1) otherwise. A cut is taken off the clipboard so
    // that it is pasted once only, unless KeepCut (the caller empties it when the paste ran).
    int ReadClipboardFiles(TStrings &List, bool KeepCut = false);
    void Cut(bool Cutting);

  private:
    TCommandContext &FContext;
    TDropFileSource &FClipboard;
};
