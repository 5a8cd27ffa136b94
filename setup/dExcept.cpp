/*
 * Describes the error being handled and carries that description into EhxInOutError. Constructing
 * one clears its fields and records the address of the current error. TakeFrom then sets the code
 * from a source error and, if that is an EhxInOutError too, copies its context, so place, subject
 * and address survive rewrapping.
 */
#include "setup/dExcept.h"

#include "platform/rtl/ListError.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RuntimeErrors.h"

#include <cstdint>
#include <exception>

std::string ExceptAddrText() {
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return "";
    // Only the run time's own errors know where they were raised.
    const void* addr = nullptr;
    // An exception_ptr gives no direct access to its object, so it is rethrown and caught again on
    // the spot; nothing leaves this function.
    try {
        std::rethrow_exception(current);
    } catch (const Exception& e) {
        addr = e.ExceptAddr();
    } catch (...) {
    }
    return Format("(Addr : %x)", {unsigned(reinterpret_cast<uintptr_t>(addr))});
}

Integer MapExceptionCode(const Exception* E) {
    // Tested first so that an error's own code wins over the fixed ones. A dynamic_cast of null
    // gives null, so a null E falls through to -4011.
    if (auto inOut = dynamic_cast<const EInOutError*>(E))
        return inOut->ErrorCode;
    if (dynamic_cast<const EAccessViolation*>(E))
        return 216;
    if (dynamic_cast<const EStackOverflow*>(E))
        return 202;
    if (dynamic_cast<const EInvalidPointer*>(E))
        return 204;
    if (dynamic_cast<const EListError*>(E))
        return 213;
    if (dynamic_cast<const EZeroDivide*>(E))
        return 200;
    if (dynamic_cast<const EFCreateError*>(E))
        return 5;
    return -4011;
}

EhxInOutError::EhxInOutError(const std::string& Msg) : EInOutError(Msg, 0) {
    ClearInfo();
    // Has to follow ClearInfo, which empties AddrText.
    AddrText = ExceptAddrText();
}

void EhxInOutError::ClearInfo() {
    Info = 0;
    Where.clear();
    Subject.clear();
    Detail.clear();
    AddrText.clear();
}

void EhxInOutError::TakeFrom(const Exception& E) {
    ErrorCode = MapExceptionCode(&E);
    if (auto hx = dynamic_cast<const EhxInOutError*>(&E)) {
        Where = hx->Where;
        Info = hx->Info;
        Subject = hx->Subject;
        // Replaces the address the constructor recorded with the one the source error carried.
        AddrText = hx->AddrText;
        SetHelpContext(hx->HelpContext());
    }
}
