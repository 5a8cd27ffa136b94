// The crash reporter in a child program, its dialog driven from here: the reporter pauses every
// thread of its process, so no thread of the child could press its buttons.
#include "MessageBoxReader.h"
#include "tests/support/FileContent.h"
#include "tests/support/ProgramPath.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// In milliseconds, and the limit for each wait that is meant to succeed. Those waits return as
// soon as their condition holds, so a passing test does not spend it; the 500 ms wait in
// ThreadPause is the one meant to run out.
constexpr DWORD Bound = 30000;

// One run of the child; a run still going at the end of a test is ended.
class TChild {
public:
    // A failed start is recorded and the constructor goes on, because a fatal assertion cannot be
    // used in a constructor. The test then stops at its own check of the dialog.
    TChild(const std::string& exe, const std::string& args) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        // The path is quoted because its folder may contain blanks. The string is not const
        // because CreateProcessA wants a buffer it may write to.
        std::string commandLine = "\"" + exe + "\" " + args;
        if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &FInfo))
            ADD_FAILURE() << "cannot start " << exe << ": error " << GetLastError();
    }
    ~TChild() {
        // Ended and gone before its folder is removed.
        if (FInfo.hProcess && WaitForSingleObject(FInfo.hProcess, 0) == WAIT_TIMEOUT) {
            // TerminateProcess returns before the process is gone, and Windows does not delete the
            // file of a running program, so the wait after it is needed.
            TerminateProcess(FInfo.hProcess, 99);
            WaitForSingleObject(FInfo.hProcess, Bound);
        }
        CloseHandle(FInfo.hProcess);
        CloseHandle(FInfo.hThread);
    }
    // A copy would close the same two handles a second time.
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    // A missing dialog is recorded here as a non-fatal failure and returned as null, so callers
    // assert on the result before they use it.
    HWND AwaitDialog() const {
        const HWND dialog = MessageBoxReader::AwaitShownBox(FInfo.hProcess, FInfo.dwProcessId, Bound);
        EXPECT_NE(dialog, nullptr) << "no dialog within " << Bound << " ms, or the child ended before";
        return dialog;
    }

    // The exit code; a run that does not end within the bound fails the test.
    DWORD AwaitEnd() const {
        if (WaitForSingleObject(FInfo.hProcess, Bound) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the child did not end within " << Bound << " ms";
            // Not an exit code that a test expects, so the caller's comparison fails as well.
            return DWORD(-1);
        }
        // Read after the process has ended; before that the call would give STILL_ACTIVE instead
        // of the real code.
        DWORD code = 0;
        GetExitCodeProcess(FInfo.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION FInfo{};
};

// Each test runs its own copy of the child, so it has a report file of its own beside it.
class CrashReporter : public testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so no test starts a child that
    // was not copied.
    void SetUp() override {
        ASSERT_TRUE(CopyFileA((ProgramFolder() + "crash_child.exe").c_str(), Child().c_str(), FALSE));
    }

    std::string Child() const { return FFolder / "crash_child.exe"; }
    std::string ReportFile() const { return FFolder / "bugreport.txt"; }

private:
    // A member of the fixture, so it outlives the TChild in the test body: the child is gone by
    // the time the folder goes.
    TScratchFolder FFolder{"crashreport"};
};

// Finds each button by window class and caption, and does not stop at the first one missing, so
// one run names all that are absent.
void ExpectTheThreeButtons(HWND dialog) {
    for (const char* button : {"mail bug report", "show bug report", "continue application"})
        EXPECT_NE(MessageBoxReader::ControlOf(dialog, "Button", button), nullptr) << "no button " << button;
}

// The report the dialog shows once "show bug report" is pressed.
std::string ShownReport(HWND dialog) {
    // Pressing the button and the report becoming visible are separate events, so the edit control
    // is looked up first and then polled every 20 ms until it shows. Failures give an empty text.
    EXPECT_TRUE(MessageBoxReader::PressButton(dialog, "show bug report"));
    const HWND report = MessageBoxReader::ControlOf(dialog, "Edit");
    if (!report) {
        ADD_FAILURE() << "the dialog has no report control";
        return {};
    }
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it is
    // 32 ms.
    for (const DWORD start = GetTickCount(); !IsWindowVisible(report); Sleep(20))
        if (GetTickCount() - start > Bound) {
            ADD_FAILURE() << "the report was not shown within " << Bound << " ms";
            return {};
        }
    return MessageBoxReader::ControlText(report);
}

// The message holds % and &, which a format string or a control's caption would treat specially,
// so the exact comparisons show that it passes through both the dialog and the report unchanged.
TEST_F(CrashReporter, ExceptionFromATimerHandlerShowsTheDialogAndTheApplicationGoesOn) {
    TChild child(Child(), "timer");
    const HWND dialog = child.AwaitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(MessageBoxReader::TextOf(dialog), "Crash child");
    EXPECT_EQ(MessageBoxReader::BoxText(dialog), "An error occurred in the application.\r\n\r\ntick failed: 100% & more");
    ExpectTheThreeButtons(dialog);

    const std::string shown = ShownReport(dialog);
    // These parts are the same in every run. Process-dependent values, such as the thread's
    // number, lie outside them. The last one demands that the first module listed is at 00400000.
    for (const char* line : {"exception class   : Exception\r\n", "exception message : tick failed: 100% & more\r\n",
                             " (main thread)\r\n", "\r\ncall stack:\r\n", "\r\nmodules:\r\n00400000 "})
        EXPECT_NE(shown.find(line), std::string::npos) << "no \"" << line << "\" in the report:\n" << shown;
    EXPECT_NE(shown.find("program           : " + Child() + "\r\n"), std::string::npos) << shown;
    // An eight-digit address that starts with 00 is below 0x01000000, the low range in which the
    // child is loaded.
    EXPECT_NE(shown.find("exception address : 00"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" crash_child.exe + "), std::string::npos) << "no address in the program:\n" << shown;

    // The timer handler called Terminate before it threw, so once the dialog is gone the message
    // loop ends and the child halts with 0.
    EXPECT_TRUE(MessageBoxReader::PressButton(dialog, "continue application"));
    EXPECT_EQ(child.AwaitEnd(), 0u) << "the child did not go on to its end";
    // Compared after the child's end, when nothing can still be writing. The whole file must equal
    // the report shown, which holds because this copy of the child has met one fault.
    EXPECT_EQ(FileContent(ReportFile()), shown);
}

