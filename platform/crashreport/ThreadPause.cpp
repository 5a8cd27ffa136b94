#include "platform/crashreport/ThreadPause.h"

#include <windows.h>
#include <tlhelp32.h>

TThreadPause::TThreadPause() {
    const TFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot)
        return;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more; more = Thread32Next(snapshot.Get(), &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId() && entry.th32ThreadID != GetCurrentThreadId())
            if (TKernelHandle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)); thread)
                FThreads.push_back(std::move(thread));
    // Held only once the list is made: a held thread may hold the heap's lock.
    for (TKernelHandle& thread : FThreads)
        if (SuspendThread(thread.Get()) == DWORD(-1))
            thread.Reset();
}

TThreadPause::~TThreadPause() {
    for (const TKernelHandle& thread : FThreads)
        if (thread)
            ResumeThread(thread.Get());
}
