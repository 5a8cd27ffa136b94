#include "platform/crashreport/CrashReport.h"

#include "Settings.h"
#include "platform/crashreport/BugReport.h"
#include "platform/crashreport/CrashDialog.h"
#include "platform/crashreport/ReportFile.h"
#include "platform/crashreport/ReportMail.h"
#include "platform/crashreport/ThreadPause.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/ProgramPath.h"
#include "platform/rtl/Win32Check.h"
#include "platform/vcl/Application.h"

#include <windows.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace CrashReport {

namespace {

// A fault on its way from the thread that met it to the exception-handling thread.
struct THandOver {
    // A structured exception, described on the handling thread: the faulting thread may have
    // little stack left. Else the fault as the faulting thread described it.
    const EXCEPTION_POINTERS* Structured = nullptr;
    BugReport::TFault Fault;
    Cardinal ThreadId = 0;
    const void* StackBase = nullptr;
};

struct TReporter {
    Cardinal MainThreadId = 0;
    Cardinal HandlerThreadId = 0;
    TKernelHandle Request, Done, Stop, Thread;
    // One fault at a time.
    TCriticalSection Lock;
    THandOver HandOver;
    LPTOP_LEVEL_EXCEPTION_FILTER PreviousFilter = nullptr;
};

TReporter* Reporter = nullptr;

TKernelHandle MakeEvent() {
    return Win32Check(TKernelHandle(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
                      [](Cardinal code) { return Exception(SysErrorMessage(code)); });
}

std::string Caption() {
    const std::string& title = Application->Title();
    return title.empty() ? ExtractFileName(ProgramPath()) : title;
}

void Mail(THandle dialog, const std::string& report) {
    if (!ReportMail::Send(dialog, CrashReportMailRecipient, "bug report " + ExtractFileName(ProgramPath()), report))
        MessageBoxA(static_cast<HWND>(dialog), "The bug report could not be mailed.", Caption().c_str(),
                    MB_OK | MB_ICONERROR);
}

// On the exception-handling thread, with every other thread held until the dialog has ended.
void HandleFault(const THandOver& handOver) {
    TThreadPause pause;
    BugReport::TFault fault = handOver.Structured ? BugReport::StructuredFault(*handOver.Structured) : handOver.Fault;
    fault.ThreadId = handOver.ThreadId;
    fault.MainThread = handOver.ThreadId == Reporter->MainThreadId;
    fault.StackBase = handOver.StackBase;
    const std::string report = BugReport::Make(fault);
    try {
        ReportFile::Append(ExtractFilePath(ProgramPath()) + CrashReportFileName, report, CrashReportSizeLimit);
    } catch (const Exception&) {
        // The dialog still shows the report, and it can still be mailed.
    }
    std::string text = "An error occurred in the application.\r\n\r\n" + fault.Message;
    if (handOver.Structured)
        text += "\r\n\r\nThe application will be closed.";
    CrashDialog::Show(Caption(), text, report, [&report](THandle dialog) { Mail(dialog, report); });
    // Nothing can go on after a structured exception: the end comes before the threads do.
    if (handOver.Structured)
        TerminateProcess(GetCurrentProcess(), handOver.Structured->ExceptionRecord->ExceptionCode);
}

DWORD WINAPI HandlerThread(void* parameter) {
    TReporter& reporter = *static_cast<TReporter*>(parameter);
    const HANDLE events[] = {reporter.Request.Get(), reporter.Stop.Get()};
    while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0) {
        try {
            HandleFault(reporter.HandOver);
        } catch (...) {
            // The faulting thread goes on as after the dialog.
        }
        SetEvent(reporter.Done.Get());
    }
    return 0;
}

// The calling thread's stack base, from its thread information block.
const void* OwnStackBase() {
    const void* base;
    asm("movl %%fs:4, %0" : "=r"(base));
    return base;
}

// Hands the fault to the exception-handling thread and waits until its dialog has ended.
// Answers false when it cannot: the fault is the handling thread's own.
bool HandOver(THandOver handOver) {
    if (GetCurrentThreadId() == Reporter->HandlerThreadId)
        return false;
    TCriticalSectionLock hold(Reporter->Lock);
    handOver.ThreadId = GetCurrentThreadId();
    handOver.StackBase = OwnStackBase();
    Reporter->HandOver = std::move(handOver);
    SetEvent(Reporter->Request.Get());
    WaitForSingleObject(Reporter->Done.Get(), INFINITE);
    return true;
}

// The class name of the exception being handled.
std::string CurrentExceptionClass() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return "unknown";
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && name ? name.get() : type->name();
}

void TakeApplicationException(TObject*, std::exception_ptr error) {
    THandOver handOver;
    BugReport::TFault& fault = handOver.Fault;
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        fault.ClassName = CurrentExceptionClass();
        fault.Message = e.Message();
        fault.Address = e.ExceptAddr();
    } catch (const std::exception& e) {
        fault.ClassName = CurrentExceptionClass();
        fault.Message = e.what();
    } catch (...) {
        fault.ClassName = CurrentExceptionClass();
    }
    fault.StackTop = __builtin_frame_address(0);
    if (!HandOver(std::move(handOver)))
        TerminateProcess(GetCurrentProcess(), 1);
}

LONG WINAPI TakeStructuredException(EXCEPTION_POINTERS* pointers) {
    THandOver handOver;
    handOver.Structured = pointers;
    HandOver(std::move(handOver));
    TerminateProcess(GetCurrentProcess(), pointers->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

void Initialize() {
    auto reporter = std::make_unique<TReporter>();
    reporter->MainThreadId = GetCurrentThreadId();
    reporter->Request = MakeEvent();
    reporter->Done = MakeEvent();
    reporter->Stop = MakeEvent();
    DWORD threadId = 0;
    reporter->Thread = Win32Check(TKernelHandle(CreateThread(nullptr, 0, HandlerThread, reporter.get(), 0, &threadId)),
                                  [](Cardinal code) { return Exception(SysErrorMessage(code)); });
    reporter->HandlerThreadId = threadId;
    Reporter = reporter.release();
    Application->OnException = TakeApplicationException;
    Reporter->PreviousFilter = SetUnhandledExceptionFilter(TakeStructuredException);
}

void Finalize() {
    if (!Reporter)
        return;
    SetUnhandledExceptionFilter(Reporter->PreviousFilter);
    Application->OnException = nullptr;
    SetEvent(Reporter->Stop.Get());
    WaitForSingleObject(Reporter->Thread.Get(), INFINITE);
    delete Reporter;
    Reporter = nullptr;
}

} // namespace CrashReport
