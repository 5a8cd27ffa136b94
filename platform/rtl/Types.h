// The run-time layer's basic types. A string is a std::string of single bytes in the ANSI code page.
#pragma once

#include <cstdint>
#include <string>

using Integer = int32_t;
using Cardinal = uint32_t;
using Word = uint16_t;
using Byte = uint8_t;
using Int64 = int64_t;
using LongBool = int32_t;

// Days since 30 December 1899, the time of day as the fraction, local time.
using TDateTime = double;

// A Win32 handle, without pulling <windows.h> into every header.
using THandle = void*;

class TObject {
public:
    virtual ~TObject() = default;
};
