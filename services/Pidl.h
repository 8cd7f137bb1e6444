// Item-id lists (the shell's namespace paths) and questions to shell folders about them.
//
// An item-id list is a run of items, each starting with its 16-bit byte count (the count
// included), ended by an item whose count is 0. Every list these functions make comes from the
// shell allocator and must go back to it (DisposePIDL), so lists can be handed to and taken
// from the shell.
//
// Walking is bounded: a count below 2 cannot even hold itself and marks the list as malformed,
// and no walk goes further than Limit bytes (kMaxPIDLSize unless the caller knows the size of
// the block the list lives in). A malformed list is treated like a null one: size 0, no items,
// and nothing is copied from it. None of these functions raises.
//
// Everything lives in namespace Pidl; callers qualify (Pidl::CopyPIDL).
#pragma once

#include "framework/Classes.h"
#include "framework/Handles.h"
#include "framework/Types.h"

#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <shlobj.h>

namespace Pidl
{

// Larger than any list the shell makes; a walk that gets this far without finding the
// terminator has run off the end of its block.
constexpr std::size_t kMaxPIDLSize = 0x10000;

enum TShellObjectType
{
    otFolders,
    otNonFolders,
    otHidden
};
using TShellObjectTypes = TSet<TShellObjectType>;

// What can be done with an item (the shell's attribute bits in brackets).
enum TFolderCapability
{
    fcCanCopy,     // 0x1
    fcCanDelete,   // 0x20
    fcCanLink,     // 0x4
    fcCanMove,     // 0x2
    fcCanRename,   // 0x10
    fcDropTarget,  // 0x100
    fcHasPropSheet // 0x40
};
using TFolderCapabilities = TSet<TFolderCapability>;

// How an item shows. The first four come from the display attributes; the last four are the
// bits 0x40, 0x10, 0x2 and 0x1 of the answer to a query that asks for nothing.
enum TFolderProperty
{
    fpIsGhosted,  // 0x8000
    fpIsLink,     // 0x10000
    fpIsReadOnly, // 0x40000
    fpIsShared,   // 0x20000
    fpBit40,
    fpBit10,
    fpBit02,
    fpBit01
};
using TFolderProperties = TSet<TFolderProperty>;

// ---- Lists -----------------------------------------------------------------------------------

// A block of Size bytes from the shell allocator, starting with an empty list; null when the
// allocator fails or Size cannot hold the 2-byte terminator.
LPITEMIDLIST CreatePIDL(std::size_t Size);
// The item after the first one of List; null for null, for the terminator and for a malformed
// count, so that a loop over NextPIDL always ends.
LPITEMIDLIST NextPIDL(LPCITEMIDLIST List);
// Cuts the last item in place (the list then names the parent). Nothing for null, an empty or
// a malformed list.
void StripLastID(LPITEMIDLIST List, std::size_t Limit = kMaxPIDLSize);
// The number of items; 0 for null and for a malformed list.
int GetItemCount(LPCITEMIDLIST List, std::size_t Limit = kMaxPIDLSize);
// Size in bytes with the terminator (2 for an empty list); 0 for null and for a malformed list.
std::size_t GetPIDLSize(LPCITEMIDLIST List, std::size_t Limit = kMaxPIDLSize);
// A new list with the same content; null for null, a malformed list or no memory.
LPITEMIDLIST CopyPIDL(LPCITEMIDLIST List);
// A new list: First without its terminator, then Second. A null First or Second counts as an
// empty list; null when either is malformed or memory runs out.
LPITEMIDLIST ConcatPIDLs(LPCITEMIDLIST First, LPCITEMIDLIST Second);
// Gives the list back to the shell allocator (null is fine); the allocator's status.
HRESULT DisposePIDL(LPITEMIDLIST List);
// The last item alone as a new one-item list; an empty list gives an empty list; null for null
// or a malformed list.
LPITEMIDLIST RelativeFromAbsolute(LPCITEMIDLIST List);
// The ancestors of List as fresh lists, from the empty root list down to the parent (a
// three-item list gives three lists of 0, 1 and 2 items). Free with DestroyPIDLList.
TList *CreatePIDLList(LPCITEMIDLIST List);
// Frees every list held and the list object; nothing for null.
void DestroyPIDLList(TList *List);

// Frees a list with the shell allocator when it goes out of scope.
using TPIDLOwner = vcl::ItemIdListHandle;

// ---- Questions to the shell ------------------------------------------------------------------

// The item's index in the system image list; -1 when the shell does not know it.
int GetShellImage(LPCITEMIDLIST List, bool Large, bool Open);
TFolderCapabilities SHGetFolderCapabilities(IShellFolder *Folder, LPCITEMIDLIST Relative);
// The empty set for a null folder.
TFolderProperties SHGetFolderProperties(IShellFolder *Folder, LPCITEMIDLIST Relative);
bool IsFolder(IShellFolder *Folder, LPCITEMIDLIST Relative);
bool HasSubFolders(IShellFolder *Folder, LPCITEMIDLIST Relative);
// True when enumerating the folder with Flags (see ObjectFlags) yields at least one item.
bool HasSubItems(IShellFolder *Folder, DWORD Flags);
// The item's parsing name (ForParsing) or its name inside the folder, in the system code page;
// empty on failure.
AnsiString GetDisplayName(IShellFolder *Folder, LPCITEMIDLIST Relative, bool ForParsing);
// Enumeration flags for the chosen kinds of objects.
DWORD ObjectFlags(TShellObjectTypes Types);
// The absolute list of an existing file-system path; null when the path is empty, longer than
// 255 characters or not known to the shell.
LPITEMIDLIST GetPIDLFromPath(const AnsiString &Path);

// The desktop folder; empty when the shell cannot give it.
vcl::ComPtr<IShellFolder> DesktopFolder();
// The shell folder of an absolute list (the desktop itself for an empty list); empty on failure.
vcl::ComPtr<IShellFolder> BindToFolder(LPCITEMIDLIST Absolute);

// ---- TShellFolder ----------------------------------------------------------------------------

// One node of a walk through the shell namespace. A node holds its own copy of its relative and
// absolute lists and frees both; a node made under a special folder owns the node made for
// that folder.
class TShellFolder : public TObject
{
  public:
    // The item Relative inside Parent's folder (Parent stays owned by the caller and must
    // outlive this node).
    TShellFolder(TShellFolder *AParent, LPCITEMIDLIST Relative);
    // The item Relative inside the special folder SpecialFolder (a CSIDL value); a parent node
    // for that folder is made and owned by this one.
    TShellFolder(int SpecialFolder, LPCITEMIDLIST Relative);
    ~TShellFolder() override;

