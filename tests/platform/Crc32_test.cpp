/*
 * Pins down the convention of Crc32: the start value goes in and the result comes out without any
 * inversion, which is what lets one result serve as the start for the next bytes.
 */
#include "platform/systools/Crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Cardinal CrcOf(const std::string& text, Cardinal start) {
    return Crc32(text.data(), text.size(), start);
}

} // namespace

TEST(Crc32, KnownValues) {
    struct Case {
        std::string Text;
        Cardinal Start;
        Cardinal Expected;
    };
    // From start 0, the single set bit of byte 0x80 is shifted out on the last of eight steps, so
    // the result is the reflected polynomial 0xEDB88320 itself.
    const Case cases[] = {
        {"123456789", 0, 0x2DFD2D88},
        {"", 0, 0},
        {"", 0x12345678, 0x12345678},
        // The customary check value: start inverted, result inverted.
        {"123456789", 0xFFFFFFFF, ~Cardinal(0xCBF43926)},
        {std::string(1, '\0'), 0, 0},
        {std::string(1, '\x80'), 0, 0xEDB88320},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrcOf(c.Text, c.Start), c.Expected) << '"' << c.Text << "\" from " << c.Start;
}

TEST(Crc32, ResultContinuesOverTheNextBytes) {
    EXPECT_EQ(CrcOf("56789", CrcOf("1234", 0)), CrcOf("123456789", 0));
}
