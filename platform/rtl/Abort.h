// The silent abort: an exception that ends an operation without an error message.
#pragma once

#include "platform/rtl/Exception.h"

// "Operation aborted"
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

[[noreturn]] inline void Abort() {
    throw EAbort();
}
