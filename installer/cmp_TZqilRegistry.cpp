/*
 * Opens registry keys for reading or for reading and writing, below a base key chosen by whether
 * the key text is relative or absolute. A failed open travels as an empty TRegKey, which callers
 * test as a bool.
 */
#include "installer/cmp_TZqilRegistry.h"

#include <windows.h>

namespace {

// The path below the base key: an absolute key loses its leading backslash.
std::string PathOf(const std::string& key, bool relative) {
    // "\Software\App" becomes "Software\App"; an empty key counts as relative, so substr(1) always
    // has a character to drop.
    return relative ? key : key.substr(1);
}

TRegKey Open(THandle base, const std::string& path, REGSAM access) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(static_cast<HKEY>(base), path.c_str(), 0, access, &key) != ERROR_SUCCESS)
        return TRegKey();
    return TRegKey(key);
}

} // namespace

bool IsRelativeKey(const std::string& Key) {
    return Key.empty() || Key[0] != '\\';
}

TRegKey TzqilRegistry::GetReadKey(const std::string& Key) {
    const bool relative = IsRelativeKey(Key);
    return Open(GetBaseKey(relative), PathOf(Key, relative), KEY_READ);
}

bool TzqilRegistry::ReadableKeyExists(const std::string& Key) {
    return bool(GetReadKey(Key));
}

bool TzqilRegistry::OpenKeyReadWrite(const std::string& Key, bool CanCreate) {
    const bool relative = IsRelativeKey(Key);
    std::string path = PathOf(Key, relative);
    const THandle base = GetBaseKey(relative);
    TRegKey key;
    // The existence test looks at the same key the open and the create use.
    if (!CanCreate || path.empty() || ReadableKeyExists(Key)) {
        // An existing key that refuses write access fails here and is not passed on to the create.
        key = Open(base, path, KEY_READ | KEY_WRITE);
    } else {
        HKEY created = nullptr;
        if (RegCreateKeyExA(static_cast<HKEY>(base), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &created, nullptr) == ERROR_SUCCESS)
            key.Reset(created);
    }
    // Returning before ChangeKey leaves the current key and path untouched on failure.
    if (!key)
        return false;
    // With current path "Software", the relative key "App" is recorded as "Software\App"; an
    // absolute key is recorded without its leading backslash.
    if (CurrentKey() && relative)
        path = CurrentPath() + "\\" + path;
    ChangeKey(std::move(key), path);
    return true;
}
