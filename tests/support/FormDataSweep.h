// Damaged form data by recipe: every prefix, every single-bit flip and the boundary values in
// every length and count field of a small well-formed form, each fed to a reader that must end
// in a clean read or an error of the run time's hierarchy, quickly and with little memory.
#pragma once

#include "platform/rtl/Exception.h"
#include "platform/vcl/FormData.h"
#include "platform/rtl/Filer.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The offsets of every 32-bit length and count in form data, found by walking its grammar
// (string lengths, set, binary and collection counts; integer values are not counts).
class TFormDataFields {
public:
    explicit TFormDataFields(const std::string& form) : F(form), At(sizeof FormSignature) {
        String();
        Component();
    }
    const std::vector<size_t>& Offsets() const { return Fields; }

private:
    Integer Count() {
        Fields.push_back(At);
        Integer value;
        std::memcpy(&value, F.data() + At, sizeof value);
        At += sizeof value;
        return value;
    }
    std::string String() {
        const Integer length = Count();
        const std::string text = F.substr(At, size_t(length));
        At += size_t(length);
        return text;
    }
    void Value() {
        switch (TValueType(F[At++])) {
        case TValueType::vaInt: At += sizeof(Integer); break;
        case TValueType::vaString:
        case TValueType::vaIdent: String(); break;
        case TValueType::vaSet:
            for (Integer n = Count(); n > 0; --n)
                String();
            break;
        case TValueType::vaBinary: At += size_t(Count()); break;
        case TValueType::vaCollection:
            for (Integer n = Count(); n > 0; --n)
                Properties();
            break;
        default: break;
        }
    }
    void Properties() {
        while (!String().empty())
            Value();
    }
    void Component() {
        String();
        Properties();
        while (!String().empty())
            Component();
    }

    const std::string& F;
    size_t At;
    std::vector<size_t> Fields;
};

// The most memory the process has committed so far.
inline size_t PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakPagefileUsage;
}

// Feeds read every damaged variant of the form, and also the extra 32-bit fields named.
inline void SweepDamage(const std::string& form, const std::function<void(const std::string&)>& read,
                        std::vector<size_t> extraFields = {}) {
    std::vector<std::pair<std::string, std::string>> cases;
    for (size_t n = 0; n < form.size(); ++n)
        cases.emplace_back("prefix " + std::to_string(n), form.substr(0, n));
    for (size_t bit = 0; bit < form.size() * 8; ++bit) {
        std::string flipped = form;
        flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << bit % 8));
        cases.emplace_back("bit " + std::to_string(bit), flipped);
    }
    std::vector<size_t> fields = TFormDataFields(form).Offsets();
    fields.insert(fields.end(), extraFields.begin(), extraFields.end());
    for (size_t at : fields)
        for (uint32_t value : {0u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
            std::string forged = form;
            std::memcpy(&forged[at], &value, sizeof value);
            cases.emplace_back("field at " + std::to_string(at) + " = " + std::to_string(value), forged);
        }

    const size_t peakBefore = PeakMemory();
    ASSERT_GT(peakBefore, 0u) << "the process's memory cannot be measured";
    for (const auto& [name, bytes] : cases) {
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
    EXPECT_LE(PeakMemory() - peakBefore, 32u << 20)
        << "a damaged form made the reader take much memory";
}
