// TzqilRegistry: a registry object that opens keys with fixed access rights, never with its own.
// A key text that begins with a backslash is absolute (from the root key); any other, the empty
// one included, is relative (from the current key while one is open, else from the root key).
#pragma once

#include "platform/rtl/Registry.h"

#include <string>

bool IsRelativeKey(const std::string& Key);

class TzqilRegistry : public TRegistry {
public:
    // A new key opened with KEY_READ, none when the key cannot be opened. The current key does
    // not change.
    TRegKey GetReadKey(const std::string& Key);

    // Whether the key can be opened with KEY_READ.
    bool ReadableKeyExists(const std::string& Key);

    // Opens the key with read and write rights and makes it the current key; with CanCreate a
    // missing key is created with KEY_ALL_ACCESS. False leaves the current key as it was.
    bool OpenKeyReadWrite(const std::string& Key, bool CanCreate);
};
