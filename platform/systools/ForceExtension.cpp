/*
 * Replaces or appends an extension: "a.b\c" with "txt" becomes "a.b\c.txt", "c.dat" becomes
 * "c.txt".
 */
#include "platform/systools/ForceExtension.h"

std::string ForceExtension(const std::string& Name, const std::string& Ext) {
    const size_t dot = Name.rfind('.');
    if (dot != std::string::npos && Name.find('\\', dot) == std::string::npos)
        return Name.substr(0, dot + 1) + Ext;
    return Name + "." + Ext;
}
