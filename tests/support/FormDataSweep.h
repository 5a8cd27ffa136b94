// Damaged form data by recipe: the damage sweep over a small well-formed form, with every
// length and count field that its grammar holds.
#pragma once

#include "platform/rtl/Filer.h"
#include "platform/vcl/FormData.h"
#include "tests/support/DamageSweep.h"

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

// Feeds read every damaged variant of the form, and also the extra 32-bit fields named.
inline void SweepDamage(const std::string& form, const std::function<void(const std::string&)>& read,
                        std::vector<size_t> extraFields = {}) {
    std::vector<size_t> offsets = TFormDataFields(form).Offsets();
    offsets.insert(offsets.end(), extraFields.begin(), extraFields.end());
    std::vector<TDamageField> fields;
    for (size_t at : offsets)
        fields.push_back({at});
    SweepDamagedBytes(form, fields, read);
}
