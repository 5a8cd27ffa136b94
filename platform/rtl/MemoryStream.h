// TMemoryStream: a stream over a growable block of memory it owns.
#pragma once

#include "platform/rtl/BufferStream.h"

#include <vector>

class TMemoryStream : public TBufferStream {
public:
    Integer Write(const void* buffer, Integer count) override;
    void SetSize(Int64 size) override;

    void Clear();
    void LoadFromStream(TStream& source);
    void SaveToStream(TStream& target);

    Byte* Memory() { return FData.data(); }
    const Byte* Memory() const { return FData.data(); }

private:
    // Resizes the block and tells the base where it now is. A size beyond what the block can
    // hold raises EOutOfMemory, as memory that cannot be had does.
    void Resize(Int64 size);

    std::vector<Byte> FData;
};
