/*
 * Provides the OLE data object and drag source for files, over both drag-and-drop and the
 * clipboard. TDropSource keeps the table of offered formats, runs DoDragDrop with an optional drag
 * image, and answers IDropSource from Dragtypes and the last effect. It also opens the clipboard
 * for cut and copy. The data itself comes from DoGetData, which TDropFileSource overrides to
 * render its file list as CF_HDROP, the shell's ID-list array, the two file-name maps or the
 * preferred drop effect. Each request renders a new global block that the receiver owns.
 * FLastEffect, set by GiveFeedback or by a clipboard transfer, decides both the drop type and the
 * preferred-effect data.
 */
#include "services/Dropsource.h"

#include "framework/Forms.h"
#include "framework/Graphics.h"
#include "framework/Handles.h"
#include "framework/ImgList.h"
#include "framework/SysUtils.h"
#include "services/Pidl.h"

#include <cstring>
#include <shlguid.h>
#include <shlobj.h>
#include <string>
#include <utility>
#include <vector>

using namespace DragDrop;

namespace
{

// A new movable, shared, zero-filled block holding a copy of Bytes; null when memory runs out.
HGLOBAL BlockFrom(const void *Bytes, SIZE_T Size)
{
    // GHND makes the block movable and zero-filled. The handle wrapper frees it on every early
    // return until release hands it to the caller.
    vcl::GlobalMemoryHandle block(::GlobalAlloc(GHND | GMEM_SHARE, Size));
    if (!block)
        return nullptr;
    {
        // The lock is scoped to the inner block, so the memory is unlocked before the handle is
        // given away.
        vcl::GlobalMemoryLock lock(block.get());
        if (!lock.Data())
            return nullptr;
        std::memcpy(lock.Data(), Bytes, Size);
    }
    return block.release();
}

std::wstring ToWide(const AnsiString &S)
{
    if (S.empty())
        return std::wstring();
    // The first call, with no buffer, returns how many wide characters the text needs; the second
    // call fills exactly that many.
    const int length =
        ::MultiByteToWideChar(CP_ACP, 0, S.data(), static_cast<int>(S.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, S.data(), static_cast<int>(S.size()), wide.data(), length);
    return wide;
}

// CF_HDROP: a DROPFILES header, then the names one after the other, each zero-terminated, and
// one more zero to end the list. The block is sized from the names' real lengths.
HGLOBAL RenderFileList(const std::vector<AnsiString> &Files)
{
    // The header takes the first bytes of the block; pFiles is the offset of the first name and
    // fWide FALSE marks the names as ANSI. For "C:\a" and "C:\b", 5 + 5 bytes follow the header,
    // plus the closing zero: 11 bytes.
    std::string bytes(sizeof(DROPFILES), '\0');
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = FALSE;
    std::memcpy(bytes.data(), &header, sizeof header);
    for (const AnsiString &name : Files)
        bytes.append(name.c_str(), name.size() + 1);
    bytes.push_back('\0');
    return BlockFrom(bytes.data(), bytes.size());
}

// The same zero-separated, double-zero-ended layout as CF_HDROP but with no header: one mapped
// name per file, in the file list's order.
HGLOBAL RenderNameMap(const std::vector<AnsiString> &Names)
{
    std::string bytes;
    for (const AnsiString &name : Names)
        bytes.append(name.c_str(), name.size() + 1);
    bytes.push_back('\0');
    return BlockFrom(bytes.data(), bytes.size());
}

// The same names in UTF-16, each as long as its conversion really is (a double-byte code page
// gives fewer characters than bytes).
HGLOBAL RenderNameMapW(const std::vector<AnsiString> &Names)
{
    std::wstring chars;
    for (const AnsiString &name : Names)
    {
        chars += ToWide(name);
        chars.push_back(L'\0');
    }
    chars.push_back(L'\0');
    return BlockFrom(chars.data(), chars.size() * sizeof(wchar_t));
}

// "Shell IDList Array": the parent folder's absolute list, then each file's list relative to
// it. Every file must live in the first file's folder: a name parsed in another folder would
// describe a different file (or none), so such a selection is refused for this format rather
// than described wrongly.
HRESULT RenderIdList(const std::vector<AnsiString> &Files, HGLOBAL &Block)
{
    // Files is never empty here, because DoGetData returns E_UNEXPECTED for an empty list before
    // it renders anything. Folders are compared with SameText, ignoring case.
    const AnsiString folderPath = ExtractFilePath(Files.front());
    for (const AnsiString &file : Files)
        if (!SameText(ExtractFilePath(file), folderPath))
            return DV_E_FORMATETC;

    vcl::ComPtr<IShellFolder> desktop = Pidl::DesktopFolder();
    // A path with no folder part cannot be parsed. It is reported as E_OUTOFMEMORY, like the other
    // failures to reach the folder below.
    if (!desktop || folderPath.empty())
        return E_OUTOFMEMORY;
    std::wstring wideFolder = ToWide(folderPath);
    Pidl::TPIDLOwner parent;
    // Passed in and read back: asks the desktop whether the parsed item is a folder.
    ULONG attributes = SFGAO_FOLDER;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, wideFolder.data(), nullptr, parent.put(),
                                         &attributes)) ||
        !parent.get() || !(attributes & SFGAO_FOLDER))
        return E_OUTOFMEMORY;
    vcl::ComPtr<IShellFolder> folder = Pidl::BindToFolder(parent.get());
    if (!folder)
        return E_OUTOFMEMORY;

    std::vector<Pidl::TPIDLOwner> items;
    for (const AnsiString &file : Files)
    {
        std::wstring name = ToWide(ExtractFileName(file));
        Pidl::TPIDLOwner item;
        if (name.empty() ||
            FAILED(folder->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, item.put(),
                                            nullptr)) ||
            Pidl::GetPIDLSize(item.get()) == 0)
            return DV_E_FORMATETC; // a name the folder does not know: no partial list
        items.push_back(std::move(item));
    }

    const UINT count = static_cast<UINT>(items.size());
    std::vector<UINT> offsets;
    std::string lists;
    // The block is a count, then count + 1 offsets (the parent plus each file), then the lists
    // themselves. The first list therefore starts after sizeof(UINT) * (count + 2) bytes. With two
    // files and a 4-byte UINT, the parent's list is at 16 and the first file's list at 16 plus the
    // parent's size.
    UINT offset = sizeof(UINT) * (count + 2);
    auto append = [&](LPCITEMIDLIST List) {
        const std::size_t size = Pidl::GetPIDLSize(List);
        offsets.push_back(offset);
        lists.append(reinterpret_cast<const char *>(List), size);
        offset += static_cast<UINT>(size);
    };
    append(parent.get());
    for (const Pidl::TPIDLOwner &item : items)
        append(item.get());

    // The parts are assembled in the same order the offsets were computed: count, offsets, lists.
    std::string bytes(reinterpret_cast<const char *>(&count), sizeof count);
    bytes.append(reinterpret_cast<const char *>(offsets.data()), offsets.size() * sizeof(UINT));
    bytes += lists;
    Block = BlockFrom(bytes.data(), bytes.size());
    return Block ? S_OK : E_OUTOFMEMORY;
}

} // namespace

