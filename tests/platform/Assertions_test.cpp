/*
 * Covers both ways a failed assertion can go: without a hook it raises EAssertionFailed, with one
 * it calls the hook and returns. The hook is shared by the whole program, so both tests end with
 * none installed.
 */
#include "platform/rtl/Assertions.h"

#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>

#include <string>

TEST(Assert, WithoutHookRaisesWithMessageAndPlace) {
    ASSERT_FALSE(SetAssertErrorProc(nullptr));
    EXPECT_NO_THROW(Assert(true, "never"));
    // The assertion has to stay on the very next line, or the expected number is off.
    const int line = __LINE__ + 1;
    EXPECT_EQ(MessageOf<EAssertionFailed>([] { Assert(false, "Count is off"); }),
              "Count is off (" + std::string(__FILE__) + ", line " + std::to_string(line) + ")");
    EXPECT_EQ(AssertionFailedText("", "x.cpp", 7), "Assertion failed (x.cpp, line 7)");
}

TEST(Assert, HookIsCalledAndTheProgramGoesOn) {
    std::string seen;
    int seenLine = 0;
    // The hook refers to locals and must be removed before they go.
    SetAssertErrorProc([&](const std::string& message, const std::string& fileName, Integer lineNumber) {
        seen = message + "|" + fileName;
        seenLine = lineNumber;
    });
    const int line = __LINE__ + 1;
    Assert(false, "checked");
    EXPECT_EQ(seen, "checked|" + std::string(__FILE__));
    EXPECT_EQ(seenLine, line);
    // The hook answered is the one installed; putting none back restores the raising.
    EXPECT_TRUE(SetAssertErrorProc(nullptr));
    EXPECT_THROW(Assert(false), EAssertionFailed);
}
