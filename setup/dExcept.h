// EhxInOutError: the input/output error of the launcher and of handle closing, and the
// helpers that describe an error being handled.
#pragma once

#include "platform/rtl/Exception.h"

#include <string>
#include <type_traits>

// "(Addr : <hex>)" with the address at which the error being handled was raised (0 for an
// error that is not of the run time's hierarchy); empty when no error is being handled.
std::string ExceptAddrText();

// A number for an error: an EInOutError's own code, fixed codes for the run time's faults,
// -4011 for anything else and for no error at all.
Integer MapExceptionCode(const Exception* E);

class EhxInOutError : public EInOutError {
public:
    // Create: clears the info fields and takes AddrText of the error being handled.
    explicit EhxInOutError(const std::string& Msg);

    // Info := 0; Where, Subject, Detail and AddrText emptied.
    virtual void ClearInfo();

    // The named constructors; Self is the class made (this one or a subclass).
    template <class Self = EhxInOutError>
    static Self CreateCode(const std::string& Msg, Integer Code) {
        static_assert(std::is_base_of_v<EhxInOutError, Self>);
        Self e(Msg);
        e.ErrorCode = Code;
        return e;
    }

    template <class Self = EhxInOutError>
    static Self CreateWhere(const std::string& Where, const std::string& Msg, Integer Code) {
        Self e = CreateCode<Self>(Msg, Code);
        e.Where = Where;
        return e;
    }

    template <class Self = EhxInOutError>
    static Self CreateOp(Integer Code, const std::string& Msg, const std::string& Subject,
                         const std::string& Where) {
        Self e = CreateWhere<Self>(Where, Msg, Code);
        e.Subject = Subject;
        return e;
    }

    // Keeps E's message; takes E's code (an EInOutError's own, else the mapped one) and,
    // from another EhxInOutError, Where, Info, Subject, AddrText and HelpContext but not Detail.
    template <class Self = EhxInOutError>
    static Self CreateFrom(const Exception& E) {
        static_assert(std::is_base_of_v<EhxInOutError, Self>);
        Self e(E.Message());
        e.TakeFrom(E);
        return e;
    }

    template <class Self = EhxInOutError>
    static Self CreateFromWhere(const Exception& E, const std::string& Where,
                                const std::string& Detail) {
        Self e = CreateFrom<Self>(E);
        e.Where = Where;
        e.Detail = Detail;
        return e;
    }

    std::string Where;   // the routine that raised or wrapped it, with "()"
    std::string Detail;  // the operation under way
    Integer Info = 0;
    std::string Subject; // the command line or file concerned
    std::string AddrText;

private:
    void TakeFrom(const Exception& E);
};