// ---- Free functions --------------------------------------------------------------------------

DWORD DragTypesToEffect(TDragTypes Types)
{
    DWORD effect = DROPEFFECT_NONE;
    if (Types.Contains(dtCopy))
        effect |= DROPEFFECT_COPY;
    if (Types.Contains(dtMove))
        effect |= DROPEFFECT_MOVE;
    if (Types.Contains(dtLink))
        effect |= DROPEFFECT_LINK;
    return effect;
}

// Copy is preferred over move, and move over link, when several allowed bits remain. Effect
// COPY|MOVE with Allowed MOVE gives drDropMove. A drop that leaves no allowed bit counts as a
// cancel.
TDragResult DragResultFrom(HRESULT Status, DWORD Effect, DWORD Allowed)
{
    if (Status == E_OUTOFMEMORY)
        return drOutMemory;
    if (Status == DRAGDROP_S_CANCEL)
        return drCancel;
    if (Status != DRAGDROP_S_DROP)
        return drUnknown;
    // A target may answer bits the source never allowed; only the allowed ones count.
    const DWORD effect = Effect & Allowed;
    if (effect & DROPEFFECT_COPY)
        return drDropCopy;
    if (effect & DROPEFFECT_MOVE)
        return drDropMove;
    if (effect & DROPEFFECT_LINK)
        return drDropLink;
    return drCancel;
}

