/*
 * Implements component ownership, two-way free notification and a bounds-checked pointer list. An
 * owner keeps its owned components in FComponents. Each component's FFreeNotifies lists the
 * components on the other side of a notification link, and FreeNotification adds both directions
 * so either side's destruction can unlink the other. Destruction runs in a fixed order: mark the
 * component as destroying, tell its watchers, free the components it owns newest first, then leave
 * its owner. TList wraps a vector of untyped pointers and sends every index through CheckIndex, so
 * a bad index raises EListError.
 */
#include "framework/Classes.h"

#include "framework/SysUtils.h"

#include <windows.h>
#include <algorithm>

namespace
{
void Erase(std::vector<TComponent *> &v, TComponent *c)
{
    // Removes every occurrence of c, not just the first.
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
} // namespace

TComponent::TComponent(TComponent *AOwner)
{
    // Insertion runs inside the base constructor, so an owner's Notification override sees the new
    // component before its derived constructor has run.
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying_();
    // Tell the watchers first: they may still look at this component's owner or name.
    while (!FFreeNotifies.empty())
    {
        TComponent *c = FFreeNotifies.back();
        // Popping the watcher and erasing the back link before the call means the watcher's
        // Notification, through RemoveFreeNotification, finds nothing left to remove. The list
        // therefore shrinks on each pass.
        FFreeNotifies.pop_back();
        Erase(c->FFreeNotifies, this);
        c->Notification(this, opRemove);
    }
    // Owned components are freed while this one still has its owner, and only then does it leave
    // that owner.
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

TComponent *TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        throw EListError(Format("List index out of bounds (%d)", Index));
    return FComponents[Index];
}

void TComponent::Destroying_()
{
    FState.Include(TComponentStateItem::csDestroying);
}

TComponent *TComponent::FindComponent(const AnsiString &AName) const
{
    for (TComponent *c : FComponents)
        if (!AName.empty() && lstrcmpiA(c->Name.c_str(), AName.c_str()) == 0)
            return c;
    return nullptr;
}

void TComponent::BeginLoading()
{
    FState.Include(TComponentStateItem::csLoading);
}

void TComponent::EndLoading()
{
    FState.Exclude(TComponentStateItem::csLoading);
    // The flag is cleared before Loaded runs, so Loaded sees Loading() as false.
    Loaded();
}

void TComponent::Loaded()
{
}

void TComponent::Notification(TComponent *AComponent, TOperation Operation)
{
    // Both sides: an owned component that moves to another owner must not keep this one in its
    // list, or freeing it later would notify a component that may be gone by then.
    if (Operation == opRemove)
        RemoveFreeNotification(AComponent);
}

void TComponent::FreeNotification(TComponent *AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    // Both directions are checked for duplicates, so asking twice leaves a single link each way.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
        AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent *AComponent)
{
    if (!AComponent)
        return;
    Erase(FFreeNotifies, AComponent);
    Erase(AComponent->FFreeNotifies, this);
}

void TComponent::InsertComponent(TComponent *AComponent)
{
    // Moving a component first takes it from its old owner, which runs that owner's opRemove
    // Notification.
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    AComponent->FOwner = this;
    FComponents.push_back(AComponent);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent *AComponent)
{
    // The owner is notified while the component is still in its list and still names this one as
    // owner.
    Notification(AComponent, opRemove);
    Erase(FComponents, AComponent);
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty())
    {
        // Always taking the back element frees components newest first. The loop ends because each
        // child, whose owner is this component, erases itself in its destructor.
        TComponent *c = FComponents.back();
        // The child's destructor removes it from this list.
        delete c;
    }
}

// ---------------------------------------------------------------------------------------------
// TList

void TList::CheckIndex(int Index, int Limit) const
{
    // Limit is exclusive: Insert passes Count()+1 so that appending at Count() is accepted.
    if (Index < 0 || Index >= Limit)
        throw EListError(Format("List index out of bounds (%d)", Index));
}

void *TList::Items(int Index) const
{
    CheckIndex(Index, Count());
    return FItems[Index];
}

void TList::SetItems(int Index, void *Item)
{
    CheckIndex(Index, Count());
    FItems[Index] = Item;
}

int TList::Add(void *Item)
{
    FItems.push_back(Item);
    return Count() - 1;
}

void TList::Insert(int Index, void *Item)
{
    CheckIndex(Index, Count() + 1);
    FItems.insert(FItems.begin() + Index, Item);
}

void TList::Delete(int Index)
{
    CheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
}

int TList::Remove(void *Item)
{
    int index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

int TList::IndexOf(void *Item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TList::Clear()
{
    FItems.clear();
}

void TList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1, Count());
    CheckIndex(Index2, Count());
    std::swap(FItems[Index1], FItems[Index2]);
}

void TList::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex, Count());
    // Both indexes must be below Count(). Example: [A,B,C] with Move(0,2) erases A to give [B,C],
    // then inserts at 2, giving [B,C,A].
    CheckIndex(NewIndex, Count());
    void *item = FItems[CurIndex];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, item);
}

void TList::Sort(const TListSortCompare &Compare)
{
    // Compare's three-way result is turned into the strict less-than that std::stable_sort needs.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [&](void *a, void *b) { return Compare(a, b) < 0; });
}

void *TList::First() const
{
    // On an empty list Items(0) raises EListError, and Last() raises it too through Items(-1).
    return Items(0);
}

void *TList::Last() const
{
    return Items(Count() - 1);
}
