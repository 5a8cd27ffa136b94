/*
 * Checks the closing of Windows handles, with its silent and its raising way to fail, and the file
 * masks that are filled at start-up and emptied at shut-down.
 */
#include "setup/dFilfunL.h"

#include <gtest/gtest.h>

#include <windows.h>

TEST(CloseHandleLE, ZeroHandleDoesNothing) {
    EXPECT_NO_THROW(CloseHandleLE(nullptr, false));
}

TEST(CloseHandleLE, ClosesAnOpenHandle) {
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    CloseHandleLE(event, false);
    DWORD flags = 0;
    // Windows refuses to describe a closed handle, so this failure shows that the close took
    // place.
    EXPECT_FALSE(GetHandleInformation(event, &flags));
}

TEST(CloseHandleLE, AFailedCloseRaisesUnlessTold) {
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Closing the event here makes both later calls fail: true keeps the failure quiet, false
    // turns it into ECreateFileL.
    ASSERT_TRUE(CloseHandle(event));
    EXPECT_NO_THROW(CloseHandleLE(event, true));
    try {
        CloseHandleLE(event, false);
        FAIL() << "closing a closed handle raised nothing";
    } catch (const ECreateFileL& e) {
        EXPECT_EQ(e.Message(), "Closing file");
        EXPECT_EQ(e.ErrorCode, Integer(ERROR_INVALID_HANDLE));
        EXPECT_EQ(e.Where, "CloseHandleLE()");
        EXPECT_EQ(e.Detail, "Closing file");
        EXPECT_EQ(e.Subject, "");
    }
}

TEST(FileMasks, StartUpFillsThemAndShutDownEmptiesThem) {
    dFilfunL::Initialize();
    EXPECT_EQ(Mask83, "????????.???");
    EXPECT_EQ(Mask84, "????????.????");
    EXPECT_EQ(Mask4, "????");
    EXPECT_EQ(Mask21, std::string(21, '?'));
    EXPECT_TRUE(MasksReady);
    dFilfunL::Finalize();
    EXPECT_EQ(Mask83 + Mask84 + Mask4 + Mask21, "");
}
