// TCollection and TCollectionItem: an owned, ordered list of items made through the collection.
#pragma once

#include "platform/rtl/ListError.h"
#include "platform/rtl/Persistent.h"

#include <functional>
#include <vector>

class TCollection;

class TCollectionItem : public TPersistent {
public:
    explicit TCollectionItem(TCollection* collection) : FCollection(collection) {}
    // Leaves the collection unless a subclass has already done so.
    ~TCollectionItem() override;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    TCollection* Collection() const { return FCollection; }
    Integer Index() const;
    std::string ClassName() const override { return "TCollectionItem"; }

    virtual std::string GetDisplayName() const { return ClassName(); }
    virtual void SetDisplayName(const std::string& name);

protected:
    // An item's owner is its collection.
    virtual TPersistent* GetOwner() const;
    // Leaves the collection now; a destructor that must act after leaving calls this first.
    void LeaveCollection();
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* FCollection;
};

class TCollection : public TPersistent {
public:
    using TItemFactory = std::function<TCollectionItem*(TCollection*)>;

    explicit TCollection(TItemFactory itemClass) : FItemClass(std::move(itemClass)) {}
    // Frees the items from the last to the first.
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    std::string ClassName() const override { return "TCollection"; }

    // Makes an item of the collection's item class; it enters the collection and SetItemName names it.
    TCollectionItem* Add();
    void Clear();
    void Delete(Integer index);
    Integer Count() const { return Integer(FItems.size()); }
    // Raises EListError for an index outside 0 to Count - 1.
    TCollectionItem* Items(Integer index) const;

    // Empties this collection, then adds one item for each of the source's, assigned from it.
    void Assign(TPersistent* source) override;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    virtual TPersistent* GetOwner() const { return nullptr; }

protected:
    // Called for every inserted item; the default does nothing.
    virtual void SetItemName(TCollectionItem* item);
    // Called after a change, with the item or nullptr for the whole collection.
    virtual void Update(TCollectionItem* item);
    void Changed();

private:
    friend class TCollectionItem;
    void RemoveItem(TCollectionItem* item);

    TItemFactory FItemClass;
    std::vector<TCollectionItem*> FItems;
    Integer FUpdateCount = 0;
};
