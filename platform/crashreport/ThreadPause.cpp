#include "platform/crashreport/ThreadPause.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>

namespace {

// Room for this many threads is taken before the first is held: a held thread may hold the
// heap's lock.
constexpr size_t ExpectedThreads = 1024;

// A snapshot can lag behind threads that start others and end: it may list only ended ones.
// Past this many looks the pause goes on without the stragglers.
constexpr int MaxLooks = 64;

} // namespace

TThreadPause::TThreadPause() {
    FThreads.reserve(ExpectedThreads);
    // A thread not yet held may start another meanwhile: look again until a look lists no
    // thread that is not held.
    bool unheld = true;
    for (int look = 0; unheld && look < MaxLooks; ++look) {
        unheld = false;
        const TFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
        if (!snapshot)
            return;
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Thread32First(snapshot.Get(), &entry); more; more = Thread32Next(snapshot.Get(), &entry)) {
            const Cardinal id = entry.th32ThreadID;
            if (entry.th32OwnerProcessID != GetCurrentProcessId() || id == GetCurrentThreadId() ||
                std::any_of(FThreads.begin(), FThreads.end(), [id](const THeld& held) { return held.Id == id; }))
                continue;
            unheld = true;
            TKernelHandle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, id));
            if (!thread || SuspendThread(thread.Get()) == DWORD(-1))
                continue;
            FThreads.push_back({id, std::move(thread)});
        }
    }
}

TThreadPause::~TThreadPause() {
    for (const THeld& held : FThreads)
        ResumeThread(held.Thread.Get());
}
