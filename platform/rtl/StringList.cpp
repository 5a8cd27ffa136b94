/*
 * Implements appending and copying through the list's own virtual methods, and a vector-backed
 * list that checks an index before it touches the vector.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/ListError.h"

Integer TStrings::Add(const std::string& s) {
    const Integer index = Count();
    Insert(index, s);
    return index;
}

void TStrings::Assign(TPersistent* source) {
    auto* strings = dynamic_cast<TStrings*>(source);
    if (!strings) {
        TPersistent::Assign(source);
        return;
    }
    // Without this, Clear would empty the source as well.
    if (strings == this)
        return;
    Clear();
    for (Integer i = 0; i < strings->Count(); ++i)
        Add(strings->Strings(i));
}

void TStringList::CheckIndex(Integer index, Integer limit) const {
    if (index < 0 || index > limit)
        ListIndexError(index);
}

const std::string& TStringList::Strings(Integer index) const {
    CheckIndex(index, Count() - 1);
    return FItems[size_t(index)];
}

void TStringList::Insert(Integer index, const std::string& s) {
    // Count itself is allowed here, which is how Add appends; Strings and Delete stop at Count -
    // 1, so an empty list refuses every index there.
    CheckIndex(index, Count());
    FItems.insert(FItems.begin() + index, s);
}

void TStringList::Delete(Integer index) {
    CheckIndex(index, Count() - 1);
    FItems.erase(FItems.begin() + index);
}
