// The error of every list of the run time: an index outside the list.
#pragma once

#include "platform/rtl/Exception.h"

#include <string>

// "List index out of bounds (<index>)"
class EListError : public Exception {
public:
    using Exception::Exception;
};

[[noreturn]] inline void ListIndexError(Integer index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}
