/*
 * Builds typed values and hands them back only as the type they were built with. Each factory sets
 * the tag and, except for Boolean, the one field that goes with it. Each As method checks that tag
 * before reading, so a mismatch raises an error instead of returning an unset field.
 */
#include "platform/rtl/Filer.h"

namespace {

[[noreturn]] void Invalid() {
    throw EReadError("Invalid property value");
}

} // namespace

TPropertyValue TPropertyValue::Int(Integer value) {
    TPropertyValue v;
    v.FType = TValueType::vaInt;
    v.FInt = value;
    return v;
}

TPropertyValue TPropertyValue::String(std::string value) {
    TPropertyValue v;
    v.FType = TValueType::vaString;
    v.FText = std::move(value);
    return v;
}

TPropertyValue TPropertyValue::Ident(std::string value) {
    TPropertyValue v;
    v.FType = TValueType::vaIdent;
    v.FText = std::move(value);
    return v;
}

TPropertyValue TPropertyValue::Boolean(bool value) {
    TPropertyValue v;
    // The tag itself carries the Boolean; no field is filled.
    v.FType = value ? TValueType::vaTrue : TValueType::vaFalse;
    return v;
}

TPropertyValue TPropertyValue::Set(std::vector<std::string> names) {
    TPropertyValue v;
    v.FType = TValueType::vaSet;
    v.FSet = std::move(names);
    return v;
}

Integer TPropertyValue::AsInteger() const {
    if (FType != TValueType::vaInt)
        Invalid();
    return FInt;
}

const std::string& TPropertyValue::AsString() const {
    if (FType != TValueType::vaString)
        Invalid();
    return FText;
}

// Strings and identifiers share FText, so only the tag keeps them apart. The reference returned
// lives no longer than this value.
const std::string& TPropertyValue::AsIdent() const {
    if (FType != TValueType::vaIdent)
        Invalid();
    return FText;
}

bool TPropertyValue::AsBoolean() const {
    if (FType != TValueType::vaTrue && FType != TValueType::vaFalse)
        Invalid();
    return FType == TValueType::vaTrue;
}

const std::vector<std::string>& TPropertyValue::AsSet() const {
    if (FType != TValueType::vaSet)
        Invalid();
    return FSet;
}
