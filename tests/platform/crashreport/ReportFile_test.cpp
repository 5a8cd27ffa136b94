/*
 * Appends numbered reports to a file in a scratch folder and compares the whole file with what
 * should be left under a size limit. The helper makes reports of a chosen size, so each test can
 * place the limit exactly where old text has to give way.
 */
#include "platform/crashreport/ReportFile.h"

#include "Settings.h"
#include "platform/crashreport/BugReport.h"
#include "tests/support/FileContent.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// A report of about the size, numbered.
std::string Report(int number, size_t size) {
    std::string report = BugReport::FirstLineStart + std::to_string(number) + "\r\n";
    // Fills up to exactly the size, counting both line breaks: a first line of 30 bytes and a size
    // of 300 give 268 filler characters. A smaller size than the first line needs gives no filler.
    report += std::string(size > report.size() + 2 ? size - report.size() - 2 : 0, 'x') + "\r\n";
    return report;
}

class ReportFileTest : public testing::Test {
protected:
    TScratchFolder FFolder{"reportfile"};
    const std::string FPath = FFolder / "bugreport.txt";
};

TEST_F(ReportFileTest, ManyReportsKeepTheFileAtTheLimitWithTheNewestWhole) {
    const Cardinal limit = CrashReportSizeLimit;
    std::string expected;
    for (int number = 1; number <= 120; ++number) {
        // Spreads the sizes between 700 and 3199 without repeats: report 1 has 1073 bytes, report
        // 7 has 811.
        const std::string report = Report(number, 700 + (number * 373) % 2500);
        ReportFile::Append(FPath, report, limit);
        // What should be there: the newest reports, as many as fit whole.
        expected += report;
        // The first report has no line break before it, so the search finds the second one, and
        // the + 1 keeps its marker. The newest report must fit the limit alone for this to end.
        while (expected.size() > limit)
            expected.erase(0, expected.find(std::string("\n") + BugReport::FirstLineStart) + 1);
        const std::string content = FileContent(FPath);
        ASSERT_LE(content.size(), limit) << "after report " << number;
        ASSERT_EQ(content, expected) << "after report " << number;
    }
}

TEST_F(ReportFileTest, AReportAboveTheLimitOnItsOwnIsCutToIt) {
    ReportFile::Append(FPath, Report(1, 300), 1000);
    const std::string large = Report(2, 1500);
    ReportFile::Append(FPath, large, 1000);
    // The older report is dropped completely and the new one keeps its beginning.
    EXPECT_EQ(FileContent(FPath), large.substr(0, 1000));
}

TEST_F(ReportFileTest, TextBeforeTheFirstReportGivesWayWhole) {
    std::ofstream(FPath, std::ios::binary) << "notes of the user\r\n";
    const std::string first = Report(1, 400);
    ReportFile::Append(FPath, first, 1000);
    EXPECT_EQ(FileContent(FPath), "notes of the user\r\n" + first);
    // The notes take 19 bytes, so 19 + 400 + 590 = 1009 is over the limit of 1000; without the
    // notes 990 fit.
    const std::string second = Report(2, 590);
    ReportFile::Append(FPath, second, 1000);
    EXPECT_EQ(FileContent(FPath), first + second);
}

} // namespace
