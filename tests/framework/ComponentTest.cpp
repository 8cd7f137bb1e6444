#include "framework/Classes.h"
#include "framework/SysUtils.h"

#include <gtest/gtest.h>
#include <new>

namespace
{
struct Watcher : TComponent
{
    using TComponent::TComponent;
    TComponent *removed = nullptr;
    void Notification(TComponent *c, TOperation op) override
    {
        TComponent::Notification(c, op);
        if (op == opRemove)
            removed = c;
    }
};
} // namespace

TEST(Component, OwnerFreesOwnedComponents)
{
    auto *owner = new TComponent(nullptr);
    auto *child = new TComponent(owner);
    new TComponent(child);
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(child->Owner(), owner);
    delete owner; // frees child and grandchild; a leak checker would see the rest
}

TEST(Component, FreedChildLeavesItsOwner)
{
    TComponent owner(nullptr);
    auto *child = new TComponent(&owner);
    child->Name = "Child";
    EXPECT_EQ(owner.FindComponent("CHILD"), child);
    delete child;
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(owner.FindComponent("Child"), nullptr);
}

TEST(Component, FreeNotificationClearsTheUser)
{
    Watcher user(nullptr);
    auto *used = new TComponent(nullptr);
    user.FreeNotification(used);
    delete used;
    EXPECT_EQ(user.removed, used);
}

TEST(Component, ComponentsOutOfRangeRaises)
{
    TComponent owner(nullptr);
    new TComponent(&owner);
    EXPECT_THROW(owner.Components(1), EListError);
    EXPECT_THROW(owner.Components(-1), EListError);
}

TEST(Component, AComponentThatChangesOwnerForgetsTheOldOwnersNotification)
{
    // The old owner watched its child; once the child has moved on and the old owner is gone,
    // freeing the child must not notify whatever lives at the old owner's address now.
    alignas(Watcher) unsigned char place[sizeof(Watcher)];
    auto *oldOwner = new (place) Watcher(nullptr);
    auto *child = new TComponent(oldOwner);
    oldOwner->FreeNotification(child);
    TComponent newOwner(nullptr);
    newOwner.InsertComponent(child);
    oldOwner->~Watcher();
    auto *successor = new (place) Watcher(nullptr);
    delete child;
    EXPECT_EQ(successor->removed, nullptr);
    successor->~Watcher();
}
