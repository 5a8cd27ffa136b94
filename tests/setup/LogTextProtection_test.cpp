/*
 * Sends messages through a logger into a log file, reads the lines back and checks which fields
 * are scrambled, which stay plain and which messages are not delivered. The facility is started
 * once for the suite with the registry key absent. LogTextPlain, CodeSiteManager and CodeSite are
 * shared by the tests, so a test that changes one has to leave it as it was. The registry key lies
 * under HKEY_LOCAL_MACHINE, so the program needs the right to write there.
 */
#include "setup/LogTextProtection.h"

#include "LogTextDecoder.h"
#include "platform/logging/CodeSiteLogging.h"
#include "platform/rtl/Assertions.h"
#include "platform/rtl/DateUtils.h"
#include "tests/support/LogFile.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScratchFolder.h"

#include <Settings.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const char* const PlainLogKey = "SOFTWARE\\Halvex\\DatabaseType";

// Creates the plain-log key for a test and removes it again, with "SOFTWARE\Halvex" when
// the test made that too.
class TPlainLogKey {
public:
    TPlainLogKey() {
        HKEY parent = nullptr;
        // Must come before the creation below, which makes missing parent keys along the way and
        // would hide who made this one.
        FMadeParent = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvex", 0, KEY_READ, &parent) != ERROR_SUCCESS;
        if (parent)
            RegCloseKey(parent);
        EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, PlainLogKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &FKey,
                                  nullptr),
                  ERROR_SUCCESS);
    }
    // The inner key goes first, because RegDeleteKeyA refuses a key that still has subkeys.
    ~TPlainLogKey() {
        RegCloseKey(FKey);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, PlainLogKey);
        if (FMadeParent)
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvex");
    }
    // A copy would close the handle and delete the keys a second time.
    TPlainLogKey(const TPlainLogKey&) = delete;
    TPlainLogKey& operator=(const TPlainLogKey&) = delete;

    void SetNumber(DWORD value) {
        ASSERT_EQ(RegSetValueExA(FKey, "DBNumber", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
                  ERROR_SUCCESS);
    }
    void SetText(const std::string& value) {
        // The size of a string value includes its terminating zero, hence the + 1.
        ASSERT_EQ(RegSetValueExA(FKey, "DBNumber", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 DWORD(value.size() + 1)),
                  ERROR_SUCCESS);
    }

private:
    HKEY FKey = nullptr;
    // True when the parent could not be opened before; a parent that was already there is left in
    // place.
    bool FMadeParent = false;
};

// A connection that keeps what it is given and answers as told.
class TKeepingConnection : public TCodeSiteConnection {
public:
    TKeepingConnection() : TCodeSiteConnection("") {}
    // The message is kept before the answer is given, so a refused one can be examined too.
    bool Send(const TCodeSiteMessage& Message) override {
        Kept.push_back(Message);
        return Answer;
    }
    std::vector<TCodeSiteMessage> Kept;
    bool Answer = true;
};

// Problems come back as text in angle brackets, so a comparison with the expected text fails and
// its output shows the reason.
std::string Decoded(const std::string& scrambled) {
    const std::optional<TDecodedLogText> decoded = DecodeLogText(scrambled);
    if (!decoded)
        return "<not scrambled: " + scrambled + ">";
    if (!decoded->ChecksumMatches)
        return "<checksum differs: " + decoded->Text + ">";
    return decoded->Text;
}

// The facility as the program starts it, with the registry key absent; each test sends
// through a logger of its own into a log file of its own.
class LogTextProtectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A key left over from an earlier run would switch plain logs on, as Initialize reads it
        // once.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, PlainLogKey);
        LogTextProtection::Initialize();
    }
    static void TearDownTestSuite() { LogTextProtection::Finalize(); }

    void SetUp() override {
        // The flag is global, so a test that left it on would make the texts of the next one go
        // out plain; this stops such a test at once.
        ASSERT_FALSE(LogTextPlain);
        FLogger.SetConnection(std::make_unique<TCodeSiteConnection>("File[Path=" + FLog + "]"));
    }
    void TearDown() override { LogTextPlain = false; }

    std::vector<std::vector<std::string>> Lines() const { return LogLines(FLog); }
    // The only line of the log.
    std::vector<std::string> OnlyLine() const {
        // An empty log is recorded as a failure and gives eight empty fields, so that callers can
        // still index by field. With several lines the first one is returned.
        const auto lines = Lines();
        EXPECT_EQ(lines.size(), 1u);
        return lines.empty() ? std::vector<std::string>(8) : lines[0];
    }

    // The order of these members matters: the path is built from the folder, and the logger,
    // declared last, is destroyed before the folder is removed.
    const TScratchFolder FFolder{"LogTextProtection"};
    const std::string FLog = FFolder / "setup.log";
    TCodeSiteLogger FLogger{nullptr};
};

} // namespace

