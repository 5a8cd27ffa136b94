/*
 * Reads and seeks over a memory block that it neither copies nor frees, so the block must outlive
 * its use here.
 */
#include "platform/rtl/BufferStream.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

Integer TBufferStream::Read(void* buffer, Integer count) {
    if (count <= 0 || FPosition >= FSize)
        return 0;
    // Cuts the count to what is left: at position 8 of 10, a request for 5 gives 2.
    const Integer n = Integer(std::min<Int64>(count, FSize - FPosition));
    std::memcpy(buffer, FMemory + FPosition, size_t(n));
    FPosition += n;
    return n;
}

Int64 TBufferStream::Seek(Int64 offset, TSeekOrigin origin) {
    const Int64 base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPosition : FSize;
    // The check raises before the assignment, so a refused seek leaves the position alone.
    FPosition = CheckedPosition(base + offset);
    return FPosition;
}

void TBufferStream::SetPointer(const Byte* memory, Int64 size) {
    FMemory = memory;
    FSize = size;
}

Int64 TBufferStream::CheckedPosition(Int64 position) {
    if (position < 0)
        throw ESeekError(ERROR_NEGATIVE_SEEK);
    return position;
}
