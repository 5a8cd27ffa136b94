#include "platform/rtl/RuntimeErrors.h"
#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Far more than a 32-bit process can get in one piece.
volatile size_t TooMuch = 0x7FFF0000;
// Kept, so that the compiler cannot leave the allocation out.
char* volatile Block = nullptr;

TEST(Heap, MemoryThatRunsOutRaisesTheRunTimesOutOfMemoryError) {
    EXPECT_EQ(MessageOf<EOutOfMemory>([] { Block = new char[TooMuch]; }), "Out of memory");
    std::vector<char> bytes;
    EXPECT_EQ(MessageOf<EOutOfMemory>([&] { bytes.resize(TooMuch); }), "Out of memory");
    EXPECT_EQ(MessageOf<EOutOfMemory>([] { std::string text(TooMuch, 'x'); }), "Out of memory");
    // What can be had is had.
    bytes.resize(1 << 20);
    EXPECT_EQ(bytes.size(), 1u << 20);
}

} // namespace
