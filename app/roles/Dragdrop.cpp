#include "app/roles/Dragdrop.h"

#include "app/commands/Commandcontext.h"
#include "app/roles/Archivebrowsing.h"
#include "app/rules/Filerules.h"
#include "app/window/Main.h"
#include "controls/Velmorafileview.h"
#include "framework/Handles.h"
#include "framework/Menus.h"
#include "framework/SysUtils.h"
#include "operations/Archive.h"
#include "operations/Copy.h"
#include "resources/resource.h"
#include "services/Dropsource.h"
#include "services/Droptarget.h"
#include "services/Fileutil.h"
#include "services/Folderwalk.h"
#include "services/Programtemp.h"
#include "services/Shellmenu.h"
#include "services/Shellutil.h"

namespace
{

TDragTypes DragTypesOf(int Effects)
{
    TDragTypes types;
    if (Effects & EffectCopy)
        types.Include(dtCopy);
    if (Effects & EffectMove)
        types.Include(dtMove);
    if (Effects & EffectLink)
        types.Include(dtLink);
    return types;
}

// The folder under the program's temporary folder that members dragged out of an archive are
// extracted into; it holds the last drag's members.
const char *const DragFolderName = "$VelmoraDrag$";

// The effect of an item of the drop menu (by its Tag); none for Cancel and the line.
int DropMenuEffect(int Tag)
{
    switch (Tag)
    {
    case 1:
        return EffectCopy;
    case 2:
        return EffectMove;
    case 3:
        return EffectLink;
    default:
        return 0;
    }
}

} // namespace

TDragDropCommands::TDragDropCommands(TMainForm &Form, TVelmoraFileView &List)
    : FForm(Form), FContext(Form.Context()), FList(List)
{
    TDropFileTarget *target = Form.DropTarget;
    target->OnEnter = [this](TObject *Sender, TShiftState Shift, TPoint Point, int &Effect) {
        DropTargetEnter(Sender, Shift, Point, Effect);
    };
    target->OnDragOver = [this](TObject *Sender, TShiftState Shift, TPoint Point, int &Effect) {
        DropTargetDragOver(Sender, Shift, Point, Effect);
    };
    target->OnGetDropEffect = [this](TObject *Sender, TShiftState Shift, TPoint Point,
                                     int &Effect) {
        DropTargetGetDropEffect(Sender, Shift, Point, Effect);
    };
    target->OnDrop = [this](TObject *Sender, TShiftState Shift, TPoint Point, int &Effect) {
        DropTargetDrop(Sender, Shift, Point, Effect);
    };
    target->OnLeave = [this](TObject *Sender) { DropTargetLeave(Sender); };

    FList.OnMouseDown = [this](TObject *Sender, TMouseButton Button, TShiftState Shift, int X,
                               int Y) { FileViewMouseDown(Sender, Button, Shift, X, Y); };
    FList.OnMouseMove = [this](TObject *Sender, TShiftState Shift, int X, int Y) {
        FileViewMouseMove(Sender, Shift, X, Y);
    };
    FList.OnMouseUp = [this](TObject *Sender, TMouseButton Button, TShiftState Shift, int X,
                             int Y) { FileViewMouseUp(Sender, Button, Shift, X, Y); };
}

TDragDropCommands::~TDragDropCommands()
{
    UnregisterTarget();
    if (FForm.DropTarget)
    {
        FForm.DropTarget->OnEnter = nullptr;
        FForm.DropTarget->OnDragOver = nullptr;
        FForm.DropTarget->OnGetDropEffect = nullptr;
        FForm.DropTarget->OnDrop = nullptr;
        FForm.DropTarget->OnLeave = nullptr;
    }
    FList.OnMouseDown = nullptr;
    FList.OnMouseMove = nullptr;
    FList.OnMouseUp = nullptr;
}

void TDragDropCommands::RegisterTarget()
{
    FForm.DropTarget->Register(&FList);
}

void TDragDropCommands::UnregisterTarget()
{
    if (FForm.DropTarget && FForm.DropTarget->Registered())
    {
        try
        {
            FForm.DropTarget->Unregister();
        }
        catch (const Exception &)
        {
            // A window that is going away takes its registration with it.
        }
    }
}

void TDragDropCommands::ShowPopup(TPopupMenu *Menu, int X, int Y)
{
    const TPoint screen = FList.ClientToScreen(TPoint{X, Y});
    if (PopupFunc)
        PopupFunc(Menu, screen.x, screen.y);
    else
        Menu->Popup(screen.x, screen.y);
}

// --- Mouse --------------------------------------------------------------------------------------

