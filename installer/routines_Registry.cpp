/*
 * Reads one string value through a registry object made for that call, with the caller's default
 * as the answer when a step fails.
 */
#include "installer/routines_Registry.h"

#include "installer/cmp_TZqilRegistry.h"

#include <windows.h>

#include <iterator>

void SetRootKeyByIndex(TRegistry& Registry, TRegistryRoot Root) {
    static const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, HKEY_CURRENT_USER,
                                 HKEY_DYN_DATA,     HKEY_LOCAL_MACHINE,  HKEY_USERS};
    // Root is the index into the array, so the array must keep the order of TRegistryRoot.
    if (Root < std::size(roots))
        Registry.SetRootKey(roots[Root]);
}

std::string ReadRegistryString(TRegistryRoot Root, const std::string& Key, const std::string& ValueName,
                               const std::string& Default) {
    TzqilRegistry registry;
    SetRootKeyByIndex(registry, Root);
    // The order matters: OpenKeyReadWrite makes the key current, and ValueExists and ReadString
    // then look in it.
    if (!registry.ReadableKeyExists(Key) || !registry.OpenKeyReadWrite(Key, false) ||
        !registry.ValueExists(ValueName))
        return Default;
    try {
        return registry.ReadString(ValueName);
    } catch (const Exception&) {
        return Default;
    }
}
