/*
 * Turns the colour and character set names found in form data into their numeric values, ignoring
 * case and raising EConvertError for a name it does not know.
 */
#include "platform/vcl/Graphics.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"

#include <array>
#include <utility>

namespace {

// IdentToColor knows only the names listed here, so a further colour needs its own entry.
const std::array<std::pair<const char*, TColor>, 2> ColorNames = {{
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
}};

} // namespace

TColor IdentToColor(const std::string& ident) {
    for (const auto& [name, color] : ColorNames)
        if (CompareText(name, ident) == 0)
            return color;
    throw EConvertError("Invalid colour " + ident);
}

Integer IdentToCharset(const std::string& ident) {
    if (CompareText(ident, "DEFAULT_CHARSET") == 0)
        return DEFAULT_CHARSET;
    throw EConvertError("Invalid character set " + ident);
}
