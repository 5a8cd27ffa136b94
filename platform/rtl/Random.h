// The run time's pseudo-random generator: one sequence for the whole process, drawn from
// without a lock.
#pragma once

#include "platform/rtl/Types.h"

// Seeds the generator from the clock.
void Randomize();

// An integer from 0 to Range - 1, every value equally likely; ERangeError when Range is below 1.
Integer Random(Integer Range);
