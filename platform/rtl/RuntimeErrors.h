// The run time's error classes for processor faults and heap misuse; whoever raises one
// gives its message.
#pragma once

#include "platform/rtl/Exception.h"

class EAccessViolation : public Exception {
public:
    using Exception::Exception;
};

class EStackOverflow : public Exception {
public:
    using Exception::Exception;
};

class EInvalidPointer : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public Exception {
public:
    using Exception::Exception;
};

// "Out of memory": raised by every allocation that the heap cannot serve, in place of the
// C++ library's std::bad_alloc.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception("Out of memory") {}
};
