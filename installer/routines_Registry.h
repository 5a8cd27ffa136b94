// Registry reads by predefined key number.
#pragma once

#include "platform/rtl/Types.h"

#include <string>

class TRegistry;

// The predefined keys by number (not in the order of their handles).
enum TRegistryRoot : Byte { rrClassesRoot, rrCurrentConfig, rrCurrentUser, rrDynData, rrLocalMachine, rrUsers };

// Any value outside the enumeration leaves the root key as it was.
void SetRootKeyByIndex(TRegistry& Registry, TRegistryRoot Root);

// The string value, or Default when the key cannot be opened for reading and writing, the value
// is missing, is not a string or cannot be read. Never creates a key.
std::string ReadRegistryString(TRegistryRoot Root, const std::string& Key, const std::string& ValueName,
                               const std::string& Default);
