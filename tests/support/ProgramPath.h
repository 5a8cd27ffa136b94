// The running program's own path, for tests and the programs they start.
#pragma once

#include <windows.h>

#include <string>

inline std::string ProgramPath() {
    char path[MAX_PATH];
    return std::string(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
}

// The program's folder, with the closing backslash.
inline std::string ProgramFolder() {
    const std::string path = ProgramPath();
    return path.substr(0, path.find_last_of('\\') + 1);
}
