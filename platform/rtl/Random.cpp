#include "platform/rtl/Random.h"

#include "platform/rtl/Exception.h"

#include <windows.h>

namespace {

// A zero-initialized global: no start-up work before Randomize.
Cardinal RandSeed;

} // namespace

void Randomize() {
    LARGE_INTEGER counter;
    // The performance counter moves fast enough that two starts a moment apart seed differently.
    RandSeed = QueryPerformanceCounter(&counter) ? Cardinal(counter.QuadPart) : Cardinal(GetTickCount());
}

Integer Random(Integer Range) {
    if (Range < 1)
        throw ERangeError();
    RandSeed = RandSeed * 134775813u + 1;
    // The high bits of the product scale the seed to the range without the bias of a modulo.
    return Integer((uint64_t(RandSeed) * Cardinal(Range)) >> 32);
}
