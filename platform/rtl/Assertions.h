// The run time's assertions and its assertion hook.
#pragma once

#include "platform/rtl/Exception.h"

#include <functional>
#include <source_location>
#include <string>

class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

// Called for every failed assertion with its message and the place of the Assert call. When
// it returns, the program goes on after the assertion; a hook that stops it raises.
using TAssertErrorProc =
    std::function<void(const std::string& Message, const std::string& FileName, Integer LineNumber)>;

// Installs the hook (empty: none) and answers the one it replaces.
TAssertErrorProc SetAssertErrorProc(TAssertErrorProc Proc);

// Nothing when Condition holds. Otherwise the hook is called, or without one EAssertionFailed
// is raised with AssertionFailedText.
void Assert(bool Condition, const std::string& Message = "",
            std::source_location Where = std::source_location::current());

// "<Message> (<FileName>, line <LineNumber>)", with "Assertion failed" for an empty Message.
std::string AssertionFailedText(const std::string& Message, const std::string& FileName, Integer LineNumber);
