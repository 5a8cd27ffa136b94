#include "setup/PdxSetupUnits.h"

#include "StartupProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The units with start-up work in the documented order: the crash reporter, the installer
// library's (the COM units start between the last two), the utility units, the log-text
// protection, the support units.
const std::vector<std::string> Documented = {
    "CrashReport", "cmp_TNetInstallLocation", "cmp_TVersion", "cmp_TPathSpecifier", "cmp_TInstallContainer",
    "systools", "HXStrUtils", "LogTextProtection", "dErrMode", "dwin32", "dInitVars", "dversion",
    "dLocks3", "dFileKinds", "dTrace", "dLocks2", "dFilfunL"};

TEST(ProgramUnits, TableHoldsTheDocumentedOrder) {
    std::vector<std::string> table;
    for (int i = 0; i < ProgramUnitCount; ++i)
        table.push_back(ProgramUnits[i].Name);
    EXPECT_EQ(table, Documented);
}

TEST(ProgramUnits, StartInOrderAndFinishInReverseAtTheProgramEnd) {
    const std::vector<std::string> report = RunStartupProbe(StartupProbe(), "units");
    EXPECT_EQ(LinesOf(report, "start "), Documented);
    std::vector<std::string> reversed(Documented.rbegin(), Documented.rend());
    EXPECT_EQ(LinesOf(report, "finish "), reversed);

    // What the support units hold after the start-up of a program of version 1.0.0.8.
    EXPECT_EQ(LinesOf(report, "version "), std::vector<std::string>{"1.00 alpha 0 beta 1"});
    EXPECT_EQ(LinesOf(report, "mask "),
              (std::vector<std::string>{"Mask83 ????????.???", "Mask84 ????????.????", "Mask4 ????",
                                        "Mask21 " + std::string(21, '?')}));
    const std::vector<std::string> flags = LinesOf(report, "flag ");
    EXPECT_NE(std::find(flags.begin(), flags.end(), "MasksReady 1"), flags.end());
    const bool family = std::find(flags.begin(), flags.end(), "WinNTFamily 1") != flags.end();
    EXPECT_NE(std::find(flags.begin(), flags.end(), std::string("NTFamilyCopy ") + (family ? "1" : "0")),
              flags.end());
}

} // namespace
