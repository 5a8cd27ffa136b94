// The operating system's version as flags, one for each Windows version the program knows.
#pragma once

#include "platform/rtl/Types.h"

// The part of the operating system's version answer that the tests look at.
struct TOSVersion {
    Cardinal PlatformId; // 1 the Windows 9x platform, 2 the NT platform
    Cardinal MajorVersion;
    Cardinal MinorVersion;
};

// Asks the operating system (GetVersionExA); false when the call fails.
bool QueryOSVersion(TOSVersion& Version);

// The query the tests ask: QueryOSVersion, unless a unit test puts its own.
extern bool (*OSVersionQuery)(TOSVersion& Version);

// Each test asks afresh and answers false when the query fails.
bool IsWinNT4();
bool IsWinNT3();
bool IsWinNT350();
bool IsWinNT351();
bool IsWin95();
bool IsWin98();
bool IsWinNT5();
bool IsWin2000();
bool IsWinXP();
bool IsWin2003();
bool IsWinNT5OrLater();

// Filled at start-up from the test of the same name; WinNTFamily is WinNT3, WinNT4 or WinNT5
// (an NT version above 5 does not count).
extern bool WinNT4, WinNT3, WinNT350, WinNT351, Win95, Win98, WinNT5, Win2000, WinXP, Win2003,
    WinNT5OrLater, WinNTFamily;

// Two flags that are only ever cleared.
extern bool OSFlagSpare1, OSFlagSpare2;

// A global atom; 0 from start-up on, deleted at shut-down when it is not 0.
extern Word Win32Atom;

// Sets the flags to false.
void ClearOSFlags();

namespace dwin32 {
void Initialize();
void Finalize();
} // namespace dwin32
