/*
 * Fills the global date defaults from the user's Windows locale in Initialize and empties them in
 * Finalize.
 */
#include "platform/systools/DateDefaults.h"

#include <windows.h>

std::string DefaultDateFormat;
std::string DefaultDateSeparator;

namespace {

std::string UserLocaleInfo(LCTYPE type) {
    char text[128];
    const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof text);
    // The length counts the closing zero ("dd.MM.yyyy" gives 11); 0 means failure and yields an
    // empty string.
    return length > 0 ? std::string(text, size_t(length - 1)) : std::string();
}

} // namespace

namespace DateDefaults {

void Initialize() {
    DefaultDateFormat = UserLocaleInfo(LOCALE_SSHORTDATE);
    DefaultDateSeparator = UserLocaleInfo(LOCALE_SDATE);
}

void Finalize() {
    DefaultDateSeparator.clear();
    DefaultDateFormat.clear();
}

} // namespace DateDefaults
