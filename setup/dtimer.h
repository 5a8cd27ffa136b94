// CRealTimer: a time-out measured on the local wall clock.
#pragma once

#include "platform/rtl/Types.h"

#include <string>

class CRealTimer : public TObject {
public:
    void Start();
    // True once more than TimeoutSec seconds have passed since Start (elapsed time then
    // restarts from 0), and always when the timer was never started or is cancelled.
    bool Expired(const std::string& Text, Integer TimeoutSec);

    double Elapsed() const { return FElapsed; }
    const std::string& StatusText() const { return FStatusText; }

private:
    TDateTime FStartTime = 0;
    double FElapsed = 0;
    bool FRunning = false;
    std::string FStatusText;
    bool FCancelled = false;
};
