#include "setup/dErrMode.h"

#include <windows.h>

Cardinal StartErrorMode;

Cardinal ReadErrorMode() {
    // Setting a mode is the only way to read it on every Windows version.
    const UINT mode = SetErrorMode(0);
    SetErrorMode(mode);
    return mode;
}

namespace dErrMode {

void Initialize() {
    StartErrorMode = ReadErrorMode();
}

} // namespace dErrMode
