/*
 * Checks that ForceExtension puts an extension, given without its dot, in place of a file name's
 * last one, or appends it where there is none.
 */
#include "platform/systools/ForceExtension.h"

#include <gtest/gtest.h>

TEST(ForceExtension, ReplacesOrAppends) {
    struct Case {
        const char* Name;
        const char* Expected;
    };
    // Only a dot after the last backslash counts: Old.Programs keeps its dot, a.b.exe loses just
    // .exe, and a dot at the very end is not doubled.
    const Case cases[] = {
        {"C:\\Programs\\PdxSetup.exe", "C:\\Programs\\PdxSetup.TRC"},
        {"C:\\Programs\\PdxSetup.trc", "C:\\Programs\\PdxSetup.TRC"},
        {"C:\\Programs\\PdxSetup.TRC", "C:\\Programs\\PdxSetup.TRC"},
        {"C:\\Programs\\a.b.exe", "C:\\Programs\\a.b.TRC"},
        {"C:\\Old.Programs\\PdxSetup", "C:\\Old.Programs\\PdxSetup.TRC"},
        {"C:\\Programs\\PdxSetup", "C:\\Programs\\PdxSetup.TRC"},
        {"C:\\Programs\\PdxSetup.", "C:\\Programs\\PdxSetup.TRC"},
        {"PdxSetup", "PdxSetup.TRC"},
        {"", ".TRC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForceExtension(c.Name, "TRC"), c.Expected) << c.Name;
}
