// The folder tree of one drive in memory, and its tree file.
//
// TTreeItems owns a linked tree of TTreeItem (one per folder): a single root, children of a
// parent in ascending case-insensitive order of their names (lstrcmpiA). Deleting an item frees
// its whole subtree; the model frees everything when it is cleared or destroyed. Items handed to
// InsertSibling/InsertChild belong to the model once inserted; a refused one stays the
// caller's.
//
// Every structural change goes through Changed, which renumbers the items in pre-order and
// fires OnChange. Inside a BeginUpdate/EndUpdate bracket nothing fires until the outer
// EndUpdate, so a long operation is reported (and saved by the folder tree control) once.
//
// The tree file holds one line per folder in pre-order, root first, written as "%d%2d%s":
// the expanded flag as one digit, the level right-aligned in two columns, the name ("1 0C:",
// "1 1Windows", "0 3Fonts"). How a damaged file is read is described at LoadFromList.
#pragma once

#include "framework/Classes.h"
#include "framework/Handles.h"
#include "framework/Types.h"

#include <windows.h>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TStrings;
class TTreeItems;
class TTreeItem;

// What the model needs from the control that shows it: the focused item, which has to move off
// an item before that item is deleted, and a word before items are freed. The folder tree control
// implements it.
class TTreeItemsView
{
  public:
    virtual TTreeItem *Focused() const = 0;
    virtual void SetFocused(TTreeItem *Item) = 0;
    // Item and its subtree are about to be freed (Item is the root when the model is cleared),
    // after the focus has moved off them: the view moves every other pointer it keeps into the
    // tree (its first and last rows) off them too.
    virtual void ItemsRemoving(TTreeItem *Item) { (void)Item; }

  protected:
    ~TTreeItemsView() = default;
};

class TTreeItem : public TObject
{
  public:
    TTreeItem() = default;
    explicit TTreeItem(TTreeItems *AOwner) : Owner(AOwner) {}

    const AnsiString &Name() const { return FName; }
    // The item keeps its place among its siblings (no re-sorting).
    void SetName(const AnsiString &Value);

    bool Expanded() const { return FExpanded; }
    // Outside an update of the owner this tells the owner's OnChange directly (the numbering
    // does not change, only what is shown).
    void SetExpanded(bool Value);

    // "C:\Windows\System" for a folder: the names from the root down joined by "\". A root
    // whose name is a drive ("C:") or begins with a separator gives its name and "\" ("C:\");
    // any other root an empty text.
    AnsiString GetPath() const;

    TTreeItem *PrevSibling() const;
    bool IsFirstChild() const;
    // True when every ancestor is expanded.
    bool IsVisible() const;
    // True when Ancestor is met walking up from the parent.
    bool IsChildOf(const TTreeItem *Ancestor) const;

    // Set Expanded inside one update of the owner. Deep also changes the descendants and the
    // following siblings with theirs (the chain below and after the item).
    void Collapse(bool Deep);
    void Expand(bool Deep);
    // Expands every ancestor, inside one update.
    void ExpandParents();

    TTreeItems *Owner = nullptr;
    TTreeItem *Parent = nullptr;
    TTreeItem *FirstChild = nullptr;
    TTreeItem *NextSibling = nullptr;
    int Index = 0; // pre-order number, root 0; set by TTreeItems::Changed
    int Level = 0; // depth: root 0 (or the depth of a scanned folder), child = parent + 1
    int Row = 0;   // display row, kept by the folder tree control

  private:
    friend class TTreeItems;
    void SetExpandedFlags(bool Value, bool Deep);

    AnsiString FName;
    bool FExpanded = true;
};

// Tells the drive type (Win32 DRIVE_... value) of the drive holding a path. SaveToFile asks it;
// tests put a fake in its place.
using TDriveTypeQuery = std::function<UINT(const AnsiString &Path)>;
extern TDriveTypeQuery TreeFileDriveType;

class TTreeItems : public TObject
{
  public:
    TTreeItems() = default;
    explicit TTreeItems(TTreeItemsView *AView) : View(AView) {}
    ~TTreeItems() override;

    int Count() const { return FCount; }
    int UpdateCount() const { return FUpdateCount; }
    bool IsUpdating() const { return FUpdateCount != 0; }
    TTreeItem *Root() const { return FRoot; }
    TTreeItem *Last() const { return FLast; }

    void BeginUpdate();
    void EndUpdate();
    // Outside an update and with a root: numbers the items in pre-order, sets Last and Count,
    // fires OnChange.
    virtual void Changed();

    // Puts Item among the children of At's parent at its sorted place (a name equal to an
    // existing one goes before it) with At's level. Returns Item; nothing is inserted when
    // either is null or At has no parent.
    TTreeItem *InsertSibling(TTreeItem *At, TTreeItem *Item);
    // Puts Item among AParent's children at its sorted place, with level parent + 1. Null, and
    // nothing inserted, when a child of that name (ignoring case) is there already.
    TTreeItem *InsertChild(TTreeItem *AParent, TTreeItem *Item);
    // A new item named AName under AParent, or null when AParent already has a child of that
    // name.
    TTreeItem *AddChild(TTreeItem *AParent, const AnsiString &AName);
    // Frees Item with its subtree; a focused item in it first hands the focus to Item's next
    // sibling, or to its parent. The root is never deleted this way (see Clear).
    void Delete(TTreeItem *Item);
    void Clear();

