/*
 * Runs the global application object against real windows and messages. An error raised in a timer
 * handler, in a callback body or handed straight to HandleException has to end in a message box or
 * in OnException and must not reach the caller. An open box holds up the test's own thread, so a
 * second thread finds and answers it, and is joined before its findings are read. The title, a
 * handler and the terminated flag live on from test to test, which makes the order of the tests
 * matter.
 */
#include "platform/vcl/Application.h"

#include "platform/rtl/Abort.h"
#include "platform/vcl/CallbackBoundary.h"
#include "platform/vcl/Timer.h"

#include "MessageBoxReader.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <vector>
#include <string>
#include <thread>

namespace {

using MessageBoxReader::AnswerOwnBox;
using MessageBoxReader::TBox;

TEST(Application, ExceptionFromATimerHandlerIsShownAndStaysOnThisSideOfTheCallback) {
    Application->Initialize();
    Application->SetTitle("Application test");
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(20);
    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        // Switched off before the throw: an open message box keeps dispatching messages, so a
        // running timer could tick again and open more boxes.
        timer.SetEnabled(false);
        throw Exception("tick failed");
    });

    TBox box;
    std::thread inspector([&] { box = AnswerOwnBox(); });
    // Ends at the first tick or after 30 seconds. The unsigned difference stays right even when
    // the tick count wraps to zero.
    for (DWORD start = GetTickCount(); ticks == 0 && GetTickCount() - start < 30000;)
        Application->HandleMessage();
    inspector.join();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(box.Caption, "Application test");
    EXPECT_EQ(box.Text, "tick failed");
}

TEST(Application, CallbackBoundaryAnswersTheBodysResultOrShowsWhatItRaised) {
    Application->Initialize();
    Application->SetTitle("Boundary test");
    EXPECT_EQ(CallbackBoundary([] { return 5; }, -1), 5);

    TBox box;
    std::thread inspector([&] { box = AnswerOwnBox(); });
    // Not of our hierarchy: it is shown all the same, and the fallback is answered.
    const int answer = CallbackBoundary([]() -> int { throw std::runtime_error("foreign"); }, -1);
    inspector.join();
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(box.Caption, "Boundary test");
    EXPECT_EQ(box.Text, "foreign");
}

// The silent abort reaches the application's handling and shows nothing; the next error does.
TEST(Application, SilentAbortShowsNothing) {
    Application->Initialize();
    std::vector<std::string> shown;
    std::atomic<bool> done = false;
    std::thread inspector([&] {
        // Polls every 20 ms. The last box is remembered because it may still be closing at the
        // next look and would be recorded twice.
        for (HWND last = nullptr; !done; Sleep(20))
            if (HWND box = MessageBoxReader::ShownBoxOf(GetCurrentProcessId()); box && box != last) {
                shown.push_back(MessageBoxReader::BoxText(box));
                MessageBoxReader::PressOk(box);
                last = box;
            }
    });
    Application->HandleException(std::make_exception_ptr(EAbort()));
    Application->HandleException(std::make_exception_ptr(Exception("shown")));
    // Set only after both calls have returned. The second returns once its box is answered, and
    // the text is recorded before OK is pressed, so "shown" cannot be missed.
    done = true;
    inspector.join();
    EXPECT_EQ(shown, std::vector<std::string>{"shown"});

    // Nor does it reach a handler that takes the application's exceptions.
    int handled = 0;
    Application->OnException = [&](TObject*, std::exception_ptr) { ++handled; };
    Application->HandleException(std::make_exception_ptr(EAbort()));
    Application->HandleException(std::make_exception_ptr(Exception("handled")));
    // The handler holds a reference to the local counter, and the application outlives this test.
    Application->OnException = nullptr;
    EXPECT_EQ(handled, 1);
}

// Last in this program: the application stays flagged.
TEST(Application, QuitMessageTakenByItsProcessingOnlyFlagsTheEnd) {
    Application->Initialize();
    EXPECT_FALSE(Application->Terminated());
    Application->Terminate();
    // An ordinary message with no effect, so that the processing has more than the quit to take.
    // Neither may be left for the PeekMessageA below.
    PostMessageA(HWND(Application->Handle()), WM_NULL, 0, 0);
    Application->ProcessMessages();
    EXPECT_TRUE(Application->Terminated());
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "a message was left in the queue";
}

} // namespace
