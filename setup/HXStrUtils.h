// Scrambling of log texts. A scrambled text is made of characters 0x40 to 0xFF only and
// carries, after the scrambled bytes, the start index into the build's scramble table and a
// CRC-32 over everything before it; a reader holding the same table turns it back and checks it.
#pragma once

#include "platform/rtl/Strings.h"
#include "platform/rtl/Types.h"

#include <string>

// The text scrambled from a start index drawn afresh (one draw from the run time's generator);
// the empty text gives the empty text and draws nothing.
std::string ScrambleText(const std::string& Text);

// The text scrambled from the given start index. Byte p (from 1) is XORed with the table
// byte at (StartIndex + p - 1) mod 32 and its seven low bits are rotated left by p mod 8, then
// emitted at position p; StartIndex follows at position n + 1, the checksum's four bytes (least
// significant first, neither XORed nor rotated) at positions 0 to 3. Empty for an empty text.
std::string ScrambleText(const std::string& Text, Byte StartIndex);

// One byte as characters of 0x40 and above: below 0x80 the one character Value OR 0x80;
// else a prefix character 0x40 OR (Position AND 0x3E) OR (Value AND 1), then Value AND 0xFE.
std::string EmitScrambledByte(Byte Value, Integer Position);

// TrimSpaces of the run time (platform/rtl/Strings.h), which the logging facility's
// destination parser uses too, belongs to this unit's contract.
using ::TrimSpaces;

namespace HXStrUtils {
// Seeds the run time's pseudo-random generator from the clock; the unit's shut-down does nothing.
void Initialize();
} // namespace HXStrUtils
