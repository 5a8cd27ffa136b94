// The system and Windows folders, as Windows gives them (a trailing backslash only at a drive's root).
#pragma once

#include <string>

// EAPIRoutines "Could not retrieve the system directroy from windows" when Windows refuses.
std::string GetSystemDir();

// EAPIRoutines "Could not retrieve the windows directory from windows" when Windows refuses.
std::string GetWindowsDir();
