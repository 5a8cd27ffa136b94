#include "platform/rtl/Exception.h"

Exception::Exception(std::string message, Integer helpContext)
    : FMessage(std::move(message)), FHelpContext(helpContext),
      FExceptAddr(__builtin_return_address(0)) {}

EInOutError::EInOutError(std::string message, Integer errorCode)
    : Exception(std::move(message)), ErrorCode(errorCode) {}

ERangeError::ERangeError() : Exception("Range check error") {}
