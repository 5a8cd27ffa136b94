/*
 * Keeps a collection and its items in step: an item takes itself off the list when it is
 * destroyed, and the collection frees items by deleting them. Changes are reported through Update,
 * which is held back while the update count is above zero.
 */
#include "platform/rtl/Collection.h"

#include <algorithm>

TCollectionItem::~TCollectionItem() {
    LeaveCollection();
}

Integer TCollectionItem::Index() const {
    if (!FCollection)
        return -1;
    const auto& items = FCollection->FItems;
    // A search from the front, so the cost grows with the position.
    return Integer(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetDisplayName(const std::string&) {
    Changed(false);
}

TPersistent* TCollectionItem::GetOwner() const {
    return FCollection;
}

void TCollectionItem::LeaveCollection() {
    if (FCollection) {
        // The pointer is kept aside because the item's own is cleared before the report; by then
        // the item is off the list and its Index is -1. A second call finds no collection and does
        // nothing.
        TCollection* collection = FCollection;
        collection->RemoveItem(this);
        FCollection = nullptr;
        collection->Changed();
    }
}

void TCollectionItem::Changed(bool allItems) {
    if (FCollection && FCollection->FUpdateCount == 0)
        FCollection->Update(allItems ? nullptr : this);
}

TCollection::~TCollection() {
    FUpdateCount = 1; // no Update calls while tearing down
    // The loop ends because each item's destructor removes it from FItems.
    while (!FItems.empty())
        delete FItems.back();
}

TCollectionItem* TCollection::Add() {
    TCollectionItem* item = FItemClass(this);
    item->FCollection = this;
    FItems.push_back(item);
    SetItemName(item);
    Changed();
    return item;
}

void TCollection::Clear() {
    if (FItems.empty())
        return;
    // Holds the reports back so that freeing many items gives one Update, not one for each.
    BeginUpdate();
    while (!FItems.empty())
        delete FItems.back();
    EndUpdate();
}

void TCollection::Delete(Integer index) {
    // Items raises for a bad index before anything is freed.
    delete Items(index);
}

TCollectionItem* TCollection::Items(Integer index) const {
    if (index < 0 || index >= Count())
        ListIndexError(index);
    return FItems[size_t(index)];
}

void TCollection::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TCollection*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* item : other->FItems)
            Add()->Assign(item);
    } catch (...) {
        // Keeps the count balanced when an item's Assign raises; otherwise Update would stay held
        // back. Items added so far remain.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::EndUpdate() {
    // With nested calls only the outermost one reports.
    if (--FUpdateCount == 0)
        Changed();
}

void TCollection::SetItemName(TCollectionItem*) {}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed() {
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollection::RemoveItem(TCollectionItem* item) {
    std::erase(FItems, item);
}
