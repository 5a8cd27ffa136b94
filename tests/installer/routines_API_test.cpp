#include "installer/routines_API.h"

#include "installer/exceptions_Zenquil.h"
#include "tests/support/MessageOf.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(routines_API, FoldersAreWhatWindowsGives) {
    char expected[MAX_PATH];
    ASSERT_NE(GetSystemDirectoryA(expected, MAX_PATH), 0u);
    EXPECT_EQ(GetSystemDir(), expected);
    ASSERT_NE(GetWindowsDirectoryA(expected, MAX_PATH), 0u);
    EXPECT_EQ(GetWindowsDir(), expected);
    EXPECT_NE(GetWindowsDir().back(), '\\');
}

namespace {

// A folder query that first answers with a size larger than the buffer it was given.
std::vector<UINT> AskedSizes;
const std::string LongFolder = "C:\\" + std::string(396, 'x');

UINT WINAPI AnswerLongFolder(LPSTR buffer, UINT size) {
    AskedSizes.push_back(size);
    // Follows the Windows convention: too small a buffer is answered with the size including the
    // terminating zero, success with the length without it. The 399 characters need 400.
    if (size <= LongFolder.size())
        return UINT(LongFolder.size() + 1);
    std::memcpy(buffer, LongFolder.c_str(), LongFolder.size() + 1);
    return UINT(LongFolder.size());
}

UINT WINAPI Refuse(LPSTR, UINT) {
    return 0;
}

} // namespace

TEST(routines_API, ALongerFolderIsAskedForAgainWithTheAnsweredSize) {
    EXPECT_EQ(AskFolder(AnswerLongFolder, "failed"), LongFolder);
    // The first call offers 261 characters, the second exactly the 3 + 396 + 1 = 400 that were
    // answered.
    EXPECT_EQ(AskedSizes, (std::vector<UINT>{261, UINT(LongFolder.size() + 1)}));
}

TEST(routines_API, ARefusedQueryRaisesTheGivenText) {
    const char* const text = "Could not retrieve the system directroy from windows";
    EXPECT_EQ(MessageOf<EAPIRoutines>([&] { AskFolder(Refuse, text); }), text);
}
