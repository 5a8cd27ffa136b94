// Holds every other thread of the process for as long as it lives.
#pragma once

#include "platform/rtl/Handles.h"

#include <vector>

class TThreadPause {
public:
    // Suspends every thread of the process but the calling one, including those that others
    // start while it does so.
    TThreadPause();
    // Lets them go on.
    ~TThreadPause();
    TThreadPause(const TThreadPause&) = delete;
    TThreadPause& operator=(const TThreadPause&) = delete;

private:
    struct THeld {
        Cardinal Id;
        TKernelHandle Thread;
    };
    std::vector<THeld> FThreads;
};
