// File commands: the main window's commands that change the disk -- Copy and Move of the
// operands into a chosen folder, Delete, Create New Folder, Create New (an empty file) -- and
// Last Destination and Restore Selection. Each collects its operands from the file list, runs
// the operation engine, then brings the list, the folder descriptions and the saved tree files
// up to date without rescanning the folder.
//
// What the commands of every role share (operands, target chooser, tree files, dialogs, the
// sink, TCommandScope) is the form's command context (Commandcontext.h).
//
// While the list shows an archive, Copy extracts (through ExtractSelection, when installed),
// Move and Delete do nothing, and the commands that work on the shown folder do nothing.
#pragma once

#include "framework/Types.h"

#include <functional>

class TCommandContext;
class TFileCopy;
class TMainForm;
class TObject;
class TStringList;
class TStrings;

class TFileCommands
{
  public:
    explicit TFileCommands(TMainForm &Form);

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
    // After folders were copied or moved into Target: the saved tree file of each drive
    // involved that has one takes the change, so that the folder tree and the pickers show it
    // without a rescan. Folders holds the source paths of the folders done. Where both drives
    // have tree files the target's takes the source's entries (MoveTreeInfo); a target tree
    // without a source tree gets the folders as a rescan finds them; on a move, a source tree
    // without a target tree loses them.
    void PatchTreeFiles(const TStrings &Folders, const AnsiString &Target, bool Move);
    // PatchTreeFiles with the folders of Copy's selection that its run put into Target (the
    // clipboard and drops, whose entries carry no list items to tell folders by).
    void PatchTreeFilesAfter(const TFileCopy &Copy, const AnsiString &Target, bool Move);
    // Removes the entry of each done operand from the list in one pass; the focus stays on its
    // entry, or goes to the next one left when its own went (the last one when none follows).
    void RemoveDone(const TStringList &Operands, const std::function<bool(int)> &Done);

    // --- Hooks ---------------------------------------------------------------------------------
    // Extraction of the selected members into a chosen folder (archive commands); unset, Copy
    // does nothing inside an archive.
    std::function<void(bool Move)> ExtractSelection;

  private:
    void CarryDescriptions(const TStringList &Operands, const std::function<bool(int)> &Done,
                           bool Move);
    void AfterCommand();

    TMainForm &FForm;
    TCommandContext &FContext;
};
