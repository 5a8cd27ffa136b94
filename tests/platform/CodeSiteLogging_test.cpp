/*
 * Takes the logging facility through one whole cycle: a hook of the program's own, the start with
 * an added step and a text protection, a failed assertion, one message sent, and the shut-down.
 * The manager, the logger and the assertion hook are global, so the order of the calls is what is
 * being tested. The start replaces the hook and the shut-down puts it back and clears the two
 * pointers.
 */
#include "platform/logging/CodeSiteLogging.h"

#include "platform/rtl/Assertions.h"
#include "tests/support/LogFile.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CodeSiteLogging, AddedStepRunsLastAndTheAssertionHandlerRaisesWithoutSending) {
    const TScratchFolder folder("CodeSiteLogging");
    const std::string log = folder / "setup.log";
    // A hook of the program's own from before the facility started: the facility's replaces it.
    int earlierHookCalls = 0;
    SetAssertErrorProc([&](const std::string&, const std::string&, Integer) { ++earlierHookCalls; });
    bool stepRan = false;
    std::vector<std::string> protectedTexts;
    // The first function runs once during this call, the second later for messages being sent.
    // Both refer to locals of the test, so the facility has to be shut down before these go.
    CodeSiteLogging::Initialize({[&] {
                                     stepRan = true;
                                     ASSERT_NE(CodeSiteManager, nullptr);
                                     ASSERT_NE(CodeSite, nullptr);
                                     EXPECT_EQ(CodeSite->Owner(), nullptr);
                                     // With the destination set here, anything sent from now on
                                     // would show in the file, which gives the check for an empty
                                     // log below its meaning.
                                     CodeSiteManager->Connection().SetDestinationText("File[Path=" + log + "]");
                                     // The handler is in place before the added step.
                                     EXPECT_THROW(Assert(false, "in the step"), EAssertionFailed);
                                 },
                                 [&](TCodeSiteMessage& message) { protectedTexts.push_back(message.Msg); }});
    EXPECT_TRUE(stepRan);

    const int line = __LINE__ + 1;
    EXPECT_EQ(MessageOf<EAssertionFailed>([] { Assert(false, "Count is off"); }),
              AssertionFailedText("Count is off", __FILE__, line));
    // The assertion reached neither the replaced hook, nor the text protection, nor the file.
    EXPECT_EQ(earlierHookCalls, 0);
    EXPECT_TRUE(protectedTexts.empty());
    EXPECT_TRUE(FileContent(log).empty());

    // Every message of the global logger passes the program's text protection.
    EXPECT_TRUE(CodeSite->Send(1, "Hello"));
    EXPECT_EQ(protectedTexts, std::vector<std::string>{"Hello"});
    EXPECT_EQ(LogLines(log).size(), 1u);

    CodeSiteLogging::Finalize();
    EXPECT_EQ(CodeSiteManager, nullptr);
    EXPECT_EQ(CodeSite, nullptr);
    // The earlier hook is back.
    Assert(false, "after the shut-down");
    // The earlier hook returns, so the assertion above does not raise. The count is 1 because the
    // two failures in between went to the facility.
    EXPECT_EQ(earlierHookCalls, 1);
    SetAssertErrorProc(nullptr);
}
