// Colours and fonts as forms store them.
#pragma once

#include "platform/rtl/Types.h"

#include <string>
#include <vector>

// An RGB value, or a system colour: the high byte 0xFF and the system colour index.
using TColor = Integer;

constexpr TColor clWindow = TColor(0xFF000005);
constexpr TColor clWindowText = TColor(0xFF000008);
constexpr TColor clBtnFace = TColor(0xFF00000F);

constexpr Integer DEFAULT_CHARSET = 1;

// The names form data uses for colours and character sets; EConvertError for an unknown name.
TColor IdentToColor(const std::string& ident);
Integer IdentToCharset(const std::string& ident);

struct TFont {
    Integer Charset = DEFAULT_CHARSET;
    TColor Color = clWindowText;
    Integer Height = -11;
    std::string Name = "MS Sans Serif";
    std::vector<std::string> Style;
};
