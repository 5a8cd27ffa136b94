/*
 * Builds connections from destination texts, sends one fixed message through them and reads the
 * log files back to see where it arrived and in what form. A destination text is a comma-separated
 * list of items, Viewer or File with a path in brackets. The tests cover the line format, the
 * reading of the list, the refusal of a bad item and a file that cannot be written. Files are made
 * in a scratch folder.
 */
#include "platform/logging/CodeSiteConnection.h"

#include "platform/rtl/DateUtils.h"
#include "tests/support/LogFile.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScratchFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The details hold a line break, a tab and a backslash, the characters that would upset a log of
// tab-separated lines unless they are escaped.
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
    const TScratchFolder folder("CodeSiteConnection");
    const std::string log = folder / "setup.log";
    TCodeSiteConnection connection("File[Path=" + log + "]");
    ASSERT_TRUE(connection.Send(SampleMessage()));
    ASSERT_TRUE(connection.Send(SampleMessage()));
    // Tabs part the fields and CR LF ends the message, so both are written as escapes inside the
    // details. The backslash is doubled, which keeps the one in C:\path from being read as the
    // start of an escape.
    const std::string line = "2026-12-19 08:05:03.042\tPdxSetup.exe\t12\t3\tRoad\tTForm1\tStarted\t"
                             "line 1\\r\\nline 2\\twith a tab and C:\\\\path\r\n";
    EXPECT_EQ(FileContent(log), line + line);
    ASSERT_EQ(LogLines(log).size(), 2u);
    // Reading the line back undoes the escapes and gives the original details.
    EXPECT_EQ(LogLines(log)[1][lfDetails], SampleMessage().Details);
}

TEST(CodeSiteConnection, DestinationTexts) {
    const TScratchFolder folder("CodeSiteConnection");
    // The comma in the second name checks that a comma within the brackets does not end the item.
    const std::string a = folder / "a.log", b = folder / "b,c.log";
    struct Case {
        std::string Text;
        bool ToA, ToB;
    };
    const Case cases[] = {
        {"", false, false},
        {"Viewer", false, false},
        {"File[Path=" + a + "]", true, false},
        {"  file[path=" + a + "]  ,  VIEWER ", true, false},
        {"Viewer,File[Path=" + a + "],File[Path=" + b + "]", true, true},
        {",File[Path=" + b + "],", false, true},
    };
    for (const Case& c : cases) {
        // Sending appends, so lines from the row before would spoil the counts. A file that is not
        // there counts as zero lines.
        DeleteFileA(a.c_str());
        DeleteFileA(b.c_str());
        TCodeSiteConnection connection(c.Text);
        // The text comes back as it was given, with its spaces, letter case and empty items.
        EXPECT_EQ(connection.DestinationText(), c.Text);
        // Having no file to write to is no failure: the empty text and "Viewer" answer true as
        // well.
        EXPECT_TRUE(connection.Send(SampleMessage())) << c.Text;
        EXPECT_EQ(LogLines(a).size(), c.ToA ? 1u : 0u) << c.Text;
        EXPECT_EQ(LogLines(b).size(), c.ToB ? 1u : 0u) << c.Text;
    }
}

TEST(CodeSiteConnection, UnknownDestinationIsRefusedAndTheOldOnesStay) {
    const TScratchFolder folder("CodeSiteConnection");
    const std::string log = folder / "setup.log";
    const std::string good = "File[Path=" + log + "]";
    struct Case {
        std::string Text, Item;
    };
    // The error names just the refused item, trimmed: "Viewer, File" reports "File", which lacks
    // its path. An unclosed bracket and text after the closing one are refused too.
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
        EXPECT_EQ(MessageOf<ECodeSiteException>([&] { connection.SetDestinationText(c.Text); }),
                  "Invalid log destination \"" + c.Item + "\"");
        // A list is taken whole or not at all: "Viewer, File" begins with a valid item, yet the
        // old text stays.
        EXPECT_EQ(connection.DestinationText(), good);
    }
    // The single line shows that the old file destination still works and that the refused texts
    // wrote nothing.
    EXPECT_TRUE(connection.Send(SampleMessage()));
    EXPECT_EQ(LogLines(log).size(), 1u);
}

TEST(CodeSiteConnection, FileThatCannotBeWrittenAnswersFalse) {
    const TScratchFolder folder("CodeSiteConnection");
    const std::string log = folder / "setup.log";
    // The folder "missing" is never made, so the first file cannot be created. It stands before
    // the good one to show that sending goes on past a failure.
    TCodeSiteConnection connection("Viewer,File[Path=" + (folder / "missing\\x.log") + "],File[Path=" + log + "]");
    EXPECT_FALSE(connection.Send(SampleMessage()));
    // The destinations after the failed one still get the message.
    EXPECT_EQ(LogLines(log).size(), 1u);
}
