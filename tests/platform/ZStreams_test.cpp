/*
 * Checks the deflating and inflating streams by round trips, by cut or damaged data and by media
 * that fail. In most tests content goes through a TCompressionStream into a TMemoryStream, and the
 * zlib bytes come back through a TDecompressionStream in pieces of a chosen size. The writer has
 * to call Finish to complete the data; the reader calls it to insist on a proper end. Data that
 * merely runs out gives fewer bytes from Read, while damaged data raises an error.
 */
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ZStreams.h"
#include "tests/support/Content.h"
#include "tests/support/FaultyStream.h"
#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string StringOf(TMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
}

std::string Deflate(const std::string& content, TCompressionLevel level) {
    TMemoryStream target;
    {
        // Scoped so that the compressor is gone before the target's bytes are taken.
        TCompressionStream deflater(level, target);
        deflater.WriteBuffer(content.data(), Integer(content.size()));
        deflater.Finish();
    }
    return StringOf(target);
}

// Inflates everything in pieces of the given size.
std::string InflateAll(TDecompressionStream& inflater, Integer piece) {
    std::string out;
    std::string buffer(size_t(piece), '\0');
    // A read may answer less than a full piece, so just n bytes are appended and the loop goes on
    // until nothing comes.
    for (Integer n; (n = inflater.Read(buffer.data(), piece)) > 0;)
        out.append(buffer.data(), size_t(n));
    return out;
}

std::string Inflate(TStream& source, Integer piece) {
    TDecompressionStream inflater(source);
    return InflateAll(inflater, piece);
}

// The same text on each run, so that failures repeat. 7919 and 1000 share no factor, so the
// numbers (0, 919, 838 and so on) pass through all 1000 values before they recur.
std::string Sample() {
    std::string s;
    for (int i = 0; s.size() < 300000; ++i)
        s += "line " + std::to_string(i * 7919 % 1000) + " of the sample\r\n";
    return s;
}

} // namespace

struct Level {
    TCompressionLevel Value;
    // The second header byte depends on the level and makes both bytes, read as one number,
    // divisible by 31: 0x789C is 30876 = 31 * 996.
    int Header2;
};

class ZStreamLevels : public ::testing::TestWithParam<Level> {};

TEST_P(ZStreamLevels, RoundTripWithTheLevelsHeader) {
    const std::string content = Sample();
    const std::string zlib = Deflate(content, GetParam().Value);
    // Stops the test here if the two header bytes read next are not there.
    ASSERT_GT(zlib.size(), 2u);
    EXPECT_EQ(Byte(zlib[0]), 0x78);
    EXPECT_EQ(Byte(zlib[1]), GetParam().Header2);
    TMemoryStream source;
    source.WriteBuffer(zlib.data(), Integer(zlib.size()));
    // The write left the source at its end, and the inflater starts wherever its source stands.
    source.SetPosition(0);
    EXPECT_EQ(Inflate(source, 4096), content);
}

INSTANTIATE_TEST_SUITE_P(All, ZStreamLevels,
                         ::testing::Values(Level{TCompressionLevel::clNone, 0x01}, Level{TCompressionLevel::clFastest, 0x01},
                                           Level{TCompressionLevel::clDefault, 0x9C},
                                           Level{TCompressionLevel::clMax, 0xDA}));

TEST(ZStreams, CompressorWritesAtTheTargetsPositionAndCountsInput) {
    TMemoryStream target;
    target.WriteBuffer("head", 4);
    {
        TCompressionStream deflater(TCompressionLevel::clDefault, target);
        deflater.WriteBuffer("abc", 3);
        deflater.WriteBuffer("def", 3);
        // The position counts the bytes taken in, 3 + 3, not the compressed bytes written to the
        // target.
        EXPECT_EQ(deflater.Position(), 6);
        // The compressor only goes forward and only takes data, so going back and reading are both
        // refused.
        EXPECT_THROW(deflater.Seek(0, TSeekOrigin::soBeginning), EZlibError);
        char c;
        EXPECT_THROW(deflater.Read(&c, 1), EZlibError);
        deflater.Finish();
    }
    EXPECT_EQ(StringOf(target).substr(0, 4), "head");
    // The zlib data begins behind the four bytes that were there before.
    target.SetPosition(4);
    EXPECT_EQ(Inflate(target, 100), "abcdef");
}

