/*
 * Checks when TTimer ticks, against the real clock. Ticks arrive through this thread's message
 * queue, so the tests wait in ServeMessages, which keeps dispatching, instead of sleeping. A wait
 * for a tick ends early once the tick has come; a wait for silence runs its full time.
 */
#include "platform/vcl/Timer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

namespace {

// Serves this thread's messages until done answers true or the time is up; answers done().
bool ServeMessages(DWORD ms, const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 0x20, 32 ms.
        const DWORD spent = GetTickCount() - start;
        if (spent >= ms)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    return true;
}

TEST(Timer, CountsFromTheMomentIntervalAndHandlerAreBothSet) {
    TTimer timer(nullptr);
    timer.SetInterval(300);
    // No handler: nothing counts yet.
    ServeMessages(400, [] { return false; });

    int ticks = 0;
    DWORD firstTickAfter = 0;
    const DWORD armed = GetTickCount();
    timer.SetOnTimer([&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        if (++ticks == 1)
            firstTickAfter = GetTickCount() - armed;
    });
    ASSERT_TRUE(ServeMessages(5000, [&] { return ticks >= 2; })) << "two ticks within 5 s";
    // The 50 ms below the interval allow for a coarse clock. A timer running since SetInterval
    // would tick next at 600 ms, only about 200 ms after the handler was set.
    EXPECT_GE(firstTickAfter, 250u) << "the count began before the handler was set";
}

TEST(Timer, DisabledTimerDoesNotTickUntilEnabledAgain) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(50);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    ASSERT_TRUE(ServeMessages(5000, [&] { return ticks >= 1; })) << "a tick within 5 s";

    timer.SetEnabled(false);
    // Cleared after disabling, so that earlier ticks do not count.
    ticks = 0;
    ServeMessages(300, [] { return false; });
    EXPECT_EQ(ticks, 0);

    timer.SetEnabled(true);
    EXPECT_TRUE(ServeMessages(5000, [&] { return ticks >= 1; })) << "a tick within 5 s after enabling";
}

TEST(Timer, HandlerThatDisablesItsTimerGetsNoSecondTick) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(20);
    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        timer.SetEnabled(false);
        // Messages served inside the tick bring no second one.
        ServeMessages(200, [] { return false; });
    });
    ASSERT_TRUE(ServeMessages(5000, [&] { return ticks >= 1; }));
    ServeMessages(200, [] { return false; });
    EXPECT_EQ(ticks, 1);
}

} // namespace
