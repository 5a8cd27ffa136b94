#include "platform/rtl/MemoryStream.h"

#include <algorithm>
#include <cstring>

Integer TMemoryStream::Read(void* buffer, Integer count) {
    if (count <= 0 || FPosition >= Size())
        return 0;
    const Integer n = Integer(std::min<Int64>(count, Size() - FPosition));
    std::memcpy(buffer, FData.data() + FPosition, size_t(n));
    FPosition += n;
    return n;
}

Integer TMemoryStream::Write(const void* buffer, Integer count) {
    if (count <= 0 || FPosition < 0)
        return 0;
    const Int64 end = FPosition + count;
    if (end > Size()) {
        // Grow geometrically so that many small writes stay linear.
        if (size_t(end) > FData.capacity())
            FData.reserve(std::max<size_t>(size_t(end), FData.capacity() + FData.capacity() / 2));
        FData.resize(size_t(end));
    }
    std::memcpy(FData.data() + FPosition, buffer, size_t(count));
    FPosition = end;
    return count;
}

Int64 TMemoryStream::Seek(Int64 offset, TSeekOrigin origin) {
    switch (origin) {
    case TSeekOrigin::soBeginning: FPosition = offset; break;
    case TSeekOrigin::soCurrent: FPosition += offset; break;
    case TSeekOrigin::soEnd: FPosition = Size() + offset; break;
    }
    return FPosition;
}

void TMemoryStream::SetSize(Int64 size) {
    FData.resize(size_t(size));
    if (FPosition > size)
        FPosition = size;
}

void TMemoryStream::Clear() {
    FData.clear();
    FData.shrink_to_fit();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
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