// ---- TDropSource -----------------------------------------------------------------------------

TDropSource::TDropSource(TComponent *AOwner) : TInterfacedComponent(AOwner)
{
    // Copy is the only drag type allowed until the owner changes it.
    Dragtypes = TDragTypes{dtCopy};
    AddRef(); // see the lifetime rule: COM's releases never free the component
}

TDropSource::~TDropSource()
{
    // A derived source hands its data over in its own destructor (LeaveClipboard); by now the
    // data can no longer be rendered, so the clipboard only lets go of this object.
    if (::OleIsCurrentClipboard(static_cast<IDataObject *>(this)) == S_OK)
        ::OleSetClipboard(nullptr);
}

void *TDropSource::GetInterface(REFIID Iid)
{
    if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IDataObject))
        return static_cast<IDataObject *>(this);
    if (IsEqualIID(Iid, IID_IDropSource))
        return static_cast<IDropSource *>(this);
    return nullptr;
}

void TDropSource::LeaveClipboard()
{
    // OleFlushClipboard renders the offered formats onto the clipboard and lets go of this object,
    // so the data outlives the component. It is done only when this object is the clipboard's
    // current data.
    if (::OleIsCurrentClipboard(static_cast<IDataObject *>(this)) == S_OK)
        ::OleFlushClipboard();
}

void TDropSource::Notification(TComponent *AComponent, TOperation Operation)
{
    TInterfacedComponent::Notification(AComponent, Operation);
    // The null test keeps a removal notice for a null component from matching an unset FImages.
    if (Operation == opRemove && AComponent != nullptr && AComponent == FImages)
    {
        FImages = nullptr;
        FImageIndex = 0;
        FShowImage = false;
    }
}

void TDropSource::SetImages(TImageList *Value)
{
    if (Value == FImages)
        return;
    if (FImages)
        RemoveFreeNotification(FImages);
    FImages = Value;
    if (FImages)
        FreeNotification(FImages);
    // While loading, the stored index and show flag are restored by their own setters, so they are
    // not reset here.
    if (!Loading())
    {
        FImageIndex = 0;
        FShowImage = FImages != nullptr;
    }
}

void TDropSource::SetImageIndex(int Value)
{
    if (Loading())
    {
        FImageIndex = Value;
        return;
    }
    // Outside loading, a negative index or a missing or empty list resets the index to 0 and hides
    // the image. An index past the end keeps the current index: with 3 images, 5 changes nothing,
    // while -1 gives 0 and hidden.
    if (Value < 0 || !FImages || FImages->Count() == 0)
    {
        FImageIndex = 0;
        FShowImage = false;
    }
    else if (Value < FImages->Count())
        FImageIndex = Value;
}

void TDropSource::SetShowImage(bool Value)
{
    // While loading, the image list may not be assigned yet, so the flag is accepted as stored.
    FShowImage = Value && (Loading() || FImages != nullptr);
}

void TDropSource::AddFormatEtc(CLIPFORMAT Format, DVTARGETDEVICE *Device, DWORD Aspect, LONG Index,
                               DWORD Medium)
{
    // Formats beyond MaxFormats are dropped silently, so the table and the enumerators built from
    // it never exceed that size.
    if (FFormatCount >= MaxFormats)
        return;
    FFormats[FFormatCount++] = FORMATETC{Format, Device, Aspect, Index, Medium};
}

