/*
 * Implements the counted drag-and-drop module, the format enumerator and the reference counting of
 * TInterfacedComponent. Initialise and Finalise share UseCount and OleStarted, so only the call
 * that finds the count at 0 starts OLE and registers the formats, and only the Finalise that
 * brings it back to 0 ends OLE. TEnumFormatEtc and TInterfacedComponent both count references with
 * interlocked operations and delete themselves when the count reaches 0. NewFormatEnumerator and
 * Clone hand out an enumerator that already holds the caller's one reference.
 */
#include "services/Complumbing.h"

#include <cstring>
#include <utility>

// ---- The module ------------------------------------------------------------------------------

namespace DragDrop
{

// These stay 0 until the first Initialise. Finalise does not set them back, so they keep their
// numbers after the module's last use ends.
UINT CF_FILECONTENTS = 0;
UINT CF_FILEGROUPDESCRIPTOR = 0;
UINT CF_IDLIST = 0;
UINT CF_PREFERREDDROPEFFECT = 0;
UINT CF_URL = 0;
UINT CF_FILENAMEMAP = 0;
UINT CF_FILENAMEMAPW = 0;

namespace
{
// Calls to Initialise not yet matched by Finalise.
int UseCount = 0;
// OleInitialize can fail (a thread already in the multithreaded apartment); only a successful
// call may be paired with OleUninitialize.
bool OleStarted = false;
} // namespace

void Initialise()
{
    // The post-increment means only a call that sees 0 goes on; the second and third calls see 1
    // and 2 and return at once.
    if (UseCount++ > 0)
        return;
    OleStarted = SUCCEEDED(::OleInitialize(nullptr));
    CF_FILECONTENTS = ::RegisterClipboardFormatA("FileContents");
    CF_FILEGROUPDESCRIPTOR = ::RegisterClipboardFormatA("FileGroupDescriptor");
    CF_IDLIST = ::RegisterClipboardFormatA("Shell IDList Array");
    CF_PREFERREDDROPEFFECT = ::RegisterClipboardFormatA("Preferred DropEffect");
    CF_URL = ::RegisterClipboardFormatA("UniformResourceLocator");
    CF_FILENAMEMAP = ::RegisterClipboardFormatA("FileNameMap");
    CF_FILENAMEMAPW = ::RegisterClipboardFormatA("FileNameMapW");
}

void Finalise()
{
    // A Finalise with no matching Initialise finds 0 and does nothing, so the count never goes
    // below 0. Only the call that takes it from 1 to 0 ends OLE.
    if (UseCount == 0 || --UseCount > 0)
        return;
    if (OleStarted)
        ::OleUninitialize();
    // Cleared so that the next first Initialise records the result of its own OleInitialize.
    OleStarted = false;
}

} // namespace DragDrop

namespace
{

// ---- TEnumFormatEtc --------------------------------------------------------------------------

// The enumerator of the offered formats. It keeps its own copy of the table (at most
// TDropSource::MaxFormats records): the caller may hold it longer than the source lives.
class TEnumFormatEtc final : public IEnumFORMATETC
{
  public:
    // Formats is taken by value and moved in, so the enumerator owns its table outright. Index is
    // the record Next starts from.
    TEnumFormatEtc(std::vector<FORMATETC> Formats, ULONG Index)
        : FFormats(std::move(Formats)), FIndex(Index)
    {
    }

    STDMETHODIMP QueryInterface(REFIID Iid, void **Object) override
    {
        if (!Object)
            return E_POINTER;
        if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IEnumFORMATETC))
        {
            *Object = static_cast<IEnumFORMATETC *>(this);
            // The reference added here belongs to the caller, who releases it.
            AddRef();
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ::InterlockedIncrement(&FRefCount); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG count = ::InterlockedDecrement(&FRefCount);
        // After delete this, no member may be touched, which is why the local count is returned.
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }

    STDMETHODIMP Next(ULONG Count, FORMATETC *Formats, ULONG *Fetched) override
    {
        if (!Formats)
            return E_POINTER;
        ULONG copied = 0;
        // Copies up to Count records and fewer when the table runs out. With 5 records at index 3
        // and Count 4, it copies 2, sets Fetched to 2 and returns S_FALSE.
        while (copied < Count && FIndex < FFormats.size())
        {
            FORMATETC format = FFormats[FIndex++];
            // The receiver frees a target device it gets with CoTaskMemFree: give it its own.
            if (format.ptd)
            {
                // The copy is sized by the device record's own tdSize. It is allocated with the
                // COM task allocator so the receiver can free it with CoTaskMemFree.
                auto *device = static_cast<DVTARGETDEVICE *>(::CoTaskMemAlloc(format.ptd->tdSize));
                if (device)
                    std::memcpy(device, format.ptd, format.ptd->tdSize);
                format.ptd = device;
            }
            Formats[copied++] = format;
        }
        if (Fetched)
            *Fetched = copied;
        return copied == Count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG Count) override
    {
        // A skip past the end parks the position at the end. With 5 records at index 3, Skip(4)
        // leaves the index at 5 and returns S_FALSE.
        if (FFormats.size() - FIndex < Count)
        {
            FIndex = static_cast<ULONG>(FFormats.size());
            return S_FALSE;
        }
        FIndex += Count;
        return S_OK;
    }
    STDMETHODIMP Reset() override
    {
        FIndex = 0;
        return S_OK;
    }
    // The clone gets its own copy of the table and the current position, so the two enumerators
    // move on independently.
    STDMETHODIMP Clone(IEnumFORMATETC **Enum) override
    {
        if (!Enum)
            return E_POINTER;
        *Enum = new TEnumFormatEtc(FFormats, FIndex);
        (*Enum)->AddRef();
        return S_OK;
    }

  private:
    // Starts at 0; the creator's AddRef brings it to 1.
    volatile LONG FRefCount = 0;
    std::vector<FORMATETC> FFormats;
    ULONG FIndex;
};

} // namespace

IEnumFORMATETC *NewFormatEnumerator(std::vector<FORMATETC> Formats, ULONG Index)
{
    // This AddRef is the caller's single reference; the caller's Release is what deletes the
    // enumerator.
    IEnumFORMATETC *enumerator = new TEnumFormatEtc(std::move(Formats), Index);
    enumerator->AddRef();
    return enumerator;
}

// ---- TInterfacedComponent --------------------------------------------------------------------

STDMETHODIMP TInterfacedComponent::QueryInterface(REFIID Iid, void **Object)
{
    if (!Object)
        return E_POINTER;
    *Object = GetInterface(Iid);
    if (!*Object)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) TInterfacedComponent::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&FRefCount));
}

STDMETHODIMP_(ULONG) TInterfacedComponent::Release()
{
    const LONG count = ::InterlockedDecrement(&FRefCount);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

void *TInterfacedComponent::GetInterface(REFIID Iid)
{
    // The base offers only IUnknown. TDropSource's override answers IUnknown with its IDataObject
    // pointer instead of calling this one.
    if (IsEqualIID(Iid, IID_IUnknown))
        return static_cast<IUnknown *>(this);
    return nullptr;
}
