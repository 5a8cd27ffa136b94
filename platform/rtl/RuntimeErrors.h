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
