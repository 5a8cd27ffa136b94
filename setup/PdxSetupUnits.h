// The program's units with start-up work, in the order they start; they finish in reverse.
#pragma once

#include "platform/rtl/Halt.h"

extern const TUnitEntry ProgramUnits[];
extern const int ProgramUnitCount;
