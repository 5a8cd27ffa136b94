// The process's error mode as it was at start-up.
#pragma once

#include "platform/rtl/Types.h"

// The operating system's error-mode flags in force when the unit started.
extern Cardinal StartErrorMode;

// The process's error mode, which is left as it was.
Cardinal ReadErrorMode();

namespace dErrMode {
void Initialize();
} // namespace dErrMode
