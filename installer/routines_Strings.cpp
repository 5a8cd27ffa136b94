/*
 * Text helpers for joining paths and for picking one field out of a separated list; they leave
 * their arguments unchanged.
 */
#include "installer/routines_Strings.h"

std::string IncludeBackslash(const std::string& S) {
    if (!S.empty() && S.back() != '\\')
        return S + "\\";
    return S;
}

std::string ExcludeBackslash(const std::string& S) {
    if (!S.empty() && S.back() == '\\')
        return S.substr(0, S.size() - 1);
    return S;
}

std::string GetField(const std::string& S, Integer N, const std::string& Sep) {
    // Without a separator the whole text is the only field.
    if (Sep.empty())
        return N <= 1 ? S : std::string();
    size_t start = 0;
    // Each turn skips one field: for N = 2 in "a;b;c" start becomes 2 and the answer is "b".
    for (Integer i = 1; i < N; ++i) {
        const size_t at = S.find(Sep, start);
        if (at == std::string::npos)
            return std::string();
        // The whole separator goes, so a longer one leaves none of itself in the next field.
        start = at + Sep.size();
    }
    const size_t end = S.find(Sep, start);
    return S.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
