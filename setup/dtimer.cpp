/*
 * Measures a time-out as the difference between two Now() readings, with no thread or system timer
 * behind it.
 */
#include "setup/dtimer.h"

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Format.h"

void CRealTimer::Start() {
    FStartTime = Now();
    FElapsed = 0;
    FRunning = true;
}

bool CRealTimer::Expired(const std::string& Text, Integer TimeoutSec) {
    if (FCancelled || !FRunning)
        return true;
    // TDateTime counts days, so a difference of 0.5 gives 43200 seconds.
    FElapsed = (Now() - FStartTime) * 86400;
    if (TimeoutSec >= FElapsed) {
        FStatusText = Format("%s (Time to go %3.0f seconds)", {Text, TimeoutSec - FElapsed});
        return false;
    }
    FElapsed = 0;
    return true;
}
