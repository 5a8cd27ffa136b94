// Format: the run time's printf-like formatting over an open array of values.
// Supported: %d %u %x %s %f %%, with an optional width, "-" and ".precision"
// ("%.2d" pads with zeros, "%f" has two decimals by default). Numbers use the user's
// decimal separator and no thousands separator.
#pragma once

#include "platform/rtl/Types.h"

#include <initializer_list>
#include <string>
#include <variant>

class TVarRec {
public:
    TVarRec(int v) : FValue(Int64(v)) {}
    TVarRec(long v) : FValue(Int64(v)) {}
    TVarRec(long long v) : FValue(Int64(v)) {}
    TVarRec(unsigned v) : FValue(Int64(v)) {}
    TVarRec(unsigned long v) : FValue(Int64(v)) {}
    TVarRec(double v) : FValue(v) {}
    TVarRec(const char* v) : FValue(std::string(v)) {}
    TVarRec(std::string v) : FValue(std::move(v)) {}

    const std::variant<Int64, double, std::string>& Value() const { return FValue; }

private:
    std::variant<Int64, double, std::string> FValue;
};

// Raises EConvertError "Format '<format>' invalid or incompatible with argument" on a mismatch.
std::string Format(const std::string& format, std::initializer_list<TVarRec> args = {});

// The user's decimal separator, as the locale gives it.
char DecimalSeparator();
