/*
 * Checks the text Format makes from a pattern and a braced list of arguments, and the
 * EConvertError it raises when the two do not fit.
 */
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>

TEST(Format, FormsTheSystemUses) {
    const std::string sep(1, DecimalSeparator());
    EXPECT_EQ(Format("%d.%d", {1, 2}), "1.2");
    EXPECT_EQ(Format("kvStoredItem%d", {12}), "kvStoredItem12");
    EXPECT_EQ(Format("%s (%x)", {"abc", 255}), "abc (ff)");
    // Hexadecimal shows the 32-bit pattern, so -1 gives eight digits f and no sign.
    EXPECT_EQ(Format("%x", {-1}), "ffffffff");
    EXPECT_EQ(Format("%.2d:%.2d", {5, 42}), "05:42");
    // %f keeps two decimals and uses the separator in force.
    EXPECT_EQ(Format("%f%%", {87.3346}), "87" + sep + "33%");
    EXPECT_EQ(Format("%3.0f", {7.0}), "  7");
    EXPECT_EQ(Format("%-4d|", {7}), "7   |");
}

TEST(Format, MismatchRaisesConvertError) {
    EXPECT_THROW(Format("%d", {"text"}), EConvertError);
    EXPECT_THROW(Format("%s", {}), EConvertError);
    EXPECT_EQ(MessageOf<EConvertError>([&] { Format("%q", {1}); }),
              "Format '%q' invalid or incompatible with argument");
}
