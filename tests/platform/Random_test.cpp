/*
 * Draws from Random to check that values stay between 0 and range - 1, that each of them turns up,
 * and that a range below one raises ERangeError.
 */
#include "platform/rtl/Random.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, StaysInItsRangeAndReachesEveryValue) {
    Randomize();
    for (Integer range : {1, 2, 7, 256}) {
        std::vector<int> seen(size_t(range), 0);
        // With 64 draws per value, an even generator leaves a given value out with a chance of
        // about e^-64 at range 256.
        for (int draw = 0; draw < range * 64; ++draw) {
            const Integer value = Random(range);
            ASSERT_GE(value, 0) << "range " << range;
            ASSERT_LT(value, range) << "range " << range;
            ++seen[size_t(value)];
        }
        for (Integer value = 0; value < range; ++value)
            EXPECT_GT(seen[size_t(value)], 0) << value << " of range " << range << " never drawn";
    }
}

TEST(Random, RangeBelowOneIsRefused) {
    EXPECT_THROW(Random(0), ERangeError);
    EXPECT_THROW(Random(-5), ERangeError);
}
