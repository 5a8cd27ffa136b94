// String routines of the run time.
#pragma once

#include "platform/rtl/Types.h"

#include <string>

// Compares ignoring the case of the ASCII letters A to Z only; <0, 0 or >0.
Integer CompareText(const std::string& s1, const std::string& s2);

// Compares ignoring case by the user's locale (CompareStringA); <0, 0 or >0.
Integer AnsiCompareText(const std::string& s1, const std::string& s2);

std::string IntToStr(Int64 value);

// Reads a 32-bit integer as the class library does: leading blanks, an optional sign, then
// decimal digits or hexadecimal ones after "$", "x" or "0x"; nothing may follow. False otherwise.
bool TryStrToInt(const std::string& s, Integer& value);

// Removes leading and trailing blanks and control characters.
std::string Trim(const std::string& s);

// Removes leading and trailing blanks (code 32) only: tabs, line ends and other control
// characters stay.
std::string TrimSpaces(const std::string& s);
