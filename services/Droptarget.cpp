/*
 * Runs the target side of OLE drag and drop and reads what a drag or the clipboard offers.
 * TDropTarget registers itself on one control's window; the system then calls DragEnter, DragOver,
 * DragLeave or Drop, and these keep the data object, the last client point, the scroll directions
 * and the drag image state between calls. The derived class is asked through ClearData,
 * HasValidFormats and DoGetData, while GetValidDropEffect and the events choose the effect. The
 * drag image comes from the shell's drop target helper or, failing that, from a common-controls
 * drag image. TDropFileTarget reads CF_HDROP and the file name maps into Files and MappedNames,
 * for drops and for paste.
 */
#include "services/Droptarget.h"

#include "framework/Forms.h"
#include "framework/Handles.h"
#include "framework/Timers.h"

#include <cstdlib>
#include <cstring>
#include <shlguid.h>
#include <shlobj.h>
#include <string>

using namespace DragDrop;

namespace
{

// Converts Count UTF-16 units to the system code page: the first call measures the result, the
// second fills a string of that length.
AnsiString FromWide(const wchar_t *Chars, std::size_t Count)
{
    // An empty run gives an empty string without calling the conversion at all.
    if (Count == 0)
        return AnsiString();
    const int length = ::WideCharToMultiByte(CP_ACP, 0, Chars, static_cast<int>(Count), nullptr, 0,
                                             nullptr, nullptr);
    AnsiString text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, Chars, static_cast<int>(Count), text.data(), length, nullptr,
                          nullptr);
    return text;
}

// The two overloads let AddNames build its strings from either character type.
AnsiString ToAnsi(const char *Chars, std::size_t Count)
{
    return AnsiString(Chars, Count);
}
AnsiString ToAnsi(const wchar_t *Chars, std::size_t Count)
{
    return FromWide(Chars, Count);
}

// Adds the zero-terminated names in Chars[0..Count) up to the first empty one. A last name whose
// terminator lies beyond the block is not a whole name and is left out.
template <class Char> void AddNames(const Char *Chars, std::size_t Count, TStrings *List)
{
    // Example: "a\0bc\0\0" with Count 7 adds "a" and "bc" and stops at the empty name; "a\0bc"
    // with Count 4 adds only "a", because "bc" has no terminator inside the block.
    std::size_t i = 0;
    while (i < Count)
    {
        const std::size_t start = i;
        while (i < Count && Chars[i] != 0)
            ++i;
        if (i == Count || i == start)
            return;
        List->Add(ToAnsi(Chars + start, i - start));
        ++i;
    }
}

// The names in Bytes[Offset..Size) as ANSI or UTF-16 text. The wide text is copied out first:
// another program's block may put it at an odd offset.
void AddNamesAt(const char *Bytes, SIZE_T Size, SIZE_T Offset, bool Wide, TStrings *List)
{
    // An offset at or past the end of the block yields no names.
    if (Offset >= Size)
        return;
    if (!Wide)
    {
        AddNames(Bytes + Offset, Size - Offset, List);
        return;
    }
    // Integer division drops a trailing odd byte: nine bytes after the offset give four wide
    // characters.
    std::wstring chars((Size - Offset) / sizeof(wchar_t), L'\0');
    std::memcpy(chars.data(), Bytes + Offset, chars.size() * sizeof(wchar_t));
    AddNames(chars.data(), chars.size(), List);
}

} // namespace

namespace DragDrop
{

// Appends the names of a DROPFILES block to List; true only when at least one name was added, so
// an empty list counts as no file list.
bool ReadFileList(HGLOBAL Block, TStrings *List)
{
    vcl::GlobalMemoryLock lock(Block);
    if (!lock.Data() || lock.Size() < sizeof(DROPFILES))
        return false;
    // The header is copied out rather than read in place, as the block's alignment is not known.
    DROPFILES header;
    std::memcpy(&header, lock.Data(), sizeof header);
    // A list that starts inside the header (or beyond the block) is not a file list.
    if (header.pFiles < sizeof(DROPFILES))
        return false;
    // List is appended to, not cleared, so the result compares against the count it had on entry.
    const int before = List->Count();
    AddNamesAt(static_cast<const char *>(lock.Data()), lock.Size(), header.pFiles,
               header.fWide != FALSE, List);
    return List->Count() > before;
}

// A name list has no header: its names start at the first byte of the block.
void ReadNameList(HGLOBAL Block, bool Wide, TStrings *List)
{
    vcl::GlobalMemoryLock lock(Block);
    if (lock.Data())
        AddNamesAt(static_cast<const char *>(lock.Data()), lock.Size(), 0, Wide, List);
}

} // namespace DragDrop

