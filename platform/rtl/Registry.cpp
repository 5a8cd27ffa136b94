/*
 * Reads registry values through one current key, opened read-only below a root key that starts as
 * HKEY_CURRENT_USER. OpenKeyReadOnly must succeed before values can be read: without a current key
 * ValueExists answers false and the Read methods raise ERegistryException. The current key is
 * owned and closed on change or destruction, while the root key is only borrowed.
 */
#include "platform/rtl/Registry.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

HKEY AsKey(THandle key) {
    return static_cast<HKEY>(key);
}

[[noreturn]] void ReadError(const std::string& name) {
    throw ERegistryException("Invalid data type for '" + name + "'");
}

} // namespace

TRegistry::TRegistry() : FRootKey(HKEY_CURRENT_USER) {}

TRegistry::~TRegistry() {
    CloseKey();
}

void TRegistry::SetRootKey(THandle value) {
    // The current key was opened under the old root, so it is closed when the root changes.
    if (value != FRootKey) {
        CloseKey();
        FRootKey = value;
    }
}

void TRegistry::CloseKey() {
    if (FCurrentKey) {
        FCurrentKey.Reset();
        FCurrentPath.clear();
    }
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    // A leading backslash means the path starts at the root key; otherwise it starts at the
    // current key, if one is open.
    const bool relative = key.empty() || key[0] != '\\';
    std::string path = relative ? key : key.substr(1);
    TRegKey opened;
    // Opens into a local owner, so a failure leaves the current key and path as they were.
    if (RegOpenKeyExA(AsKey(GetBaseKey(relative)), path.c_str(), 0, KEY_READ, reinterpret_cast<HKEY*>(opened.Put())) !=
        ERROR_SUCCESS)
        return false;
    // With "Software" open, the key "App" is recorded as "Software\App".
    if (relative && FCurrentKey)
        path = FCurrentPath + "\\" + path;
    ChangeKey(std::move(opened), path);
    return true;
}

bool TRegistry::ValueExists(const std::string& name) const {
    return FCurrentKey &&
           RegQueryValueExA(AsKey(FCurrentKey.Get()), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::string TRegistry::ReadString(const std::string& name) const {
    DWORD type = 0;
    DWORD size = 0;
    if (!FCurrentKey || RegQueryValueExA(AsKey(FCurrentKey.Get()), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        ReadError(name);
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        ReadError(name);
    // The value may grow between the two questions; ask again with the size it now needs.
    std::vector<char> data;
    LONG answer;
    do {
        // The extra byte keeps the buffer from being empty for a value of size 0. On
        // ERROR_MORE_DATA the call has put the needed size in size, which the next round uses.
        data.resize(size + 1);
        size = DWORD(data.size());
        answer = RegQueryValueExA(AsKey(FCurrentKey.Get()), name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &size);
    } while (answer == ERROR_MORE_DATA);
    if (answer != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        ReadError(name);
    const size_t filled = size < data.size() ? size : data.size();
    // Stored text may or may not end in a null, so the result stops at the first null or at the
    // filled length.
    return std::string(data.data(), strnlen(data.data(), filled));
}

Integer TRegistry::ReadInteger(const std::string& name) const {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (!FCurrentKey ||
        RegQueryValueExA(AsKey(FCurrentKey.Get()), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                         &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        ReadError(name);
    return Integer(value);
}

// Falls back to the root key when a relative path is asked for but no key is open.
THandle TRegistry::GetBaseKey(bool relative) const {
    return relative && FCurrentKey ? FCurrentKey.Get() : FRootKey;
}

void TRegistry::ChangeKey(TRegKey value, const std::string& path) {
    CloseKey();
    FCurrentKey = std::move(value);
    FCurrentPath = path;
}
