// OLE drag and drop, target side: TDropTarget makes one window control a drop target and
// decides the drop effect; TDropFileTarget takes file lists (CF_HDROP, with an optional name
// map) from a drag or from the clipboard.
//
// How it works: Register hands the control's window to the system (RegisterDragDrop). The
// system's drag loop then calls the IDropTarget methods on the user-interface thread: DragEnter
// holds the data object while the pointer is over the control, DragOver recomputes the effect
// and runs a 100 ms scroll timer while the pointer rests near an edge of a control with scroll
// bars, DragLeave and Drop let go of it. The owner hears about it through the events.
//
// Lifetime rule: as for the drag source (Dropsource.h), the component holds one reference on
// itself, so the system's releases never free it; its owner frees it, and freeing it revokes
// the registration. A registered control that is freed first is unregistered then.
#pragma once

#include "framework/Classes.h"
#include "framework/Controls.h"
#include "framework/Handles.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "services/Dropsource.h"

#include <windows.h>
#include <functional>
#include <ole2.h>
#include <shobjidl.h>

class TTimer;

// Registering or revoking a drop target failed.
class EDropTargetError : public Exception
{
    using Exception::Exception;
};

enum TScrollDirection
{
    sdHorizontal,
    sdVertical
};
using TScrollDirections = TSet<TScrollDirection>;

// Point: client coordinates of the registered control. Effect: drop-effect bits, in and out.
using TDropTargetEvent =
    std::function<void(TObject *Sender, TShiftState ShiftState, TPoint Point, int &Effect)>;

// The shift state of the key-state bits OLE hands to a drop target.
TShiftState KeyStateToShiftState(DWORD KeyState);

class TDropTarget : public TInterfacedComponent, public IDropTarget
{
  public:
    explicit TDropTarget(TComponent *AOwner);
    ~TDropTarget() override;

    TDragTypes Dragtypes;
    bool GetDataOnEnter = false;
    TDropTargetEvent OnEnter;
    TDropTargetEvent OnDragOver;
    TNotifyEvent OnLeave;
    TDropTargetEvent OnDrop;
    // When assigned, its effect is the one used (after the types not in Dragtypes are taken
    // out of the offered one); no scroll bit is added to it.
    TDropTargetEvent OnGetDropEffect;

    bool ShowImage() const { return FShowImage; }
    void SetShowImage(bool Value);

    // Makes Control the drop target's window (the previous one is revoked first); nullptr only
    // unregisters. Raises EDropTargetError "Failed to Register <name>".
    void Register(TWinControl *Control);
    // Revokes the control. Raises EDropTargetError "Failed to Unregister <name>" when the
    // system refuses; a window that is no longer registered (it was re-created) is not an
    // error. The control is forgotten either way.
    void Unregister();
    TWinControl *Control() const { return FControl; }
    bool Registered() const { return FRegistered; }

    // The "Preferred DropEffect" on the clipboard, 0 when there is none.
    virtual int PasteFromClipboard();
    // The effect for a pointer at Point (client) with Shift held, given the effect the source
    // offers. The types not in Dragtypes are taken out; OnGetDropEffect, when assigned, then
    // decides alone. Otherwise Shift+Ctrl links, Shift alone moves, else the first allowed of
    // copy, move, link; near an edge of a control with scroll bars (closer than the margin) the
    // scroll bit is added.
    virtual int GetValidDropEffect(TShiftState Shift, TPoint Point, int Effect);
    virtual void ClearData() = 0;

    // Scroll bars the control had when the drag entered, and the edge margin (pixels).
    TScrollDirections ScrollDirections() const { return FScrollDirections; }
    int EdgeMargin() const { return FMargin; }
    // The scroll timer runs.
    bool Scrolling() const;

    // IUnknown (one identity: the IDropTarget pointer)
    STDMETHODIMP QueryInterface(REFIID Iid, void **Object) override
    {
        return TInterfacedComponent::QueryInterface(Iid, Object);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return TInterfacedComponent::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return TInterfacedComponent::Release(); }

    // IDropTarget
    STDMETHODIMP DragEnter(IDataObject *DataObject, DWORD KeyState, POINTL Point,
                           DWORD *Effect) override;
    STDMETHODIMP DragOver(DWORD KeyState, POINTL Point, DWORD *Effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject *DataObject, DWORD KeyState, POINTL Point,
                      DWORD *Effect) override;

  protected:
    void *GetInterface(REFIID Iid) override;
    void Notification(TComponent *AComponent, TOperation Operation) override;

    virtual void DoEnter(TShiftState Shift, TPoint Point, int &Effect);
    virtual void DoDragOver(TShiftState Shift, TPoint Point, int &Effect);
    virtual void DoDrop(TShiftState Shift, TPoint Point, int &Effect);
    virtual void DoLeave();
    // Reads the held data object into the derived class's fields; true when it gave data.
    virtual bool DoGetData() = 0;
    // The held data object offers what the derived class reads.
    virtual bool HasValidFormats() = 0;

    // The data object of the drag in progress (null between drags).
    IDataObject *DataObject() const { return FDataObject.get(); }
    // Sends the control the scroll lines for the remembered point (every 100 ms while the timer
    // runs).
    void DoTargetScroll(TObject *Sender);

  private:
    TPoint ToClient(POINTL Screen) const;
    POINT ToWindow(TPoint Client) const;
    HWND ControlWindow() const;
    // Revokes without raising; the status of RevokeDragDrop (S_OK when there was nothing).
    HRESULT Revoke();
    void EnterImage(POINTL Screen, DWORD Effect);
    void LeaveImage();
    HIMAGELIST CursorImage();

    DragDrop::TModuleUse FModule;
    TWinControl *FControl = nullptr;
    bool FRegistered = false;
    bool FShowImage = true;
    vcl::ComPtr<IDataObject> FDataObject;
    vcl::ComPtr<IDropTargetHelper> FDropHelper;
    vcl::ImageListHandle FCursorImage;
    HIMAGELIST FDragImageList = nullptr; // the source's common-controls image, not owned
    bool FListImageEntered = false;
    TPoint FLastPoint{};
    int FMargin = 0;
    TScrollDirections FScrollDirections;
    TTimer *FScrollTimer = nullptr; // owned as a component
};

// A drop target for file lists.
class TDropFileTarget : public TDropTarget
{
  public:
    explicit TDropFileTarget(TComponent *AOwner);

    // The dropped (or pasted) full paths, and the new names of a name map in the order of
    // Files (empty when the source gave none that fits).
    TStrings *Files() { return &FFiles; }
    TStrings *MappedNames() { return &FMappedNames; }

    // Fills Files from the clipboard's file list: 0 when there is none, else the clipboard's
    // preferred effect, copy (1) when it names none.
    int PasteFromClipboard() override;
    void ClearData() override;

  protected:
    bool DoGetData() override;
    bool HasValidFormats() override;

  private:
    TStringList FFiles;
    TStringList FMappedNames;
    FORMATETC FNameMapFormat;
    FORMATETC FNameMapWFormat;
};

namespace DragDrop
{
// Reads the names of a CF_HDROP block into List (added to what it holds): ANSI or UTF-16 as
// the header says, never beyond the block's allocated size. A header whose list offset lies
// outside the block gives no names, a last name without its terminator is left out. True when
// at least one name was read.
bool ReadFileList(HGLOBAL Block, TStrings *List);
// Reads zero-terminated names up to the first empty one, in the system code page or in
// UTF-16, bounded by the block's size, into List.
void ReadNameList(HGLOBAL Block, bool Wide, TStrings *List);
} // namespace DragDrop