TDragResult TDropSource::Execute()
{
    const DWORD allowed = DragTypesToEffect(Dragtypes);

    vcl::ComPtr<IDragSourceHelper> helper;
    bool listImage = false;
    // The shell's drag-image helper is tried first. The image list's own drag image is the
    // fallback when the helper cannot be made or refuses the bitmap.
    if (FShowImage && FImages && FImageIndex < FImages->Count())
    {
        if (SUCCEEDED(::CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IDragSourceHelper, helper.put_void())) &&
            helper)
        {
            const int width = FImages->Width();
            const int height = FImages->Height();
            vcl::WindowDc screen(nullptr);
            vcl::BitmapHandle bitmap(::CreateCompatibleBitmap(screen.get(), width, height));
            vcl::MemoryDcHandle dc(::CreateCompatibleDC(screen.get()));
            if (bitmap && dc)
            {
                // The selection ends at the close of this block, so the bitmap is no longer
                // selected into a device context when the helper takes it.
                vcl::SelectObjectScope select(dc.get(), bitmap.get());
                ::ImageList_Draw(FImages->Handle(), FImageIndex, dc.get(), 0, 0, ILD_NORMAL);
            }
            const TColor background = FImages->BkColor();
            SHDRAGIMAGE image{};
            image.sizeDragImage = SIZE{width, height};
            image.ptOffset = POINT{ImageHotSpotX, ImageHotSpotY};
            image.hbmpDragImage = bitmap.get();
            image.crColorKey = background == clNone      ? CLR_NONE
                               : background == clDefault ? CLR_DEFAULT
                                                         : ColorToRGB(background);
            // On failure the helper is dropped, so the image-list fallback runs, and the bitmap
            // wrapper frees the bitmap.
            if (bitmap && dc &&
                SUCCEEDED(helper->InitializeFromBitmap(&image, static_cast<IDataObject *>(this))))
                bitmap.release(); // the drag-image manager owns the bitmap once it took it
            else
                helper.reset();
        }
        else
            helper.reset();
        if (!helper)
            listImage = ::ImageList_BeginDrag(FImages->Handle(), FImageIndex, ImageHotSpotX,
                                              ImageHotSpotY) != FALSE;
    }

    DWORD effect = DROPEFFECT_NONE;
    const HRESULT status = RunDragDrop(allowed, effect);

    // EndDrag runs only when BeginDrag succeeded.
    if (listImage)
        ::ImageList_EndDrag();
    helper.reset();
    return DragResultFrom(status, effect, allowed);
}

HRESULT TDropSource::RunDragDrop(DWORD Allowed, DWORD &Effect)
{
    return ::DoDragDrop(static_cast<IDataObject *>(this), static_cast<IDropSource *>(this), Allowed,
                        &Effect);
}

bool TDropSource::CutToClipboard()
{
    return TransferToClipboard(DROPEFFECT_MOVE);
}

bool TDropSource::CopyToClipboard()
{
    return TransferToClipboard(DROPEFFECT_COPY);
}

bool TDropSource::TransferToClipboard(DWORD Effect)
{
    // The clipboard is opened for the application's window and closed when this scope ends, after
    // every format has been stored.
    vcl::ClipboardScope clipboard(Application->Handle());
    if (!clipboard.IsOpen())
        return false;
    // Cleared so that the first StoreOnClipboard of this transfer empties the clipboard once, and
    // later formats are added beside it.
    FClipboardEmptied = false;
    if (!CutOrCopyToClipboard())
        return false;
    // Set before rendering, so the preferred-effect block carries MOVE for a cut and COPY for a
    // copy.
    FLastEffect = Effect;
    FORMATETC format{static_cast<CLIPFORMAT>(CF_PREFERREDDROPEFFECT), nullptr, DVASPECT_CONTENT, -1,
                     TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(GetData(&format, &medium)))
        return false;
    return StoreOnClipboard(CF_PREFERREDDROPEFFECT, medium.hGlobal);
}

