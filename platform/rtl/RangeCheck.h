// Explicit range checks of the system's own code.
#pragma once

#include "platform/rtl/Exception.h"

#include <limits>
#include <utility>

// The value as a T; a value outside T's range raises ERangeError.
template <class T, class V>
T RangeChecked(V value) {
    static_assert(std::numeric_limits<T>::is_integer && std::numeric_limits<V>::is_integer);
    if (!std::in_range<T>(value))
        throw ERangeError();
    return T(value);
}