TEST(ZStreams, InflatesFromTheSourcesPositionPieceByPieceAndStopsAtTheStreamsEnd) {
    const std::string content = Sample();
    TMemoryStream source;
    source.WriteBuffer("xyz", 3);
    const std::string zlib = Deflate(content, TCompressionLevel::clDefault);
    source.WriteBuffer(zlib.data(), Integer(zlib.size()));
    source.WriteBuffer("trailing bytes", 14);
    // Small pieces make the inflater carry its state across many reads. The last piece, 1048576
    // bytes, is larger than the content, so the read has to stop at the stream's end and not run
    // into the trailing bytes.
    for (Integer piece : {1, 7, 65536, 1 << 20}) {
        source.SetPosition(3);
        EXPECT_EQ(Inflate(source, piece), content) << piece;
    }

    source.SetPosition(3);
    TDecompressionStream inflater(source);
    char buffer[100];
    inflater.ReadBuffer(buffer, 100);
    // Here the position counts inflated bytes, whatever the offset in the source.
    EXPECT_EQ(inflater.Position(), 100);
    EXPECT_THROW(inflater.SetSize(0), EZlibError);
}

// Bytes in memory are inflated in place, with the results a stream source gives.
TEST(ZStreams, MemorySourceInflatesAsAStreamDoes) {
    const std::string content = Sample();
    const std::string zlib = Deflate(content, TCompressionLevel::clMax);
    // Points into zlib, which has to live and stay unchanged as long as the inflaters below use
    // it.
    const Byte* bytes = reinterpret_cast<const Byte*>(zlib.data());
    for (Integer piece : {1, 4096, 1 << 20}) {
        TDecompressionStream inflater(bytes, Integer(zlib.size()));
        EXPECT_EQ(InflateAll(inflater, piece), content) << piece;
        EXPECT_EQ(inflater.Position(), Int64(content.size()));
    }

    // Half the data inflates to a correct beginning, and reading it raises nothing. Only Finish
    // reports that the end is missing.
    TDecompressionStream cut(bytes, Integer(zlib.size() / 2));
    const std::string got = InflateAll(cut, 4096);
    EXPECT_LT(got.size(), content.size());
    EXPECT_EQ(got, content.substr(0, got.size()));
    EXPECT_THROW(cut.Finish(), EDecompressionError);

    TDecompressionStream whole(bytes, Integer(zlib.size()));
    std::string all(content.size(), '\0');
    // Takes exactly the content, so no read has answered 0 yet; it is Finish that confirms the
    // end.
    whole.ReadBuffer(all.data(), Integer(all.size()));
    whole.Finish();
    EXPECT_EQ(all, content);

    // No input at all reads as an end, not as damage.
    TDecompressionStream nothing(bytes, 0);
    char c;
    EXPECT_EQ(nothing.Read(&c, 1), 0);
}

TEST(ZStreams, DamagedDataRaisesError) {
    std::string zlib = Deflate(Sample(), TCompressionLevel::clDefault);
    // Starts well behind the two header bytes, so the header still passes and the damage lies in
    // the compressed data.
    for (size_t i = 40; i < 80; ++i)
        zlib[i] = char(~zlib[i]);
    TMemoryStream source;
    source.WriteBuffer(zlib.data(), Integer(zlib.size()));
    source.SetPosition(0);
    EXPECT_EQ(MessageOf<EZlibError>([&] { Inflate(source, 4096); }), "Error");

    TMemoryStream notZlib;
    notZlib.WriteBuffer("this is not zlib", 16);
    notZlib.SetPosition(0);
    // Refused at the header: the bytes of "th" are 0x7468 = 29800, which 31 does not divide.
    EXPECT_THROW(Inflate(notZlib, 10), EZlibError);
}

