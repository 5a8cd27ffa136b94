/*
 * Checks that start-up records the process error mode in StartErrorMode and leaves that same mode
 * in force.
 */
#include "setup/dErrMode.h"

#include <gtest/gtest.h>

#include <windows.h>

TEST(ErrorMode, IsReadAndLeftAsItWas) {
    const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    dErrMode::Initialize();
    EXPECT_EQ(StartErrorMode, Cardinal(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX));
    EXPECT_EQ(SetErrorMode(before), UINT(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX));
}
