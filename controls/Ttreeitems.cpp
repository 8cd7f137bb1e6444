#include "controls/Ttreeitems.h"

#include "framework/Forms.h"
#include "framework/StringList.h"
#include "framework/SysUtils.h"
#include "services/Driveutil.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

TDriveTypeQuery TreeFileDriveType = [](const AnsiString &Path) {
    return Fileutil::GetDriveTypeA(Path);
};

namespace
{

const char *const InvalidFormat = "Invalid Format";
// Two columns hold the level in the tree file.
const int MaxFileLevel = 99;

// The order of siblings: the system's case-insensitive comparison, as users see names sorted.
int CompareNames(const AnsiString &A, const AnsiString &B)
{
    return lstrcmpiA(A.c_str(), B.c_str());
}

// Whether two names are one folder: the file system's rule (upper-cased bytes), not the
// collation above, which may call names equal that a file system keeps apart (refusing one of
// them would make every tree holding both unreadable).
bool SameName(const AnsiString &A, const AnsiString &B)
{
    return SameText(A, B);
}

// The key under which SameName finds a name: upper-casing keeps the length, so two names are
// one folder exactly when their keys are equal.
AnsiString NameKey(const AnsiString &Name)
{
    return UpperCase(Name);
}

// Below this many children a folder's chain is walked: an index would cost more than it saves.
constexpr int IndexedChildren = 16;

// Where the sorted insertion walk stops in a chain sorted strictly: at the first child the new
// name does not compare greater than. A saved tree comes in order, so the end is tried first.
size_t SortedPlace(const std::vector<TTreeItem *> &Chain, const TTreeItem *Item)
{
    if (Chain.empty() || CompareNames(Item->Name(), Chain.back()->Name()) > 0)
        return Chain.size();
    const auto place = std::lower_bound(Chain.begin(), Chain.end(), Item,
                                        [](const TTreeItem *Child, const TTreeItem *New) {
                                            return CompareNames(New->Name(), Child->Name()) > 0;
                                        });
    return static_cast<size_t>(place - Chain.begin());
}

bool Writable(const TTreeItem *Item)
{
    return Item->Level >= 0 && Item->Level <= MaxFileLevel && !Item->Name().empty() &&
           Item->Name().find_first_of("\r\n") == AnsiString::npos;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TTreeItem

void TTreeItem::SetName(const AnsiString &Value)
{
    // The index of the siblings knows the item by its old name.
    if (Owner && Parent)
        Owner->DropChildIndex(Parent);
    FName = Value;
}

void TTreeItem::SetExpanded(bool Value)
{
    if (FExpanded == Value)
        return;
    FExpanded = Value;
    if (Owner && !Owner->IsUpdating())
        Owner->FireChange();
}

AnsiString TTreeItem::GetPath() const
{
    if (Level > 0)
    {
        std::vector<const TTreeItem *> chain;
        for (const TTreeItem *item = this; item; item = item->Parent)
            chain.push_back(item);
        AnsiString path;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        {
            if (it != chain.rbegin())
                path += '\\';
            path += (*it)->FName;
        }
        return path;
    }
    if (!FName.empty() &&
        (FName.find(':') != AnsiString::npos || FName[0] == '/' || FName[0] == '\\'))
        return FName + "\\";
    return AnsiString();
}

TTreeItem *TTreeItem::PrevSibling() const
{
    if (!Parent)
        return nullptr;
    TTreeItem *prev = nullptr;
    for (TTreeItem *item = Parent->FirstChild; item && item != this; item = item->NextSibling)
        prev = item;
    return prev;
}

bool TTreeItem::IsFirstChild() const
{
    return Parent && Parent->FirstChild == this;
}

bool TTreeItem::IsVisible() const
{
    for (const TTreeItem *item = Parent; item; item = item->Parent)
        if (!item->FExpanded)
            return false;
    return true;
}

bool TTreeItem::IsChildOf(const TTreeItem *Ancestor) const
{
    if (!Ancestor)
        return false;
    for (const TTreeItem *item = Parent; item; item = item->Parent)
        if (item == Ancestor)
            return true;
    return false;
}

void TTreeItem::SetExpandedFlags(bool Value, bool Deep)
{
    if (!Deep)
    {
        SetExpanded(Value);
        return;
    }
    // The item, its subtree and its following siblings with theirs. Walked with a stack of its
    // own: a folder with thousands of subfolders would otherwise recurse once per sibling.
    std::vector<TTreeItem *> pending{this};
    while (!pending.empty())
    {
        TTreeItem *item = pending.back();
        pending.pop_back();
        item->SetExpanded(Value);
        if (item->NextSibling)
            pending.push_back(item->NextSibling);
        if (item->FirstChild)
            pending.push_back(item->FirstChild);
    }
}

void TTreeItem::Collapse(bool Deep)
{
    if (!Owner)
    {
        SetExpandedFlags(false, Deep);
        return;
    }
    TTreeItemsUpdate update(*Owner);
    SetExpandedFlags(false, Deep);
}

void TTreeItem::Expand(bool Deep)
{
    if (!Owner)
    {
        SetExpandedFlags(true, Deep);
        return;
    }
    TTreeItemsUpdate update(*Owner);
    SetExpandedFlags(true, Deep);
}

void TTreeItem::ExpandParents()
{
    if (!Owner)
    {
        for (TTreeItem *item = Parent; item; item = item->Parent)
            item->SetExpanded(true);
        return;
    }
    TTreeItemsUpdate update(*Owner);
    for (TTreeItem *item = Parent; item; item = item->Parent)
        item->SetExpanded(true);
}

// ---------------------------------------------------------------------------------------------
// TTreeItems: structure

TTreeItems::~TTreeItems()
{
    // Not Clear: the view that owns this model is being destroyed and must not be called.
    FreeAll();
}

void TTreeItems::BeginUpdate()
{
    ++FUpdateCount;
}

void TTreeItems::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    Changed();
}

void TTreeItems::FireChange()
{
    if (OnChange)
        OnChange(this);
}

void TTreeItems::Changed()
{
    if (FUpdateCount != 0 || !FRoot)
        return;
    int index = 0;
    TTreeItem *last = FRoot;
    for (TTreeItem *item = FRoot; item; item = GetNext(item))
    {
        item->Index = index++;
        last = item;
    }
    FLast = last;
    FCount = last->Index + 1;
    FireChange();
}

TTreeItems::TChildIndex *TTreeItems::ChildIndex(const TTreeItem *Parent) const
{
    const auto found = FChildIndexes.find(Parent);
    if (found != FChildIndexes.end())
        return found->second.get();
    int count = 0;
    for (const TTreeItem *child = Parent->FirstChild; child && count < IndexedChildren;
         child = child->NextSibling)
        ++count;
    if (count < IndexedChildren)
        return nullptr;
    auto index = std::make_unique<TChildIndex>();
    for (TTreeItem *child = Parent->FirstChild; child; child = child->NextSibling)
    {
        if (index->Sorted && !index->Chain.empty() &&
            CompareNames(index->Chain.back()->Name(), child->Name()) >= 0)
            index->Sorted = false;
        index->Chain.push_back(child);
        if (index->Unique && !index->Keys.emplace(NameKey(child->Name()), child).second)
            index->Unique = false;
    }
    if (!index->Unique)
        index->Keys.clear();
    return FChildIndexes.emplace(Parent, std::move(index)).first->second.get();
}

void TTreeItems::DropChildIndex(const TTreeItem *Parent)
{
    FChildIndexes.erase(Parent);
}

void TTreeItems::LinkChild(TTreeItem *Parent, TTreeItem *Item)
{
    TChildIndex *index = ChildIndex(Parent);
    TTreeItem *passed = nullptr;
    if (index && index->Sorted)
    {
        std::vector<TTreeItem *> &chain = index->Chain;
        const size_t place = SortedPlace(chain, Item);
        passed = place ? chain[place - 1] : nullptr;
        // An equal name goes before its twin; the chain is no longer strictly sorted then.
        if (place < chain.size() && CompareNames(Item->Name(), chain[place]->Name()) == 0)
            index->Sorted = false;
        chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(place), Item);
    }
    else
    {
        // Walk from the first child while the new name compares greater.
        size_t place = 0;
        for (TTreeItem *child = Parent->FirstChild;
             child && CompareNames(Item->Name(), child->Name()) > 0; child = child->NextSibling)
        {
            passed = child;
            ++place;
        }
        if (index)
            index->Chain.insert(index->Chain.begin() + static_cast<std::ptrdiff_t>(place), Item);
    }
    if (index && index->Unique && !index->Keys.emplace(NameKey(Item->Name()), Item).second)
    {
        index->Unique = false;
        index->Keys.clear();
    }
    if (!passed)
    {
        Item->NextSibling = Parent->FirstChild;
        Parent->FirstChild = Item;
    }
    else
    {
        Item->NextSibling = passed->NextSibling;
        passed->NextSibling = Item;
    }
    Item->Parent = Parent;
}

