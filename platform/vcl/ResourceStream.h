// TResourceStream: reads an RCDATA resource of a module in place, without copying it.
#pragma once

#include "platform/rtl/Stream.h"

#include <string>

// "Resource <name> not found"
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

class TResourceStream : public TStream {
public:
    // The resource stays mapped as long as the module is loaded.
    TResourceStream(THandle instance, const std::string& name);

    Integer Read(void* buffer, Integer count) override;
    // Read-only: EStreamError "Can't write to a read-only memory stream".
    Integer Write(const void* buffer, Integer count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    Int64 Size() override { return FSize; }
    void SetSize(Int64 size) override;

    const Byte* Memory() const { return FMemory; }

private:
    const Byte* FMemory = nullptr;
    Int64 FSize = 0;
    Int64 FPosition = 0;
};