    TShellFolder *Parent() const { return FParent; }
    // The node's own folder object; empty for an item that is not a folder.
    IShellFolder *ShellFolder() const { return FShellFolder.get(); }
    LPCITEMIDLIST AbsolutePIDL() const { return FAbsolute.get(); }
    int Depth() const { return FDepth; }
    AnsiString DisplayName() const { return FDisplayName; }
    DWORD Attributes() const { return FAttributes; }
    std::uint64_t Size() const { return FSize; }
    FILETIME LastWriteTime() const { return FLastWriteTime; }

    // Reads the in-folder display name and, from the file system, attributes, size and
    // last-write time of the parsing name; false when the item is not a file-system object.
    bool LoadData();

    TFolderProperties Properties() const;
    bool IsFolder() const;
    bool HasSubFolders() const;
    // The parsing display name.
    AnsiString PathName() const;

  private:
    // The node for the special folder whose absolute list is Absolute (adopted).
    explicit TShellFolder(LPITEMIDLIST Absolute);
    // The folder the relative list is read in: the parent's, or the desktop at the top.
    IShellFolder *ParentFolder() const;
    void BindOwnFolder();

    // Declared first so that it goes last, after this node's lists and folder object.
    std::unique_ptr<TShellFolder> FOwnedParent;
    TShellFolder *FParent = nullptr;
    vcl::ComPtr<IShellFolder> FDesktop;
    vcl::ComPtr<IShellFolder> FShellFolder;
    TPIDLOwner FRelative;
    TPIDLOwner FAbsolute;
    int FDepth = 0;
    AnsiString FDisplayName;
    DWORD FAttributes = 0;
    std::uint64_t FSize = 0;
    FILETIME FLastWriteTime{};
};

} // namespace Pidl