void TDragDropCommands::FileViewMouseDown(TObject *, TMouseButton Button, TShiftState Shift, int X,
                                          int Y)
{
    if (Shift.Contains(ssDouble))
        return;
    FDownPoint = TPoint{X, Y};
    FPressed = true;
    FSkipPopup = false;
    // The left button with the right one held shows the other menu than a right click does.
    if (Shift.Contains(ssRight) && Button == mbLeft)
        ShowFilePopup(X, Y, !FForm.Options().ExplorerMenu);
}

void TDragDropCommands::FileViewMouseMove(TObject *, TShiftState Shift, int X, int Y)
{
    const bool left = Shift.Contains(ssLeft), right = Shift.Contains(ssRight);
    if (!FPressed || FDragging || !(left || right))
        return;
    // A press in a selection area sweeps the selection instead.
    if (FList.SelectAreaAt(FDownPoint.x, FDownPoint.y) != -1)
        return;
    if (!DragThresholdPassed(FDownPoint.x, FDownPoint.y, X, Y))
        return;
    if (FContext.SelectedCount() == 0)
    {
        const TFile *item = FList.GetItemAt(FDownPoint.x, FDownPoint.y);
        if (!item || item->IsParent())
            return;
    }
    const TFile *focused = FContext.FocusedItem();
    const bool driveAlone =
        FContext.SelectedCount() == 0 && focused && focused->GetKind() == fkDrive;
    const int effects =
        DragStartEffects(right, driveAlone, Shift.Contains(ssCtrl), Shift.Contains(ssShift));

    FPressed = false;
    FDragging = true;
    TDropFileSource &source = *FForm.DropSource;
    vcl::ScopeExit done([&] {
        FDragging = false;
        source.Files()->Clear();
    });
    if (FContext.InArchive())
    {
        DragOutOfArchive();
        return;
    }
    source.Dragtypes = DragTypesOf(effects);
    TStringList operands;
    FContext.GetSelection(operands, true);
    source.SetFiles(&operands);
    if (ExecuteDragFunc)
        ExecuteDragFunc();
    else
        source.Execute();
}

void TDragDropCommands::DragOutOfArchive()
{
    TArchive *archive = FContext.ShownArchive();
    TArchiveBrowsing &browsing = FForm.ArchiveBrowsing();
    const AnsiString temp = browsing.TempFolderFunc ? browsing.TempFolderFunc() : AnsiString();
    if (!archive || temp.empty())
        return;
    // Member paths name no files: the members are extracted first and the copies are offered.
    // They stay after the drag: a drop target may take them later than the drag ends (a
    // right-button drop asks first). The next drag's members replace them, and the program's
    // temporary folder goes at exit.
    const AnsiString folder = Fileutil::AddToPath(temp, DragFolderName);
    Fileutil::RemoveFolderTree(folder);
    if (!::CreateDirectoryA(folder.c_str(), nullptr))
        return;
    TStringList members;
    FContext.GetSelection(members, true);
    int flags = 0;
    browsing.ExtractArchive(archive->FileName, folder, flags, &members);
    TStringList files;
    for (int i = 0; i < members.Count(); ++i)
    {
        const AnsiString path = ExtractedMemberPath(folder, members.Strings(i));
        if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            files.Add(path);
    }
    if (files.Count() == 0)
        return;
    TDropFileSource &source = *FForm.DropSource;
    // A member cannot be moved out of the archive, nor linked to a copy that goes away.
    source.Dragtypes = TDragTypes{dtCopy};
    source.SetFiles(&files);
    if (ExecuteDragFunc)
        ExecuteDragFunc();
    else
        source.Execute();
}

void TDragDropCommands::FileViewMouseUp(TObject *, TMouseButton Button, TShiftState, int X, int Y)
{
    FPressed = false;
    const bool archive = FContext.InArchive();
    if (Button == mbRight)
    {
        if (FSkipPopup)
            return;
        FPopupPoint = TPoint{X, Y};
        const TFile *focused = FContext.FocusedItem();
        if (FList.GetItemAt(X, Y) && focused && !focused->IsParent())
        {
            if (archive)
            {
                if (Menus.pmArchive)
                    ShowPopup(Menus.pmArchive, X, Y);
            }
            else if ((FContext.SelectedCount() > 0 || focused->GetKind() != fkDrive) &&
                     !FForm.Options().ExplorerMenu)
                ShowFilePopup(X, Y, false);
            else
                ShowShellMenu(X, Y);
        }
        else if (X > 0 && X < FList.Width() && Y > 0 && Y < 24 && !archive && Menus.pmFolder)
            ShowPopup(Menus.pmFolder, X, Y);
        return;
    }
    if (Button != mbLeft)
        return;
    switch (TitleZoneAt(X, Y, FList.ClientWidth()))
    {
    case tzColumn:
        if (Menus.pmColumn)
            ShowPopup(Menus.pmColumn, X, Y);
        break;
    case tzArrange:
        if (Menus.pmArrange)
            ShowPopup(Menus.pmArrange, X, Y);
        break;
    case tzSortDirection:
        FList.SetDescend(!FList.Descend());
        break;
    case tzNone:
        break;
    }
}

