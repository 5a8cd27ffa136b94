// TTimer: fires OnTimer every Interval milliseconds through the thread's message loop.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Handles.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    std::string ClassName() const override { return "TTimer"; }

    // The timer counts whenever it is enabled with an interval above 0 and a handler; each
    // change starts the count anew.
    Cardinal Interval() const { return FInterval; }
    void SetInterval(Cardinal interval);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent handler);

    // Enabled when False, Interval when not 1000, OnTimer by method name.
    void DefineProperties(TFiler& filer) override;

private:
    friend struct TTimerWindow;
    void UpdateTimer();

    Cardinal FInterval = 1000;
    bool FEnabled = true;
    TNotifyEvent FOnTimer;
    // A message-only window that receives the ticks.
    TWindowHandle FWindow;
};
