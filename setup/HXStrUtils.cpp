/*
 * Builds scrambled log text. Each byte is XORed, rotated and passed to EmitScrambledByte, which
 * keeps the output at 0x40 and above; the start index and the checksum go through the same
 * emitter.
 */
#include "setup/HXStrUtils.h"

#include "platform/rtl/Random.h"
#include "platform/systools/Crc32.h"

#include <Settings.h>

namespace {

Byte RotateLowSeven(Byte x, int k) {
    if (k == 0)
        return x;
    // For x = 0xC1 and k = 1, v is 0x41, the rotation gives 0x83, masked to 0x03, and the kept top
    // bit makes it 0x83.
    const Byte v = x & 0x7F;
    return Byte((x & 0x80) | (((v << k) | (v >> (7 - k))) & 0x7F));
}

} // namespace

std::string ScrambleText(const std::string& Text) {
    if (Text.empty())
        return "";
    return ScrambleText(Text, Byte(Random(256)));
}

std::string ScrambleText(const std::string& Text, Byte StartIndex) {
    if (Text.empty())
        return "";
    std::string result;
    const Integer n = Integer(Text.size());
    for (Integer p = 1; p <= n; ++p) {
        const Byte x = Byte(Text[size_t(p - 1)]) ^ ScrambleTable[(StartIndex + p - 1) % 32];
        result += EmitScrambledByte(RotateLowSeven(x, p % 8), p);
    }
    result += EmitScrambledByte(StartIndex, n + 1);
    // Taken before its own bytes are appended, so it covers the emitted text and start index but
    // not itself.
    const Cardinal crc = Crc32(result.data(), result.size(), 0);
    for (Integer j = 0; j < 4; ++j)
        result += EmitScrambledByte(Byte(crc >> (8 * j)), j);
    return result;
}

std::string EmitScrambledByte(Byte Value, Integer Position) {
    if (Value < 0x80)
        return std::string(1, char(Value | 0x80));
    // The low bit travels in the prefix: 0x81 at position 3 becomes 0x43, 0x80. A prefix stays
    // below 0x80, which tells it from a byte emitted alone.
    return {char(0x40 | (Position & 0x3E) | (Value & 1)), char(Value & 0xFE)};
}

namespace HXStrUtils {

void Initialize() {
    Randomize();
}

} // namespace HXStrUtils
