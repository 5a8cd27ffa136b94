// Damaged input by recipe: every prefix, every single-bit flip and the boundary values in each
// length, count and position field of a small well-formed input, each fed to a reader that must
// end in a clean read or an error of the run time's hierarchy, quickly and with little memory.
#pragma once

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The most memory the process has committed so far.
inline size_t PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakPagefileUsage;
}

// A little-endian field of the input: where it starts and how many bytes it has (1 to 4).
struct TDamageField {
    size_t At;
    size_t Size = 4;
};

// Feeds read every damaged variant of the input; a field takes the low bytes of each boundary value.
inline void SweepDamagedBytes(const std::string& input, const std::vector<TDamageField>& fields,
                              const std::function<void(const std::string&)>& read) {
    std::vector<std::pair<std::string, std::string>> cases;
    for (size_t n = 0; n < input.size(); ++n)
        cases.emplace_back("prefix " + std::to_string(n), input.substr(0, n));
    for (size_t bit = 0; bit < input.size() * 8; ++bit) {
        std::string flipped = input;
        flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << bit % 8));
        cases.emplace_back("bit " + std::to_string(bit), flipped);
    }
    for (const TDamageField& field : fields)
        for (uint32_t value : {0u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
            std::string forged = input;
            std::memcpy(&forged[field.At], &value, field.Size);
            cases.emplace_back("field at " + std::to_string(field.At) + " = " + std::to_string(value), forged);
        }

    const size_t peakBefore = PeakMemory();
    ASSERT_GT(peakBefore, 0u) << "the process's memory cannot be measured";
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const DWORD start = GetTickCount();
        try {
            read(bytes);
        } catch (const Exception&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": an error outside the run time's hierarchy: " << e.what();
        } catch (...) {
            ADD_FAILURE() << name << ": something not an error was thrown";
        }
        EXPECT_LE(GetTickCount() - start, 1000u) << name << " took more than a second";
    }
    EXPECT_LE(PeakMemory() - peakBefore, 32u << 20) << "a damaged input made the reader take much memory";
}