// --- Menus --------------------------------------------------------------------------------------

void TDragDropCommands::ShowFilePopup(int X, int Y, bool Explorer)
{
    // Until the window's own menu is given, the shell's stands in for it.
    if (Explorer || !Menus.PopupMenu)
    {
        ShowShellMenu(X, Y);
        FSkipPopup = true;
        return;
    }
    if (Menus.Paste2)
        Menus.Paste2->SetEnabled(::IsClipboardFormatAvailable(CF_HDROP) != FALSE);
    const TFile *focused = FContext.FocusedItem();
    if (Menus.OpenWith1)
        Menus.OpenWith1->SetVisible(FContext.SelectedCount() == 0 && focused &&
                                    focused->GetKind() == fkFile);
    TStringList names;
    FContext.GetSelection(names, false);
    bool archives = false;
    for (int i = 0; i < names.Count() && !archives; ++i)
        archives = Fileutil::IsArchiveName(names.Strings(i));
    if (Menus.Extract2)
        Menus.Extract2->SetEnabled(archives);
    if (Menus.Extractto2)
    {
        Menus.Extractto2->SetVisible(archives);
        if (FContext.SelectedCount() > 0)
            Menus.Extractto2->SetCaption(LoadStr(IDS_EXTRACT_TO_FOLDERS));
        else if (focused)
            Menus.Extractto2->SetCaption(LoadStr(IDS_EXTRACT_TO) + " \"" +
                                         ChangeFileExt(focused->GetFullName(), "") + "\"");
    }
    ShowPopup(Menus.PopupMenu, X, Y);
}

void TDragDropCommands::ShowShellMenu(int X, int Y)
{
    const TFile *focused = FContext.FocusedItem();
    if (FContext.InArchive() && !(focused && focused->GetKind() == fkDrive))
        return;
    const TPoint screen = FList.ClientToScreen(TPoint{X, Y});
    TStringList names;
    FContext.GetSelection(names, false);
    if (FContext.SelectedCount() == 0)
        Shellmenu::ShowPathContextMenu(FList.Handle(), FContext.FocusedPath(), screen.x, screen.y,
                                       FForm.ShellMenu());
    else
        Shellmenu::ShowFilesContextMenu(FList.Handle(), FContext.Folder(), &names, screen.x,
                                        screen.y, FForm.ShellMenu());
}

void TDragDropCommands::ExplorerMenu1Click(TObject *)
{
    ShowShellMenu(FPopupPoint.x, FPopupPoint.y);
}

// --- Drop target --------------------------------------------------------------------------------

void TDragDropCommands::DropTargetEnter(TObject *, TShiftState Shift, TPoint, int &)
{
    const TStrings &files = *FForm.DropTarget->Files();
    FDropSourceFolder = files.Count() > 0 ? ItemFolder(files.Strings(0)) : "";
    FDropSavedFocus = FContext.FocusIndex();
    FRightDrag = !Shift.Contains(ssLeft);
    FDropFolder.clear();
    FOwnFolder = false;
}

void TDragDropCommands::RestoreSavedFocus()
{
    if (FDropSavedFocus >= 0 && FDropSavedFocus < FContext.Files().Count())
        FContext.Focus(FDropSavedFocus);
}

void TDragDropCommands::DropTargetDragOver(TObject *, TShiftState, TPoint Point, int &)
{
    TFile *item = FList.GetItemAt(Point.x, Point.y);
    AnsiString folder;
    if (item && item->GetKind() == fkFolder && (!item->Selected() || FContext.SelectedCount() == 0))
    {
        FContext.Focus(item->Index());
        folder = Fileutil::AddToPath(FContext.Folder(), item->GetFullName());
    }
    else if (item && item->GetKind() == fkFolder)
        folder = FDropFolder; // a selected folder is no target: nothing changes
    else
    {
        folder = FContext.Folder();
        RestoreSavedFocus();
    }
    if (folder != FDropFolder || FDropFolder.empty())
    {
        FDropFolder = folder;
        // By identity: the same folder under another name is still the items' own folder.
        FOwnFolder = !FDropSourceFolder.empty() &&
                     IsSameFolder(FDropSourceFolder, FDropFolder, DefaultFileSystem());
    }
    FForm.DropTarget->Tag = FOwnFolder ? 1 : 0;
}

