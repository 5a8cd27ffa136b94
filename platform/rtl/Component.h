// TComponent: a named object owned by another component and freed with it.
#pragma once

#include "platform/rtl/ListError.h"
#include "platform/rtl/Persistent.h"

#include <functional>
#include <string>
#include <vector>

using TNotifyEvent = std::function<void(TObject* sender)>;

enum TComponentStateFlag : Cardinal { csLoading = 1, csDestroying = 2 };

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    Integer ComponentCount() const { return Integer(FComponents.size()); }
    // Raises EListError for an index outside 0 to ComponentCount - 1.
    TComponent* Components(Integer index) const;
    TComponent* FindComponent(const std::string& name) const;

    const std::string& Name() const { return FName; }
    virtual void SetName(const std::string& name) { FName = name; }
    Integer Tag() const { return FTag; }
    void SetTag(Integer tag) { FTag = tag; }

    // Where the component sat in the form designer; no effect at run time.
    Integer DesignLeft() const { return FDesignLeft; }
    Integer DesignTop() const { return FDesignTop; }
    void SetDesignPosition(Integer left, Integer top) { FDesignLeft = left; FDesignTop = top; }

    Cardinal ComponentState() const { return FComponentState; }
    bool IsLoading() const { return FComponentState & csLoading; }

    // The form reader's hooks: it marks a component as loading when it makes it,
    // and calls Loaded once the whole form has been read.
    void BeginLoading() { FComponentState |= csLoading; }
    virtual void Loaded() { FComponentState &= ~Cardinal(csLoading); }

    // Makes the owned component that form data names; nullptr for a class this owner does not know.
    virtual TComponent* CreateStreamedComponent(const std::string& className);

    // The handler that form data names by method name; empty when there is none.
    virtual TNotifyEvent MethodAddress(const std::string& name);

    // Streams Tag, then the design position as Left and Top (each when not 0); subclasses call
    // this first, then declare their own.
    void DefineProperties(TFiler& filer) override;

private:
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
    std::string FName;
    Integer FTag = 0;
    Integer FDesignLeft = 0;
    Integer FDesignTop = 0;
    Cardinal FComponentState = 0;
};