TEST_F(LogTextProtectionTest, PlainLogFlagComesFromTheRegistry) {
    struct Case {
        const char* What;
        // Null means that no key is made at all; an empty function makes the key without the
        // value.
        void (*Prepare)(TPlainLogKey& key);
        bool Plain;
    };
    const Case cases[] = {
        {"no key", nullptr, false},
        {"key without the value", [](TPlainLogKey&) {}, false},
        {"the number", [](TPlainLogKey& key) { key.SetNumber(DWORD(PlainLogNumber)); }, true},
        {"its digits as a string", [](TPlainLogKey& key) { key.SetText(std::to_string(PlainLogNumber)); }, false},
        {"another number", [](TPlainLogKey& key) { key.SetNumber(DWORD(PlainLogNumber) + 1); }, false},
    };
    for (const Case& c : cases) {
        // Held by pointer so that the key can be removed in the middle of a round, while the flag
        // taken from it stays under test.
        std::unique_ptr<TPlainLogKey> key;
        if (c.Prepare) {
            key = std::make_unique<TPlainLogKey>();
            c.Prepare(*key);
        }
        EXPECT_EQ(ReadPlainLogFlag(), c.Plain) << c.What;
        // The start-up takes the answer once.
        LogTextProtection::Finalize();
        // Started again with the key in place, since ReadPlainLogFlag gives the present state but
        // LogTextPlain changes only at start-up.
        LogTextProtection::Initialize();
        EXPECT_EQ(LogTextPlain, c.Plain) << c.What;
        key.reset();
        EXPECT_EQ(LogTextPlain, c.Plain) << c.What << ", after the key is gone";
    }
    // The key is gone by now, so this start leaves the flag off for the tests that follow.
    LogTextProtection::Finalize();
    LogTextProtection::Initialize();
}

TEST_F(LogTextProtectionTest, StartUpMakesTheManagerAndTheGlobalLogger) {
    ASSERT_NE(CodeSiteManager, nullptr);
    ASSERT_NE(CodeSite, nullptr);
    EXPECT_EQ(CodeSite->Owner(), nullptr);
    EXPECT_TRUE(CodeSite->Enabled());
    // The tests that redirect this shared connection set it back to the same text, so this holds
    // in whatever order they run.
    EXPECT_EQ(CodeSiteManager->Connection().DestinationText(), "Viewer");
}

TEST_F(LogTextProtectionTest, DestinationTextsAloneGoOutPlain) {
    struct Case {
        std::string Msg;
        bool Plain;
    };
    // "Viewer" must match as a whole, so a blank after it is enough to get the text scrambled. The
    // two File forms match by their beginning: "File[Path=" alone is plain, but without the equals
    // sign it is scrambled. Case counts, and so does a blank at the start or after the comma.
    const Case cases[] = {
        {"Viewer", true},
        {"File[Path=C:\\Logs\\setup.log]", true},
        {"Viewer,File[Path=C:\\Logs\\setup.log]", true},
        {"File[Path=", true},
        {"Hello", false},
        {"viewer", false},
        {"VIEWER", false},
        {"Viewer ", false},
        {" Viewer", false},
        {" File[Path=C:\\Logs\\setup.log]", false},
        {"file[path=C:\\Logs\\setup.log]", false},
        {"Viewer, File[Path=C:\\Logs\\setup.log]", false},
        {"Viewe", false},
        {"File[Path", false},
        {"Viewer,File[Path", false},
    };
    for (const Case& c : cases) {
        // Each case starts without a log, as OnlyLine expects exactly one line.
        DeleteFileA(FLog.c_str());
        ASSERT_TRUE(FLogger.DeliverMessage(1, c.Msg, "some details", "TForm1")) << c.Msg;
        const std::vector<std::string> line = OnlyLine();
        if (c.Plain)
            EXPECT_EQ(line[lfMsg], c.Msg);
        else
            EXPECT_EQ(Decoded(line[lfMsg]), c.Msg);
        // The details are scrambled whatever the text is.
        EXPECT_EQ(Decoded(line[lfDetails]), "some details") << c.Msg;
    }
}