TTreeItem *TTreeItems::InsertSibling(TTreeItem *At, TTreeItem *Item)
{
    if (!At || !Item || !At->Parent)
        return Item;
    LinkChild(At->Parent, Item);
    Item->Level = At->Level;
    Item->Owner = this;
    ++FCount;
    Changed();
    return Item;
}

TTreeItem *TTreeItems::InsertChild(TTreeItem *AParent, TTreeItem *Item)
{
    if (!AParent || !Item)
        return nullptr;
    if (AParent->FirstChild)
    {
        const TChildIndex *index = ChildIndex(AParent);
        if (index && index->Unique)
        {
            if (index->Keys.count(NameKey(Item->Name())))
                return nullptr;
        }
        else
        {
            for (TTreeItem *child = AParent->FirstChild; child; child = child->NextSibling)
                if (SameName(child->Name(), Item->Name()))
                    return nullptr;
        }
        return InsertSibling(AParent->FirstChild, Item);
    }
    LinkChild(AParent, Item);
    Item->Level = AParent->Level + 1;
    Item->Owner = this;
    ++FCount;
    Changed();
    return Item;
}

TTreeItem *TTreeItems::AddChild(TTreeItem *AParent, const AnsiString &AName)
{
    if (!AParent)
        return nullptr;
    auto item = std::make_unique<TTreeItem>(this);
    item->SetName(AName);
    item->Level = AParent->Level + 1;
    if (!InsertChild(AParent, item.get()))
        return nullptr;
    return item.release();
}

