/*
 * Checks what callers may rely on in the streams: TMemoryStream keeps a position and grows with
 * writes, ReadBuffer insists on the full count where Read may answer less, CopyFrom moves data in
 * rounds through a buffer, and THandleStream works over a handle the caller keeps. Failures are
 * told apart by exception type, message and error code. TFaultyStream plays a medium that breaks
 * at a chosen call, so that a copy can be stopped at each of its steps.
 */
#include "platform/rtl/HandleStream.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/RuntimeErrors.h"
#include "tests/support/Content.h"
#include "tests/support/FaultyStream.h"
#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::string StringOf(TMemoryStream& stream) {
    // Built from pointer and size, not as a C string, so zero bytes in the content are kept.
    return std::string(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
}

} // namespace

TEST(MemoryStream, PositionSizeAndGrowth) {
    TMemoryStream s;
    EXPECT_EQ(s.Size(), 0);
    s.WriteBuffer("hello", 5);
    EXPECT_EQ(s.Position(), 5);
    s.SetPosition(1);
    // Overwrites two bytes inside the stream, which therefore does not grow.
    s.WriteBuffer("EL", 2);
    EXPECT_EQ(StringOf(s), "hELlo");
    // One before the end of 5 is position 4. The 7 bytes written there replace the last one and
    // extend the stream to 4 + 7 = 11.
    EXPECT_EQ(s.Seek(-1, TSeekOrigin::soEnd), 4);
    s.WriteBuffer("O world", 7);
    EXPECT_EQ(StringOf(s), "hELlO world");

    char buffer[8] = {};
    s.SetPosition(9);
    // Position 9 of 11 leaves two bytes: Read answers what there is, and then 0 at the end,
    // without raising.
    EXPECT_EQ(s.Read(buffer, 8), 2);
    EXPECT_EQ(s.Read(buffer, 8), 0);

    s.SetSize(3);
    // The position was 11, beyond the new end, so shrinking pulls it back to 3.
    EXPECT_EQ(s.Position(), 3);
    EXPECT_EQ(StringOf(s), "hEL");
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
}

// A size the memory cannot give is the run time's out-of-memory error, whatever its size; the
// stream stays as it was.
TEST(MemoryStream, SizeBeyondMemoryRaisesOutOfMemory) {
    TMemoryStream s;
    s.WriteBuffer("abc", 3);
    // The second size is negative as a signed 32-bit number, and the third would become 3 if cut
    // to 32 bits, which would look like a success. Both must be refused before any narrowing.
    for (Int64 size : {Int64(0x7FFF0000), Int64(0x80000000), Int64(0x100000003)}) {
        EXPECT_EQ(MessageOf<EOutOfMemory>([&] { s.SetSize(size); }), "Out of memory") << size;
        EXPECT_EQ(StringOf(s), "abc") << size;
    }
    // The position itself is accepted; one more byte would need a size of 0x80000000, just past
    // the largest signed 32-bit number, and the sum must not wrap.
    s.SetPosition(0x7FFFFFFF);
    EXPECT_EQ(MessageOf<EOutOfMemory>([&] { s.WriteBuffer("d", 1); }), "Out of memory");
    EXPECT_EQ(s.Size(), 3);
}

TEST(MemoryStream, RefusesAPositionBeforeItsStartAndKeepsItsPosition) {
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    s.SetPosition(2);
    // With position 2 and size 6, each case lands on -1 from its own origin: 0 - 1, 2 - 3 and 6 -
    // 7.
    const struct {
        Int64 Offset;
        TSeekOrigin Origin;
    } before[] = {{-1, TSeekOrigin::soBeginning}, {-3, TSeekOrigin::soCurrent}, {-7, TSeekOrigin::soEnd}};
    for (const auto& seek : before) {
        try {
            s.Seek(seek.Offset, seek.Origin);
            FAIL() << "seek to " << seek.Offset << " taken";
        } catch (const ESeekError& e) {
            EXPECT_EQ(e.Message(), "Stream seek error");
            EXPECT_EQ(e.ErrorCode, Cardinal(ERROR_NEGATIVE_SEEK));
        }
        EXPECT_EQ(s.Position(), 2);
    }
    EXPECT_THROW(s.SetSize(-1), ESeekError);
    EXPECT_EQ(s.Size(), 6);
    // Reading goes on from the position kept, inside the buffer.
    char buffer[8] = {};
    EXPECT_EQ(s.Read(buffer, 8), 4);
    EXPECT_EQ(std::string(buffer), "cdef");
    // Past the end is a position: nothing to read there, and a write grows the stream.
    EXPECT_EQ(s.Seek(2, TSeekOrigin::soEnd), 8);
    EXPECT_EQ(s.Read(buffer, 1), 0);
}