TEST_F(LogTextProtectionTest, NamesAreCutAndNeverScrambledEmptyTextsStayEmpty) {
    // Both are longer than the 40 characters kept: the type name loses 10, and the category, 9 +
    // 40 long, keeps 31 of its c's.
    const std::string typeName(50, 'T'), category = "Category " + std::string(40, 'c');
    FLogger.SetCategory(category);
    ASSERT_TRUE(FLogger.DeliverMessage(2, "", "", typeName));
    const std::vector<std::string> line = OnlyLine();
    EXPECT_EQ(line[lfMsg], "");
    EXPECT_EQ(line[lfDetails], "");
    EXPECT_EQ(line[lfTypeName], typeName.substr(0, 40));
    EXPECT_EQ(line[lfCategory], category.substr(0, 40));
    EXPECT_EQ(line[lfMsgType], "2");
}

TEST_F(LogTextProtectionTest, MultiLineDetailsRoundTrip) {
    // Line breaks and tabs could split a log line into more lines or fields. Scrambled characters
    // start at 0x40, so none of these can appear in the file, and they must return on decoding.
    const std::string details = "first line\r\nsecond line\twith a tab\r\n";
    ASSERT_TRUE(FLogger.DeliverMessage(1, "Hello", details, ""));
    const std::vector<std::string> line = OnlyLine();
    EXPECT_EQ(Decoded(line[lfMsg]), "Hello");
    EXPECT_EQ(Decoded(line[lfDetails]), details);
}

TEST_F(LogTextProtectionTest, PlainWhenTheSwitchIsOn) {
    // Set directly instead of through the registry; TearDown puts it back.
    LogTextPlain = true;
    ASSERT_TRUE(FLogger.DeliverMessage(1, "Hello", "some details", "TForm1"));
    const std::vector<std::string> line = OnlyLine();
    EXPECT_EQ(line[lfMsg], "Hello");
    EXPECT_EQ(line[lfDetails], "some details");
}

TEST_F(LogTextProtectionTest, SendEventSeesTheCallersTextsAndStopsDelivery) {
    TCodeSiteMsgData seen;
    TObject* sender = nullptr;
    bool deliver = false;
    // The handler runs before the scrambling, so it gets the texts as the caller passed them.
    // Handled comes in as true: a handler that leaves it alone stops the delivery, and one that
    // wants the message sent has to clear it.
    FLogger.SetOnSendMsg([&](TObject* Sender, const TCodeSiteMsgData& MsgData, bool& Handled) {
        sender = Sender;
        seen = MsgData;
        EXPECT_TRUE(Handled);
        if (deliver)
            Handled = false;
    });
    // The result is false although nothing went wrong, since it tells whether the message was
    // delivered.
    EXPECT_FALSE(FLogger.DeliverMessage(4, "Hello", "some details", "TForm1"));
    EXPECT_EQ(sender, &FLogger);
    EXPECT_EQ(seen.MsgType, 4);
    EXPECT_EQ(seen.Msg, "Hello");
    EXPECT_EQ(seen.Details, "some details");
    EXPECT_EQ(seen.TypeName, "TForm1");
    EXPECT_TRUE(Lines().empty());
    // Stopping the delivery does not switch the logger off.
    EXPECT_TRUE(FLogger.Enabled());

    deliver = true;
    EXPECT_TRUE(FLogger.DeliverMessage(4, "Hello", "some details", "TForm1"));
    EXPECT_EQ(Decoded(OnlyLine()[lfMsg]), "Hello");
}

TEST_F(LogTextProtectionTest, FacilityMessageTypesSkipTheSendEvent) {
    bool called = false;
    // Leaves Handled at true, so a message that reaches this handler is not delivered. A line in
    // the log therefore means that the handler was passed over.
    FLogger.SetOnSendMsg([&](TObject*, const TCodeSiteMsgData&, bool&) { called = true; });
    // The range is 90 to 99 with both ends included; 89 and 100 are its neighbours outside.
    for (Integer msgType : {89, 90, 95, 99, 100}) {
        called = false;
        DeleteFileA(FLog.c_str());
        const bool facilityOwn = msgType >= 90 && msgType <= 99;
        EXPECT_EQ(FLogger.DeliverMessage(msgType, "Hello", "", ""), facilityOwn) << msgType;
        EXPECT_EQ(called, !facilityOwn) << msgType;
        EXPECT_EQ(Lines().size(), facilityOwn ? 1u : 0u) << msgType;
    }
}

