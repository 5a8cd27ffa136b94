/*
 * Gives stream access to an RCDATA resource directly in the module's memory: the constructor
 * finds, loads and locks it, then hands its address and size to the base class, while writing and
 * resizing both raise.
 */
#include "platform/vcl/ResourceStream.h"

#include <windows.h>

namespace {

// Being noreturn lets Write end with this call although it has to return an Integer.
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
    const auto* memory = static_cast<const Byte*>(LockResource(data));
    if (!memory)
        throw EResNotFound("Resource " + name + " not found");
    SetPointer(memory, SizeofResource(module, info));
}

Integer TResourceStream::Write(const void*, Integer) {
    ReadOnly();
}

void TResourceStream::SetSize(Int64) {
    ReadOnly();
}
