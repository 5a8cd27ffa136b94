#include "platform/rtl/Exception.h"

Exception::Exception(std::string message, Integer helpContext)
    : FMessage(std::move(message)), FHelpContext(helpContext) {}

EInOutError::EInOutError(std::string message, Integer errorCode)
    : Exception(std::move(message)), ErrorCode(errorCode) {}

ERangeError::ERangeError() : Exception("Range check error") {}