    // Pre-order walks. GetPrev gives the parent for a first child, else the last item of the
    // previous sibling's subtree. The visible forms skip items under collapsed ancestors.
    TTreeItem *GetNext(const TTreeItem *Item) const;
    TTreeItem *GetPrev(const TTreeItem *Item) const;
    TTreeItem *NextVisible(const TTreeItem *Item) const;
    TTreeItem *PrevVisible(const TTreeItem *Item) const;

    // The item whose GetPath is Path, ignoring case, matched name by name from the root. A
    // drive alone ("C:", "C:\") gives the root; a folder path with a trailing backslash,
    // an empty model or a missing folder give null.
    TTreeItem *FindPath(const AnsiString &Path) const;

    // A copy of Source with its subtree as a new child of NewParent (which may be in this or in
    // another model), named Name (Source's name when empty); the copy's top is expanded, the
    // items below keep their flags. Null when NewParent already has a child of that name, or
    // when NewParent lies inside Source.
    TTreeItem *CopyItem(TTreeItem *NewParent, const TTreeItem *Source,
                        const AnsiString &Name = AnsiString());
    // Copies FirstSource and its following siblings, each with its subtree, below NewParent; a
    // name NewParent already holds is left out.
    void CopyChildren(TTreeItem *NewParent, const TTreeItem *FirstSource);

    // The tree file as lines (see the file's form above). Items that one line cannot hold (a
    // level outside 0..99, an empty name or one with a line break) are left out with their
    // subtrees: written, they would read back as other folders.
    void SaveToList(TStrings *List) const;
    // Replaces the model by the tree in List; returns the root, or null when the list held no
    // usable line or could not be read (the model is then empty and the reason shown in a
    // message box: "Invalid Format" or the number conversion's message).
    // Lines of three characters or fewer are skipped. A line goes below the nearest line above
    // it with a smaller level, so a jump of several levels is attached one level down. A second
    // line at the root's level is left out with all lines after it. Read as damaged: a digit
    // column that is not a number, a negative level or one above the root's, and a name twice
    // under one parent (ignoring case).
    TTreeItem *LoadFromList(TStrings *List);
    // LoadFromList inside one update; true when a root exists afterwards.
    bool Load(TStrings *List);
    // Nothing happens when the file does not exist (the model keeps its contents); a file that
    // cannot be read fails as a damaged one does. True when a root exists afterwards.
    bool LoadFromFile(const AnsiString &FileName);
    // Writes the tree file unless it lies on a removable or CD-ROM drive. The new file takes
    // the old one's place only when written completely; a failed write raises EFCreateError and
    // leaves the old file as it was.
    void SaveToFile(const AnsiString &FileName) const;

    TTreeItemsView *View = nullptr;
    TNotifyEvent OnChange;

  private:
    friend class TTreeItem;

    // The children of a wide folder in an array, with their names by the case-insensitive key,
    // so that inserting, finding and deleting one of them does not walk all its siblings: a
    // folder of thousands of subfolders would otherwise cost the square of their number to
    // load, copy or patch. Kept in step with the chain by every change of the model; dropped
    // when a child is renamed.
    struct TChildIndex
    {
        std::vector<TTreeItem *> Chain;                   // the children in chain order
        std::unordered_map<AnsiString, TTreeItem *> Keys; // by NameKey, when Unique
        bool Unique = true; // no two children with one key (a rename may make two alike)
        bool Sorted = true; // Chain strictly ascending by the sibling order
    };
    // The index of Parent's children, made when first asked for; null for a folder with few
    // children, which are walked.
    TChildIndex *ChildIndex(const TTreeItem *Parent) const;
    void DropChildIndex(const TTreeItem *Parent);
    // Links Item (not linked yet) among Parent's children at its sorted place.
    void LinkChild(TTreeItem *Parent, TTreeItem *Item);
    // Takes Item out of its parent's chain (its subtree stays below it).
    void UnlinkChild(TTreeItem *Item);
    // The first item in pre-order below Parent whose names, level by level, are Names[From..].
    TTreeItem *FindNames(const TTreeItem *Parent, const std::vector<AnsiString> &Names,
                         size_t From) const;
    // The next item in pre-order outside Item's subtree.
    static TTreeItem *NextAfterSubtree(const TTreeItem *Item);
    void FreeAll();
    void FireChange();

    mutable std::unordered_map<const TTreeItem *, std::unique_ptr<TChildIndex>> FChildIndexes;

    TTreeItem *FRoot = nullptr;
    TTreeItem *FLast = nullptr;
    int FCount = 0;
    int FUpdateCount = 0;
};

// An update of a model, closed on every path (see vcl::UpdateScope). The closing EndUpdate
// fires OnChange. The folder tree control's handler saves the tree and shows a failed save
// itself; the plain trees of the tree-file functions have no handler and are saved after the
// bracket, where a failure is their result. So nothing a caller acts on comes out of the
// bracket's end: any other error there is shown by the application's exception display, the
// same box the window procedure would have shown, and never ends the program by leaving a
// destructor while another exception is on its way.
using TTreeItemsUpdate = vcl::UpdateScope<TTreeItems>;
