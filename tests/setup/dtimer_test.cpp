/*
 * Tests a timer that tells whether a time-out in seconds has passed and words the time left. It
 * runs against the real clock, so the checks leave room for delays.
 */
#include "setup/dtimer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

TEST(CRealTimer, NeverStartedHasExpired) {
    CRealTimer timer;
    EXPECT_TRUE(timer.Expired("x", 1000));
}

TEST(CRealTimer, WithinTheTimeOutTellsTheTimeToGo) {
    CRealTimer timer;
    timer.Start();
    EXPECT_FALSE(timer.Expired("Copying", 5));
    // The seconds to go are rounded: on a loaded machine more than half a second may pass.
    const int toGo = timer.Elapsed() <= 0.5 ? 5 : 4;
    ASSERT_LT(timer.Elapsed(), 1.5);
    EXPECT_EQ(timer.StatusText(), "Copying (Time to go   " + std::to_string(toGo) + " seconds)");
    // Any elapsed time exceeds -1, so this expires at once and sets Elapsed back to 0.
    EXPECT_TRUE(timer.Expired("", -1));
    EXPECT_EQ(timer.Elapsed(), 0);
}

TEST(CRealTimer, ExpiresOnceTheWallClockPassesTheTimeOut) {
    CRealTimer timer;
    const DWORD start = GetTickCount();
    timer.Start();
    while (!timer.Expired("", 1))
        ASSERT_LT(GetTickCount() - start, 5000u) << "awaited the 1 s time-out for 5 s";
    // 950 instead of 1000 allows for the coarse steps of GetTickCount.
    EXPECT_GE(GetTickCount() - start, 950u);
    EXPECT_EQ(timer.Elapsed(), 0);
    EXPECT_TRUE(timer.Expired("", 1)) << "the start stays where it was";
}
