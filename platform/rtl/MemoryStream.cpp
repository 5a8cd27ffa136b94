/*
 * Keeps the stream's bytes in a vector and the base class's pointer and size in step with it.
 * Resizing may move the block, so size changes go through Resize or, in Clear, are followed by
 * SetPointer. The position is kept separately and adjusted by the callers.
 */
#include "platform/rtl/MemoryStream.h"

#include "platform/rtl/RuntimeErrors.h"

#include <algorithm>
#include <cstring>

Integer TMemoryStream::Write(const void* buffer, Integer count) {
    if (count <= 0)
        return 0;
    const Int64 end = FPosition + count;
    if (end > Size()) {
        // Grow geometrically so that many small writes stay linear.
        if (end > Int64(FData.capacity()) && end <= Int64(FData.max_size()))
            FData.reserve(std::min(FData.max_size(), std::max<size_t>(size_t(end), FData.capacity() + FData.capacity() / 2)));
        Resize(end);
    }
    std::memcpy(FData.data() + FPosition, buffer, size_t(count));
    FPosition = end;
    return count;
}

void TMemoryStream::SetSize(Int64 size) {
    Resize(CheckedPosition(size));
    if (FPosition > size)
        FPosition = size;
}

void TMemoryStream::Clear() {
    FData.clear();
    FData.shrink_to_fit();
    SetPointer(nullptr, 0);
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
    // Rewinds the source so that all of it is copied, wherever it stood.
    source.SetPosition(0);
    const Int64 size = source.Size();
    SetSize(size);
    if (size > 0)
        source.ReadBuffer(FData.data(), Integer(size));
    FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& target) {
    if (!FData.empty())
        target.WriteBuffer(FData.data(), Integer(FData.size()));
}

void TMemoryStream::Resize(Int64 size) {
    if (size > Int64(FData.max_size()))
        throw EOutOfMemory();
    FData.resize(size_t(size));
    SetPointer(FData.data(), Int64(FData.size()));
}
