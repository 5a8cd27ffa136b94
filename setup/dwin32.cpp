/*
 * Asks Windows for its version and turns the answer into flags. Initialize runs the IsWin tests
 * once and keeps their results; the tests go through Test, which calls OSVersionQuery and hands
 * the answer to the test's own condition. The flags are a snapshot: a query put in place later
 * changes what the tests answer, but not the flags until Initialize runs again.
 */
#include "setup/dwin32.h"

#include <windows.h>

bool WinNT4, WinNT3, WinNT350, WinNT351, Win95, Win98, WinNT5, Win2000, WinXP, Win2003, WinNT5OrLater,
    WinNTFamily;
bool OSFlagSpare1, OSFlagSpare2;
Word Win32Atom;

bool QueryOSVersion(TOSVersion& Version) {
    OSVERSIONINFOA info{};
    // The call tells by this size which structure it was given, and fails when it is not set.
    info.dwOSVersionInfoSize = sizeof info;
    // Deprecated for its answer to programs without a manifest, which is what the flags describe.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&info))
        return false;
#pragma GCC diagnostic pop
    Version = {info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion};
    return true;
}

bool (*OSVersionQuery)(TOSVersion& Version) = QueryOSVersion;

namespace {

constexpr Cardinal Platform9x = VER_PLATFORM_WIN32_WINDOWS;
constexpr Cardinal PlatformNT = VER_PLATFORM_WIN32_NT;

template <class TCondition>
bool Test(TCondition condition) {
    TOSVersion v{};
    // A failed query ends here, so a condition never judges a version that was not filled in.
    return OSVersionQuery(v) && condition(v);
}

bool NT(const TOSVersion& v, Cardinal major) {
    return v.PlatformId == PlatformNT && v.MajorVersion == major;
}

bool NT(const TOSVersion& v, Cardinal major, Cardinal minor) {
    return NT(v, major) && v.MinorVersion == minor;
}

// Both 9x systems report major 4 and differ in the minor: 4.0 is Windows 95, 4.10 is Windows 98.
// The platform test keeps out NT 4.0, which has the same numbers as Windows 95.
bool Win9x(const TOSVersion& v, Cardinal name, Cardinal minor) {
    return v.PlatformId == Platform9x &&
           (v.MajorVersion == name || (v.MajorVersion == 4 && v.MinorVersion == minor));
}

} // namespace

bool IsWinNT4() { return Test([](const TOSVersion& v) { return NT(v, 4); }); }
bool IsWinNT3() { return Test([](const TOSVersion& v) { return NT(v, 3); }); }
bool IsWinNT350() { return Test([](const TOSVersion& v) { return NT(v, 3, 50); }); }
bool IsWinNT351() { return Test([](const TOSVersion& v) { return NT(v, 3, 51); }); }
bool IsWin95() { return Test([](const TOSVersion& v) { return Win9x(v, 95, 0); }); }
bool IsWin98() { return Test([](const TOSVersion& v) { return Win9x(v, 98, 10); }); }
bool IsWinNT5() { return Test([](const TOSVersion& v) { return NT(v, 5); }); }
bool IsWin2000() { return Test([](const TOSVersion& v) { return NT(v, 5, 0); }); }
bool IsWinXP() { return Test([](const TOSVersion& v) { return NT(v, 5, 1); }); }
bool IsWin2003() { return Test([](const TOSVersion& v) { return NT(v, 5, 2); }); }
bool IsWinNT5OrLater() {
    return Test([](const TOSVersion& v) { return v.PlatformId == PlatformNT && v.MajorVersion >= 5; });
}

void ClearOSFlags() {
    for (bool* flag : {&WinNT4, &WinNT3, &WinNT350, &WinNT351, &Win95, &Win98, &WinNT5, &Win2000, &WinXP,
                       &Win2003, &WinNT5OrLater, &WinNTFamily, &OSFlagSpare1, &OSFlagSpare2})
        *flag = false;
}

namespace dwin32 {

void Initialize() {
    ClearOSFlags();
    WinNT5OrLater = IsWinNT5OrLater();
    WinXP = IsWinXP();
    Win2003 = IsWin2003();
    Win2000 = IsWin2000();
    WinNT5 = IsWinNT5();
    WinNT4 = IsWinNT4();
    WinNT3 = IsWinNT3();
    WinNT350 = IsWinNT350();
    WinNT351 = IsWinNT351();
    // Built from the three flags, so it has to follow their assignments.
    WinNTFamily = WinNT4 || WinNT3 || WinNT5;
    Win95 = IsWin95();
    Win98 = IsWin98();
    Win32Atom = 0;
}

void Finalize() {
    if (Win32Atom != 0)
        GlobalDeleteAtom(Win32Atom);
    // A second Finalize then finds 0 and does not delete an atom number that may have been given
    // out again.
    Win32Atom = 0;
}

} // namespace dwin32
