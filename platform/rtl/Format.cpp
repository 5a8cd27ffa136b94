/*
 * Expands a format string in one left-to-right scan, copying plain characters and replacing each %
 * specifier with the next argument. A specifier is read in a fixed order: '-', width,
 * '.precision', then the kind letter, which must suit the type the argument holds. The kind's
 * branch makes the bare text, and padding to the width comes last for all kinds. A malformed
 * specifier, or one with no argument left, raises EConvertError; surplus arguments are ignored.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/Exception.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

char DecimalSeparator() {
    char buffer[8] = {};
    // The count returned includes the terminating null, so above 1 means at least one character
    // was stored; a failed call gives 0 and falls back to '.'.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, sizeof buffer) > 1)
        return buffer[0];
    return '.';
}

namespace {

[[noreturn]] void Invalid(const std::string& format) {
    throw EConvertError("Format '" + format + "' invalid or incompatible with argument");
}

std::string Pad(std::string text, int width, bool left) {
    // Width is a minimum: longer text is returned whole. "42" at width 5 gets three spaces, after
    // it when left is set, otherwise before it.
    if (width > 0 && int(text.size()) < width) {
        if (left)
            text.append(width - text.size(), ' ');
        else
            text.insert(0, width - text.size(), ' ');
    }
    return text;
}

std::string FormatFloat(double value, int precision) {
    // The first call only measures, and the extra byte holds the terminating null.
    std::vector<char> buffer(std::snprintf(nullptr, 0, "%.*f", precision, value) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", precision, value);
    std::string text(buffer.data());
    const char separator = DecimalSeparator();
    for (char& c : text)
        if (c == '.')
            c = separator;
    return text;
}

} // namespace

std::string Format(const std::string& format, std::initializer_list<TVarRec> args) {
    std::string out;
    auto arg = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (++i >= format.size())
            Invalid(format);
        if (format[i] == '%') {
            out += '%';
            continue;
        }
        bool left = false;
        if (format[i] == '-') {
            left = true;
            ++i;
        }
        int width = 0;
        while (i < format.size() && isdigit(static_cast<unsigned char>(format[i])))
            width = width * 10 + (format[i++] - '0');
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            precision = 0;
            ++i;
            while (i < format.size() && isdigit(static_cast<unsigned char>(format[i])))
                precision = precision * 10 + (format[i++] - '0');
        }
        // Must come before the kind letter and the argument are read, as both may be past their
        // end here.
        if (i >= format.size() || arg == args.end())
            Invalid(format);
        const char kind = static_cast<char>(tolower(static_cast<unsigned char>(format[i])));
        // Takes the argument; "%%" has already continued the loop, so it uses none up.
        const auto& value = (arg++)->Value();
        std::string text;
        switch (kind) {
        case 'd':
        case 'u':
        case 'x': {
            const Int64* number = std::get_if<Int64>(&value);
            if (!number)
                Invalid(format);
            char buffer[32];
            // Negative 32-bit values show as their two's complement, like a Cardinal.
            const unsigned long long bits = *number >= INT32_MIN && *number <= Int64(UINT32_MAX)
                                                ? Cardinal(*number)
                                                : static_cast<unsigned long long>(*number);
            if (kind == 'x')
                std::snprintf(buffer, sizeof buffer, format[i] == 'X' ? "%llX" : "%llx", bits);
            else if (kind == 'u')
                std::snprintf(buffer, sizeof buffer, "%llu", bits);
            else
                std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(*number));
            text = buffer;
            // A precision on an integer is a minimum count of digits, padded with zeros.
            if (precision > 0) {
                // Zeros go after the sign, which is not counted as a digit: -5 with "%.3d" has one
                // digit, gets two zeros at index 1 and becomes -005.
                const bool negative = !text.empty() && text[0] == '-';
                const size_t digits = text.size() - (negative ? 1 : 0);
                if (digits < size_t(precision))
                    text.insert(negative ? 1 : 0, precision - digits, '0');
            }
            break;
        }
        case 's': {
            const std::string* s = std::get_if<std::string>(&value);
            if (!s)
                Invalid(format);
            // Here precision is a maximum: "%.3s" cuts "abcdef" to "abc", and "%.0s" gives empty
            // text.
            text = precision >= 0 ? s->substr(0, precision) : *s;
            break;
        }
        case 'f': {
            double number;
            // Integers are not converted: an argument of 1 holds an Int64 and is refused, 1.0 is
            // accepted.
            if (const double* d = std::get_if<double>(&value))
                number = *d;
            else
                Invalid(format);
            text = FormatFloat(number, precision < 0 ? 2 : precision);
            break;
        }
        default:
            Invalid(format);
        }
        out += Pad(std::move(text), width, left);
    }
    return out;
}
