// Trailing backslashes and separated fields.
#pragma once

#include "platform/rtl/Types.h"

#include <string>

// Adds one backslash to a non-empty text that does not end with one; "" stays "".
std::string IncludeBackslash(const std::string& S);

// Removes at most one trailing backslash.
std::string ExcludeBackslash(const std::string& S);

// Field N (from 1; 1 or less gives the first) of S split at Sep; "" beyond the last field.
std::string GetField(const std::string& S, Integer N, const std::string& Sep);
