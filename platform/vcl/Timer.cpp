/*
 * Runs each timer through its own message-only window, whose user data points back at the TTimer.
 * The property setters store their value and go through UpdateTimer, which kills the running
 * system timer and starts a new one only when the timer is enabled, its interval is not 0 and it
 * has a handler. Ticks come back to the window procedure as WM_TIMER, so the thread that made the
 * timer has to dispatch messages.
 */
#include "platform/vcl/Timer.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/Win32Check.h"
#include "platform/vcl/CallbackBoundary.h"

#include <windows.h>

constexpr UINT_PTR TimerId = 1;

struct TTimerWindow {
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        return CallbackBoundary(
            [&]() -> LRESULT {
                if (msg == WM_TIMER) {
                    auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
                    // The user data stays 0 until the constructor stores the pointer, which
                    // happens after Make has returned.
                    if (timer && timer->FOnTimer) {
                        // A handler may replace or clear itself while it runs.
                        const TNotifyEvent handler = timer->FOnTimer;
                        handler(timer);
                    }
                    return 0;
                }
                return DefWindowProcA(window, msg, wParam, lParam);
            },
            LRESULT(0));
    }

    static TWindowHandle Make() {
        static const char className[] = "TTimerWindow";
        // The static initialiser registers the window class on the first call only; later timers
        // reuse it.
        static const bool registered = [] {
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = Proc;
            windowClass.hInstance = GetModuleHandleA(nullptr);
            windowClass.lpszClassName = className;
            return RegisterClassA(&windowClass) != 0;
        }();
        (void)registered;
        return Win32Check(TWindowHandle(CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                                        GetModuleHandleA(nullptr), nullptr)),
                          [](Cardinal) { return Exception("Not enough timers available"); });
    }
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), FWindow(TTimerWindow::Make()) {
    // The window keeps a bare pointer, so the object must stay at this address as long as the
    // window can receive ticks.
    SetWindowLongPtrA(HWND(FWindow.Get()), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TTimer::~TTimer() {
    // FWindow is a member and is destroyed only after this body, so its handle is still valid
    // here.
    KillTimer(HWND(FWindow.Get()), TimerId);
}

void TTimer::SetInterval(Cardinal interval) {
    FInterval = interval;
    UpdateTimer();
}

void TTimer::SetEnabled(bool enabled) {
    FEnabled = enabled;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    FOnTimer = std::move(handler);
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    // Killing first makes a change restart the count and also covers the cases where no timer
    // should run. Without a running timer the call just fails, which is why its result is ignored.
    KillTimer(HWND(FWindow.Get()), TimerId);
    if (FEnabled && FInterval != 0 && FOnTimer)
        Win32Check(SetTimer(HWND(FWindow.Get()), TimerId, FInterval, nullptr),
                   [](Cardinal) { return Exception("Not enough timers available"); });
}

void TTimer::DefineProperties(TFiler& filer) {
    TComponent::DefineProperties(filer);
    filer.DefineValue("Enabled", FEnabled, this, &TTimer::SetEnabled, !FEnabled);
    filer.DefineValue("Interval", Integer(FInterval), this, &TTimer::SetInterval, FInterval != 1000);
    // The reader binds the handler in place; the count starts once one is there.
    const bool hadHandler = bool(FOnTimer);
    filer.DefineEvent("OnTimer", FOnTimer);
    // When the handler is neither gained nor lost, the running count is left undisturbed.
    if (bool(FOnTimer) != hadHandler)
        UpdateTimer();
}
