/*
 * Tests how an exception becomes an error code, how the address of a raise becomes text, and how
 * EhxInOutError objects are built, copied and cleared. The code mapping works on objects that are
 * made but not thrown, while the address tests really throw, because the text is empty outside a
 * handler. The two raising functions publish the place of their throw through globals, which the
 * test compares with the address parsed back from the text.
 */
#include "setup/dExcept.h"
#include "setup/dwinexec.h"

#include "platform/rtl/Collection.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/RuntimeErrors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <cstdio>

TEST(MapExceptionCode, AnswersTheCodeOfEachErrorKind) {
    struct Case {
        const char* kind;
        std::function<std::unique_ptr<Exception>()> make;
        Integer code;
    };
    // The unique_ptr to the base class keeps the dynamic type that decides the code. The first two
    // kinds carry their own number (32 and 7), others have a fixed one, such as 200 for
    // EZeroDivide, and a plain Exception or an ERangeError gives -4011.
    const Case cases[] = {
        {"EInOutError", [] { return std::make_unique<EInOutError>("io", 32); }, 32},
        {"EhxInOutError", [] { return std::make_unique<EhxInOutError>(EhxInOutError::CreateCode("io", 7)); }, 7},
        {"EAccessViolation", [] { return std::make_unique<EAccessViolation>("av"); }, 216},
        {"EStackOverflow", [] { return std::make_unique<EStackOverflow>("so"); }, 202},
        {"EInvalidPointer", [] { return std::make_unique<EInvalidPointer>("ip"); }, 204},
        {"EListError", [] { return std::make_unique<EListError>("le"); }, 213},
        {"EZeroDivide", [] { return std::make_unique<EZeroDivide>("zd"); }, 200},
        {"EFCreateError", [] { return std::make_unique<EFCreateError>("fc"); }, 5},
        {"Exception", [] { return std::make_unique<Exception>("plain"); }, -4011},
        {"ERangeError", [] { return std::make_unique<ERangeError>(); }, -4011},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapExceptionCode(c.make().get()), c.code) << c.kind;
    // A null pointer gives the same code as a plain Exception.
    EXPECT_EQ(MapExceptionCode(nullptr), -4011);
}

TEST(ExceptAddrText, EmptyOutsideAHandlerAndTheRaiseAddressInside) {
    EXPECT_EQ(ExceptAddrText(), "");
    try {
        throw Exception("raised");
    } catch (const Exception& e) {
        // The expected text comes from the exception's own address, in lower-case hex without
        // padding: 0x401A2C reads "(Addr : 401a2c)".
        char expected[32];
        std::snprintf(expected, sizeof expected, "(Addr : %x)",
                      unsigned(reinterpret_cast<uintptr_t>(e.ExceptAddr())));
        EXPECT_NE(e.ExceptAddr(), nullptr);
        EXPECT_EQ(ExceptAddrText(), expected);
        // An error made while another is being handled takes the address of the handled one,
        // though it is not thrown itself.
        EXPECT_EQ(EhxInOutError("made in a handler").AddrText, expected);
    }
    EXPECT_EQ(EhxInOutError("made outside").AddrText, "");
}

// Two raising functions; each marks where its throw begins. The errors' constructors are out
// of line, as the run time's are.
const void* HereStart = nullptr;
const void* ThereStart = nullptr;

[[gnu::noinline]] void RaiseHere() {
    // The label's address, a GNU extension, is stored before the throw runs, so it is a lower
    // bound for the raise address.
    HereStart = &&raise;
raise:
    throw EReadError();
}

[[gnu::noinline]] void RaiseThere() {
    ThereStart = &&raise;
raise:
    throw ERangeError();
}

// Returns the address read back from the text while the handler is still active. If raise throws
// nothing the result is 0, which then fails the lower bound in the test.
uintptr_t RaisedAt(void (*raise)()) {
    try {
        raise();
    } catch (const Exception&) {
        unsigned addr = 0;
        EXPECT_EQ(std::sscanf(ExceptAddrText().c_str(), "(Addr : %x)", &addr), 1) << ExceptAddrText();
        return addr;
    }
    return 0;
}

