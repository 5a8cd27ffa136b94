// The date-format defaults of the user's locale, read when the utility routines start.
#pragma once

#include <string>

// The short date format ("dd.MM.yyyy") and the date separator of the user's locale.
extern std::string DefaultDateFormat;
extern std::string DefaultDateSeparator;

namespace DateDefaults {
void Initialize();
void Finalize();
} // namespace DateDefaults
