#include "platform/rtl/Exception.h"

#include <typeinfo>

Exception::Exception(std::string message, Integer helpContext)
    : FMessage(std::move(message)), FHelpContext(helpContext) {}

struct TRaiseSite {
    static void Record(Exception& error, const void* site) { error.FExceptAddr = site; }
};

// Every throw of the program comes through here (the linker's --wrap=__cxa_throw), so an error
// of the hierarchy learns the address of the throw itself: a constructor cannot know it, since
// it runs nested in the constructors of the subclasses.
extern "C" [[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destroy)(void*));

extern "C" [[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type, void (*destroy)(void*)) {
    void* error = object;
    if (typeid(Exception).__do_catch(type, &error, 1))
        // One byte back: the call may be the last instruction of the raising function.
        TRaiseSite::Record(*static_cast<Exception*>(error), static_cast<const char*>(__builtin_return_address(0)) - 1);
    __real___cxa_throw(object, type, destroy);
}

EInOutError::EInOutError(std::string message, Integer errorCode)
    : Exception(std::move(message)), ErrorCode(errorCode) {}

ERangeError::ERangeError() : Exception("Range check error") {}
