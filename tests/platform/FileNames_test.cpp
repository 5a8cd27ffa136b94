/*
 * Checks which part of a path counts as its drive, and that the current folder is reported as it
 * was set through Windows.
 */
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"

#include <windows.h>

#include <gtest/gtest.h>

TEST(FileNames, ExtractFileDriveTakesADriveLetterOrAShare) {
    // For a share the result stops before the backslash that follows the share name. A server name
    // alone comes back whole, and a path with neither drive nor server gives an empty string.
    const struct {
        const char* Path;
        const char* Drive;
    } cases[] = {
        {"C:\\Setup", "C:"},
        {"C:", "C:"},
        {"e:\\work\\x.txt", "e:"},
        {"\\\\server\\share\\dir", "\\\\server\\share"},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"\\\\server\\share", "\\\\server\\share"},
        {"\\\\server", "\\\\server"},
        {"\\dir\\file", ""},
        {"dir\\file", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractFileDrive(c.Path), c.Drive) << c.Path;
}

TEST(FileNames, TheCurrentFolderIsWhatWindowsWasGiven) {
    const std::string saved = GetCurrentDir();
    char windows[MAX_PATH];
    ASSERT_NE(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(windows));
    EXPECT_EQ(CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, GetCurrentDir().c_str(), -1, windows, -1),
              CSTR_EQUAL);
    // The current folder belongs to the whole process, so it is put back for the tests that run
    // after this one.
    ASSERT_TRUE(SetCurrentDirectoryA(saved.c_str()));
    EXPECT_EQ(GetCurrentDir(), saved);
}
