// Root of every exception the system raises, and the run time's general error classes.
#pragma once

#include "platform/rtl/Types.h"

#include <exception>
#include <string>

class Exception : public std::exception, public TObject {
public:
    explicit Exception(std::string message, Integer helpContext = 0);

    const std::string& Message() const { return FMessage; }
    void SetMessage(std::string message) { FMessage = std::move(message); }
    Integer HelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer helpContext) { FHelpContext = helpContext; }
    // The code address of the throw that raised the error, inside the raising function
    // (every throw records it); nullptr for an error that has not been raised.
    const void* ExceptAddr() const { return FExceptAddr; }

    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    friend struct TRaiseSite;

    std::string FMessage;
    Integer FHelpContext;
    const void* FExceptAddr = nullptr;
};

// File and folder errors of the run time, with the system's error code.
class EInOutError : public Exception {
public:
    EInOutError(std::string message, Integer errorCode);
    Integer ErrorCode;
};

// A value that cannot be converted or assigned.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A value outside the range the code requires: "Range check error".
class ERangeError : public Exception {
public:
    ERangeError();
};
