/*
 * Starts real child processes through ExecuteAndWaitE and ExecuteAndWaitExtE and checks the
 * running flag, the raised errors, the captured output and the messages served during the wait.
 * Command lines come from Child and Probe, and LauncherError turns a raised error into a value to
 * compare. A sleeping child leaves its process id in a file of the scratch folder, which lets
 * EndRunningChild find a process that outlived the launcher's wait. The quit message cases run in
 * a separate probe process, because there the whole program may end.
 */
#include "setup/dwinexec.h"

#include "platform/vcl/Application.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ProgramPath.h"
#include "tests/support/RunToEnd.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <typeinfo>

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The command line of our test child with its arguments.
std::string Child(const std::string& args) {
    return Quoted(ProgramFolder() + "child\\launcher_child.exe") + " " + args;
}


// The child that wrote its process id into pidFile: asserts it still runs, then ends it.
void EndRunningChild(const std::string& pidFile) {
    const DWORD start = GetTickCount();
    std::string pid;
    // Empty content counts as not written yet, so this polls for up to ten seconds. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    while ((pid = ReadBytes(pidFile)).empty())
        ASSERT_LT(GetTickCount() - start, 10000u) << "awaited the child's process id in " << pidFile;
    const HANDLE child = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, std::stoul(pid));
    ASSERT_NE(child, nullptr) << "the child has ended";
    // A wait of zero milliseconds just asks: WAIT_TIMEOUT means the process is still running.
    EXPECT_EQ(WaitForSingleObject(child, 0), DWORD(WAIT_TIMEOUT)) << "the child has ended";
    TerminateProcess(child, 1);
    // TerminateProcess returns before the process is gone, so its end is awaited here.
    EXPECT_EQ(WaitForSingleObject(child, 10000), WAIT_OBJECT_0) << "awaited the child's end";
    CloseHandle(child);
}

std::string Probe(const std::string& args) {
    return Quoted(ProgramFolder() + "child\\launcher_probe.exe") + " " + args;
}

// Byte i is i % 251. As 251 does not divide a power of two, a lost or repeated block shows: the
// byte at 32768 is 138, not 0.
std::string Pattern(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

// Expects fn to raise the launcher's error and answers it.
template <class Fn>
EhxInOutError LauncherError(Fn fn) {
    try {
        fn();
    } catch (const EExecute&) {
        ADD_FAILURE() << "an EExecute left the launcher";
    } catch (const EhxInOutError& e) {
        // The handler would take a derived class too; this asks for exactly EhxInOutError.
        EXPECT_EQ(typeid(e), typeid(EhxInOutError));
        EXPECT_EQ(e.Where, "ExecuteAndWaitExtE()");
        EXPECT_EQ(e.Detail, "");
        return e;
    }
    ADD_FAILURE() << "the launcher raised nothing";
    return EhxInOutError("");
}

} // namespace

TEST(ExecuteAndWaitExtE, MissingProgramCannotBeStarted) {
    const TScratchFolder folder("launcher test");
    const std::string cmdLine = Quoted(folder / "no such program.exe");
    for (bool withOutput : {false, true}) {
        std::string output = "stale";
        // Starts as true, so the check below proves that a failed start resets it.
        bool running = true;
        const EhxInOutError e = LauncherError(
            [&] { ExecuteAndWaitExtE(running, cmdLine, 1, 0, withOutput ? &output : nullptr); });
        EXPECT_EQ(e.Message(), "Unable to execute command");
        EXPECT_EQ(e.ErrorCode, Integer(ERROR_FILE_NOT_FOUND));
        EXPECT_EQ(e.Subject, cmdLine);
        EXPECT_FALSE(running);
        // With capture the old text is cleared even though nothing ran; without it the launcher
        // never gets the string.
        EXPECT_EQ(output, withOutput ? "" : "stale");
    }
}

TEST(ExecuteAndWaitExtE, ShowCommandOutsideSixteenBitsFailsBeforeStarting) {
    const TScratchFolder folder("launcher test");
    // One step past each end of the range: cut to 16 bits, 65536 would become 0 and -1 would
    // become 65535.
    for (Integer showCmd : {65536, -1}) {
        bool running = false;
        // A program that cannot start: failing at the start would give another message.
        const EhxInOutError e = LauncherError(
            [&] { ExecuteAndWaitE(running, Quoted(folder / "missing.exe"), showCmd, 0); });
        EXPECT_EQ(e.Message(), "Range check error") << showCmd;
        EXPECT_EQ(e.ErrorCode, -4011);
        EXPECT_EQ(e.Subject, "");
        EXPECT_FALSE(running);
    }
}

TEST(ExecuteAndWaitExtE, ReturnsOnceTheChildHasEndedWhateverItsExitCode) {
    // STILL_ACTIVE (259) is also what GetExitCodeProcess reports for a running process, so a wait
    // that relied on the exit code would not end here.
    for (int code : {0, 3, int(STILL_ACTIVE)}) {
        bool running = true;
        EXPECT_NO_THROW(ExecuteAndWaitE(running, Child("exit " + std::to_string(code)), 1, 0)) << code;
        EXPECT_FALSE(running);
    }
}

