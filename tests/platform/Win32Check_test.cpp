/*
 * Checks that Win32Check hands a good result back unchanged and, for a failed one, throws the
 * exception a given function makes from the system's error code. Both BOOL answers and owning
 * handles are tried.
 */
#include "platform/rtl/Win32Check.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Handles.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

const char Missing[] = "Z:\\no such folder\\no such file";

EInOutError ErrorOf(Cardinal code) {
    return EInOutError("failed", Integer(code));
}

} // namespace

TEST(Win32Check, AGoodAnswerPassesThrough) {
    // Any nonzero BOOL is a success and comes back as it was, not as 1.
    EXPECT_EQ(Win32Check(BOOL(7), ErrorOf), 7);
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Owners cannot be copied, so the handle is moved through the check.
    const TKernelHandle owner = Win32Check(TKernelHandle(event), ErrorOf);
    EXPECT_EQ(owner.Get(), event);
}

TEST(Win32Check, AFailureRaisesWithTheSystemsErrorCode) {
    try {
        Win32Check(DeleteFileA(Missing), ErrorOf);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ERROR_PATH_NOT_FOUND);
    }
    try {
        Win32Check(TFileHandle(CreateFileA(Missing, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)), ErrorOf);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ERROR_PATH_NOT_FOUND);
    }
}
