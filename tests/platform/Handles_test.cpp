/*
 * Checks the owning handle types at compile time and against real Windows objects: the kinds stay
 * apart, an owner closes what it holds, and move, Release, Reset and Put pass ownership on. The
 * tests keep a raw copy of a handle and ask the system whether it is still open, so an owner's
 * effect is seen from outside. The last test turns to the critical section and its scoped lock,
 * with a second thread contending for it.
 */
#include "platform/rtl/Handles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>
#include <type_traits>

namespace {

// Each kind of handle is its own type: none converts into another, and none copies.
static_assert(!std::is_constructible_v<TKernelHandle, TFileHandle&&>);
static_assert(!std::is_constructible_v<TFileHandle, TKernelHandle&&>);
static_assert(!std::is_constructible_v<TMutexHandle, TKernelHandle&&>);
static_assert(!std::is_assignable_v<TRegKey&, TKernelHandle&&>);
static_assert(!std::is_copy_constructible_v<TKernelHandle> && !std::is_copy_assignable_v<TFileHandle>);
static_assert(std::is_nothrow_move_constructible_v<TWindowHandle> && std::is_nothrow_move_assignable_v<TFindHandle>);
// A raw handle does not turn into an owner by itself: taking ownership has to be written out at
// the call.
static_assert(!std::is_convertible_v<THandle, TKernelHandle>);

// Asks the system, not the owner. Windows may give a closed handle's value to a new object, so ask
// before anything else opens a handle.
bool IsOpen(THandle handle) {
    DWORD flags;
    return GetHandleInformation(handle, &flags) != 0;
}

HANDLE NewEvent() {
    // Unnamed, so each call makes an object of its own, which the caller has to close or give to
    // an owner.
    return CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

} // namespace

TEST(Handles, AnOwnerClosesItsHandleOnceWhenItGoes) {
    const HANDLE event = NewEvent();
    {
        TKernelHandle owner(event);
        EXPECT_TRUE(owner);
        EXPECT_EQ(owner.Get(), event);
        EXPECT_TRUE(IsOpen(event));
    }
    EXPECT_FALSE(IsOpen(event));
}

TEST(Handles, MoveHandsTheHandleOnAndLeavesNone) {
    const HANDLE first = NewEvent(), second = NewEvent();
    TKernelHandle a(first);
    TKernelHandle b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b.Get(), first);

    TKernelHandle c(second);
    c = std::move(b); // closes what c held
    EXPECT_FALSE(IsOpen(second));
    EXPECT_TRUE(IsOpen(first));
    EXPECT_EQ(c.Get(), first);
    c.Reset();
    EXPECT_FALSE(IsOpen(first));
    EXPECT_FALSE(c);
}

TEST(Handles, ReleaseLetsGoAndResetClosesWhatWasHeld) {
    const HANDLE first = NewEvent(), second = NewEvent();
    TKernelHandle owner(first);
    EXPECT_EQ(owner.Release(), first);
    EXPECT_FALSE(owner);
    EXPECT_TRUE(IsOpen(first));

    // Takes back the handle that Release left without an owner; replacing it with second then
    // closes it.
    owner.Reset(first);
    owner.Reset(second);
    EXPECT_FALSE(IsOpen(first));
    EXPECT_TRUE(IsOpen(second));
    // The handle it holds already is not closed.
    owner.Reset(second);
    EXPECT_TRUE(IsOpen(second));
}

TEST(Handles, PutClosesTheHeldHandleAndTakesTheCallsAnswer) {
    TKernelHandle readEnd(NewEvent()), writeEnd;
    const HANDLE event = readEnd.Get();
    // Called apart from CreatePipe so that the close can be checked first: the pipe's new handles
    // might get the value just freed.
    THandle* readPlace = readEnd.Put();
    EXPECT_FALSE(IsOpen(event));
    ASSERT_TRUE(CreatePipe(readPlace, writeEnd.Put(), nullptr, 0));
    EXPECT_TRUE(readEnd);
    DWORD written = 0;
    // Succeeds only while both ends are open, so it also shows that readEnd kept the pipe's read
    // end.
    EXPECT_TRUE(WriteFile(writeEnd.Get(), "x", 1, &written, nullptr));
}

TEST(Handles, EachKindKnowsItsOwnNoHandle) {
    // A failed CreateFile answers INVALID_HANDLE_VALUE, a failed CreateEvent NULL: each owner
    // takes its own failure for no handle, and the other kind's for a handle.
    EXPECT_FALSE(TFileHandle());
    EXPECT_EQ(TFileHandle().Get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(TFileHandle(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(TFindHandle(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(TKernelHandle(nullptr));
    EXPECT_FALSE(TMutexHandle(nullptr));
    EXPECT_FALSE(TRegKey(nullptr));
    EXPECT_FALSE(TModuleHandle(nullptr));
    EXPECT_FALSE(TWindowHandle(nullptr));
    TFileHandle nullFile(nullptr);
    EXPECT_TRUE(nullFile);
    // Null counts as a handle for this kind, so it is let go before the destructor would try to
    // close it.
    nullFile.Release();

    TFileHandle missing(CreateFileA("Z:\\no such folder\\no such file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
    EXPECT_FALSE(missing);
}

TEST(Handles, OwnersOfTheOtherKindsClose) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\PdxHandlesTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    TRegKey(key).Reset();
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\PdxHandlesTest"), ERROR_SUCCESS);

    char folder[MAX_PATH];
    GetSystemDirectoryA(folder, MAX_PATH);
    WIN32_FIND_DATAA found;
    TFindHandle search(FindFirstFileA((std::string(folder) + "\\*").c_str(), &found));
    EXPECT_TRUE(search);
    // The system folder has more than one entry, so a second find works as long as the search is
    // still open.
    EXPECT_TRUE(FindNextFileA(HANDLE(search.Get()), &found));

    TModuleHandle module(LoadLibraryA((std::string(folder) + "\\version.dll").c_str()));
    ASSERT_TRUE(module);
    EXPECT_NE(GetProcAddress(HMODULE(module.Get()), "GetFileVersionInfoA"), nullptr);

    // A message-only window is never shown, yet IsWindow can tell whether it still exists.
    TWindowHandle window(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    const HWND raw = HWND(window.Get());
    ASSERT_TRUE(IsWindow(raw));
    window.Reset();
    EXPECT_FALSE(IsWindow(raw));
}

TEST(CriticalSection, HoldsOffAnotherThreadUntilLeftAndMovesWithoutLosingItsPlace) {
    TCriticalSection moved;
    TCriticalSection section(std::move(moved));
    int shared = 0;
    // Declared outside the locked scope so that the join comes after the lock is left; joining
    // inside would wait forever for a thread that waits for the lock.
    std::thread other;
    {
        TCriticalSectionLock lock(section);
        other = std::thread([&] {
            TCriticalSectionLock otherLock(section);
            // The digits record the order: 1 first and then 1 * 10 + 2 gives 12. Had this thread
            // entered first, its 2 would be overwritten and 1 would remain.
            shared = shared * 10 + 2;
        });
        // The other thread cannot enter before this scope ends.
        Sleep(50);
        shared = 1;
    }
    other.join();
    EXPECT_EQ(shared, 12);
}
