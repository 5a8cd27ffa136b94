/*
 * Computes a CRC-32 by table lookup: each entry holds the eight shifts for one byte value, so
 * Crc32 takes in a byte per step.
 */
#include "platform/systools/Crc32.h"

#include <array>

namespace {

constexpr std::array<Cardinal, 256> MakeTable() {
    std::array<Cardinal, 256> table{};
    for (Cardinal n = 0; n < 256; ++n) {
        Cardinal c = n;
        // Entry 128, for instance: seven plain shifts leave 1, and the eighth gives 0xEDB88320.
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Made by the compiler, so no start-up work is needed.
constexpr std::array<Cardinal, 256> Table = MakeTable();

} // namespace

Cardinal Crc32(const void* Data, size_t Size, Cardinal Start) {
    const Byte* bytes = static_cast<const Byte*>(Data);
    Cardinal crc = Start;
    for (size_t i = 0; i < Size; ++i)
        crc = Table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}
