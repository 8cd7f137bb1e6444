// The COM and OLE plumbing under drag and drop and the clipboard: the drag-and-drop module
// (OLE and the shell's clipboard formats), locked global memory, the COM-aware component base
// and the enumerator of offered formats. The drag source (Dropsource.h) and the drop target
// (Droptarget.h) are built on it.
//
// Lifetime rule: a TInterfacedComponent takes one reference on itself when it is made (the
// classes built on it do), so the releases that OLE makes never free it. Its owner frees it like
// any other component; COM references still held at that time are the holder's mistake.
//
// Everything here runs on the user-interface thread: OLE belongs to the thread that initialised
// it, and the clipboard to that thread's windows.
#pragma once

#include "framework/Classes.h"
#include "framework/Handles.h"

#include <windows.h>
#include <ole2.h>
#include <vector>

namespace DragDrop
{

// The shell's registered clipboard formats; valid while the module is in use (any drag source
// or drop target exists), 0 before the first use.
extern UINT CF_FILECONTENTS;
extern UINT CF_FILEGROUPDESCRIPTOR;
extern UINT CF_IDLIST;
extern UINT CF_PREFERREDDROPEFFECT;
extern UINT CF_URL;
extern UINT CF_FILENAMEMAP;
extern UINT CF_FILENAMEMAPW;

// Counted use of the module: the first use initialises OLE on the calling thread and registers
// the formats, the last one ends OLE again. Nested uses are harmless.
void Initialise();
void Finalise();

// Holds one use of the module for as long as it lives.
using TModuleUse = vcl::CountedUse<Initialise, Finalise>;

} // namespace DragDrop

// A component that is also a COM object. QueryInterface answers from GetInterface; the
// reference count changes atomically; a release that brings it to 0 frees the object, which the
// self-reference taken by the classes below never lets happen.
class TInterfacedComponent : public TComponent, public IUnknown
{
  public:
    explicit TInterfacedComponent(TComponent *AOwner) : TComponent(AOwner) {}

    STDMETHODIMP QueryInterface(REFIID Iid, void **Object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    LONG RefCount() const { return FRefCount; }

  protected:
    // The interface pointer for Iid, without a reference added; nullptr when not offered.
    virtual void *GetInterface(REFIID Iid);

  private:
    volatile LONG FRefCount = 0;
};

// A new enumerator over its own copy of Formats, starting at Index, with one reference for the
// caller. The caller may hold it longer than the object that offered the formats lives.
IEnumFORMATETC *NewFormatEnumerator(std::vector<FORMATETC> Formats, ULONG Index = 0);
