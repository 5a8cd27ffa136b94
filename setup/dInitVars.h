// Three integers set to 0 at start-up, for later parts of the program.
#pragma once

#include "platform/rtl/Types.h"

extern Integer InitVar1, InitVar2, InitVar3;

namespace dInitVars {
void Initialize();
} // namespace dInitVars
