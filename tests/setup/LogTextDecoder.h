// A reader of scrambled log texts, as someone holding the build's scramble table writes it:
// split the characters back into bytes, undo the rotation and the XOR, check the checksum.
#pragma once

#include "platform/systools/Crc32.h"

#include <Settings.h>

#include <optional>
#include <string>
#include <vector>

struct TDecodedLogText {
    std::string Text;
    int StartIndex = 0;
    bool ChecksumMatches = false;
};

// Nothing when the characters cannot be a scrambled text: one outside 0x40..0xFF, a prefix
// character without a byte after it, a prefix whose position bits do not fit its byte's
// position, or fewer than six bytes.
inline std::optional<TDecodedLogText> DecodeLogText(const std::string& scrambled) {
    struct TByte {
        unsigned Value;
        int PrefixBits; // -1 for a byte of one character
        size_t Offset;  // where its characters begin
    };
    std::vector<TByte> bytes;
    for (size_t i = 0; i < scrambled.size(); ++i) {
        const unsigned c = static_cast<unsigned char>(scrambled[i]);
        if (c < 0x40)
            return std::nullopt;
        if (c >= 0x80) {
            bytes.push_back({c & 0x7F, -1, i});
            continue;
        }
        if (i + 1 >= scrambled.size() || static_cast<unsigned char>(scrambled[i + 1]) < 0x80)
            return std::nullopt;
        const unsigned second = static_cast<unsigned char>(scrambled[i + 1]);
        bytes.push_back({second | (c & 1), int(c & 0x3E), i});
        ++i;
    }
    if (bytes.size() < 6)
        return std::nullopt;
    const size_t n = bytes.size() - 5;
    // Text bytes at 1..n, the start index at n + 1, the checksum's bytes at 0..3.
    auto positionOf = [n](size_t index) { return index <= n ? int(index + 1) : int(index - n - 1); };
    for (size_t k = 0; k < bytes.size(); ++k)
        if (bytes[k].PrefixBits >= 0 && bytes[k].PrefixBits != (positionOf(k) & 0x3E))
            return std::nullopt;

    TDecodedLogText result;
    result.StartIndex = int(bytes[n].Value);
    for (size_t k = 0; k < n; ++k) {
        const int p = int(k + 1);
        const unsigned y = bytes[k].Value, shift = unsigned(p % 8);
        const unsigned v = y & 0x7F;
        const unsigned x = shift ? (y & 0x80) | (((v >> shift) | (v << (7 - shift))) & 0x7F) : y;
        result.Text += char(x ^ ScrambleTable[(result.StartIndex + p - 1) % 32]);
    }
    Cardinal checksum = 0;
    for (int j = 0; j < 4; ++j)
        checksum |= Cardinal(bytes[n + 1 + size_t(j)].Value) << (8 * j);
    const size_t covered = bytes[n + 1].Offset;
    result.ChecksumMatches = Crc32(scrambled.data(), covered, 0) == checksum;
    return result;
}
