// Giving a file name a chosen extension.
#pragma once

#include <string>

// Name with its extension replaced by Ext (given without its dot): when the text after the
// last dot holds no backslash, that text becomes Ext and the dot stays; otherwise (no dot, or
// a dot only in a folder name) a dot and Ext are appended.
std::string ForceExtension(const std::string& Name, const std::string& Ext);
