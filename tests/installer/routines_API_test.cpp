#include "installer/routines_API.h"

#include <windows.h>

#include <gtest/gtest.h>

TEST(routines_API, FoldersAreWhatWindowsGives) {
    char expected[MAX_PATH];
    ASSERT_NE(GetSystemDirectoryA(expected, MAX_PATH), 0u);
    EXPECT_EQ(GetSystemDir(), expected);
    ASSERT_NE(GetWindowsDirectoryA(expected, MAX_PATH), 0u);
    EXPECT_EQ(GetWindowsDir(), expected);
    EXPECT_NE(GetWindowsDir().back(), '\\');
}