void TDragDropCommands::DropTargetGetDropEffect(TObject *, TShiftState Shift, TPoint Point,
                                                int &Effect)
{
    TDropContext context;
    context.RightDrag = FRightDrag;
    context.OwnFolder = FOwnFolder;
    context.Archive = FContext.InArchive();
    context.Shift = Shift.Contains(ssShift);
    context.Ctrl = Shift.Contains(ssCtrl);
    context.SameDrive =
        SameText(ExtractFileDrive(FDropSourceFolder), ExtractFileDrive(FContext.Folder()));
    Effect = ChooseDropEffect(context, Effect) |
             static_cast<int>(DropScrollBit(Point.y, FList.ClientHeight()));
}

void TDragDropCommands::DropTargetDrop(TObject *, TShiftState, TPoint Point, int &Effect)
{
    // The source is told what was done and nothing else, on every way out: a source that
    // deletes its files after a reported move must not hear of a move that did not happen.
    // Only the copy, move and link bits say what to do; scrolling is no drop.
    const int offered = Effect & EffectMask;
    Effect = 0;
    if (FContext.InArchive() || offered == 0)
        return;
    FDropped.Assign(FForm.DropTarget->Files());
    // The menu's choice is carried out before the drop returns: the source may take its files
    // away as soon as it has the answer.
    Effect = DoDrop(FRightDrag ? ChooseDropMenuEffect(offered, Point) : offered);
}

int TDragDropCommands::ChooseDropMenuEffect(int Offered, TPoint Point)
{
    // The items the source allows, and none that would act on the files themselves: copied or
    // moved into their own folder they stay as they are, while a shortcut beside them is new.
    TMenuItem *items = pmDrop->Items();
    for (int i = 0; i < items->Count(); ++i)
    {
        TMenuItem *item = items->Items(i);
        const int effect = DropMenuEffect(item->Tag);
        if (effect != 0)
            item->SetVisible((Offered & effect) != 0 && (effect == EffectLink || !FOwnFolder));
    }
    const TPoint screen = FList.ClientToScreen(Point);
    TMenuItem *chosen = ChooseFunc ? ChooseFunc(pmDrop, screen.x, screen.y)
                                   : pmDrop->PopupChoice(screen.x, screen.y);
    return chosen && chosen->Visible() ? DropMenuEffect(chosen->Tag) : 0;
}

void TDragDropCommands::DropTargetLeave(TObject *)
{
    RestoreSavedFocus();
}

void TDragDropCommands::DropMenuClick(TObject *Sender)
{
    const auto *component = dynamic_cast<const TComponent *>(Sender);
    DoDrop(component ? DropMenuEffect(component->Tag) : 0);
}

int TDragDropCommands::DoDrop(int Effect)
{
    vcl::ScopeExit forget([&] { FDropped.Clear(); });
    Effect &= EffectMask;
    if (Effect == 0 || FDropFolder.empty())
        return 0;
    vcl::ScopeExit after([&] {
        FContext.RefreshKeepingFocus(true);
        FContext.UpdateStatus(true, false);
        FForm.DropTarget->ClearData();
    });
    TCommandScope scope(FContext);
    if (Effect & EffectLink)
    {
        int made = 0;
        for (int i = 0; i < FDropped.Count(); ++i)
            if (Fileutil::CreateShortcut(FDropped.Strings(i), FDropFolder) == 1)
                ++made;
        return made > 0 ? EffectLink : 0;
    }
    TFileCopy copy(FContext.OwnerWindow(), *FContext.Sink);
    copy.OnFileExists = [this](TObject *Sender, const char *Source, int *Flags, char *Name) {
        FContext.CopyFileExists(Sender, Source, Flags, Name);
    };
    // Files already in the drop folder would land on themselves: they stay where they are.
    for (int i = 0; i < FDropped.Count(); ++i)
        if (!IsSameFolder(ItemFolder(FDropped.Strings(i)), FDropFolder, DefaultFileSystem()))
            copy.Selection->Add(FDropped.Strings(i));
    if (copy.Selection->Count() == 0)
        return 0;
    const int done = Effect & EffectCopy ? EffectCopy : EffectMove;
    if (done == EffectCopy)
        copy.Copy(FDropFolder);
    else
        copy.Move(FDropFolder);
    FContext.PatchTreeFilesAfter(copy, FDropFolder, done == EffectMove);
    // Skipped, refused and failed entries were not copied or moved.
    return copy.GetDoneCount() > 0 ? done : 0;
}
