// The error of every list of the run time: an index outside the list (EListError, Exception.h).
#pragma once

#include "platform/rtl/Exception.h"

#include <string>

[[noreturn]] inline void ListIndexError(Integer index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}
