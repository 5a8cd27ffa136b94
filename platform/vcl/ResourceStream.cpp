#include "platform/vcl/ResourceStream.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

[[noreturn]] void ReadOnly() {
    throw EStreamError("Can't write to a read-only memory stream");
}

} // namespace

TResourceStream::TResourceStream(THandle instance, const std::string& name) {
    const HMODULE module = HMODULE(instance);
    const HRSRC info = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10)); // RT_RCDATA
    if (!info)
        throw EResNotFound("Resource " + name + " not found");
    // A loaded resource is part of the module's image: nothing to free.
    const HGLOBAL data = LoadResource(module, info);
    FMemory = static_cast<const Byte*>(LockResource(data));
    if (!FMemory)
        throw EResNotFound("Resource " + name + " not found");
    FSize = SizeofResource(module, info);
}

Integer TResourceStream::Read(void* buffer, Integer count) {
    if (count <= 0 || FPosition < 0 || FPosition >= FSize)
        return 0;
    const Integer n = Integer(std::min<Int64>(count, FSize - FPosition));
    std::memcpy(buffer, FMemory + FPosition, size_t(n));
    FPosition += n;
    return n;
}

Integer TResourceStream::Write(const void*, Integer) {
    ReadOnly();
}

Int64 TResourceStream::Seek(Int64 offset, TSeekOrigin origin) {
    switch (origin) {
    case TSeekOrigin::soBeginning: FPosition = offset; break;
    case TSeekOrigin::soCurrent: FPosition += offset; break;
    case TSeekOrigin::soEnd: FPosition = FSize + offset; break;
    }
    return FPosition;
}

void TResourceStream::SetSize(Int64) {
    ReadOnly();
}
