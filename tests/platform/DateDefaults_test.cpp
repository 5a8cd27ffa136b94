#include "platform/systools/DateDefaults.h"

#include <gtest/gtest.h>

TEST(DateDefaults, AreTheUserLocalesShortDateFormatAndSeparatorUntilTheEnd) {
    DateDefaults::Initialize();
    // Whatever the locale, a short date names the year and separates its parts.
    EXPECT_NE(DefaultDateFormat.find('y'), std::string::npos) << DefaultDateFormat;
    ASSERT_FALSE(DefaultDateSeparator.empty());
    EXPECT_NE(DefaultDateFormat.find(DefaultDateSeparator), std::string::npos) << DefaultDateFormat;
    DateDefaults::Finalize();
    EXPECT_EQ(DefaultDateFormat + DefaultDateSeparator, "");
}