bool TDropSource::StoreOnClipboard(UINT Format, HGLOBAL Data)
{
    if (!FClipboardEmptied)
    {
        ::EmptyClipboard();
        FClipboardEmptied = true;
    }
    // On success the clipboard owns the block. On failure it is still this object's, so it is
    // freed here.
    if (::SetClipboardData(Format, Data))
        return true;
    ::GlobalFree(Data);
    return false;
}

STDMETHODIMP TDropSource::GetData(FORMATETC *Format, STGMEDIUM *Medium)
{
    if (!Format || !Medium)
        return E_INVALIDARG;
    *Medium = STGMEDIUM{};
    return DoGetData(*Format, *Medium);
}

STDMETHODIMP TDropSource::GetDataHere(FORMATETC *, STGMEDIUM *)
{
    return E_NOTIMPL;
}

STDMETHODIMP TDropSource::QueryGetData(FORMATETC *Format)
{
    if (!Format)
        return E_INVALIDARG;
    // Matches on the format, the aspect and any shared medium bit; the index and target device are
    // not compared.
    for (int i = 0; i < FFormatCount; ++i)
    {
        const FORMATETC &offered = FFormats[i];
        if (offered.cfFormat == Format->cfFormat && offered.dwAspect == Format->dwAspect &&
            (offered.tymed & Format->tymed) != 0)
            return S_OK;
    }
    return E_FAIL;
}

