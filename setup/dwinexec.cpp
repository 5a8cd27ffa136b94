#include "setup/dwinexec.h"

#include "setup/dtimer.h"

#include "platform/rtl/Halt.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/RangeCheck.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Win32Check.h"
#include "platform/vcl/Application.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace {

constexpr DWORD PipeSize = 1048576;
constexpr size_t OutputLimit = 32768;
constexpr Integer RefusedToTerminateCode = 533;

Integer LastErrorCode() {
    return RangeChecked<Integer>(LastSystemError());
}

// What one call owns. The cleanup runs on every way out but the program's immediate end.
struct TLaunch {
    explicit TLaunch(bool& running) : Running(running) {}
    ~TLaunch() {
        Running = false;
        Timer.reset();
    }
    TLaunch(const TLaunch&) = delete;
    TLaunch& operator=(const TLaunch&) = delete;

    bool& Running;
    TKernelHandle Process;
    TKernelHandle Thread;
    TKernelHandle PipeRead;
    TKernelHandle PipeWrite;
    std::unique_ptr<CRealTimer> Timer;
};

// One read of what the pipe holds, without waiting for more; bytes beyond the output's
// limit are read all the same, so that a child writing much never blocks. False when the
// pipe held nothing.
bool DrainPipe(HANDLE pipe, std::string& output) {
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) || available == 0)
        return false;
    char buffer[OutputLimit];
    DWORD read = 0;
    if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &read, nullptr) || read == 0)
        return false;
    output.append(buffer, std::min<size_t>(read, OutputLimit - output.size()));
    return true;
}

// Dispatches every queued message; a quit message ends the program with its parameter.
void ServeQueue() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            Halt(RangeChecked<Word>(msg.wParam));
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

void ExecuteAndWaitExtE(bool& Running, const std::string& CmdLine, Integer ShowCmd,
                        Integer Timeout, std::string* Output) {
    Running = true;
    if (Output)
        Output->clear();
    try {
        TLaunch call(Running);
        SetLastError(0);

        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (Output)
            Win32Check(CreatePipe(call.PipeRead.Put(), call.PipeWrite.Put(), &inheritable, PipeSize),
                       [](Cardinal code) { return Exception("CreatePipe error " + IntToStr(RangeChecked<Integer>(code))); });

        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW | (Output ? STARTF_USESTDHANDLES : 0);
        startup.wShowWindow = RangeChecked<Word>(ShowCmd);
        if (Output)
            startup.hStdOutput = call.PipeWrite.Get();

        // CreateProcessA may write into its command line.
        std::string commandLine = CmdLine;
        SECURITY_ATTRIBUTES* attributes = Output ? &inheritable : nullptr;
        PROCESS_INFORMATION process{};
        Win32Check(CreateProcessA(nullptr, commandLine.data(), attributes, attributes, Output != nullptr,
                                  NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process),
                   [&](Cardinal code) {
                       return EhxInOutError::CreateOp<EExecute>(RangeChecked<Integer>(code),
                                                                "Unable to execute command", CmdLine, "");
                   });
        call.Process.Reset(process.hProcess);
        call.Thread.Reset(process.hThread);

        call.Timer = std::make_unique<CRealTimer>();
        call.Timer->Start();
        // Never blocks: the caller's windows are served with no added delay.
        for (bool done = false; !done;) {
            ServeQueue();
            if (Output)
                DrainPipe(call.PipeRead.Get(), *Output);
            const DWORD waitResult = WaitForSingleObject(call.Process.Get(), 0);
            if (waitResult == WAIT_FAILED)
                throw EhxInOutError::CreateOp<EExecute>(
                    LastErrorCode(), "Unable to wait for a  application to terminate!", CmdLine, "");
            if (waitResult == WAIT_TIMEOUT && Timeout > 0 && call.Timer->Expired("", Timeout))
                throw EhxInOutError::CreateOp<EExecute>(
                    RefusedToTerminateCode, "Application refused to terminate!", CmdLine, "");
            if (waitResult == WAIT_OBJECT_0) {
                DWORD exitCode = STILL_ACTIVE;
                Win32Check(GetExitCodeProcess(call.Process.Get(), &exitCode), [&](Cardinal code) {
                    return EhxInOutError::CreateOp<EExecute>(
                        RangeChecked<Integer>(code), "Unable to determine if application stopped!", CmdLine, "");
                });
                done = true;
            }
            Application->ProcessMessages();
        }

        if (Output) {
            // The child's copy of the write end ended with it; what it wrote is in the pipe.
            call.PipeWrite.Reset();
            while (DrainPipe(call.PipeRead.Get(), *Output)) {
            }
        }
    } catch (const Exception& e) {
        throw EhxInOutError::CreateFromWhere(e, "ExecuteAndWaitExtE()", "");
    }
}

void ExecuteAndWaitE(bool& Running, const std::string& CmdLine, Integer ShowCmd, Integer Timeout) {
    ExecuteAndWaitExtE(Running, CmdLine, ShowCmd, Timeout, nullptr);
}
