// File commands: the main window's commands that change the disk -- Copy and Move of the
// operands into a chosen folder, Delete, Create New Folder, Create New (an empty file) -- and
// Last Destination and Restore Selection. Each collects its operands from the file list, runs
// the operation engine, then brings the list, the folder descriptions and the saved tree files
// up to date without rescanning the folder.
//
// The role sees the window only through its command context (Commandcontext.h): the list, the
// operands, the target chooser, the tree files, the dialogs, the sink and TCommandScope.
//
// While the list shows an archive, Copy extracts (through ExtractSelection, when installed),
// Move and Delete do nothing, and the commands that work on the shown folder do nothing.
#pragma once

#include "framework/Types.h"

#include <functional>

class TCommandContext;
class TFileCopy;
class TObject;
class TStringList;

class TFileCommands
{
  public:
    explicit TFileCommands(TCommandContext &Context);

    // --- Handlers ------------------------------------------------------------------------------
    void Copy1Click(TObject *Sender);
    void Move1Click(TObject *Sender);
    void Delete1Click(TObject *Sender);
    void CreateNewFolder1Click(TObject *Sender);
    void CreateNew1Click(TObject *Sender);
    void LastDestination1Click(TObject *Sender);
    void Restorelastselection1Click(TObject *Sender);

    // --- Operations ----------------------------------------------------------------------------
    void CopyOrMoveSelection(bool Move);
    void DeleteSelection();
    // Whether Target is the operands' own folder (by identity). Copying or moving there would
    // put every item onto itself: the commands refuse it.
    bool IsOperandFolder(const AnsiString &Target) const;

    // --- Hooks ---------------------------------------------------------------------------------
    // Extraction of the selected members into a chosen folder (archive commands); unset, Copy
    // does nothing inside an archive.
    std::function<void(bool Move)> ExtractSelection;

  private:
    // The descriptions of the operands Copy put into the target go with them, under the names
    // they got there.
    void CarryDescriptions(const TStringList &Operands, const TFileCopy &Copy, bool Move);
    void AfterCommand();

    TCommandContext &FContext;
};
