/*
 * Checks the scrambling of log texts at three levels: one byte turned into characters, one
 * position of a text, and whole texts read back with DecodeLogText. Most tests pass a fixed start
 * index, which makes the result repeatable; the test of the random start index leaves it out and
 * calls Initialize first. TrimSpaces is checked on its own at the end.
 */
#include "setup/HXStrUtils.h"

#include "LogTextDecoder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

// Takes ints so that codes above 0x7F can be listed without a narrowing error.
std::string Chars(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes)
        s += char(c);
    return s;
}

// The bytes that the output holds before they were split into characters.
std::vector<unsigned> SplitBytes(const std::string& scrambled) {
    // A character from 0x80 up is a whole byte below 0x80. Any other is a prefix that carries bit
    // 0 of the byte in the next character: 0x45 0xC2 gives 0xC2 | 1 = 0xC3. The input must be well
    // formed, as nothing is checked here.
    std::vector<unsigned> bytes;
    for (size_t i = 0; i < scrambled.size(); ++i) {
        const unsigned c = static_cast<unsigned char>(scrambled[i]);
        bytes.push_back(c >= 0x80 ? c & 0x7F : (static_cast<unsigned char>(scrambled[++i]) | (c & 1)));
    }
    return bytes;
}

void ExpectRoundTrip(const std::string& text, int startIndex) {
    const std::string scrambled = ScrambleText(text, Byte(startIndex));
    SCOPED_TRACE("text of " + std::to_string(text.size()) + " bytes from start index " + std::to_string(startIndex));
    // The text gains a start index and four checksum bytes, and each byte takes one or two
    // characters, hence n + 5 to 2n + 10.
    EXPECT_GE(scrambled.size(), text.size() + 5);
    EXPECT_LE(scrambled.size(), 2 * text.size() + 10);
    for (char c : scrambled)
        ASSERT_GE(static_cast<unsigned char>(c), 0x40);
    const std::optional<TDecodedLogText> decoded = DecodeLogText(scrambled);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Text, text);
    EXPECT_EQ(decoded->StartIndex, startIndex);
    EXPECT_TRUE(decoded->ChecksumMatches);
}

} // namespace

