/*
 * Links the boundary templates to the application object, so their header need not include
 * Application.h.
 */
#include "platform/vcl/CallbackBoundary.h"

#include "platform/vcl/Application.h"

void HandleCallbackException(std::exception_ptr error) noexcept {
    try {
        Application->HandleException(error);
    } catch (...) {
    }
}