TEST(Stream, ReadBufferFailsWithStreamReadErrorWhenShort) {
    TMemoryStream s;
    s.WriteBuffer("abc", 3);
    s.SetPosition(0);
    char buffer[4];
    try {
        s.ReadBuffer(buffer, 4);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
        // Running out of data is not a failed system call, so the error carries no code.
        EXPECT_EQ(e.ErrorCode, 0u);
    }
}

TEST(Stream, CopyFromCountedOrWhole) {
    TMemoryStream source;
    // Large enough for several rounds of the copy buffer of 0xF000 (61440) bytes: 200000 bytes
    // take four.
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    source.WriteBuffer(big.data(), Integer(big.size()));

    // Count 0: the whole source from its start, whatever its position.
    TMemoryStream whole;
    source.SetPosition(50);
    EXPECT_EQ(whole.CopyFrom(source, 0), Int64(big.size()));
    EXPECT_EQ(StringOf(whole), big);

    // A count: from the source's position on, across several buffers.
    TMemoryStream part;
    source.SetPosition(10);
    EXPECT_EQ(part.CopyFrom(source, 150000), 150000);
    EXPECT_EQ(StringOf(part), big.substr(10, 150000));

    // Five bytes are left for a count of ten. A counted copy insists on its count, unlike a copy
    // of the whole source.
    source.SetPosition(big.size() - 5);
    TMemoryStream shortCopy;
    EXPECT_THROW(shortCopy.CopyFrom(source, 10), EReadError);
}

TEST(MemoryStream, LoadAndSaveWholeStreams) {
    TMemoryStream a, b;
    a.WriteBuffer("content", 7);
    // The write left a at its end, so loading has to take the source from its start. The loaded
    // stream then stands at 0, ready to be read.
    b.LoadFromStream(a);
    EXPECT_EQ(b.Position(), 0);
    EXPECT_EQ(StringOf(b), "content");
    TMemoryStream c;
    c.WriteBuffer(">", 1);
    // Saving writes the whole content at the position of c, behind the byte already there.
    b.SaveToStream(c);
    EXPECT_EQ(StringOf(c), ">content");
}

TEST(HandleStream, WorksOverAHandleItDoesNotOwn) {
    HANDLE readEnd, writeEnd;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    {
        THandleStream out(writeEnd);
        out.WriteBuffer("through a pipe", 14);
    }
    // The stream left the handle open.
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(writeEnd, "!", 1, &written, nullptr));
    // Has to come before the reading below: while a writer is open, a read from the empty pipe
    // would wait instead of answering 0.
    CloseHandle(writeEnd);
    THandleStream in(readEnd);
    char buffer[32] = {};
    in.ReadBuffer(buffer, 15);
    EXPECT_EQ(std::string(buffer), "through a pipe!");
    EXPECT_EQ(in.Read(buffer, 1), 0);
    CloseHandle(readEnd);
}

// A copy through a medium that breaks at any of its calls stops with the error of its side.
TEST(Stream, CopyFromStopsWhereEitherStreamFails) {
    const std::string content = Noise(0x20000, 1);
    TMemoryStream clean;
    // Call number 0 never comes, so this run fails nowhere and only counts: 0x20000 is 131072
    // bytes, read as 61440, 61440 and 8192.
    TFaultyStream counting(content, TFaultyStream::TCall::Read, 0);
    clean.CopyFrom(counting, 0);
    ASSERT_EQ(counting.Reads(), 3);
    for (Integer n = 1; n <= counting.Reads(); ++n) {
        TFaultyStream source(content, TFaultyStream::TCall::Read, n);
        TMemoryStream target;
        EXPECT_EQ(MessageOf<EReadError>([&] { target.CopyFrom(source, 0); }), "Stream read error") << n;
        EXPECT_EQ(source.FailureCode(), Cardinal(ERROR_READ_FAULT)) << n;
        // Only the rounds before the failing read have arrived: for n = 3 that is 2 * 61440 =
        // 122880 bytes.
        EXPECT_EQ(target.Size(), (n - 1) * 0xF000) << n;

        TMemoryStream from;
        from.WriteBuffer(content.data(), Integer(content.size()));
        TFaultyStream broken("", TFaultyStream::TCall::Write, n);
        EXPECT_EQ(MessageOf<EWriteError>([&] { broken.CopyFrom(from, 0); }), "Stream write error") << n;
        EXPECT_EQ(broken.FailureCode(), Cardinal(ERROR_WRITE_FAULT)) << n;
        // The refused write is counted, and no other follows it.
        EXPECT_EQ(broken.Writes(), n);
    }
}