TEST(ExceptAddrText, EachRaiseSiteGivesItsOwnAddressInsideTheRaisingFunction) {
    const uintptr_t here = RaisedAt(RaiseHere);
    const uintptr_t there = RaisedAt(RaiseThere);
    EXPECT_NE(here, there);
    for (auto [addr, start] : {std::pair{here, HereStart}, std::pair{there, ThereStart}}) {
        const uintptr_t from = reinterpret_cast<uintptr_t>(start);
        // With a throw that begins at 0x401000, addresses from 0x401001 to 0x40107F pass.
        EXPECT_GT(addr, from);
        EXPECT_LT(addr, from + 128) << "the address lies beyond the throw";
    }
}

TEST(EhxInOutError, NamedConstructorsFillTheirFields) {
    const EExecute e = EhxInOutError::CreateOp<EExecute>(2, "Unable to execute command", "cmd x", "Here()");
    EXPECT_EQ(e.Message(), "Unable to execute command");
    EXPECT_EQ(e.ErrorCode, 2);
    EXPECT_EQ(e.Subject, "cmd x");
    EXPECT_EQ(e.Where, "Here()");
    EXPECT_EQ(e.Detail, "");
    EXPECT_EQ(e.Info, 0);
    EXPECT_EQ(e.AddrText, "");

    const EhxInOutError w = EhxInOutError::CreateWhere("W()", "msg", 9);
    EXPECT_EQ(w.Where, "W()");
    EXPECT_EQ(w.ErrorCode, 9);
    EXPECT_EQ(w.Subject, "");
}

TEST(EhxInOutError, CreateFromCopiesAllButDetail) {
    EhxInOutError inner = EhxInOutError::CreateOp(5, "Closing file", "a.txt", "Inner()");
    // Detail is filled so that the empty Detail of the copy shows it was dropped, not merely
    // unset.
    inner.Detail = "Closing file";
    inner.Info = 42;
    inner.AddrText = "(Addr : 1234)";
    inner.SetHelpContext(17);

    const EhxInOutError copy = EhxInOutError::CreateFrom(inner);
    EXPECT_EQ(copy.Message(), "Closing file");
    EXPECT_EQ(copy.ErrorCode, 5);
    EXPECT_EQ(copy.Where, "Inner()");
    EXPECT_EQ(copy.Info, 42);
    EXPECT_EQ(copy.Subject, "a.txt");
    EXPECT_EQ(copy.AddrText, "(Addr : 1234)");
    EXPECT_EQ(copy.HelpContext(), 17);
    EXPECT_EQ(copy.Detail, "");

    // Place and detail come from the arguments, the subject still from inner.
    const EhxInOutError wrapped = EhxInOutError::CreateFromWhere(inner, "Outer()", "Doing it");
    EXPECT_EQ(wrapped.Where, "Outer()");
    EXPECT_EQ(wrapped.Detail, "Doing it");
    EXPECT_EQ(wrapped.Subject, "a.txt");
}

TEST(EhxInOutError, CreateFromOtherErrorsKeepsMessageAndMapsCode) {
    const EhxInOutError fromInOut = EhxInOutError::CreateFrom(EInOutError("disk", 32));
    EXPECT_EQ(fromInOut.Message(), "disk");
    EXPECT_EQ(fromInOut.ErrorCode, 32);

    // The 3 reaches neither the code nor the help context of the new error.
    Exception plain("plain", 3);
    const EhxInOutError fromPlain = EhxInOutError::CreateFrom(plain);
    EXPECT_EQ(fromPlain.Message(), "plain");
    EXPECT_EQ(fromPlain.ErrorCode, -4011);
    EXPECT_EQ(fromPlain.HelpContext(), 0);

    EXPECT_EQ(EhxInOutError::CreateFrom(EListError("List index out of bounds (3)")).ErrorCode, 213);
}

TEST(EhxInOutError, ClearInfoEmptiesEveryInfoField) {
    EhxInOutError e = EhxInOutError::CreateOp(5, "m", "s", "w()");
    e.Detail = std::string("d");
    e.Info = 1;
    e.AddrText = "(Addr : 1)";
    e.ClearInfo();
    EXPECT_EQ(e.Info, 0);
    EXPECT_EQ(e.Where, "");
    EXPECT_EQ(e.Subject, "");
    EXPECT_EQ(e.Detail, "");
    EXPECT_EQ(e.AddrText, "");
    // Message and code do not count as info, so they survive.
    EXPECT_EQ(e.Message(), "m");
    EXPECT_EQ(e.ErrorCode, 5);
}
