// Drag and drop and the context menus of the main window's file list. As a drag source the list
// offers its operands as a file list (DropSource); as a drop target (DropTarget, registered when
// the window is shown) it decides the drop effect by the rules of Filerules.h, lets a folder item
// under the pointer be the target, and copies, moves or links the dropped files. A right-button
// drag ends with the drop menu pmDrop. A right click shows the program's own menu or the shell's
// context menu of the items; the title bar's right end has click zones for the column menu, the
// arrange menu and the sort direction.
//
// The program's own pop-up menus (PopupMenu, pmArchive, pmFolder, pmColumn, pmArrange) belong
// to the menus of the window: they are handed in through Menus. Until PopupMenu is given, a
// right click shows the shell's menu.
//
// The role handles the list control's mouse, so it holds the control for what only the control
// knows: which entry lies under a point, screen positions, its size. The entries, the operands,
// the folder and every change to them go through the command context (Commandcontext.h).
#pragma once

#include "framework/Controls.h"
#include "framework/StringList.h"
#include "framework/Types.h"

#include <functional>

class TCommandContext;
class TMainForm;
class TMenuItem;
class TPopupMenu;
class TVelmoraFileView;

// The window's pop-up menus that the file list shows, with the items ShowFilePopup prepares.
struct TFileListMenus
{
    TPopupMenu *PopupMenu = nullptr; // the program's own context menu
    TPopupMenu *pmArchive = nullptr; // over an archive's members
    TPopupMenu *pmFolder = nullptr;  // over the title bar
    TPopupMenu *pmColumn = nullptr;
    TPopupMenu *pmArrange = nullptr;
    TMenuItem *Paste2 = nullptr;
    TMenuItem *OpenWith1 = nullptr;
    TMenuItem *Extract2 = nullptr;
    TMenuItem *Extractto2 = nullptr;
};

class TDragDropCommands
{
  public:
    // Hooks the list's mouse and the form's drop target (DropTarget).
    TDragDropCommands(TMainForm &Form, TVelmoraFileView &List);
    ~TDragDropCommands();

    // The menu at the end of a right-button drag (made with the window's menus), and the other
    // pop-up menus the list shows.
    TPopupMenu *pmDrop = nullptr;
    TFileListMenus Menus;

    // --- Handlers ------------------------------------------------------------------------------
    void FileViewMouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FileViewMouseMove(TObject *Sender, TShiftState Shift, int X, int Y);
    void FileViewMouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void DropTargetEnter(TObject *Sender, TShiftState Shift, TPoint Point, int &Effect);
    void DropTargetDragOver(TObject *Sender, TShiftState Shift, TPoint Point, int &Effect);
    void DropTargetGetDropEffect(TObject *Sender, TShiftState Shift, TPoint Point, int &Effect);
    void DropTargetDrop(TObject *Sender, TShiftState Shift, TPoint Point, int &Effect);
    void DropTargetLeave(TObject *Sender);
    // Items of pmDrop: Tag 1 copy, 2 move, 3 shortcuts; anything else does nothing. A drop
    // carries out the menu's choice itself (ChooseDropMenuEffect): the items' own clicks come
    // only when the menu is shown otherwise.
    void DropMenuClick(TObject *Sender);
    void ExplorerMenu1Click(TObject *Sender);

    // --- Operations ----------------------------------------------------------------------------
    // Registers the list as the drop target (when the window is shown) and takes it back.
    void RegisterTarget();
    void UnregisterTarget();
    // The shell's menu with Explorer set (the next right-button release then shows nothing),
    // else the program's own menu, at a client point of the list.
    void ShowFilePopup(int X, int Y, bool Explorer);
    void ShowShellMenu(int X, int Y);
    // Copies (1), moves (2) or links (4) the dropped files into the drop folder; answers the
    // effect carried out: none when nothing was copied, moved or linked (no drop folder, only
    // files of the drop folder itself, every entry skipped or failed).
    int DoDrop(int Effect);

    // Where a drop would go.
    const AnsiString &DropFolder() const { return FDropFolder; }
    // The drop folder is the dragged files' own folder (nothing can be dropped there).
    bool OwnFolder() const { return FOwnFolder; }

    // --- Hooks ---------------------------------------------------------------------------------
    // Shows a pop-up menu at a screen point; tests record it and pick an item instead.
    std::function<void(TPopupMenu *Menu, int X, int Y)> PopupFunc;
    // Runs the drag from the list (DropSource->Execute); tests stand in for the system's loop.
    std::function<void()> ExecuteDragFunc;
    // Shows the drop menu at a screen point and answers the item chosen, nullptr for none
    // (TPopupMenu::PopupChoice); tests pick one instead.
    std::function<TMenuItem *(TPopupMenu *Menu, int X, int Y)> ChooseFunc;

  private:
    void ShowPopup(TPopupMenu *Menu, int X, int Y);
    // The drop menu at the drop point (client), with the items of the effects Offered that
    // can do something here; the effect chosen, none for Cancel or a closed menu.
    int ChooseDropMenuEffect(int Offered, TPoint Point);
    // The drag from an archive shown in the list: the operands are extracted to a folder of
    // their own under the program's temporary folder, and those files are offered (copy only).
    // They stay there until the next such drag or the end of the run, since a drop target may
    // take them after the drag is over. Nothing is dragged when nothing could be extracted.
    void DragOutOfArchive();
    void RestoreSavedFocus();

    TMainForm &FForm;
    TCommandContext &FContext;
    TVelmoraFileView &FList;
    TPoint FDownPoint{0, 0};
    TPoint FPopupPoint{0, 0};
    bool FPressed = false; // a button went down in the list and is not released yet
    bool FDragging = false;
    bool FSkipPopup = false;
    AnsiString FDropSourceFolder;
    AnsiString FDropFolder;
    bool FOwnFolder = false;
    int FDropSavedFocus = -1;
    bool FRightDrag = false;
    TStringList FDropped;
};
