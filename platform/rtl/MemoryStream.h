// TMemoryStream: a stream over a growable block of memory it owns.
#pragma once

#include "platform/rtl/Stream.h"

#include <vector>

class TMemoryStream : public TStream {
public:
    Integer Read(void* buffer, Integer count) override;
    Integer Write(const void* buffer, Integer count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    Int64 Size() override { return Int64(FData.size()); }
    void SetSize(Int64 size) override;

    void Clear();
    void LoadFromStream(TStream& source);
    void SaveToStream(TStream& target);

    Byte* Memory() { return FData.data(); }
    const Byte* Memory() const { return FData.data(); }

private:
    std::vector<Byte> FData;
    Int64 FPosition = 0;
};
