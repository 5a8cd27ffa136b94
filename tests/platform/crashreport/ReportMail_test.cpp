/*
 * Builds mailto links from an address, a subject and a body, and compares them with the expected
 * encoding. An opener set before each test catches the link in FLink and answers with FOpens, so
 * no mail program starts.
 */
#include "platform/crashreport/ReportMail.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the links that would be opened.
class ReportMailTest : public testing::Test {
protected:
    void SetUp() override {
        ReportMail::SetLinkOpener([this](const std::string& link) {
            FLink = link;
            return FOpens;
        });
    }
    // The opener holds a pointer to this fixture, which is destroyed after the test, so it must
    // not stay set.
    void TearDown() override { ReportMail::SetLinkOpener(nullptr); }

    std::string FLink;
    bool FOpens = true;
};

TEST_F(ReportMailTest, TheMailtoLinkCarriesEverythingPercentEncodedAsUtf8) {
    // "\xFC" is u-umlaut in the ANSI code page.
    EXPECT_TRUE(ReportMail::SendByLink("bugs@example.com", "bug report crash_child.exe",
                                       "a&b=c d?e#f%g+h/i\r\n\xFC~-._"));
    // The single byte FC becomes the two UTF-8 bytes C3 BC, while ~-._ are left as they are.
    EXPECT_EQ(FLink, "mailto:bugs@example.com?subject=bug%20report%20crash_child.exe"
                     "&body=a%26b%3Dc%20d%3Fe%23f%25g%2Bh%2Fi%0D%0A%C3%BC~-._");
}

TEST_F(ReportMailTest, ALongBodyIsCutBetweenCharactersToALengthMailProgramsTake) {
    EXPECT_TRUE(ReportMail::SendByLink("", "s", std::string(3000, '\xFC')));
    const std::string start = "mailto:?subject=s&body=";
    ASSERT_EQ(FLink.compare(0, start.size(), start), 0) << FLink.substr(0, 40);
    EXPECT_LE(FLink.size(), 2000u);
    // Each character takes 6 places and the start 23, so 329 characters fit: 23 + 1974 = 1997. One
    // more would make 2003.
    EXPECT_GT(FLink.size(), 2000u - 6) << "cut more than one character short";
    const std::string body = FLink.substr(start.size());
    ASSERT_EQ(body.size() % 6, 0u);
    for (size_t at = 0; at < body.size(); at += 6)
        ASSERT_EQ(body.substr(at, 6), "%C3%BC") << "at " << at;
}

TEST_F(ReportMailTest, ALinkThatCannotBeOpenedIsReported) {
    FOpens = false;
    EXPECT_FALSE(ReportMail::SendByLink("", "s", "b"));
}

} // namespace
