/*
 * Builds exact-count transfers, size queries and stream-to-stream copies out of the virtual Read,
 * Write and Seek that a concrete stream supplies. CopyFrom alternates the source's ReadBuffer with
 * this stream's WriteBuffer, so a short transfer on either side ends the copy with an exception.
 */
#include "platform/rtl/Stream.h"

#include <algorithm>
#include <vector>

EStreamError::EStreamError(std::string message, Cardinal errorCode)
    : Exception(std::move(message)), ErrorCode(errorCode) {}

EReadError::EReadError(Cardinal errorCode) : EStreamError("Stream read error", errorCode) {}

EWriteError::EWriteError(Cardinal errorCode) : EStreamError("Stream write error", errorCode) {}

ESeekError::ESeekError(Cardinal errorCode) : EStreamError("Stream seek error", errorCode) {}

Int64 TStream::Size() {
    // Measured by seeking to the end and back; a stream that refuses those seeks raises here.
    const Int64 position = Seek(0, TSeekOrigin::soCurrent);
    const Int64 size = Seek(0, TSeekOrigin::soEnd);
    Seek(position, TSeekOrigin::soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, Integer count) {
    auto* bytes = static_cast<Byte*>(buffer);
    while (count > 0) {
        const Integer n = Read(bytes, count);
        if (n <= 0)
            throw EReadError(FailureCode());
        bytes += n;
        count -= n;
    }
}

void TStream::WriteBuffer(const void* buffer, Integer count) {
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError(FailureCode());
}

Int64 TStream::CopyFrom(TStream& source, Int64 count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    constexpr Integer bufferSize = 0xF000;
    // Never larger than the copy itself: 100 bytes take a 100-byte buffer, while 100000 bytes go
    // as 61440 and then 38560.
    std::vector<Byte> buffer(size_t(std::min<Int64>(count, bufferSize)));
    Int64 left = count;
    while (left > 0) {
        const Integer n = Integer(std::min<Int64>(left, bufferSize));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return count;
}
