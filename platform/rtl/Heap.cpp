// The program's allocation functions: memory that runs out raises the run time's EOutOfMemory,
// so that it reaches every handler of the run time's errors as any other error does.
#include "platform/rtl/RuntimeErrors.h"

#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw EOutOfMemory();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