TEST(ZStreams, ShortStreamAnswersFewerBytes) {
    const std::string content = Sample();
    const std::string zlib = Deflate(content, TCompressionLevel::clDefault);
    TMemoryStream source;
    source.WriteBuffer(zlib.data(), Integer(zlib.size() / 2));
    source.SetPosition(0);
    const std::string got = Inflate(source, 4096);
    EXPECT_LT(got.size(), content.size());
    EXPECT_EQ(got, content.substr(0, got.size()));

    source.SetPosition(0);
    TDecompressionStream inflater(source);
    std::string all(content.size(), '\0');
    // Read answers fewer bytes for the same cut data; ReadBuffer, which promises the full count,
    // turns the shortfall into an error.
    EXPECT_EQ(MessageOf<EReadError>([&] { inflater.ReadBuffer(all.data(), Integer(all.size())); }),
              "Stream read error");

    TMemoryStream empty;
    TDecompressionStream nothing(empty);
    char c;
    EXPECT_EQ(nothing.Read(&c, 1), 0);
}

// The end of the zlib stream is written by Finish, which raises where the target refuses it;
// nothing of it is left to a destructor that could only swallow the failure.
TEST(ZStreams, FinishWritesTheStreamsEndAndRaisesWhereTheTargetRefusesIt) {
    // The first write, which takes the header, passes; the second, made by Finish, is refused.
    TFaultyStream target("", TFaultyStream::TCall::Write, 2);
    TCompressionStream deflater(TCompressionLevel::clDefault, target);
    deflater.WriteBuffer("abc", 3); // only the header leaves zlib here
    EXPECT_EQ(MessageOf<EWriteError>([&] { deflater.Finish(); }), "Stream write error");

    TMemoryStream complete;
    {
        TCompressionStream finished(TCompressionLevel::clDefault, complete);
        finished.WriteBuffer("abc", 3);
        finished.Finish();
        // The zlib stream is complete after Finish, so further content is refused, not appended
        // behind the end.
        EXPECT_THROW(finished.WriteBuffer("d", 1), EZlibError);
    }
    complete.SetPosition(0);
    EXPECT_EQ(Inflate(complete, 10), "abc");
}

// A reader that has all the content it expects checks that the zlib stream ends right there.
TEST(ZStreams, FinishOfTheInflaterRequiresTheStreamsEndWithItsChecksum) {
    const std::string zlib = Deflate("abcdef", TCompressionLevel::clDefault);
    struct Case {
        const char* Name;
        std::string Data;
        Integer Taken;
        bool Sound;
    };
    std::string wrongChecksum = zlib;
    // The last byte belongs to the checksum that closes a zlib stream; one flipped bit leaves the
    // compressed content itself intact.
    wrongChecksum.back() = char(wrongChecksum.back() ^ 1);
    // Taking 5 of 6 bytes leaves content before the end. In the last two cases all six bytes can
    // be inflated, so only the four checksum bytes, missing or wrong, give the fault away.
    for (const Case& c : {Case{"all taken", zlib, 6, true}, Case{"content left", zlib, 5, false},
                          Case{"checksum cut off", zlib.substr(0, zlib.size() - 4), 6, false},
                          Case{"checksum wrong", wrongChecksum, 6, false}}) {
        TMemoryStream source;
        source.WriteBuffer(c.Data.data(), Integer(c.Data.size()));
        source.SetPosition(0);
        TDecompressionStream inflater(source);
        char buffer[6];
        EXPECT_EQ(MessageOf<EDecompressionError>([&] {
                      inflater.ReadBuffer(buffer, c.Taken);
                      inflater.Finish();
                  }),
                  c.Sound ? "(nothing raised)" : "Error")
            << c.Name;
    }
}

TEST(ZStreams, AReadThatTheSourceFailsCarriesTheSourcesCode) {
    // Incompressible, so that the inflater reads its source more than once.
    const std::string content = Noise(200000, 3);
    TFaultyStream source(Deflate(content, TCompressionLevel::clMax), TFaultyStream::TCall::Read, 2);
    TDecompressionStream inflater(source);
    std::string out(content.size(), '\0');
    try {
        inflater.ReadBuffer(out.data(), Integer(out.size()));
        FAIL() << "read past the failure";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
        // A stream cut short gives the same message, so the source's own code has to come through
        // the inflater to tell what happened.
        EXPECT_EQ(e.ErrorCode, Cardinal(ERROR_READ_FAULT));
    }
}