TEST(EmitScrambledByte, OneOrTwoCharacters) {
    struct Case {
        int Value;
        int Position;
        std::string Expected;
    };
    // A byte from 0x80 up gets a prefix of 0x40, the position masked with 0x3E, and its own bit 0.
    // For 0xC3 at 300 (0x12C) that is 0x40 + 0x2C + 1 = 0x6D, followed by 0xC2. At 0x41 the mask
    // leaves 0, so the prefix is 0x41.
    const Case cases[] = {
        {0x41, 1, Chars({0xC1})},          {0x41, 300, Chars({0xC1})},
        {0x00, 0, Chars({0x80})},          {0x7F, 9, Chars({0xFF})},
        {0xC3, 5, Chars({0x45, 0xC2})},    {0xC3, 300, Chars({0x6D, 0xC2})},
        {0x80, 1, Chars({0x40, 0x80})},    {0xFF, 0x3E, Chars({0x7F, 0xFE})},
        {0xFF, 0x41, Chars({0x41, 0xFE})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EmitScrambledByte(Byte(c.Value), c.Position), c.Expected) << c.Value << " at " << c.Position;
}

TEST(ScrambleText, RotatesTheSevenLowBitsByThePosition) {
    struct Case {
        int X;
        int Position;
        int Y;
    };
    // The shift is the position modulo 8, to the left within seven bits: 0x41 at 3 is 1000001 and
    // becomes 0001100, or 0x0C. Bit 7 stays, so 0xC1 gives 0x8C. A shift of 0 or of 7, a full
    // turn, changes nothing.
    const Case cases[] = {
        {0x41, 3, 0x0C}, {0xC1, 3, 0x8C}, {0x41, 1, 0x03}, {0x41, 7, 0x41}, {0x41, 8, 0x41},
        {0x41, 15, 0x41}, {0x41, 16, 0x41}, {0xC1, 16, 0xC1}, {0x41, 11, 0x0C},
    };
    const int start = 0xA7;
    for (const Case& c : cases) {
        // A text whose byte at the position XORs to X with the table.
        std::string text(size_t(c.Position), 'a');
        // The text is as long as the position, so its last byte is the one under test. XOR undoes
        // itself, so scrambling brings this byte back to X before the rotation.
        text.back() = char(c.X ^ ScrambleTable[(start + c.Position - 1) % 32]);
        const std::vector<unsigned> bytes = SplitBytes(ScrambleText(text, Byte(start)));
        ASSERT_EQ(bytes.size(), text.size() + 5);
        EXPECT_EQ(bytes[size_t(c.Position - 1)], unsigned(c.Y)) << c.X << " at " << c.Position;
    }
}

TEST(ScrambleText, EmptyTextStaysEmpty) {
    // Not even a start index or a checksum is added.
    EXPECT_EQ(ScrambleText(""), "");
    EXPECT_EQ(ScrambleText("", 0x90), "");
}

TEST(ScrambleText, StartIndexAndChecksumFollowTheText) {
    const std::string scrambled = ScrambleText("A", 0x9B);
    ASSERT_GE(scrambled.size(), 6u);
    ASSERT_LE(scrambled.size(), 12u);
    // R at position 2: its prefix holds the position bits of 2 and bit 0 of 0x9B.
    const size_t textChars = static_cast<unsigned char>(scrambled[0]) < 0x80 ? 2 : 1;
    EXPECT_EQ(scrambled.substr(textChars, 2), Chars({0x43, 0x9A}));
    // The checksum's four bytes follow, unscrambled, over everything before them.
    const std::vector<unsigned> bytes = SplitBytes(scrambled);
    ASSERT_EQ(bytes.size(), 6u);
    // The checksum runs over the characters as written, not over the split bytes, and its lowest
    // byte comes first.
    const Cardinal crc = Crc32(scrambled.data(), textChars + 2, 0);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(bytes[size_t(2 + j)], (crc >> (8 * j)) & 0xFF) << "checksum byte " << j;
    // With the start index given, nothing random is left in the result.
    EXPECT_EQ(ScrambleText("A", 0x9B), scrambled);
}

TEST(ScrambleText, RoundTripsThroughTheReader) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    // 0x1F is the last index of the 32-entry table, so the second byte already wraps to its
    // beginning. The start indexes from 0x80 up take two characters themselves.
    for (int start : {0, 0x1F, 0x80, 0xFF})
        ExpectRoundTrip(everyByte, start);

    // A fixed seed, so a failing round can be repeated.
    std::mt19937 generator(20261219);
    std::uniform_int_distribution<int> length(1, 300), byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        std::string text(size_t(length(generator)), '\0');
        for (char& c : text)
            c = char(byte(generator));
        ExpectRoundTrip(text, byte(generator));
    }
}

TEST(ScrambleText, DrawsTheStartIndexAfresh) {
    HXStrUtils::Initialize();
    std::set<int> startIndexes;
    for (int round = 0; round < 20; ++round) {
        const std::optional<TDecodedLogText> decoded = DecodeLogText(ScrambleText("Hello"));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Text, "Hello");
        EXPECT_TRUE(decoded->ChecksumMatches);
        startIndexes.insert(decoded->StartIndex);
    }
    // A start index is one byte, so repeats among twenty draws are normal; two different values
    // are enough to show that it is not fixed.
    EXPECT_GT(startIndexes.size(), 1u);
}

TEST(TrimSpaces, BlanksOnly) {
    struct Case {
        std::string Text;
        std::string Expected;
    };
    // A tab or line break is kept and also stops the trimming.
    const Case cases[] = {
        {"  a b  ", "a b"}, {"\ta ", "\ta"}, {" a\t", "a\t"}, {"\r\nx\r\n", "\r\nx\r\n"},
        {"   ", ""},        {"", ""},        {"ab", "ab"},    {" x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimSpaces(c.Text), c.Expected) << '"' << c.Text << '"';
}
