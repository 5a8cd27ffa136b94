/*
 * Compares, converts and trims single-byte strings; the routines share no state and leave their
 * string arguments unchanged.
 */
#include "platform/rtl/Strings.h"

#include <windows.h>

Integer CompareText(const std::string& s1, const std::string& s2) {
    const size_t n = s1.size() < s2.size() ? s1.size() : s2.size();
    for (size_t i = 0; i < n; ++i) {
        auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
        const int d = fold(s1[i]) - fold(s2[i]);
        if (d != 0)
            return d;
    }
    // With no difference in the common part, the shorter text sorts first: "ab" against "ABC"
    // gives 2 - 3 = -1.
    return Integer(s1.size()) - Integer(s2.size());
}

Integer AnsiCompareText(const std::string& s1, const std::string& s2) {
    // CompareStringA answers 1, 2 or 3 for less, equal or greater; taking off CSTR_EQUAL (2) turns
    // that into -1, 0 or 1.
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, s1.data(), int(s1.size()), s2.data(),
                          int(s2.size())) - CSTR_EQUAL;
}

std::string IntToStr(Int64 value) {
    return std::to_string(value);
}

// value is written only on success; a refused text leaves it as it was.
bool TryStrToInt(const std::string& s, Integer& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Refuses an empty or all-blank text, and a sign or prefix without digits.
    if (i == s.size())
        return false;
    uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const unsigned char c = s[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        // Checked after each digit, so the 64-bit magnitude cannot wrap: it is at most 0xFFFFFFFF
        // before the next multiplication.
        if (magnitude > (hex ? 0xFFFFFFFFull : 0x80000000ull))
            return false;
    }
    // Decimal 2147483648 fits only with a minus sign.
    if (!hex && magnitude == 0x80000000ull && !negative)
        return false;
    // Hexadecimal digits are a 32-bit pattern; the sign applies to it as it stands.
    const uint32_t pattern = negative ? uint32_t(0) - uint32_t(magnitude) : uint32_t(magnitude);
    // "-5" gives the pattern 0xFFFFFFFB and so -5; "$FFFFFFFF" gives -1, and "-$FFFFFFFF" gives 1.
    value = Integer(pattern);
    return true;
}

std::string Trim(const std::string& s) {
    size_t first = 0;
    size_t last = s.size();
    // The cast keeps codes from 128 up from turning negative and being trimmed as control
    // characters.
    while (first < last && static_cast<unsigned char>(s[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ')
        --last;
    return s.substr(first, last - first);
}

std::string TrimSpaces(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    // An all-blank text has no first character to start from, and substr would throw for npos.
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}