TTreeItem *TTreeItems::NextAfterSubtree(const TTreeItem *Item)
{
    for (const TTreeItem *item = Item; item; item = item->Parent)
        if (item->NextSibling)
            return item->NextSibling;
    return nullptr;
}

void TTreeItems::UnlinkChild(TTreeItem *Item)
{
    TTreeItem *parent = Item->Parent;
    TTreeItem *prev = nullptr;
    if (TChildIndex *index = ChildIndex(parent))
    {
        std::vector<TTreeItem *> &chain = index->Chain;
        size_t place = index->Sorted ? SortedPlace(chain, Item) : chain.size();
        if (place >= chain.size() || chain[place] != Item)
            place =
                static_cast<size_t>(std::find(chain.begin(), chain.end(), Item) - chain.begin());
        if (place < chain.size())
        {
            prev = place ? chain[place - 1] : nullptr;
            chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(place));
            if (index->Unique)
                index->Keys.erase(NameKey(Item->Name()));
        }
        else
        {
            DropChildIndex(parent);
            prev = Item->PrevSibling();
        }
    }
    else
    {
        prev = Item->PrevSibling();
    }
    if (prev)
        prev->NextSibling = Item->NextSibling;
    else
        parent->FirstChild = Item->NextSibling;
    Item->NextSibling = nullptr;
}

void TTreeItems::Delete(TTreeItem *Item)
{
    if (!Item || Item == FRoot || Item->Owner != this || !Item->Parent)
        return;
    TTreeItemsUpdate update(*this);
    // The control must not keep a pointer into the freed subtree; the focus may also sit on a
    // folder below the deleted one.
    if (View)
    {
        TTreeItem *focused = View->Focused();
        if (focused && (focused == Item || focused->IsChildOf(Item)))
            View->SetFocused(Item->NextSibling ? Item->NextSibling : Item->Parent);
        View->ItemsRemoving(Item);
    }
    UnlinkChild(Item);

    // Pre-order through the unlinked subtree; Item has no sibling now, so the climb ends there.
    std::vector<TTreeItem *> doomed;
    for (TTreeItem *item = Item; item;)
    {
        doomed.push_back(item);
        if (item->FirstChild)
        {
            item = item->FirstChild;
            continue;
        }
        while (item != Item && !item->NextSibling)
            item = item->Parent;
        item = item == Item ? nullptr : item->NextSibling;
    }
    for (TTreeItem *item : doomed)
    {
        // A freed address may come back as another item.
        if (!FChildIndexes.empty())
            FChildIndexes.erase(item);
        delete item;
    }
    FCount -= static_cast<int>(doomed.size());
}

void TTreeItems::FreeAll()
{
    std::vector<TTreeItem *> all;
    for (TTreeItem *item = FRoot; item; item = GetNext(item))
        all.push_back(item);
    FChildIndexes.clear();
    for (TTreeItem *item : all)
        delete item;
    FRoot = nullptr;
    FLast = nullptr;
    FCount = 0;
}

