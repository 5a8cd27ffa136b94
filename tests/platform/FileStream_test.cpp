/*
 * Tests TFileStream on real files in a scratch folder: what an open mode permits, how share modes
 * decide whether a second open succeeds, and which exception, text and system error code a failure
 * carries. A test first writes its file through a stream that is closed again, since a file being
 * created is closed to other opens, and then opens it in the mode under test. Where the code or
 * text of an error matters, the exception is caught by its type and its fields are compared.
 */
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FileStream.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>


namespace {

class FileStreamTest : public ::testing::Test {
protected:
    // Creates the file, or replaces it, with exactly this content. The stream is closed on return,
    // and callers depend on that: while an fmCreate stream lives, another open of the file fails.
    void MakeFile(const std::string& content) {
        TFileStream f(FPath, fmCreate);
        f.WriteBuffer(content.data(), Integer(content.size()));
    }

    // Has to stand before FPath, whose initialiser uses it: members are initialised in the order
    // of their declaration.
    TScratchFolder FScratch{"filestream"};
    const std::string FPath = FScratch / "file.bin";
};

} // namespace

TEST_F(FileStreamTest, CreateReplacesAndOpenReads) {
    // Longer than the second content, so a create that did not cut the old file would show as a
    // size above 6.
    MakeFile("a much longer first content");
    MakeFile("second");
    TFileStream f(FPath, fmOpenRead);
    EXPECT_EQ(f.Size(), 6);
    EXPECT_EQ(f.FileName(), FPath);
    char buffer[6];
    f.ReadBuffer(buffer, 6);
    EXPECT_EQ(std::string(buffer, 6), "second");
    // All six bytes have been read, so asking for one more comes up short, which ReadBuffer
    // reports by raising.
    EXPECT_THROW(f.ReadBuffer(buffer, 1), EReadError);
    // Opened for reading only: nothing can be written.
    EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);
}

TEST_F(FileStreamTest, ReadWriteSeekAndSetSize) {
    MakeFile("0123456789");
    {
        TFileStream f(FPath, fmOpenReadWrite);
        // Three before the end of ten bytes is offset 7. XY replaces the bytes at 7 and 8, giving
        // 0123456XY9, and the cut to 8 bytes then drops the Y and the 9.
        f.Seek(-3, TSeekOrigin::soEnd);
        f.WriteBuffer("XY", 2);
        f.SetSize(8);
        EXPECT_EQ(f.Size(), 8);
    }
    TFileStream f(FPath, fmOpenRead);
    char buffer[8];
    f.ReadBuffer(buffer, 8);
    EXPECT_EQ(std::string(buffer, 8), "0123456X");
}

struct ShareCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* Name;
    Word First;  // the mode the file is held open with
    Word Second; // the mode of a second open while the first is held
    bool SecondOpens;
};

class FileStreamShare : public FileStreamTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(FileStreamShare, SecondOpenHonoursTheFirstOpensShareMode) {
    MakeFile("shared");
    TFileStream first(FPath, GetParam().First);
    if (GetParam().SecondOpens) {
        EXPECT_NO_THROW(TFileStream(FPath, GetParam().Second));
    } else {
        EXPECT_THROW(TFileStream(FPath, GetParam().Second), EFOpenError);
    }
}

