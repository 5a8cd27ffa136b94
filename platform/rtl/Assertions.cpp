#include "platform/rtl/Assertions.h"

#include "platform/rtl/Strings.h"

namespace {

// Made on first use, empty until a unit installs a hook.
TAssertErrorProc& AssertErrorProc() {
    static TAssertErrorProc proc;
    return proc;
}

} // namespace

TAssertErrorProc SetAssertErrorProc(TAssertErrorProc Proc) {
    TAssertErrorProc previous = std::move(AssertErrorProc());
    AssertErrorProc() = std::move(Proc);
    return previous;
}

void Assert(bool Condition, const std::string& Message, std::source_location Where) {
    if (Condition)
        return;
    const Integer line = Integer(Where.line());
    // A copy: the hook may install another while it runs.
    if (const TAssertErrorProc proc = AssertErrorProc())
        proc(Message, Where.file_name(), line);
    else
        throw EAssertionFailed(AssertionFailedText(Message, Where.file_name(), line));
}

std::string AssertionFailedText(const std::string& Message, const std::string& FileName, Integer LineNumber) {
    return (Message.empty() ? std::string("Assertion failed") : Message) + " (" + FileName + ", line " +
           IntToStr(LineNumber) + ")";
}
