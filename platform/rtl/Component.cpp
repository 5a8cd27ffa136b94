/*
 * Keeps the ownership tree: a component enters its owner's list when made and leaves it when
 * destroyed, and destroying an owner destroys what it owns. The streaming hooks here are defaults
 * for subclasses to override.
 */
#include "platform/rtl/Component.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : FOwner(owner) {
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    // Set before the owned components go, so they can see that their owner is being destroyed.
    FComponentState |= csDestroying;
    // Owned components go from the last to the first.
    while (!FComponents.empty())
        delete FComponents.back();
    // Leaving the owner's list is also what lets the owner's own freeing loop end.
    if (FOwner)
        std::erase(FOwner->FComponents, this);
}

TComponent* TComponent::Components(Integer index) const {
    if (index < 0 || index >= ComponentCount())
        ListIndexError(index);
    return FComponents[size_t(index)];
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    // Looks at directly owned components only, and the first match wins.
    for (TComponent* c : FComponents)
        if (CompareText(c->Name(), name) == 0)
            return c;
    return nullptr;
}

TComponent* TComponent::CreateStreamedComponent(const std::string&) {
    return nullptr;
}

TNotifyEvent TComponent::MethodAddress(const std::string&) {
    return {};
}

void TComponent::DefineProperties(TFiler& filer) {
    filer.DefineValue("Tag", FTag, FTag != 0);
    filer.DefineValue("Left", FDesignLeft, FDesignLeft != 0);
    filer.DefineValue("Top", FDesignTop, FDesignTop != 0);
}
