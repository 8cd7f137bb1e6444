// The object model: TObject, TComponent with ownership and free notification, event closures,
// small set types and TList. String lists live in StringList.h, threads in Threads.h.
//
// Lifetime rule: a component is freed by its owner (or by whoever made it without an owner).
// Freeing a component frees the components it owns and tells every component that asked
// for a free notification, so that no one keeps a dangling pointer to it.
#pragma once

#include "framework/Types.h"

#include <functional>
#include <initializer_list>
#include <vector>

class TObject
{
  public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
};

// Events are closures with the sender first; results come back through reference parameters.
// An event is "assigned" when the std::function is not empty; assigning nullptr clears it.
using TNotifyEvent = std::function<void(TObject *Sender)>;

// A small set over an enumeration whose values are below 32.
template <class E> class TSet
{
  public:
    TSet() = default;
    TSet(std::initializer_list<E> items)
    {
        for (E e : items)
            Include(e);
    }
    bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    TSet &Include(E e)
    {
        bits_ |= Bit(e);
        return *this;
    }
    TSet &Exclude(E e)
    {
        bits_ &= ~Bit(e);
        return *this;
    }
    TSet &operator<<(E e) { return Include(e); }
    TSet &operator>>(E e) { return Exclude(e); }
    bool Empty() const { return bits_ == 0; }
    friend TSet operator+(TSet a, TSet b) { return FromBits(a.bits_ | b.bits_); }
    friend TSet operator-(TSet a, TSet b) { return FromBits(a.bits_ & ~b.bits_); }
    friend TSet operator*(TSet a, TSet b) { return FromBits(a.bits_ & b.bits_); }
    friend bool operator==(TSet a, TSet b) { return a.bits_ == b.bits_; }
    unsigned Bits() const { return bits_; }
    static TSet FromBits(unsigned b)
    {
        TSet s;
        s.bits_ = b;
        return s;
    }

  private:
    static unsigned Bit(E e) { return 1u << static_cast<unsigned>(e); }
    unsigned bits_ = 0;
};

enum class TComponentStateItem
{
    csLoading,
    csDestroying
};
using TComponentState = TSet<TComponentStateItem>;
enum TOperation
{
    opInsert,
    opRemove
};

class TComponent : public TObject
{
  public:
    explicit TComponent(TComponent *AOwner);
    ~TComponent() override;

    TComponent *Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    // Raises EListError for an index out of range.
    TComponent *Components(int Index) const;
    // The owned component with this name (compared without case), or nullptr.
    TComponent *FindComponent(const AnsiString &AName) const;

    AnsiString Name;
    int Tag = 0;

    TComponentState ComponentState() const { return FState; }
    // Loading bracket: a component being set up in bulk defers work until Loaded.
    void BeginLoading();
    void EndLoading(); // clears the loading state and calls Loaded
    bool Loading() const { return FState.Contains(TComponentStateItem::csLoading); }
    bool Destroying() const { return FState.Contains(TComponentStateItem::csDestroying); }

    // Asks to be told (through Notification with opRemove) when AComponent is freed.
    void FreeNotification(TComponent *AComponent);
    void RemoveFreeNotification(TComponent *AComponent);

    void InsertComponent(TComponent *AComponent);
    void RemoveComponent(TComponent *AComponent);
    // Frees every owned component, newest first.
    void DestroyComponents();

  protected:
    virtual void Loaded();
    // AComponent was inserted into or is being removed from this owner, or one that this
    // component watches is being freed. The base ends the free notification between the two on
    // opRemove (both ways): an override must call it.
    virtual void Notification(TComponent *AComponent, TOperation Operation);
    // Called at the start of destruction, while the object is still whole.
    void Destroying_();

  private:
    TComponent *FOwner = nullptr;
    std::vector<TComponent *> FComponents;
    std::vector<TComponent *> FFreeNotifies;
    TComponentState FState;
};

// A list of untyped pointers. The list never owns what its items point to.
// Every index outside 0..Count()-1 (0..Count() for Insert) raises EListError.
class TList : public TObject
{
  public:
    // <0 when Item1 comes before Item2, 0 when equal, >0 after.
    using TListSortCompare = std::function<int(void *Item1, void *Item2)>;

    int Count() const { return static_cast<int>(FItems.size()); }
    void *Items(int Index) const;
    void SetItems(int Index, void *Item);

    int Add(void *Item); // returns the new item's index
    void Insert(int Index, void *Item);
    void Delete(int Index);
    // Removes the first occurrence; its former index, or -1 when the item is not in the list.
    int Remove(void *Item);
    int IndexOf(void *Item) const; // -1 when missing
    void Clear();
    void Exchange(int Index1, int Index2);
    // Takes the item at CurIndex out and puts it back so that it ends up at NewIndex.
    void Move(int CurIndex, int NewIndex);
    // Stable: items that compare equal keep their order.
    void Sort(const TListSortCompare &Compare);
    void *First() const; // raises EListError on an empty list
    void *Last() const;

  private:
    void CheckIndex(int Index, int Limit) const;
    std::vector<void *> FItems;
};
