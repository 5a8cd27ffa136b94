// TResourceStream: reads an RCDATA resource of a module in place, without copying it.
#pragma once

#include "platform/rtl/BufferStream.h"

#include <string>

// "Resource <name> not found"
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

class TResourceStream : public TBufferStream {
public:
    // The resource stays mapped as long as the module is loaded.
    TResourceStream(THandle instance, const std::string& name);

    // Read-only: EStreamError "Can't write to a read-only memory stream".
    Integer Write(const void* buffer, Integer count) override;
    void SetSize(Int64 size) override;

    const Byte* Memory() const { return Pointer(); }
};
