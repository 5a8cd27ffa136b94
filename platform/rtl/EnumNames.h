// TEnumNames: the names of an enumeration's values, in the order of their ordinals, as form data
// stores them; the one checked way between a value and its name.
#pragma once

#include "platform/rtl/Exception.h"
#include "platform/rtl/Stream.h"

#include <cstddef>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

// TEntry is a name, or a table entry whose Name member is the name.
template <class TEnum, class TEntry = const char*>
class TEnumNames {
public:
    template <size_t N>
    constexpr explicit TEnumNames(const TEntry (&entries)[N]) : FEntries(entries) {}

    // The value of a name; EReadError "Invalid property value" for a name not in the table.
    TEnum ValueOf(const std::string& name) const {
        for (size_t i = 0; i < FEntries.size(); ++i)
            if (name == NameOfEntry(FEntries[i]))
                return TEnum(i);
        throw EReadError("Invalid property value");
    }

    // The name of a value; ERangeError for a value outside the table.
    const char* NameOf(TEnum value) const { return NameOfEntry(EntryOf(value)); }

    // The table's entry of a value; ERangeError for a value outside the table.
    const TEntry& EntryOf(TEnum value) const {
        const auto ordinal = static_cast<std::underlying_type_t<TEnum>>(value);
        if (!std::in_range<size_t>(ordinal) || size_t(ordinal) >= FEntries.size())
            throw ERangeError();
        return FEntries[size_t(ordinal)];
    }

private:
    static const char* NameOfEntry(const TEntry& entry) {
        if constexpr (std::is_same_v<TEntry, const char*>)
            return entry;
        else
            return entry.Name;
    }

    std::span<const TEntry> FEntries;
};