void TTreeItems::Clear()
{
    if (View && FRoot)
        View->ItemsRemoving(FRoot);
    FreeAll();
    // An empty model makes the control drop its focus and first row.
    if (View && View->Focused())
        View->SetFocused(nullptr);
    Changed();
}

// ---------------------------------------------------------------------------------------------
// TTreeItems: walks and look-up

TTreeItem *TTreeItems::GetNext(const TTreeItem *Item) const
{
    if (!Item)
        return nullptr;
    if (Item->FirstChild)
        return Item->FirstChild;
    return NextAfterSubtree(Item);
}

TTreeItem *TTreeItems::GetPrev(const TTreeItem *Item) const
{
    if (!Item || !Item->Parent)
        return nullptr;
    if (Item->IsFirstChild())
        return Item->Parent;
    TTreeItem *item = Item->PrevSibling();
    while (item && item->FirstChild)
    {
        item = item->FirstChild;
        while (item->NextSibling)
            item = item->NextSibling;
    }
    return item;
}

namespace
{

// The outermost collapsed ancestor: everything below it is hidden.
TTreeItem *HidingAncestor(const TTreeItem *Item)
{
    TTreeItem *hiding = nullptr;
    for (TTreeItem *item = Item->Parent; item; item = item->Parent)
        if (!item->Expanded())
            hiding = item;
    return hiding;
}

} // namespace

TTreeItem *TTreeItems::NextVisible(const TTreeItem *Item) const
{
    TTreeItem *item = GetNext(Item);
    // Skip whole hidden subtrees instead of testing every item in them.
    while (item)
    {
        TTreeItem *hiding = HidingAncestor(item);
        if (!hiding)
            return item;
        item = NextAfterSubtree(hiding);
    }
    return nullptr;
}

TTreeItem *TTreeItems::PrevVisible(const TTreeItem *Item) const
{
    TTreeItem *item = GetPrev(Item);
    while (item)
    {
        TTreeItem *hiding = HidingAncestor(item);
        if (!hiding)
            return item;
        // Everything between the hiding ancestor and this item is hidden too.
        item = hiding;
    }
    return nullptr;
}

TTreeItem *TTreeItems::FindNames(const TTreeItem *Parent, const std::vector<AnsiString> &Names,
                                 size_t From) const
{
    if (const TChildIndex *index = ChildIndex(Parent); index && index->Unique)
    {
        const auto found = index->Keys.find(NameKey(Names[From]));
        if (found == index->Keys.end())
            return nullptr;
        return From + 1 == Names.size() ? found->second : FindNames(found->second, Names, From + 1);
    }
    for (TTreeItem *child = Parent->FirstChild; child; child = child->NextSibling)
    {
        if (!SameName(child->Name(), Names[From]))
            continue;
        if (From + 1 == Names.size())
            return child;
        // Sibling names are unique in a loaded tree, but a rename may have made two alike:
        // go on with the next one then.
        if (TTreeItem *found = FindNames(child, Names, From + 1))
            return found;
    }
    return nullptr;
}

TTreeItem *TTreeItems::FindPath(const AnsiString &Path) const
{
    if (!FRoot)
        return nullptr;
    const AnsiString drive = ExtractFileDrive(Path);
    if (drive.empty() || Path.size() <= drive.size() + 1)
        return FRoot;
    // Folders hang below a root named after the drive; compare whole names, one level at a
    // time, so that "C:\ab" never matches "C:\abc".
    if (FRoot->Level != 0 || !SameName(FRoot->Name(), drive) || Path[drive.size()] != '\\')
        return nullptr;
    std::vector<AnsiString> names;
    size_t start = drive.size() + 1;
    for (;;)
    {
        size_t end = Path.find('\\', start);
        AnsiString name =
            Path.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
        if (name.empty())
            return nullptr; // "C:\A\" or "C:\A\\B": no folder has an empty name
        names.push_back(name);
        if (end == AnsiString::npos)
            break;
        start = end + 1;
    }
    return FindNames(FRoot, names, 0);
}

// ---------------------------------------------------------------------------------------------
// TTreeItems: copies

TTreeItem *TTreeItems::CopyItem(TTreeItem *NewParent, const TTreeItem *Source,
                                const AnsiString &Name)
{
    if (!NewParent || !Source)
        return nullptr;
    // Copying a folder into itself would copy the growing copy again and again.
    if (NewParent == Source || NewParent->IsChildOf(Source))
        return nullptr;
    TTreeItemsUpdate update(*this);
    TTreeItem *copy = AddChild(NewParent, Name.empty() ? Source->Name() : Name);
    if (!copy)
        return nullptr;
    CopyChildren(copy, Source->FirstChild);
    return copy;
}

