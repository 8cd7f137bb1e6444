// OLE drag and drop, source side: the drag source with its data object, and the file list source
// that renders the shell's file formats for drags and for cut and copy. The module, the
// COM-aware component base and the format enumerator are in Complumbing.h.
//
// Lifetime rule: a TInterfacedComponent takes one reference on itself when it is made, so the
// releases that OLE makes during a drag, or when it lets go of a clipboard object, never free
// it. Its owner frees it like any other component; COM references still held at that time are
// the holder's mistake. A source that still sits on the OLE clipboard when it is freed hands
// its data over first (OleFlushClipboard), so nothing keeps a pointer to a freed object.
//
// Everything here runs on the user-interface thread: OLE drag and drop runs its modal loop on
// the thread that calls DoDragDrop, and the clipboard belongs to that thread's windows.
#pragma once

#include "framework/Classes.h"
#include "framework/Handles.h"
#include "framework/StringList.h"
#include "framework/Types.h"
#include "services/Complumbing.h"

#include <windows.h>
#include <functional>
#include <ole2.h>

class TImageList;

enum TDragType
{
    dtCopy, // DROPEFFECT_COPY (1)
    dtMove, // DROPEFFECT_MOVE (2)
    dtLink  // DROPEFFECT_LINK (4)
};
using TDragTypes = TSet<TDragType>;

enum TDragResult
{
    drDropCopy,
    drDropMove,
    drDropLink,
    drCancel,
    drOutMemory,
    drUnknown
};

using TDropEvent = std::function<void(TObject *Sender, TDragType DragType, bool &ContinueDrop)>;
using TFeedbackEvent = std::function<void(TObject *Sender, int Effect, bool &UseDefaultCursors)>;

// The drop-effect bits of a set of drag types (copy 1, move 2, link 4).
DWORD DragTypesToEffect(TDragTypes Types);
// The result of a drag from DoDragDrop's status, the final effect and the allowed effects.
TDragResult DragResultFrom(HRESULT Status, DWORD Effect, DWORD Allowed);

// A drag source: the data object and the drop source of one drag, the drag itself (Execute)
// and the clipboard transfer for cut and copy. What data it offers is up to the derived class.
class TDropSource : public TInterfacedComponent, public IDataObject, public IDropSource
{
  public:
    static constexpr int MaxFormats = 20;

    explicit TDropSource(TComponent *AOwner);
    ~TDropSource() override;

    TDragTypes Dragtypes;
    TFeedbackEvent OnFeedback;
    TDropEvent OnDrop;
    int ImageHotSpotX = 16;
    int ImageHotSpotY = 16;

    TImageList *Images() const { return FImages; }
    void SetImages(TImageList *Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool ShowImage() const { return FShowImage; }
    void SetShowImage(bool Value);

    // Runs the drag until the drop or the cancel.
    TDragResult Execute();
    // Appends an offered format; ignored once MaxFormats are offered.
    void AddFormatEtc(CLIPFORMAT Format, DVTARGETDEVICE *Device, DWORD Aspect, LONG Index,
                      DWORD Medium);
    int FormatCount() const { return FFormatCount; }
    // Put the data on the clipboard with the preferred effect move or copy; false when there was
    // nothing to put there or the clipboard could not be used.
    virtual bool CutToClipboard();
    virtual bool CopyToClipboard();
    // The effect most recently shown during a drag or set by a cut or copy.
    DWORD LastEffect() const { return FLastEffect; }

    // IUnknown (one identity: the IDataObject pointer)
    STDMETHODIMP QueryInterface(REFIID Iid, void **Object) override
    {
        return TInterfacedComponent::QueryInterface(Iid, Object);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return TInterfacedComponent::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return TInterfacedComponent::Release(); }

    // IDataObject
    STDMETHODIMP GetData(FORMATETC *Format, STGMEDIUM *Medium) override;
    STDMETHODIMP GetDataHere(FORMATETC *Format, STGMEDIUM *Medium) override;
    STDMETHODIMP QueryGetData(FORMATETC *Format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC *In, FORMATETC *Out) override;
    STDMETHODIMP SetData(FORMATETC *Format, STGMEDIUM *Medium, BOOL Release) override;
    STDMETHODIMP EnumFormatEtc(DWORD Direction, IEnumFORMATETC **Enum) override;
    STDMETHODIMP DAdvise(FORMATETC *Format, DWORD Flags, IAdviseSink *Sink,
                         DWORD *Connection) override;
    STDMETHODIMP DUnadvise(DWORD Connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA **Enum) override;

    // IDropSource
    STDMETHODIMP QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) override;
    STDMETHODIMP GiveFeedback(DWORD Effect) override;

  protected:
    void *GetInterface(REFIID Iid) override;
    void Notification(TComponent *AComponent, TOperation Operation) override;

    // Renders one format into Medium (cleared by the caller); a COM status.
    virtual HRESULT DoGetData(const FORMATETC &Format, STGMEDIUM &Medium) = 0;
    // Stores the derived class's data on the open clipboard (through StoreOnClipboard); true
    // when something was stored.
    virtual bool CutOrCopyToClipboard() { return false; }
    // Hands a rendered block to the open clipboard, emptying it at the first store; the
    // clipboard owns the block from then on (it is freed here when the clipboard refuses it).
    bool StoreOnClipboard(UINT Format, HGLOBAL Data);
    // Runs the system's modal drag loop; a derived class may stand in for it.
    virtual HRESULT RunDragDrop(DWORD Allowed, DWORD &Effect);
    // Takes this object off the OLE clipboard, leaving its data there while it can still be
    // rendered; a derived class calls it from its destructor.
    void LeaveClipboard();

  private:
    bool TransferToClipboard(DWORD Effect);

    DragDrop::TModuleUse FModule;
    FORMATETC FFormats[MaxFormats] = {};
    int FFormatCount = 0;
    DWORD FLastEffect = 0;
    TImageList *FImages = nullptr;
    int FImageIndex = 0;
    bool FShowImage = false;
    bool FClipboardEmptied = false; // during a clipboard transfer
};

// A drag source for a list of files (full paths in the system code page), offering CF_HDROP,
// "Shell IDList Array", "Preferred DropEffect" and, when MappedNames has a new name for every
// file, "FileNameMap" and "FileNameMapW".
class TDropFileSource : public TDropSource
{
  public:
    explicit TDropFileSource(TComponent *AOwner);
    ~TDropFileSource() override;

    TStrings *Files() { return &FFiles; }
    void SetFiles(const TStrings *Value) { FFiles.Assign(Value); }
    TStrings *MappedNames() { return &FMappedNames; }

  protected:
    HRESULT DoGetData(const FORMATETC &Format, STGMEDIUM &Medium) override;
    bool CutOrCopyToClipboard() override;

  private:
    TStringList FFiles;
    TStringList FMappedNames;
};
