// TBufferStream: the position over a block of memory, shared by the streams that read memory
// in place (the memory stream, the resource stream). A subclass says where the block is.
#pragma once

#include "platform/rtl/Stream.h"

class TBufferStream : public TStream {
public:
    Integer Read(void* buffer, Integer count) override;
    // A position before the start raises ESeekError (ERROR_NEGATIVE_SEEK); past the end is kept.
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    Int64 Size() override { return FSize; }

protected:
    // The block the stream reads; the position stays as it is.
    void SetPointer(const Byte* memory, Int64 size);
    const Byte* Pointer() const { return FMemory; }
    // A size or position that must not be negative; ESeekError as Seek raises.
    static Int64 CheckedPosition(Int64 position);

    Int64 FPosition = 0;

private:
    const Byte* FMemory = nullptr;
    Int64 FSize = 0;
};