// Maps the MK_ bits that OLE passes with each drag call to the framework's shift state.
TShiftState KeyStateToShiftState(DWORD KeyState)
{
    TShiftState shift;
    if (KeyState & MK_SHIFT)
        shift << ssShift;
    if (KeyState & MK_CONTROL)
        shift << ssCtrl;
    if (KeyState & MK_ALT)
        shift << ssAlt;
    if (KeyState & MK_LBUTTON)
        shift << ssLeft;
    if (KeyState & MK_RBUTTON)
        shift << ssRight;
    if (KeyState & MK_MBUTTON)
        shift << ssMiddle;
    return shift;
}

// ---- TDropTarget -----------------------------------------------------------------------------

TDropTarget::TDropTarget(TComponent *AOwner) : TInterfacedComponent(AOwner)
{
    // The timer is owned by this component and stays off until DragOver sees DROPEFFECT_SCROLL in
    // the chosen effect; each 100 ms tick scrolls one line.
    FScrollTimer = new TTimer(this);
    FScrollTimer->SetEnabled(false);
    FScrollTimer->SetInterval(100);
    FScrollTimer->OnTimer = [this](TObject *Sender) { DoTargetScroll(Sender); };
    AddRef(); // see the lifetime rule: the system's releases never free the component
}

// The order matters: the timer stops before the image is removed, and the window is revoked before
// the data object and helper are released.
TDropTarget::~TDropTarget()
{
    if (FScrollTimer)
        FScrollTimer->SetEnabled(false);
    LeaveImage();
    // Never raises here: a control whose window was re-created is simply no longer registered.
    Revoke();
    FDataObject.reset();
    FDropHelper.reset();
}

// Only IUnknown and IDropTarget are answered; any other interface gives null.
void *TDropTarget::GetInterface(REFIID Iid)
{
    if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IDropTarget))
        return static_cast<IDropTarget *>(this);
    return nullptr;
}

void TDropTarget::Notification(TComponent *AComponent, TOperation Operation)
{
    TInterfacedComponent::Notification(AComponent, Operation);
    if (Operation != opRemove || AComponent == nullptr)
        return;
    // Forgetting a timer freed elsewhere keeps DragOver, Drop and Scrolling from touching it.
    if (AComponent == FScrollTimer)
        FScrollTimer = nullptr;
    // The control is already past its own destructor and its window is gone: only forget it.
    if (AComponent == FControl)
    {
        FControl = nullptr;
        FRegistered = false;
    }
}

// Does not create the window: a control without a handle gives null, and every caller then skips
// its window calls.
HWND TDropTarget::ControlWindow() const
{
    return FControl && FControl->HandleAllocated() ? FControl->Handle() : nullptr;
}

// S_OK when there is no control or no window; otherwise the status of RevokeDragDrop, which the
// caller decides how to treat.
HRESULT TDropTarget::Revoke()
{
    HRESULT status = S_OK;
    FRegistered = false;
    if (FControl)
    {
        if (HWND window = ControlWindow())
            status = ::RevokeDragDrop(window);
        RemoveFreeNotification(FControl);
        FControl = nullptr;
    }
    return status;
}

// Passing the control already registered only refreshes FRegistered; a null control unregisters.
// Control->Handle() may create the window so that it can be registered.
void TDropTarget::Register(TWinControl *Control)
{
    if (Control != FControl)
    {
        Unregister();
        if (Control)
        {
            // Only a control the system accepted is remembered: revoking one that failed would
            // take another target's registration off the window.
            if (FAILED(::RegisterDragDrop(Control->Handle(), static_cast<IDropTarget *>(this))))
                throw EDropTargetError("Failed to Register " + Control->Name);
            FControl = Control;
            FreeNotification(Control);
        }
    }
    FRegistered = FControl != nullptr;
}

// A window that was not registered is not an error; any other failure raises EDropTargetError.
void TDropTarget::Unregister()
{
    if (!FControl)
    {
        FRegistered = false;
        return;
    }
    // The name is taken before Revoke, which clears FControl.
    const AnsiString name = FControl->Name;
    const HRESULT status = Revoke();
    if (FAILED(status) && status != DRAGDROP_E_NOTREGISTERED)
        throw EDropTargetError("Failed to Unregister " + name);
}

