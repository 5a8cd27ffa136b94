// Owners of Win32 handles: one type per kind of handle, whose close rule and "no handle" value
// are part of the type, so a handle is closed once, by the right call, and a handle of one kind
// cannot be taken for one of another. Owners cannot be copied; they move.
//
//   TKernelHandle   processes, threads, pipes, events   none: NULL                  CloseHandle
//   TFileHandle     files opened with CreateFile         none: INVALID_HANDLE_VALUE  CloseHandle
//   TMutexHandle    mutexes                              none: NULL                  CloseHandle
//   TRegKey         registry keys (never a predefined)   none: NULL                  RegCloseKey
//   TFindHandle     file searches                        none: INVALID_HANDLE_VALUE  FindClose
//   TModuleHandle   loaded modules                       none: NULL                  FreeLibrary
//   TWindowHandle   windows made by this thread          none: NULL                  DestroyWindow
//   TCriticalSection  a critical section of its own, with TCriticalSectionLock to hold it
//
// Get answers the handle and keeps it; Release answers it and lets go; Reset closes what is held
// and takes the given one (none by default). The handles are THandle, so no header needs
// <windows.h>: cast to the system's type (HKEY, HWND, HMODULE) where a call needs it.
#pragma once

#include "platform/rtl/Types.h"

#include <cstdint>
#include <memory>

namespace handles {

inline THandle Invalid() {
    return reinterpret_cast<THandle>(intptr_t(-1));
}

void CloseKernelHandle(THandle handle) noexcept;
void CloseRegKey(THandle handle) noexcept;
void CloseFind(THandle handle) noexcept;
void UnloadModule(THandle handle) noexcept;
void DestroyOwnWindow(THandle handle) noexcept;

struct TKernelTraits {
    static THandle None() { return nullptr; }
    static void Close(THandle handle) noexcept { CloseKernelHandle(handle); }
};
struct TFileTraits {
    static THandle None() { return Invalid(); }
    static void Close(THandle handle) noexcept { CloseKernelHandle(handle); }
};
// A mutex closes as any kernel handle does; its own type keeps it apart from the others.
struct TMutexTraits : TKernelTraits {};
struct TRegKeyTraits {
    static THandle None() { return nullptr; }
    static void Close(THandle handle) noexcept { CloseRegKey(handle); }
};
struct TFindTraits {
    static THandle None() { return Invalid(); }
    static void Close(THandle handle) noexcept { CloseFind(handle); }
};
struct TModuleTraits {
    static THandle None() { return nullptr; }
    static void Close(THandle handle) noexcept { UnloadModule(handle); }
};
struct TWindowTraits {
    static THandle None() { return nullptr; }
    static void Close(THandle handle) noexcept { DestroyOwnWindow(handle); }
};

} // namespace handles

template <class TTraits>
class TOwnedHandle {
public:
    TOwnedHandle() noexcept = default;
    // Takes the handle; TTraits' none is taken as no handle.
    explicit TOwnedHandle(THandle handle) noexcept : FHandle(handle) {}
    ~TOwnedHandle() { Reset(); }

    TOwnedHandle(const TOwnedHandle&) = delete;
    TOwnedHandle& operator=(const TOwnedHandle&) = delete;
    TOwnedHandle(TOwnedHandle&& other) noexcept : FHandle(other.Release()) {}
    TOwnedHandle& operator=(TOwnedHandle&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    // Whether a handle is held.
    explicit operator bool() const noexcept { return FHandle != TTraits::None(); }
    THandle Get() const noexcept { return FHandle; }

    // The handle, which the caller now closes; the owner holds none.
    THandle Release() noexcept {
        const THandle handle = FHandle;
        FHandle = TTraits::None();
        return handle;
    }

    // Closes the held handle, then holds the given one.
    void Reset(THandle handle = TTraits::None()) noexcept {
        const THandle old = FHandle;
        FHandle = handle;
        if (old != TTraits::None() && old != handle)
            TTraits::Close(old);
    }

    // For a call that answers a handle through a pointer: closes the held handle and answers
    // where the call puts the new one.
    THandle* Put() noexcept {
        Reset();
        return &FHandle;
    }

private:
    THandle FHandle = TTraits::None();
};

using TKernelHandle = TOwnedHandle<handles::TKernelTraits>;
using TFileHandle = TOwnedHandle<handles::TFileTraits>;
using TMutexHandle = TOwnedHandle<handles::TMutexTraits>;
using TRegKey = TOwnedHandle<handles::TRegKeyTraits>;
using TFindHandle = TOwnedHandle<handles::TFindTraits>;
using TModuleHandle = TOwnedHandle<handles::TModuleTraits>;
using TWindowHandle = TOwnedHandle<handles::TWindowTraits>;

// A critical section, initialized when made and deleted when freed. It lives on the heap, so the
// owner can move while the section keeps its address.
class TCriticalSection {
public:
    TCriticalSection();
    ~TCriticalSection();
    TCriticalSection(TCriticalSection&&) noexcept = default;
    TCriticalSection& operator=(TCriticalSection&&) noexcept = default;

    void Enter();
    void Leave();

private:
    struct TSection;
    struct TDelete {
        void operator()(TSection* section) const noexcept;
    };
    std::unique_ptr<TSection, TDelete> FSection;
};

// Holds a critical section for its scope.
class TCriticalSectionLock {
public:
    explicit TCriticalSectionLock(TCriticalSection& section) : FSection(section) { FSection.Enter(); }
    ~TCriticalSectionLock() { FSection.Leave(); }
    TCriticalSectionLock(const TCriticalSectionLock&) = delete;
    TCriticalSectionLock& operator=(const TCriticalSectionLock&) = delete;

private:
    TCriticalSection& FSection;
};