namespace {

// Shared between the test and WatchProc, which has no parameter for it. Running points at a local
// of the test and is valid only while that test runs.
struct TWaitWatch {
    const bool* Running = nullptr;
    int Ticks = 0;
    int PostedSeen = 0;
    bool RunningInHandlers = true;
};
TWaitWatch Watch;

LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER || message == WM_APP) {
        ++(message == WM_TIMER ? Watch.Ticks : Watch.PostedSeen);
        Watch.RunningInHandlers = Watch.RunningInHandlers && *Watch.Running;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

TEST(ExecuteAndWaitExtE, ServesTheThreadsMessagesWhileWaiting) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WatchProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "LauncherWatch";
    RegisterClassA(&windowClass);
    // A message-only window: it is never shown but gets posted messages and timer ticks. Running
    // is still null during creation, which is fine as WatchProc reads it only for WM_TIMER and
    // WM_APP.
    const HWND window = CreateWindowA("LauncherWatch", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    const TScratchFolder folder("launcher test");
    bool running = false;
    // Resets the counters as well, and must come before the first message can reach WatchProc.
    Watch = {&running};
    PostMessageA(window, WM_APP, 0, 0);
    SetTimer(window, 1, 20, nullptr);
    // The test has no message loop of its own, so whatever WatchProc counts was dispatched inside
    // this call.
    ExecuteAndWaitE(running, Child("sleep 1 " + Quoted(folder / "pid")), 1, 0);
    KillTimer(window, 1);
    DestroyWindow(window);
    EXPECT_EQ(Watch.PostedSeen, 1);
    EXPECT_GE(Watch.Ticks, 5) << "timer ticks in a one-second wait";
    EXPECT_TRUE(Watch.RunningInHandlers);
}

TEST(ExecuteAndWaitExtE, NoTimeOutWhenZeroOrLess) {
    const TScratchFolder folder("launcher test");
    for (Integer timeout : {0, -1}) {
        bool running = false;
        const DWORD start = GetTickCount();
        EXPECT_NO_THROW(ExecuteAndWaitE(running, Child("sleep 2 " + Quoted(folder / "pid")), 1, timeout));
        // The child sleeps 2000 ms; the lower bound leaves room for the coarse steps of
        // GetTickCount.
        EXPECT_GE(GetTickCount() - start, 1900u) << timeout;
    }
}

TEST(ExecuteAndWaitExtE, TimeOutGivesUpAndLeavesTheChildRunning) {
    const TScratchFolder folder("launcher test");
    const std::string cmdLine = Child("sleep 60 " + Quoted(folder / "pid"));
    bool running = false;
    const DWORD start = GetTickCount();
    // The time-out counts in seconds: 5 here, against a child that sleeps for 60.
    const EhxInOutError e = LauncherError([&] { ExecuteAndWaitE(running, cmdLine, 1, 5); });
    const DWORD waited = GetTickCount() - start;
    EXPECT_EQ(e.Message(), "Application refused to terminate!");
    EXPECT_EQ(e.ErrorCode, 533);
    EXPECT_EQ(e.Subject, cmdLine);
    EXPECT_FALSE(running);
    EXPECT_GT(waited, 5000u);
    EXPECT_LT(waited, 15000u);
    EndRunningChild(folder / "pid");
}

TEST(ExecuteAndWaitExtE, OutputKeepsTheFirst32768Bytes) {
    // 3 MiB is more than the pipe holds: the child ends only when the pipe is drained.
    for (size_t written : {size_t(0), size_t(3), size_t(40000), size_t(3 * 1048576)}) {
        std::string output = "stale";
        bool running = false;
        // The time-out bounds the wait should the child block on a full pipe.
        ExecuteAndWaitExtE(running, Child("write " + std::to_string(written)), 0, 60, &output);
        EXPECT_EQ(output, Pattern(std::min<size_t>(written, 32768))) << written << " bytes written";
    }
}

TEST(ExecuteAndWaitExtE, QuitMessageTakenByTheWaitEndsTheProgramAtOnce) {
    // Units finalize in the reverse order of their initialization. In the first case no line
    // stands between the two parts, so the launcher's call never came back to the probe.
    const std::string started = "first initialized\nsecond initialized\n";
    const std::string ended = "exit procedure 2\nexit procedure 1\nsecond finalized\nfirst finalized\n";
    struct Case {
        const char* parameter;
        DWORD exitCode;
        std::string report;
    };
    const Case cases[] = {
        {"7", 7, started + ended},
        // Outside 16 bits: an error of the launcher, and the program goes on to its normal end.
        {"70000", 0, started + "error Range check error ExecuteAndWaitExtE()\nnot running\n" + ended},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so no process id of the case before is read.
        const TScratchFolder folder("launcher test");
        const std::string report = folder / "report.txt";
        EXPECT_EQ(RunToEnd(Probe(std::string("quit ") + c.parameter + " " + Quoted(report) + " " +
                                 Quoted(folder / "pid"))),
                  c.exitCode);
        EXPECT_EQ(ReadBytes(report), c.report) << c.parameter;
        EndRunningChild(folder / "pid");
    }
}

TEST(ExecuteAndWaitExtE, QuitMessageTakenByTheApplicationOnlyFlagsIt) {
    const TScratchFolder folder("launcher test");
    const std::string report = folder / "report.txt";
    EXPECT_EQ(RunToEnd(Probe("processed " + Quoted(report))), 0u);
    // Here the wait comes back normally and the probe ends with exit code 0.
    EXPECT_EQ(ReadBytes(report), "terminated\nreturned\nnot running\n");
}
