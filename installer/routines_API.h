// The system and Windows folders, as Windows gives them (a trailing backslash only at a drive's root).
#pragma once

#include <windows.h>

#include <string>

// The shape of GetSystemDirectoryA and GetWindowsDirectoryA.
using TFolderQuery = UINT(WINAPI*)(LPSTR buffer, UINT size);

// Asks `query` for a folder; an answer as large as the buffer is the size Windows needs, so it
// asks again with that size instead of reading an unfilled buffer. EAPIRoutines with `failure`
// when the query answers 0.
std::string AskFolder(TFolderQuery query, const char* failure);

// EAPIRoutines "Could not retrieve the system directroy from windows" when Windows refuses.
std::string GetSystemDir();

// EAPIRoutines "Could not retrieve the windows directory from windows" when Windows refuses.
std::string GetWindowsDir();