TEST_F(LogTextProtectionTest, ConnectionThatRefusesSwitchesTheLoggerOff) {
    // The folder "missing" does not exist, so the log file cannot be created and the connection
    // refuses the message.
    FLogger.SetConnection(std::make_unique<TCodeSiteConnection>("File[Path=" + (FFolder / "missing\\x.log") + "]"));
    EXPECT_FALSE(FLogger.Send(1, "Hello"));
    EXPECT_FALSE(FLogger.Enabled());
    // Switched off, it sends nothing even through a connection that would take it.
    FLogger.SetConnection(std::make_unique<TCodeSiteConnection>("File[Path=" + FLog + "]"));
    EXPECT_FALSE(FLogger.Send(1, "Hello"));
    EXPECT_TRUE(Lines().empty());
    // A new connection does not switch the logger on again; that takes this explicit call.
    FLogger.SetEnabled(true);
    EXPECT_TRUE(FLogger.Send(1, "Hello"));
    EXPECT_EQ(Decoded(OnlyLine()[lfMsg]), "Hello");
}

TEST_F(LogTextProtectionTest, MessageCarriesTimeSenderAndCategoryColours) {
    auto owned = std::make_unique<TKeepingConnection>();
    // Taken before the move. The logger then owns the object, and the reference stays valid as
    // long as this connection is not replaced.
    TKeepingConnection& connection = *owned;
    FLogger.SetConnection(std::move(owned));
    FLogger.SetCategory("Road");
    FLogger.SetCategoryColor(0x00FF00);
    FLogger.SetCategoryFontColor(0x0000FF);
    // The time stamp is taken during the call, so it is checked against a reading before and one
    // after instead of an exact value.
    const TDateTime before = Now();
    // Refusing shows two things in one call: the message reached the connection complete, and the
    // refusal switched the logger off.
    connection.Answer = false;
    EXPECT_FALSE(FLogger.DeliverMessage(7, "Hello", "", "TForm1"));
    const TDateTime after = Now();
    ASSERT_EQ(connection.Kept.size(), 1u);
    const TCodeSiteMessage& m = connection.Kept[0];
    EXPECT_EQ(m.MsgType, 7);
    EXPECT_EQ(Decoded(m.Msg), "Hello");
    EXPECT_GE(m.TimeStamp, before);
    EXPECT_LE(m.TimeStamp, after);
    EXPECT_EQ(m.ProcessName, "LogTextProtection_test.exe");
    EXPECT_EQ(m.ProcessId, GetCurrentProcessId());
    EXPECT_EQ(m.Category, "Road");
    EXPECT_EQ(m.CategoryColor, 0x00FF00);
    EXPECT_EQ(m.CategoryFontColor, 0x0000FF);
    EXPECT_FALSE(FLogger.Enabled());
}

TEST_F(LogTextProtectionTest, GlobalLoggerSendsThroughTheManagersConnection) {
    CodeSiteManager->Connection().SetDestinationText("File[Path=" + FLog + "]");
    EXPECT_TRUE(CodeSite->Send(1, "Hello", "some details"));
    // Set back straight after the sending, before any check. The global logger was given no
    // connection here, so the line in the log must have come through the manager's.
    CodeSiteManager->Connection().SetDestinationText("Viewer");
    const std::vector<std::string> line = OnlyLine();
    EXPECT_EQ(Decoded(line[lfMsg]), "Hello");
    EXPECT_EQ(Decoded(line[lfDetails]), "some details");
}

TEST_F(LogTextProtectionTest, FailedAssertionRaisesAndSendsNothing) {
    CodeSiteManager->Connection().SetDestinationText("File[Path=" + FLog + "]");
    // The expected text names the line of the Assert call, so that call must stay on the very next
    // line, with nothing put between the two.
    const int line = __LINE__ + 1;
    EXPECT_EQ(MessageOf<EAssertionFailed>([] { Assert(false, "Count is off"); }),
              AssertionFailedText("Count is off", __FILE__, line));
    CodeSiteManager->Connection().SetDestinationText("Viewer");
    // The global logger was directed to this file while the assertion failed, so an empty file
    // shows that the failure was raised without being logged.
    EXPECT_TRUE(FileContent(FLog).empty());
    EXPECT_TRUE(CodeSite->Enabled());
}