// A structured exception that nothing handles: in a window procedure, on another thread, and
// one that leaves its thread almost no stack.
struct TStructuredCase {
    // Becomes the last part of the test's name, so it may hold letters and digits but no blanks or
    // hyphens, unlike Mode.
    const char* Name;
    const char* Mode;
    bool OnMainThread;
    const char* ClassName;
    // A part of the message, not the whole, since the text around it can hold an address that
    // changes with each build.
    const char* Text;
    // The exception code, which is also the exit code the program must end with.
    DWORD Code;
};

class StructuredException : public CrashReporter, public testing::WithParamInterface<TStructuredCase> {};

TEST_P(StructuredException, ShowsTheDialogAndEndsTheProgramWithItsCode) {
    TChild child(Child(), GetParam().Mode);
    const HWND dialog = child.AwaitDialog();
    ASSERT_NE(dialog, nullptr);
    const std::string text = MessageBoxReader::BoxText(dialog);
    EXPECT_NE(text.find(GetParam().Text), std::string::npos) << text;
    EXPECT_NE(text.find("The application will be closed."), std::string::npos) << text;
    ExpectTheThreeButtons(dialog);

    // The same button as in the timer test, but here it leads to the end of the program: the child
    // must exit with the exception's code, not with the 0 of its normal path.
    EXPECT_TRUE(MessageBoxReader::PressButton(dialog, "continue application"));
    EXPECT_EQ(child.AwaitEnd(), GetParam().Code);
    const std::string report = FileContent(ReportFile());
    EXPECT_NE(report.find("exception class   : " + std::string(GetParam().ClassName) + "\r\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("exception address : 00"), std::string::npos) << report;
    EXPECT_NE(report.find(" crash_child.exe + "), std::string::npos) << report;
    const size_t thread = report.find("thread            : ");
    ASSERT_NE(thread, std::string::npos) << report;
    // Cuts the thread line out from its label up to the line break and compares the presence of
    // the suffix with the flag, so a fault on another thread fails if it is marked as the main
    // one.
    EXPECT_EQ(report.substr(thread, report.find("\r\n", thread) - thread).ends_with(" (main thread)"),
              GetParam().OnMainThread)
        << report;
}

// Both access violations name address 00000000 because the child writes through a pointer made
// from 0.
INSTANTIATE_TEST_SUITE_P(Faults, StructuredException,
                         testing::Values(TStructuredCase{"InAWindowProcedure", "window-av", true, "EAccessViolation",
                                                         ". Write of address 00000000", EXCEPTION_ACCESS_VIOLATION},
                                         TStructuredCase{"OnAnotherThread", "thread-av", false, "EAccessViolation",
                                                         ". Write of address 00000000", EXCEPTION_ACCESS_VIOLATION},
                                         TStructuredCase{"StackOverflow", "stack-overflow", true, "EStackOverflow",
                                                         "Stack overflow at address ", EXCEPTION_STACK_OVERFLOW}),
                         [](const testing::TestParamInfo<TStructuredCase>& info) { return info.param.Name; });

// A thread that beats steadily, and beating threads that another keeps starting: one started
// while the others are being held must be held as well.
class ThreadPause : public CrashReporter, public testing::WithParamInterface<const char*> {};

// The event must exist before the child starts, since the child opens it by name. The process id
// in the name keeps test programs running at the same time apart.
TEST_P(ThreadPause, AnotherThreadDoesNotAdvanceWhileTheDialogIsShown) {
    const std::string name = "crashreport_beat_" + std::to_string(GetCurrentProcessId());
    // Auto-reset: a wait that succeeds uses up the signal, so each wait below needs a beat of its
    // own.
    const HANDLE beat = CreateEventA(nullptr, FALSE, FALSE, name.c_str());
    ASSERT_NE(beat, nullptr);
    TChild child(Child(), std::string(GetParam()) + " " + name);
    const HWND dialog = child.AwaitDialog();
    ASSERT_NE(dialog, nullptr);
    // Drops a beat that was set before the threads were paused; without this the next wait could
    // succeed at once. A running thread beats about every 5 ms, so 500 ms of silence shows that it
    // is held.
    ResetEvent(beat);
    EXPECT_EQ(WaitForSingleObject(beat, 500), DWORD(WAIT_TIMEOUT)) << "the other thread went on under the dialog";
    EXPECT_TRUE(MessageBoxReader::PressButton(dialog, "continue application"));
    // In this mode the child runs on without end, so a new beat is the sign of release, and the
    // destructor of TChild ends the process.
    EXPECT_EQ(WaitForSingleObject(beat, Bound), DWORD(WAIT_OBJECT_0)) << "the other thread was not let go";
    CloseHandle(beat);
}

INSTANTIATE_TEST_SUITE_P(Threads, ThreadPause, testing::Values("thread", "threads"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Converted to a string because comparing two character pointers
                             // would compare addresses, not text.
                             return std::string(info.param) == "thread" ? "One" : "StartedWhileOthersAreHeld";
                         });

} // namespace
