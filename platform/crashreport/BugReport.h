// The bug report: what a developer needs to find a fault, as text.
#pragma once

#include "platform/rtl/Types.h"

#include <string>

struct _EXCEPTION_POINTERS;

namespace BugReport {

// Every report begins with this text, at the start of a line; the report file finds its
// reports by it.
inline constexpr char FirstLineStart[] = "date/time         : ";

// What is known of the fault when it is reported.
struct TFault {
    std::string ClassName;
    std::string Message;
    // Where the exception was raised; nullptr when that is not known.
    const void* Address = nullptr;
    Cardinal ThreadId = 0;
    bool MainThread = false;
    // The faulting thread's stack from its top to its base; it is scanned for return addresses
    // while the thread is held.
    const void* StackTop = nullptr;
    const void* StackBase = nullptr;
};

// A structured exception as a fault: its class and message from its code, its address, the
// stack from the context; the thread is left for the caller to fill in.
TFault StructuredFault(const _EXCEPTION_POINTERS& pointers);

// The report of the fault, lines ending in CR LF: date and time, program path and version,
// exception class, message and address, thread, operating-system version, the call stack as
// module + offset and the loaded modules with their base addresses.
std::string Make(const TFault& fault);

} // namespace BugReport