bool TDropTarget::Scrolling() const
{
    return FScrollTimer && FScrollTimer->Enabled();
}

// Applies at once to an image already shown; a later drag reads FShowImage in EnterImage.
void TDropTarget::SetShowImage(bool Value)
{
    FShowImage = Value;
    if (FDropHelper)
        FDropHelper->Show(Value);
    else if (FListImageEntered)
        ::ImageList_DragShowNolock(Value);
}

TPoint TDropTarget::ToClient(POINTL Screen) const
{
    POINT p{Screen.x, Screen.y};
    if (HWND window = ControlWindow())
        ::ScreenToClient(window, &p);
    return p;
}

// Turns client coordinates into coordinates from the window's top-left corner, frame included, the
// form the common-controls drag calls take.
POINT TDropTarget::ToWindow(TPoint Client) const
{
    POINT p = Client;
    if (HWND window = ControlWindow())
    {
        ::ClientToScreen(window, &p);
        RECT bounds;
        ::GetWindowRect(window, &bounds);
        p.x -= bounds.left;
        p.y -= bounds.top;
    }
    return p;
}

// First masks off the effects Dragtypes does not allow. Example: Effect 7 (copy, move, link) with
// Dragtypes {dtCopy} gives allowed 1, mask ~6, effect 1.
int TDropTarget::GetValidDropEffect(TShiftState Shift, TPoint Point, int Effect)
{
    const DWORD allowedTypes = DragTypesToEffect(Dragtypes);
    DWORD effect = static_cast<DWORD>(Effect) &
                   ~((DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK) & ~allowedTypes);
    // A handler gets the masked effect and its value is returned as it left it; no scroll bit is
    // added on this path.
    if (OnGetDropEffect)
    {
        int chosen = static_cast<int>(effect);
        OnGetDropEffect(this, Shift, Point, chosen);
        return chosen;
    }

    const bool shift = Shift.Contains(ssShift);
    const bool ctrl = Shift.Contains(ssCtrl);
    DWORD result = DROPEFFECT_NONE;
    // Without a handler: Shift+Ctrl asks for link, Shift alone for move, otherwise copy; when the
    // asked effect is not allowed, copy, then move, then link is tried.
    if (shift && ctrl && (effect & DROPEFFECT_LINK))
        result = DROPEFFECT_LINK;
    else if (shift && !ctrl && (effect & DROPEFFECT_MOVE))
        result = DROPEFFECT_MOVE;
    else if (effect & DROPEFFECT_COPY)
        result = DROPEFFECT_COPY;
    else if (effect & DROPEFFECT_MOVE)
        result = DROPEFFECT_MOVE;
    else if (effect & DROPEFFECT_LINK)
        result = DROPEFFECT_LINK;

    // Within FMargin of an edge that has a scroll bar the scroll bit is added. Example: margin 13,
    // client bottom 200, Point.y 190 lies past 187, so the result gains DROPEFFECT_SCROLL.
    if (!FScrollDirections.Empty())
    {
        RECT client{};
        if (HWND window = ControlWindow())
            ::GetClientRect(window, &client);
        const bool insideX = !FScrollDirections.Contains(sdHorizontal) ||
                             (FMargin <= Point.x && Point.x <= client.right - FMargin);
        const bool insideY = !FScrollDirections.Contains(sdVertical) ||
                             (FMargin <= Point.y && Point.y <= client.bottom - FMargin);
        if (!(insideX && insideY))
            result |= DROPEFFECT_SCROLL;
    }
    return static_cast<int>(result);
}

// The Do methods only forward to their events when set; the effect passed by reference lets a
// handler change what is reported.
void TDropTarget::DoEnter(TShiftState Shift, TPoint Point, int &Effect)
{
    if (OnEnter)
        OnEnter(this, Shift, Point, Effect);
}

void TDropTarget::DoDragOver(TShiftState Shift, TPoint Point, int &Effect)
{
    if (OnDragOver)
        OnDragOver(this, Shift, Point, Effect);
}

void TDropTarget::DoDrop(TShiftState Shift, TPoint Point, int &Effect)
{
    if (OnDrop)
        OnDrop(this, Shift, Point, Effect);
}

void TDropTarget::DoLeave()
{
    if (OnLeave)
        OnLeave(this);
}

