// The one boundary between code that Windows calls (window procedures, timer procedures) or
// that the class library calls on the application's behalf (form-creation hooks) and our own:
// nothing thrown may unwind into the system's frames, which this compiler's exceptions cannot
// cross. What the body raises goes to the application's exception handling.
#pragma once

#include <exception>
#include <type_traits>

// Hands the error to Application->HandleException; should that fail in turn, the error is
// dropped, as nothing may leave the boundary.
void HandleCallbackException(std::exception_ptr error) noexcept;

// Runs body and answers its result; when it raises, the exception is handed to
// Application->HandleException and fallback is answered.
template <class TBody, class TResult = std::invoke_result_t<TBody&>>
    requires(!std::is_void_v<TResult>)
TResult CallbackBoundary(TBody&& body, TResult fallback = TResult()) noexcept {
    try {
        return body();
    } catch (...) {
        HandleCallbackException(std::current_exception());
        return fallback;
    }
}

// The same for a body that answers nothing.
template <class TBody>
    requires std::is_void_v<std::invoke_result_t<TBody&>>
void CallbackBoundary(TBody&& body) noexcept {
    try {
        body();
    } catch (...) {
        HandleCallbackException(std::current_exception());
    }
}