void TTreeItems::CopyChildren(TTreeItem *NewParent, const TTreeItem *FirstSource)
{
    if (!NewParent)
        return;
    TTreeItemsUpdate update(*this);
    for (const TTreeItem *source = FirstSource; source; source = source->NextSibling)
    {
        auto item = std::make_unique<TTreeItem>(this);
        item->SetName(source->Name());
        item->FExpanded = source->Expanded();
        TTreeItem *copy = InsertChild(NewParent, item.get());
        // A name the parent holds already keeps its own subtree; the rest of the chain is
        // still copied.
        if (!copy)
            continue;
        item.release();
        CopyChildren(copy, source->FirstChild);
    }
}

// ---------------------------------------------------------------------------------------------
// TTreeItems: the tree file

void TTreeItems::SaveToList(TStrings *List) const
{
    if (!List)
        return;
    TStringsUpdate update(*List);
    List->Clear();
    TTreeItem *item = FRoot;
    while (item)
    {
        if (!Writable(item))
        {
            item = NextAfterSubtree(item);
            continue;
        }
        List->Add(Format("%d%2d%s", item->Expanded() ? 1 : 0, item->Level, item->Name().c_str()));
        item = GetNext(item);
    }
}

TTreeItem *TTreeItems::LoadFromList(TStrings *List)
{
    TTreeItemsUpdate update(*this);
    Clear();
    if (!List)
        return nullptr;
    try
    {
        // The items on the path from the root to the last line read, with the levels their
        // lines gave. A line's parent is the nearest of them whose line level is smaller than
        // its own, so a jump of several levels is attached one level down, and the lines after
        // it still find their places.
        std::vector<std::pair<int, TTreeItem *>> path;
        for (int i = 0; i < List->Count(); ++i)
        {
            const AnsiString line = List->Strings(i);
            if (line.size() <= 3)
                continue;
            const bool expanded = StrToInt(line.substr(0, 1)) != 0;
            const int level = StrToInt(line.substr(1, 2));
            if (level < 0)
                throw Exception(InvalidFormat);
            auto item = std::make_unique<TTreeItem>(this);
            // The whole rest of the line: folder names may be as long as the file system
            // allows, and a name cut short would be another folder.
            item->SetName(line.substr(3));
            item->FExpanded = expanded;
            item->Level = level;
            if (path.empty() && !FRoot)
            {
                FRoot = item.release();
                FCount = 1;
                path.emplace_back(level, FRoot);
                continue;
            }
            while (!path.empty() && path.back().first >= level)
                path.pop_back();
            if (path.empty())
            {
                // Above the root there is nothing to climb to.
                if (level < FRoot->Level)
                    throw Exception(InvalidFormat);
                // A second line at the root's level has no place: it and the rest are left
                // out, the tree read so far is kept.
                break;
            }
            if (!InsertChild(path.back().second, item.get()))
                throw Exception(InvalidFormat);
            path.emplace_back(level, item.release());
        }
    }
    catch (const Exception &E)
    {
        Clear();
        ShowMessage(E.Message());
        return nullptr;
    }
    // The indexes served the load; later look-ups make them again for the folders they meet.
    FChildIndexes.clear();
    return FRoot;
}

bool TTreeItems::Load(TStrings *List)
{
    TTreeItemsUpdate update(*this);
    Clear();
    LoadFromList(List);
    return FRoot != nullptr;
}

bool TTreeItems::LoadFromFile(const AnsiString &FileName)
{
    if (!FileExists(FileName))
        return FRoot != nullptr;
    TStringList lines;
    try
    {
        lines.LoadFromFile(FileName);
    }
    catch (const EStreamError &E)
    {
        // Unreadable counts as damaged: the model is emptied, so the control scans the drive.
        TTreeItemsUpdate update(*this);
        Clear();
        ShowMessage(E.Message());
        return false;
    }
    return Load(&lines);
}

void TTreeItems::SaveToFile(const AnsiString &FileName) const
{
    const UINT type = TreeFileDriveType ? TreeFileDriveType(FileName) : DRIVE_UNKNOWN;
    if (type == DRIVE_REMOVABLE || type == DRIVE_CDROM)
        return;
    TStringList lines;
    SaveToList(&lines);
    lines.SaveToFile(FileName);
}
