// A program with the crash reporter installed, meeting the fault its command line names:
//   timer               a timer handler raises; after the dialog the program goes on to its end
//   window-av           a window procedure writes to address 0
//   thread-av           another thread writes to address 0
//   stack-overflow      a function calls itself without end
//   thread EVENT        a timer handler raises while another thread sets the named event every
//                       few milliseconds; the program runs on until it is ended
//   threads EVENT       the same with a thread that keeps starting more such threads
#include "platform/crashreport/CrashReport.h"
#include "platform/rtl/Halt.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/CallbackBoundary.h"
#include "platform/vcl/Timer.h"

#include <windows.h>

#include <cstdint>
#include <iterator>
#include <string>

namespace {

const TUnitEntry Units[] = {
    {"CrashReport", CrashReport::Initialize, CrashReport::Finalize},
};

volatile uintptr_t NoAddress = 0;

LRESULT CALLBACK FaultingProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallbackBoundary(
        [&]() -> LRESULT {
            if (msg == WM_USER)
                *reinterpret_cast<volatile int*>(NoAddress) = 1;
            return DefWindowProcA(window, msg, wParam, lParam);
        },
        LRESULT(0));
}

volatile bool Forever = true;

int Deeper(int depth) {
    volatile char frame[256];
    frame[0] = char(depth);
    return Forever ? Deeper(depth + 1) + frame[0] : 0;
}

DWORD WINAPI Fault(void*) {
    *reinterpret_cast<volatile int*>(NoAddress) = 1;
    return 0;
}

void FaultInWindowProcedure() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = FaultingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "FaultingWindow";
    RegisterClassA(&windowClass);
    const HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        windowClass.hInstance, nullptr);
    PostMessageA(window, WM_USER, 0, 0);
    Application->Run();
}

// Ends the message loop after the tick when asked to.
void RaiseFromTimer(bool endAfterwards) {
    TTimer timer(nullptr);
    timer.SetInterval(10);
    timer.SetOnTimer([&](TObject*) {
        timer.SetEnabled(false);
        if (endAfterwards)
            Application->Terminate();
        throw Exception("tick failed: 100% & more");
    });
    Application->Run();
}

DWORD WINAPI Beat(void* event) {
    for (;;) {
        SetEvent(event);
        Sleep(5);
    }
}

DWORD WINAPI Spawn(void* event) {
    for (;;) {
        CloseHandle(CreateThread(nullptr, 0, Beat, event, 0, nullptr));
        Sleep(1);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    InitializeUnits(Units, int(std::size(Units)));
    Application->Initialize();
    Application->SetTitle("Crash child");
    const std::string mode = __argc > 1 ? __argv[1] : "";
    if (mode == "timer") {
        RaiseFromTimer(true);
    } else if (mode == "window-av") {
        FaultInWindowProcedure();
    } else if (mode == "thread-av") {
        const HANDLE thread = CreateThread(nullptr, 0, Fault, nullptr, 0, nullptr);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    } else if (mode == "stack-overflow") {
        Deeper(0);
    } else if (mode == "thread" && __argc > 2) {
        CloseHandle(CreateThread(nullptr, 0, Beat, OpenEventA(EVENT_MODIFY_STATE, FALSE, __argv[2]), 0, nullptr));
        RaiseFromTimer(false);
    } else if (mode == "threads" && __argc > 2) {
        CloseHandle(CreateThread(nullptr, 0, Spawn, OpenEventA(EVENT_MODIFY_STATE, FALSE, __argv[2]), 0, nullptr));
        RaiseFromTimer(false);
    } else {
        Halt(2);
    }
    Halt(0);
}