// Windows checks both directions: the access of the second open against the share mode of the
// first, and the access the first already has against the share mode of the second. In the first
// six cases the second open denies nothing, so the mode of the first alone decides.
INSTANTIATE_TEST_SUITE_P(
    Modes, FileStreamShare,
    ::testing::Values(
        ShareCase{"DenyNoneAllowsWriters", fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareDenyNone, true},
        ShareCase{"DenyWriteAllowsReaders", fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyNone, true},
        ShareCase{"DenyWriteRefusesWriters", fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareDenyNone, false},
        ShareCase{"DenyReadRefusesReaders", fmOpenWrite | fmShareDenyRead, fmOpenRead | fmShareDenyNone, false},
        ShareCase{"DenyReadAllowsWriters", fmOpenWrite | fmShareDenyRead, fmOpenWrite | fmShareDenyNone, true},
        ShareCase{"ExclusiveRefusesReaders", fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
        // A second opener must itself share what the first one does.
        ShareCase{"SecondExclusiveRefused", fmOpenRead | fmShareDenyNone, fmOpenRead | fmShareExclusive, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FileStreamTest, ErrorsNameTheFileAndTheSystemsReason) {
    const std::string missing = FPath + ".missing";
    try {
        TFileStream f(missing, fmOpenRead);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& e) {
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix. The system's reason follows it in the language of the Windows installation, so
        // the next check asks only that some text is there.
        EXPECT_EQ(e.Message().rfind("Cannot open file \"" + missing + "\". ", 0), 0u) << e.Message();
        EXPECT_GT(e.Message().size(), ("Cannot open file \"" + missing + "\". ").size());
        EXPECT_EQ(e.ErrorCode, Cardinal(ERROR_FILE_NOT_FOUND));
    }

    const std::string inMissingFolder = FPath + ".folder\\file.bin";
    try {
        TFileStream f(inMissingFolder, fmCreate);
        FAIL() << "created a file in a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message().rfind("Cannot create file \"" + inMissingFolder + "\". ", 0), 0u) << e.Message();
        EXPECT_NE(e.Message().find(SysErrorMessage(ERROR_PATH_NOT_FOUND)), std::string::npos) << e.Message();
        EXPECT_EQ(e.ErrorCode, Cardinal(ERROR_PATH_NOT_FOUND));
    }

    // fmCreate holds the file exclusively until it is closed.
    auto holder = std::make_unique<TFileStream>(FPath, fmCreate);
    EXPECT_THROW(TFileStream(FPath, fmOpenRead | fmShareDenyNone), EFOpenError);
    EXPECT_THROW(TFileStream(FPath, fmCreate), EFCreateError);
    // Closes the file now and not at the end of the test, so that the open below can succeed.
    holder.reset();
    EXPECT_NO_THROW(TFileStream(FPath, fmOpenRead));
}

TEST_F(FileStreamTest, AFailedSeekRaisesWithTheSystemsCodeAndKeepsThePosition) {
    MakeFile("0123456789");
    TFileStream f(FPath, fmOpenRead);
    f.SetPosition(4);
    try {
        // From position 4 this would lead to -1. The pointer must stay at 4 after the refusal,
        // which the read of 45 below confirms.
        f.Seek(-5, TSeekOrigin::soCurrent);
        FAIL() << "seek before the start taken";
    } catch (const ESeekError& e) {
        EXPECT_EQ(e.Message(), "Stream seek error");
        EXPECT_EQ(e.ErrorCode, Cardinal(ERROR_NEGATIVE_SEEK));
    }
    EXPECT_THROW(f.SetPosition(-1), ESeekError);
    EXPECT_EQ(f.Position(), 4);
    char buffer[2];
    f.ReadBuffer(buffer, 2);
    EXPECT_EQ(std::string(buffer, 2), "45");
}

TEST_F(FileStreamTest, ReadAndWriteErrorsCarryTheSystemsCode) {
    MakeFile("content");
    char buffer[4];
    {
        // The enclosing block closes this stream before the file is opened again for reading.
        TFileStream writeOnly(FPath, fmOpenWrite);
        try {
            writeOnly.ReadBuffer(buffer, 4);
            FAIL() << "read from a file opened for writing";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Stream read error");
            EXPECT_EQ(e.ErrorCode, Cardinal(ERROR_ACCESS_DENIED));
        }
    }
    TFileStream readOnly(FPath, fmOpenRead);
    try {
        readOnly.WriteBuffer("x", 1);
        FAIL() << "wrote to a file opened for reading";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), "Stream write error");
        EXPECT_EQ(e.ErrorCode, Cardinal(ERROR_ACCESS_DENIED));
    }
    // The end of the file is no failure of the system: the code goes with the call that failed.
    readOnly.SetPosition(5);
    try {
        // At offset 5 only two of the seven bytes are left, so four cannot be delivered although
        // Windows reports no error. The code must be 0 and not the access denied left over from
        // the write above.
        readOnly.ReadBuffer(buffer, 4);
        FAIL() << "read past the end";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.ErrorCode, 0u);
    }
}
