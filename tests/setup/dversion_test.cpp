/*
 * Tests the version text made from a file's version resource, and the program's own text, which is
 * held from start-up to shut-down. A case names a fixture library, the mode and the expected
 * results; GetFileVersionText returns the text and sets the alpha and beta flags as a side effect.
 */
#include "setup/dversion.h"

#include "tests/support/ProgramPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Fixture(const std::string& name) {
    return ProgramFolder() + "versiontext\\" + name + ".dll";
}

struct TVersionTextCase {
    const char* Fixture;
    bool NumericMode;
    const char* Text;
    bool IsAlpha;
    bool IsBeta;
};

class VersionText : public ::testing::TestWithParam<TVersionTextCase> {
protected:
    // The mode is a global, so it is put back even after a failed case; the own-version test below
    // expects it to be false.
    void TearDown() override { VersionNumericMode = false; }
};

TEST_P(VersionText, OfTheFileVersionAndFlags) {
    const TVersionTextCase& c = GetParam();
    // Left from the case before: each call starts both flags afresh.
    VersionIsAlpha = VersionIsBeta = true;
    VersionNumericMode = c.NumericMode;
    EXPECT_EQ(GetFileVersionText(Fixture(c.Fixture), "default"), c.Text);
    EXPECT_EQ(VersionIsAlpha, c.IsAlpha);
    EXPECT_EQ(VersionIsBeta, c.IsBeta);
}

// The short form pads the minor number to two digits, so 3.5 gives 3.05 while 4.123 stays. The
// last number picks the suffix: after 1.2.0, 1 gives Beta, 2 gives Beta 2, and 7 sets the beta
// flag without a suffix. In the four-part form a suffix can appear while both globals stay false.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionText,
    ::testing::Values(TVersionTextCase{"v1_0_0_8", false, "1.00", false, true},
                      TVersionTextCase{"v3_5_0_0", false, "3.05", false, false},
                      TVersionTextCase{"v1_2_3_3", false, "1.02 Beta 3", false, true},
                      TVersionTextCase{"v1_2_0_1", false, "1.02 Beta", false, true},
                      TVersionTextCase{"v1_2_0_2", false, "1.02 Beta 2", false, true},
                      TVersionTextCase{"v1_2_0_7", false, "1.02", false, true},
                      TVersionTextCase{"v2_10_0_255", false, "2.10 Alpha", true, false},
                      TVersionTextCase{"v4_123_9_0", false, "4.123", false, false},
                      // The four-part form shows the release and looks at the flags only.
                      TVersionTextCase{"v4_123_9_0", true, "4.123.9.0", false, false},
                      TVersionTextCase{"v1_0_0_8", true, "1.0.0.8", false, false},
                      TVersionTextCase{"v1_2_3_4_private_prerelease", true, "1.2.3.4 Alpha", false, false},
                      TVersionTextCase{"v1_2_3_4_prerelease", true, "1.2.3.4 Beta", false, false},
                      // No file, or a file without a version resource.
                      TVersionTextCase{"missing", false, "default", false, false},
                      TVersionTextCase{"v_none", false, "default", false, false},
                      TVersionTextCase{"v_none", true, "default", false, false}));

TEST(OwnVersionText, IsDefaultForThisProgramWithoutVersionAndMadeAtStartUp) {
    // Without a version resource the fallback text comes back, first from the direct call and then
    // through the global that Initialize fills.
    EXPECT_EQ(GetOwnVersionText(), "Undefined");
    dversion::Initialize();
    EXPECT_EQ(OwnVersionText, "Undefined");
    EXPECT_FALSE(VersionNumericMode);
    dversion::Finalize();
    EXPECT_EQ(OwnVersionText, "");
}

} // namespace
