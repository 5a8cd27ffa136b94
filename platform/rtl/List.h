// TList: an ordered list of references that does not own what it refers to.
#pragma once

#include "platform/rtl/ListError.h"

#include <algorithm>
#include <vector>

template <class T = void>
class TList : public TObject {
public:
    Integer Count() const { return Integer(FItems.size()); }

    // EListError "List index out of bounds (<index>)" outside 0 to Count - 1.
    T* Items(Integer index) const {
        if (index < 0 || index >= Count())
            ListIndexError(index);
        return FItems[size_t(index)];
    }

    // Appends the item, also when it is in the list already; answers its index.
    Integer Add(T* item) {
        FItems.push_back(item);
        return Count() - 1;
    }

    // The index of the first occurrence; -1 when there is none.
    Integer IndexOf(const T* item) const {
        const auto found = std::find(FItems.begin(), FItems.end(), item);
        return found == FItems.end() ? -1 : Integer(found - FItems.begin());
    }

    // Removes the first occurrence and answers its former index; -1, and no change, when absent.
    Integer Remove(const T* item) {
        const Integer index = IndexOf(item);
        if (index >= 0)
            FItems.erase(FItems.begin() + index);
        return index;
    }

private:
    std::vector<T*> FItems;
};
