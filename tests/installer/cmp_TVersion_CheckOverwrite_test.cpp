/*
 * Checks the comparison of version strings and the decision whether a new file may replace an
 * existing one. CompareVersionStrings answers 0 for equal, 1 when the first is higher and 2 when
 * the second is. CheckOverwrite answers 2 when the new file wins, 3 when the existing one stays, 1
 * when they are equal, 4 for asking and 0 for no decision. The version modes read the existing
 * file through GlobalVersionResource and leave it pointing there, so each test has to free that
 * reader at its end.
 */
#include "installer/cmp_TVersion.h"

#include "platform/rtl/DateUtils.h"
#include "tests/support/ProgramPath.h"
#include "tests/support/ScratchFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

TEST(CompareVersionStrings, ComparesFieldByFieldByValueElseAsText) {
    struct Case {
        const char *version1, *version2;
        Byte result;
    };
    // Numeric fields compare by value, so 10 beats 9, 01 equals 1 and $10 counts as 16. If a field
    // is no number or too large for a signed 32-bit one, text order decides: 10a is below 9a, and
    // 2147483648 below 3. With equal fields the string that has more of them is higher, but an
    // empty field ends the comparison, so 1..5 equals 1..4.
    const Case cases[] = {
        {"1.2.3", "1.2.3", 0}, {"1.10", "1.9", 1},     {"2", "10", 2},         {"1.01", "1.1", 0},
        {"1.0", "1.0.0", 2},   {"1.0.0", "1.0", 1},    {"1.2", "1.2.0.0", 2},  {"1.5a", "1.5b", 2},
        {"10a", "9a", 2},      {"1.x", "1.X", 1},      {"", "", 0},            {"1", "", 1},
        {"", "1", 2},          {"1..5", "1..4", 0},    {"-1", "0", 2},         {" 5", "5", 0},
        {"5 ", "5", 1},        {"$10", "15", 1},       {"0x0F", "15", 0},      {"2147483648", "3", 2},
        {"1.0.0.9", "1.0.0.8", 1}, {"1.0.0.8", "1.0.0.9", 2}, {"1.\xe9", "1.e", 1}, {"1.0.", "1.0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVersionResource::CompareVersionStrings(c.version1, c.version2), c.result)
            << '"' << c.version1 << "\" against \"" << c.version2 << '"';
}

namespace {

// Existing files in a folder of their own, with a last-write time of 10:20:31.5 local time
// (10:20:30 in two-second steps); the global reader is made and freed around each test.
class CheckOverwriteTest : public testing::Test {
protected:
    TScratchFolder Scratch{"CheckOverwrite"};
    const std::string Folder = Scratch.Path();
    std::string Versioned;   // file version 1.0.0.8
    std::string Unversioned; // no version resource
    const TDateTime Existing = EncodeDate(2021, 3, 4) + EncodeTime(10, 20, 30, 0);

    void SetUp() override {
        Versioned = CopyFixture("setupown");
        Unversioned = CopyFixture("noversion");
        cmp_TVersion::Initialize();
    }

    void TearDown() override {
        cmp_TVersion::Finalize();
    }

    std::string CopyFixture(const std::string& name) {
        char source[MAX_PATH];
        // The relative name is resolved against the current directory, so the tests have to be
        // started where versionfixtures lies.
        GetFullPathNameA(("versionfixtures\\" + name + ".dll").c_str(), MAX_PATH, source, nullptr);
        const std::string target = Folder + "\\" + name + ".dll";
        EXPECT_TRUE(CopyFileA(source, target.c_str(), FALSE)) << source;
        const HANDLE file = CreateFileA(target.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << target;
        SYSTEMTIME local = {2021, 3, 0, 4, 10, 20, 31, 500};
        FILETIME localTime, utc;
        SystemTimeToFileTime(&local, &localTime);
        LocalFileTimeToFileTime(&localTime, &utc);
        EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &utc));
        // The handle shares nothing, so the copy could not be opened for reading while it stayed
        // open.
        CloseHandle(file);
        return target;
    }

    std::string Missing() const { return Folder + "\\missing.dll"; }
};

constexpr TDateTime OneSecond = 1.0 / 86400;

} // namespace

TEST_F(CheckOverwriteTest, AlwaysNeverAndAskLookOnlyAtExistence) {
    struct Case {
        TOverwriteType mode;
        std::string file;
        Byte result;
    };
    // owAlways and owAsk answer alike for existing and missing files. Only owNever depends on the
    // file, and a blank or empty name counts as missing. The mode values 6 and 255 give 0.
    const Case cases[] = {
        {owAlways, Versioned, 2}, {owAlways, Missing(), 2}, {owNever, Versioned, 3},
        {owNever, Missing(), 2},  {owNever, "   ", 2},      {owNever, "", 2},
        {owAsk, Versioned, 4},    {owAsk, Missing(), 4},
        {TOverwriteType(6), Versioned, 0}, {TOverwriteType(255), Missing(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVersionResource::CheckOverwrite("1.0.0.8", c.file, Existing, c.mode), c.result)
            << int(c.mode) << " " << c.file;
    // None of them re-points the global reader.
    EXPECT_EQ(GlobalVersionResource->FileName(), ProgramPath());
}

TEST_F(CheckOverwriteTest, VersionComparesTheExistingFilesFixedVersion) {
    struct Case {
        std::string newVersion, file;
        Byte result;
    };
    const Case cases[] = {
        {"1.0.0.9", Versioned, 2}, {"1.0.0.8", Versioned, 1}, {"1.0.0.7", Versioned, 3},
        {"", Versioned, 3},        {"", Unversioned, 1},      {"1.0", Versioned, 3},
        {"1.0.0.8.1", Versioned, 2}, {"0.1", Unversioned, 2},
    };
    for (const Case& c : cases)
        // The time would answer otherwise: it plays no part.
        EXPECT_EQ(TVersionResource::CheckOverwrite(c.newVersion, c.file, Existing + 1, owVersion), c.result)
            << c.newVersion << " " << c.file;
    // The loop ended on the other file, so this call points the reader back to the versioned one
    // for the checks below.
    EXPECT_EQ(TVersionResource::CheckOverwrite("1.0.0.8", Versioned, Existing, owVersion), 1);
    EXPECT_EQ(GlobalVersionResource->FileName(), Versioned);
    EXPECT_TRUE(GlobalVersionResource->FileNameStored());
    EXPECT_EQ(GlobalVersionResource->VersionInfo().FileVersion, "1.0.0.8");
}

TEST_F(CheckOverwriteTest, DateComparesInTwoSecondStepsExactly) {
    struct Case {
        TDateTime newDate;
        Byte result;
    };
    // Only the file's time is rounded down to two seconds: were the new date rounded too, 10:20:31
    // would become 10:20:30 and give 1.
    const Case cases[] = {
        {Existing, 1},
        {Existing + OneSecond, 2},     // earlier than the file's real 10:20:31.5, yet later than its 10:20:30
        {Existing + 1.6 * OneSecond, 2},
        {Existing - OneSecond, 3},
        {Existing + 1, 2},
        {Existing - 1, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVersionResource::CheckOverwrite("", Versioned, c.newDate, owDate), c.result) << c.newDate - Existing;
    EXPECT_EQ(TVersionResource::CheckOverwrite("", Missing(), Existing, owDate), 0);
}

TEST_F(CheckOverwriteTest, AFileThatCannotBeOpenedGivesNoDecision) {
    const HANDLE locked = CreateFileA(Versioned.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    EXPECT_EQ(TVersionResource::CheckOverwrite("", Versioned, Existing, owDate), 0);
    EXPECT_EQ(TVersionResource::CheckOverwrite("", Versioned, Existing, owVersionDate), 0);
    CloseHandle(locked);
    EXPECT_EQ(TVersionResource::CheckOverwrite("", Versioned, Existing, owDate), 1);

    // The existing file stays closed once the decision is made.
    const HANDLE exclusive = CreateFileA(Versioned.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(exclusive, INVALID_HANDLE_VALUE);
    CloseHandle(exclusive);
}

TEST_F(CheckOverwriteTest, VersionDateFallsBackToTheTimeOnEqualVersions) {
    struct Case {
        std::string newVersion, file;
        TDateTime newDate;
        Byte result;
    };
    // The dates of the first two rows alone would give the opposite answer. Without version
    // resource both versions are empty and so equal, which hands the decision to the time; a
    // missing file has no time either, hence 0.
    const Case cases[] = {
        {"1.0.0.9", Versioned, Existing - 1, 2}, // the version decides alone
        {"1.0.0.7", Versioned, Existing + 1, 3},
        {"1.0.0.8", Versioned, Existing, 1},
        {"1.0.0.8", Versioned, Existing + OneSecond, 2},
        {"1.0.0.8", Versioned, Existing - OneSecond, 3},
        {"", Unversioned, Existing + 1, 2},
        {"", Missing(), Existing, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVersionResource::CheckOverwrite(c.newVersion, c.file, c.newDate, owVersionDate), c.result)
            << c.newVersion << " " << c.file << " " << c.newDate - Existing;
    EXPECT_EQ(GlobalVersionResource->FileName(), Missing());
}

TEST(CheckOverwrite, MakesTheGlobalReaderWhenThereIsNone) {
    ASSERT_EQ(GlobalVersionResource, nullptr);
    EXPECT_EQ(TVersionResource::CheckOverwrite("", ProgramPath(), 0, owVersion), 1);
    ASSERT_NE(GlobalVersionResource, nullptr);
    EXPECT_EQ(GlobalVersionResource->FileName(), ProgramPath());
    EXPECT_FALSE(GlobalVersionResource->FileNameStored());
    // There is no TearDown here, so the reader is freed by hand to leave the pointer null again.
    cmp_TVersion::Finalize();
}
