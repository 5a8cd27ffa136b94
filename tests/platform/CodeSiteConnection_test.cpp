#include "platform/logging/CodeSiteConnection.h"

#include "LogFileReader.h"
#include "platform/rtl/DateUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TCodeSiteMessage SampleMessage() {
    TCodeSiteMessage m;
    m.MsgType = 3;
    m.Msg = "Started";
    m.Details = "line 1\r\nline 2\twith a tab and C:\\path";
    m.TimeStamp = EncodeDate(2026, 12, 19) + EncodeTime(8, 5, 3, 42);
    m.ProcessName = "PdxSetup.exe";
    m.ProcessId = 12;
    m.TypeName = "TForm1";
    m.Category = "Road";
    return m;
}

} // namespace

TEST(CodeSiteConnection, FileDestinationAppendsOneLineAMessage) {
    TScratchLogFile log("CodeSiteConnection");
    TCodeSiteConnection connection("File[Path=" + log.Path() + "]");
    ASSERT_TRUE(connection.Send(SampleMessage()));
    ASSERT_TRUE(connection.Send(SampleMessage()));
    const std::string line = "2026-12-19 08:05:03.042\tPdxSetup.exe\t12\t3\tRoad\tTForm1\tStarted\t"
                             "line 1\\r\\nline 2\\twith a tab and C:\\\\path\r\n";
    EXPECT_EQ(log.Content(), line + line);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[1][lfDetails], SampleMessage().Details);
}

TEST(CodeSiteConnection, DestinationTexts) {
    TScratchLogFile a("CodeSiteConnection_a"), b("CodeSiteConnection_b,c");
    struct Case {
        std::string Text;
        bool ToA, ToB;
    };
    const Case cases[] = {
        {"", false, false},
        {"Viewer", false, false},
        {"File[Path=" + a.Path() + "]", true, false},
        {"  file[path=" + a.Path() + "]  ,  VIEWER ", true, false},
        {"Viewer,File[Path=" + a.Path() + "],File[Path=" + b.Path() + "]", true, true},
        {",File[Path=" + b.Path() + "],", false, true},
    };
    for (const Case& c : cases) {
        DeleteFileA(a.Path().c_str());
        DeleteFileA(b.Path().c_str());
        TCodeSiteConnection connection(c.Text);
        EXPECT_EQ(connection.DestinationText(), c.Text);
        EXPECT_TRUE(connection.Send(SampleMessage())) << c.Text;
        EXPECT_EQ(a.Lines().size(), c.ToA ? 1u : 0u) << c.Text;
        EXPECT_EQ(b.Lines().size(), c.ToB ? 1u : 0u) << c.Text;
    }
}

TEST(CodeSiteConnection, UnknownDestinationIsRefusedAndTheOldOnesStay) {
    TScratchLogFile log("CodeSiteConnection");
    const std::string good = "File[Path=" + log.Path() + "]";
    struct Case {
        std::string Text, Item;
    };
    const Case cases[] = {
        {"Printer", "Printer"},
        {"Viewer, File", "File"},
        {"File[Path=]", "File[Path=]"},
        {"File[Name=x.log]", "File[Name=x.log]"},
        {"Viewer[Path=x.log]", "Viewer[Path=x.log]"},
        {"File[Path=x.log", "File[Path=x.log"},
        {"File[Path=x.log] y", "File[Path=x.log] y"},
    };
    TCodeSiteConnection connection(good);
    for (const Case& c : cases) {
        try {
            connection.SetDestinationText(c.Text);
            ADD_FAILURE() << "taken: " << c.Text;
        } catch (const ECodeSiteException& e) {
            EXPECT_EQ(e.Message(), "Invalid log destination \"" + c.Item + "\"");
        }
        EXPECT_EQ(connection.DestinationText(), good);
    }
    EXPECT_TRUE(connection.Send(SampleMessage()));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(CodeSiteConnection, FileThatCannotBeWrittenAnswersFalse) {
    TScratchLogFile log("CodeSiteConnection");
    TCodeSiteConnection connection("Viewer,File[Path=" + log.Path() + ".missing\\x.log],File[Path=" + log.Path() + "]");
    EXPECT_FALSE(connection.Send(SampleMessage()));
    // The destinations after the failed one still get the message.
    EXPECT_EQ(log.Lines().size(), 1u);
}