// Called by the timer: scrolls one line towards each edge whose margin holds the last pointer
// position, by sending the control its own scroll messages.
void TDropTarget::DoTargetScroll(TObject *)
{
    HWND window = ControlWindow();
    if (!window)
        return;
    // A common-controls drag image would be smeared by the scrolled pixels: off while scrolling.
    if (FListImageEntered)
        ::ImageList_DragLeave(window);
    RECT client{};
    ::GetClientRect(window, &client);
    const TPoint p = FLastPoint;
    // Only the bars the control has are scrolled.
    if (FScrollDirections.Contains(sdVertical))
    {
        if (p.y < FMargin)
            ::SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);
        else if (p.y > client.bottom - FMargin)
            ::SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
    }
    if (FScrollDirections.Contains(sdHorizontal))
    {
        if (p.x < FMargin)
            ::SendMessageA(window, WM_HSCROLL, SB_LINELEFT, 0);
        else if (p.x > client.right - FMargin)
            ::SendMessageA(window, WM_HSCROLL, SB_LINERIGHT, 0);
    }
    // The image is entered again at the remembered point once the control has scrolled.
    if (FListImageEntered)
    {
        const POINT w = ToWindow(FLastPoint);
        ::ImageList_DragEnter(window, w.x, w.y);
    }
}

// Built once on first use and kept for later drags; when any creation step fails the list has no
// image or is null.
HIMAGELIST TDropTarget::CursorImage()
{
    if (!FCursorImage)
    {
        // One image in the window colour, added masked on that colour: fully transparent, so
        // that only the source's drag image shows under the pointer.
        const int size = 32;
        FCursorImage.reset(::ImageList_Create(size, size, ILC_COLORDDB | ILC_MASK, 1, 0));
        vcl::WindowDc screen(nullptr);
        vcl::BitmapHandle bitmap(::CreateCompatibleBitmap(screen.get(), size, size));
        vcl::MemoryDcHandle dc(::CreateCompatibleDC(screen.get()));
        if (FCursorImage && bitmap && dc)
        {
            const COLORREF colour = ::GetSysColor(COLOR_WINDOW);
            {
                // The bitmap must be out of the DC before the image list copies it.
                vcl::SelectObjectScope select(dc.get(), bitmap.get());
                vcl::BrushHandle brush(::CreateSolidBrush(colour));
                RECT all{0, 0, size, size};
                ::FillRect(dc.get(), &all, brush.get());
            }
            ::ImageList_AddMasked(FCursorImage.get(), bitmap.get(), colour);
        }
    }
    return FCursorImage.get();
}

// The shell's drop helper is tried first; it is dropped when it cannot be created or refuses
// DragEnter.
void TDropTarget::EnterImage(POINTL Screen, DWORD Effect)
{
    if (!FShowImage)
        return;
    HWND window = ControlWindow();
    if (SUCCEEDED(::CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IDropTargetHelper, FDropHelper.put_void())) &&
        FDropHelper)
    {
        POINT p{Screen.x, Screen.y};
        if (FAILED(FDropHelper->DragEnter(window, FDataObject.get(), &p, Effect)))
            FDropHelper.reset();
    }
    else
        FDropHelper.reset();
    if (FDropHelper || !window)
        return;
    POINT position{}, hotSpot{};
    // Null unless a common-controls drag image is active, in which case nothing is shown.
    FDragImageList = ::ImageList_GetDragImage(&position, &hotSpot);
    if (!FDragImageList)
        return;
    ::ImageList_SetDragCursorImage(CursorImage(), 0, hotSpot.x, hotSpot.y);
    const POINT w = ToWindow(FLastPoint);
    FListImageEntered = ::ImageList_DragEnter(window, w.x, w.y) != FALSE;
}

// Ends whichever image is showing and clears both flags, so a second call does nothing.
void TDropTarget::LeaveImage()
{
    if (FDropHelper)
        FDropHelper->DragLeave();
    else if (FListImageEntered)
        ::ImageList_DragLeave(ControlWindow());
    FListImageEntered = false;
    FDragImageList = nullptr;
}