STDMETHODIMP TDropSource::GetCanonicalFormatEtc(FORMATETC *In, FORMATETC *Out)
{
    if (In && Out)
    {
        *Out = *In;
        Out->ptd = nullptr;
    }
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP TDropSource::SetData(FORMATETC *, STGMEDIUM *, BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP TDropSource::EnumFormatEtc(DWORD Direction, IEnumFORMATETC **Enum)
{
    if (!Enum)
        return E_POINTER;
    *Enum = nullptr;
    if (Direction == DATADIR_SET)
        return E_NOTIMPL;
    if (Direction != DATADIR_GET)
        return E_INVALIDARG;
    *Enum = NewFormatEnumerator(std::vector<FORMATETC>(FFormats, FFormats + FFormatCount));
    return S_OK;
}

STDMETHODIMP TDropSource::DAdvise(FORMATETC *, DWORD, IAdviseSink *, DWORD *)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP TDropSource::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP TDropSource::EnumDAdvise(IEnumSTATDATA **Enum)
{
    if (Enum)
        *Enum = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP TDropSource::QueryContinueDrag(BOOL EscapePressed, DWORD KeyState)
{
    if (EscapePressed)
        return DRAGDROP_S_CANCEL;
    // The drag goes on while either mouse button is held.
    if (KeyState & (MK_LBUTTON | MK_RBUTTON))
        return S_OK;
    // The drop type comes from the last effect GiveFeedback recorded; copy wins over move, and
    // move over link. If the effect was MOVE but Dragtypes holds only dtCopy, the drop is
    // cancelled.
    TDragType type;
    if (FLastEffect & DROPEFFECT_COPY)
        type = dtCopy;
    else if (FLastEffect & DROPEFFECT_MOVE)
        type = dtMove;
    else if (FLastEffect & DROPEFFECT_LINK)
        type = dtLink;
    else
        return DRAGDROP_S_CANCEL;
    if (!Dragtypes.Contains(type))
        return DRAGDROP_S_CANCEL;
    bool continueDrop = true;
    if (OnDrop)
    {
        // An exception must not unwind into the system's drag loop: it is reported and the
        // drop does not happen.
        try
        {
            OnDrop(this, type, continueDrop);
        }
        catch (...)
        {
            continueDrop = false;
            Application->HandleException(this);
        }
    }
    return continueDrop ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
}

STDMETHODIMP TDropSource::GiveFeedback(DWORD Effect)
{
    // Recorded for QueryContinueDrag, which chooses the drop type from it when the button is let
    // go.
    FLastEffect = Effect;
    bool useDefaultCursors = true;
    if (OnFeedback)
    {
        try
        {
            OnFeedback(this, static_cast<int>(Effect), useDefaultCursors);
        }
        catch (...)
        {
            useDefaultCursors = true;
            Application->HandleException(this);
        }
    }
    // S_OK tells OLE that the handler has set the cursor itself.
    return useDefaultCursors ? DRAGDROP_S_USEDEFAULTCURSORS : S_OK;
}

// ---- TDropFileSource -------------------------------------------------------------------------

TDropFileSource::TDropFileSource(TComponent *AOwner) : TDropSource(AOwner)
{
    const DWORD aspect = DVASPECT_CONTENT;
    const DWORD medium = TYMED_HGLOBAL;
    // Five formats, each whole-content data in global memory for any index.
    for (UINT format :
         {UINT(CF_HDROP), CF_IDLIST, CF_PREFERREDDROPEFFECT, CF_FILENAMEMAP, CF_FILENAMEMAPW})
        AddFormatEtc(static_cast<CLIPFORMAT>(format), nullptr, aspect, -1, medium);
}

TDropFileSource::~TDropFileSource()
{
    // The clipboard may still hold this object; render the data while it can be rendered.
    LeaveClipboard();
}

HRESULT TDropFileSource::DoGetData(const FORMATETC &Format, STGMEDIUM &Medium)
{
    // An empty line names no file, and inside a zero-separated list it would end the list
    // early and hide every name after it: such lines (and their mapped names) are left out.
    std::vector<AnsiString> files;
    std::vector<AnsiString> names;
    // Mapped names are used only when there is one per file. Any empty mapped name among the kept
    // lines makes mapUsable false, and both map formats are then refused.
    const bool mapGiven = FMappedNames.Count() == FFiles.Count();
    bool mapUsable = mapGiven;
    for (int i = 0; i < FFiles.Count(); ++i)
    {
        if (FFiles.Strings(i).empty())
            continue;
        files.push_back(FFiles.Strings(i));
        if (mapGiven)
        {
            names.push_back(FMappedNames.Strings(i));
            mapUsable = mapUsable && !names.back().empty();
        }
    }
    // The empty-list check comes before the format check, so even a well-formed request fails
    // while no file is named.
    if (files.empty())
        return E_UNEXPECTED;
    if (Format.dwAspect != DVASPECT_CONTENT || !(Format.tymed & TYMED_HGLOBAL))
        return DV_E_FORMATETC;

    const UINT format = Format.cfFormat;
    HGLOBAL block = nullptr;
    // The format != 0 tests matter because registered formats are 0 until the module's first use.
    // Without them, a request for format 0 would match an unregistered one.
    if (format == CF_HDROP)
        block = RenderFileList(files);
    else if (format != 0 && format == CF_FILENAMEMAP && mapUsable)
        block = RenderNameMap(names);
    else if (format != 0 && format == CF_FILENAMEMAPW && mapUsable)
        block = RenderNameMapW(names);
    else if (format != 0 && format == CF_IDLIST)
    {
        const HRESULT status = RenderIdList(files, block);
        if (FAILED(status))
            return status;
    }
    else if (format != 0 && format == CF_PREFERREDDROPEFFECT)
    {
        const DWORD effect = LastEffect();
        // Rendered as a four-byte DWORD in its own block.
        block = BlockFrom(&effect, sizeof effect);
    }
    else
        return DV_E_FORMATETC;
    if (!block)
        return E_OUTOFMEMORY;
    Medium.tymed = TYMED_HGLOBAL;
    Medium.hGlobal = block;
    Medium.pUnkForRelease = nullptr;
    return S_OK;
}

bool TDropFileSource::CutOrCopyToClipboard()
{
    // Only a list with no lines at all is refused here. A list of empty lines still fails, in
    // DoGetData.
    if (FFiles.Count() == 0)
        return false;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(GetData(&format, &medium)))
        return false;
    // CF_HDROP goes on first, which also empties the clipboard. TransferToClipboard then adds the
    // preferred effect beside it.
    return StoreOnClipboard(CF_HDROP, medium.hGlobal);
}
