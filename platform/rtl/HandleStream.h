// THandleStream: a stream over a Win32 file handle it does not own.
#pragma once

#include "platform/rtl/Stream.h"

class THandleStream : public TStream {
public:
    explicit THandleStream(THandle handle) : FHandle(handle) {}

    Integer Read(void* buffer, Integer count) override;
    Integer Write(const void* buffer, Integer count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    // Moves the position to the size and sets the end of the file there.
    void SetSize(Int64 size) override;
    Cardinal FailureCode() const override { return FFailureCode; }

    THandle Handle() const { return FHandle; }

protected:
    THandle FHandle;

private:
    Cardinal FFailureCode = 0;
};
