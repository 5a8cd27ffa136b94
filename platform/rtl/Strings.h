// String routines of the run time.
#pragma once

#include "platform/rtl/Types.h"

#include <string>

// Compares ignoring the case of the ASCII letters A to Z only; <0, 0 or >0.
Integer CompareText(const std::string& s1, const std::string& s2);

// Compares ignoring case by the user's locale (CompareStringA); <0, 0 or >0.
Integer AnsiCompareText(const std::string& s1, const std::string& s2);

std::string IntToStr(Int64 value);
