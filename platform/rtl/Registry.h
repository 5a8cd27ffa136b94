// TRegistry: the class library's registry object over the Win32 registry. It holds a root key
// (a predefined key) and at most one open current key with the text of its path.
#pragma once

#include "platform/rtl/Exception.h"
#include "platform/rtl/Handles.h"

#include <string>

// "Invalid data type for '<value name>'": a value that is not a string, or a failed read.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

class TRegistry : public TObject {
public:
    // Root key HKEY_CURRENT_USER, no current key.
    TRegistry();
    // Closes the current key.
    ~TRegistry() override;
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    THandle RootKey() const { return FRootKey; }
    // A different root closes the current key.
    void SetRootKey(THandle value);
    // 0 while no key is open; the registry object keeps it.
    THandle CurrentKey() const { return FCurrentKey.Get(); }
    const std::string& CurrentPath() const { return FCurrentPath; }
    void CloseKey();

    // Opens the key for reading and makes it the current key: a text that begins with a
    // backslash from the root key, any other from the current key while one is open, else from
    // the root key. False when it cannot be opened; the current key then stays as it was.
    bool OpenKeyReadOnly(const std::string& key);

    // Whether the current key holds a value of that name.
    bool ValueExists(const std::string& name) const;
    // A string or expandable-string value as stored (not expanded), cut at its first zero;
    // "" for a value without data. ERegistryException for any other type or a failed read.
    std::string ReadString(const std::string& name) const;
    // A REG_DWORD value. ERegistryException when it is missing, of another type or unreadable.
    Integer ReadInteger(const std::string& name) const;

protected:
    // The current key for a relative key text while one is open, else the root key.
    THandle GetBaseKey(bool relative) const;
    // Makes the key the current key with that path; the previous current key is closed first.
    void ChangeKey(TRegKey value, const std::string& path);

private:
    THandle FRootKey;
    TRegKey FCurrentKey;
    std::string FCurrentPath;
};
