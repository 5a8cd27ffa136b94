/*
 * Checks two text helpers on edge cases: TryStrToInt, which answers whether a text is a 32-bit
 * integer, and Trim, which cuts blanks and control characters from both ends.
 */
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

TEST(TryStrToInt, ReadsDecimalAndHexadecimalWithinThirtyTwoBits) {
    struct Case {
        std::string text;
        bool converts;
        Integer value;
    };
    // Blanks may lead but not follow, and a leading tab is refused. Decimal stops at the signed
    // limits, while hexadecimal may fill all 32 bits, so $FFFFFFFF is -1. Leading zeros do not
    // count towards the width.
    const Case cases[] = {
        {"0", true, 0},
        {"  42", true, 42},
        {"+7", true, 7},
        {"-1", true, -1},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"$FF", true, 255},
        {"xff", true, 255},
        {"0X1a", true, 26},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},
        {"$80000000", true, INT32_MIN},
        {"$00000000FF", true, 255},
        {"$100000000", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"5 ", false, 0},
        {"\t5", false, 0},
        {"1.5", false, 0},
        {"12a", false, 0},
        {"$G", false, 0},
        {"- 5", false, 0},
    };
    for (const Case& c : cases) {
        // A value no case expects, so a conversion that stores nothing is noticed.
        Integer value = 12345;
        EXPECT_EQ(TryStrToInt(c.text, value), c.converts) << '"' << c.text << '"';
        if (c.converts) {
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(Trim, RemovesBlanksAndControlCharactersAtBothEnds) {
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim(" \t\r\n "), "");
    EXPECT_EQ(Trim(" \x01 a b\x1f\n"), "a b");
    EXPECT_EQ(Trim("a\tb"), "a\tb");
    // Bytes from 0x80 up are negative where char is signed, yet must not pass for control
    // characters.
    EXPECT_EQ(Trim("\xe9t\xe9"), "\xe9t\xe9");
}
