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
    return Integer(s1.size()) - Integer(s2.size());
}

Integer AnsiCompareText(const std::string& s1, const std::string& s2) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, s1.data(), int(s1.size()), s2.data(),
                          int(s2.size())) - CSTR_EQUAL;
}

std::string IntToStr(Int64 value) {
    return std::to_string(value);
}