// An exception from an event handler must never unwind into the system's drag loop: it is
// reported like any other handler's, and the drag gets no effect.
STDMETHODIMP TDropTarget::DragEnter(IDataObject *Data, DWORD KeyState, POINTL Point, DWORD *Effect)
{
    if (!Effect)
        return E_INVALIDARG;
    try
    {
        // The previous drag's data, image, helper and scroll directions are cleared before this
        // drag's state is set.
        ClearData();
        LeaveImage();
        FDropHelper.reset();
        FDataObject.reset();
        FScrollDirections = TScrollDirections();
        if (Data)
        {
            // The system only lends the object for the call; this reference lets FDataObject keep
            // it for DragOver and Drop.
            Data->AddRef();
            FDataObject = vcl::ComPtr<IDataObject>(Data);
        }
        FLastPoint = ToClient(Point);
        // An unusable drag keeps no data object, so DragOver reports no effect and Drop refuses
        // it.
        if (!FDataObject || !HasValidFormats())
        {
            FDataObject.reset();
            *Effect = DROPEFFECT_NONE;
            return S_OK;
        }
        if (HWND window = ControlWindow())
        {
            // Only the bars the window's style shows are auto-scrolled.
            const LONG style = ::GetWindowLongA(window, GWL_STYLE);
            if (style & WS_HSCROLL)
                FScrollDirections << sdHorizontal;
            if (style & WS_VSCROLL)
                FScrollDirections << sdVertical;
        }
        // Font heights may be negative; the margin is their size in pixels. Example: Height -13
        // gives a 13-pixel margin.
        FMargin = FControl ? std::abs(FControl->Font()->Height()) : 0;
        // Reading the data here lets OnEnter look at it before choosing the effect.
        if (GetDataOnEnter)
            DoGetData();
        const TShiftState shift = KeyStateToShiftState(KeyState);
        int effect = GetValidDropEffect(shift, FLastPoint, static_cast<int>(*Effect));
        DoEnter(shift, FLastPoint, effect);
        *Effect = static_cast<DWORD>(effect);
        // The image is entered after the effect is known, so the helper shows the right cursor.
        EnterImage(Point, *Effect);
    }
    catch (...)
    {
        *Effect = DROPEFFECT_NONE;
        Application->HandleException(this);
    }
    return S_OK;
}

STDMETHODIMP TDropTarget::DragOver(DWORD KeyState, POINTL Point, DWORD *Effect)
{
    if (!Effect)
        return E_INVALIDARG;
    try
    {
        const TPoint client = ToClient(Point);
        // Only the image-list path needs this: an unchanged position is not moved again.
        const bool moved = client.x != FLastPoint.x || client.y != FLastPoint.y;
        // Remembered on every move: the scroll timer scrolls towards where the pointer is now.
        FLastPoint = client;
        if (FDataObject)
        {
            const TShiftState shift = KeyStateToShiftState(KeyState);
            int effect = GetValidDropEffect(shift, client, static_cast<int>(*Effect));
            DoDragOver(shift, client, effect);
            *Effect = static_cast<DWORD>(effect);
            // The timer runs only while the effect carries the scroll bit, so leaving the margin
            // stops scrolling at the next move.
            if (FScrollTimer)
                FScrollTimer->SetEnabled(!FScrollDirections.Empty() &&
                                         (*Effect & DROPEFFECT_SCROLL) != 0);
        }
        else
            *Effect = DROPEFFECT_NONE;
        if (FDropHelper)
        {
            POINT p{Point.x, Point.y};
            FDropHelper->DragOver(&p, *Effect);
        }
        else if (FListImageEntered && moved && !Scrolling())
        {
            const POINT w = ToWindow(client);
            ::ImageList_DragMove(w.x, w.y);
        }
    }
    catch (...)
    {
        *Effect = DROPEFFECT_NONE;
        Application->HandleException(this);
    }
    return S_OK;
}

STDMETHODIMP TDropTarget::DragLeave()
{
    try
    {
        ClearData();
        if (FScrollTimer)
            FScrollTimer->SetEnabled(false);
        FDataObject.reset();
        LeaveImage();
        DoLeave();
    }
    catch (...)
    {
        Application->HandleException(this);
    }
    // Released outside the try, so a handler's exception still leaves no helper behind.
    FDropHelper.reset();
    return S_OK;
}

