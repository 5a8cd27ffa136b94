// The running program's own path and folder, for tests and the programs they start.
#pragma once

#include "platform/rtl/ProgramPath.h"

#include <string>

// The program's folder, with the closing backslash.
inline std::string ProgramFolder() {
    const std::string path = ProgramPath();
    return path.substr(0, path.find_last_of('\\') + 1);
}
