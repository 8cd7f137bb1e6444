#include "framework/Classes.h"

#include <algorithm>
#include <windows.h>

namespace {
void Erase(std::vector<TComponent *> &v, TComponent *c)
{
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
} // namespace

TComponent::TComponent(TComponent *AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying_();
    // Tell the watchers first: they may still look at this component's owner or name.
    while (!FFreeNotifies.empty()) {
        TComponent *c = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        Erase(c->FFreeNotifies, this);
        c->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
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
    Loaded();
}

void TComponent::Loaded() {}

void TComponent::Notification(TComponent *AComponent, TOperation Operation)
{
    if (Operation == opRemove)
        Erase(FFreeNotifies, AComponent);
}

void TComponent::FreeNotification(TComponent *AComponent)
{
    if (!AComponent || AComponent == this)
        return;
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
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    AComponent->FOwner = this;
    FComponents.push_back(AComponent);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent *AComponent)
{
    Notification(AComponent, opRemove);
    Erase(FComponents, AComponent);
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent *c = FComponents.back();
        // The child's destructor removes it from this list.
        delete c;
    }
}