STDMETHODIMP TDropTarget::Drop(IDataObject *Data, DWORD KeyState, POINTL Point, DWORD *Effect)
{
    if (!Effect)
        return E_INVALIDARG;
    try
    {
        if (FScrollTimer)
            FScrollTimer->SetEnabled(false);
        // A drag that DragEnter refused is not dropped, whatever the key state now is.
        if (!FDataObject)
        {
            *Effect = DROPEFFECT_NONE;
            LeaveImage();
            FDropHelper.reset();
            return S_OK;
        }
        // The helper gets the data object passed to Drop and the effect the system proposed.
        if (FDropHelper)
        {
            POINT p{Point.x, Point.y};
            FDropHelper->Drop(Data, &p, *Effect);
        }
        else if (FListImageEntered)
            ::ImageList_DragLeave(ControlWindow());
        FListImageEntered = false;
        FDragImageList = nullptr;

        const TPoint client = ToClient(Point);
        FLastPoint = client;
        const TShiftState shift = KeyStateToShiftState(KeyState);
        // Scrolling ends with the drop; the source is told only what was done to the data.
        int effect = GetValidDropEffect(shift, client, static_cast<int>(*Effect)) &
                     ~static_cast<int>(DROPEFFECT_SCROLL);
        // A drop whose data cannot be read reports no effect and never reaches OnDrop.
        if (DoGetData())
            DoDrop(shift, client, effect);
        else
            effect = DROPEFFECT_NONE;
        *Effect = static_cast<DWORD>(effect) & ~DROPEFFECT_SCROLL;
    }
    catch (...)
    {
        *Effect = DROPEFFECT_NONE;
        Application->HandleException(this);
    }
    // Cleared whether the drop succeeded, was refused or raised.
    FDataObject.reset();
    FDropHelper.reset();
    return S_OK;
}

// Returns the Preferred DropEffect stored on the clipboard, or 0 when the clipboard cannot be
// opened or holds no such DWORD.
int TDropTarget::PasteFromClipboard()
{
    vcl::ClipboardScope clipboard(Application->Handle());
    if (!clipboard.IsOpen())
        return 0;
    vcl::GlobalMemoryLock lock(::GetClipboardData(CF_PREFERREDDROPEFFECT));
    if (!lock.Data() || lock.Size() < sizeof(DWORD))
        return 0;
    DWORD effect = 0;
    std::memcpy(&effect, lock.Data(), sizeof effect);
    return static_cast<int>(effect);
}

// ---- TDropFileTarget -------------------------------------------------------------------------

TDropFileTarget::TDropFileTarget(TComponent *AOwner) : TDropTarget(AOwner)
{
    // The name maps are kept as FORMATETCs because each DoGetData asks for them.
    FNameMapFormat = FORMATETC{static_cast<CLIPFORMAT>(CF_FILENAMEMAP), nullptr, DVASPECT_CONTENT,
                               -1, TYMED_HGLOBAL};
    FNameMapWFormat = FORMATETC{static_cast<CLIPFORMAT>(CF_FILENAMEMAPW), nullptr, DVASPECT_CONTENT,
                                -1, TYMED_HGLOBAL};
}

void TDropFileTarget::ClearData()
{
    FFiles.Clear();
    FMappedNames.Clear();
}

// Only CF_HDROP in global memory is needed; the name maps are optional.
bool TDropFileTarget::HasValidFormats()
{
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return DataObject() && DataObject()->QueryGetData(&format) == S_OK;
}

// The result depends on the file list alone; missing or unreadable name maps never fail the drop.
bool TDropFileTarget::DoGetData()
{
    ClearData();
    IDataObject *data = DataObject();
    if (!data)
        return false;
    bool result = false;
    {
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        // Each medium is released at the end of its block, before the next format is asked for.
        vcl::StorageMedium medium;
        if (medium.Get(data, format))
            result = ReadFileList(medium.GlobalBlock(), &FFiles);
    }
    bool mapRead = false;
    {
        vcl::StorageMedium medium;
        if (medium.Get(data, FNameMapFormat))
        {
            ReadNameList(medium.GlobalBlock(), false, &FMappedNames);
            mapRead = true;
        }
    }
    // The wide map is read only when no ANSI map was offered.
    if (!mapRead)
    {
        vcl::StorageMedium medium;
        if (medium.Get(data, FNameMapWFormat))
            ReadNameList(medium.GlobalBlock(), true, &FMappedNames);
    }
    // A map is kept only with one new name per file. Example: three files and two names clear the
    // map.
    if (FMappedNames.Count() != FFiles.Count())
        FMappedNames.Clear();
    return result;
}

int TDropFileTarget::PasteFromClipboard()
{
    ClearData();
    {
        // The inner block closes the clipboard before the base opens it again.
        vcl::ClipboardScope clipboard(Application->Handle());
        if (!clipboard.IsOpen())
            return 0;
        HANDLE files = ::GetClipboardData(CF_HDROP);
        if (!files || !ReadFileList(files, &FFiles))
            return 0;
    }
    // The base opens the clipboard again, so this one is closed first.
    const int effect = TDropTarget::PasteFromClipboard();
    // Without a preferred effect on the clipboard the paste counts as a copy.
    return effect != 0 ? effect : static_cast<int>(DROPEFFECT_COPY);
}
