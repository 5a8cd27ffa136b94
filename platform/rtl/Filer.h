// TFiler: how an object declares what it streams as form data. The concrete reader and
// writer of the binary format live in the class-library layer (platform/vcl/FormReader.h).
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/EnumNames.h"
#include "platform/rtl/Stream.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

class TCollection;

// The typed values of form data; the numbers are the tags written before each value.
enum class TValueType : Byte {
    vaNull = 0,       // end of a list
    vaInt = 1,        // 32-bit signed
    vaString = 2,     // 32-bit length, then the bytes
    vaIdent = 3,      // a name: a constant such as clBtnFace or a method such as FormCreate
    vaFalse = 4,
    vaTrue = 5,
    vaSet = 6,        // names, then vaNull
    vaBinary = 7,     // 32-bit byte count, then the payload
    vaCollection = 8, // items, each a property list ending in vaNull, then vaNull
};

class TPropertyValue {
public:
    static TPropertyValue Int(Integer value);
    static TPropertyValue String(std::string value);
    static TPropertyValue Ident(std::string value);
    static TPropertyValue Boolean(bool value);
    static TPropertyValue Set(std::vector<std::string> names);

    TValueType Type() const { return FType; }
    // Each raises EReadError "Invalid property value" for a value of another type.
    Integer AsInteger() const;
    const std::string& AsString() const;
    const std::string& AsIdent() const;
    bool AsBoolean() const;
    const std::vector<std::string>& AsSet() const;

private:
    TValueType FType = TValueType::vaNull;
    Integer FInt = 0;
    std::string FText;
    std::vector<std::string> FSet;
};

// How a C++ type travels as a typed value: Integer, string, Boolean, set of names.
template <class T>
struct TPropertyType;

template <>
struct TPropertyType<Integer> {
    static TPropertyValue From(Integer value) { return TPropertyValue::Int(value); }
    static Integer Of(const TPropertyValue& value) { return value.AsInteger(); }
};

template <>
struct TPropertyType<std::string> {
    static TPropertyValue From(const std::string& value) { return TPropertyValue::String(value); }
    static const std::string& Of(const TPropertyValue& value) { return value.AsString(); }
};

template <>
struct TPropertyType<bool> {
    static TPropertyValue From(bool value) { return TPropertyValue::Boolean(value); }
    static bool Of(const TPropertyValue& value) { return value.AsBoolean(); }
};

template <>
struct TPropertyType<std::vector<std::string>> {
    static TPropertyValue From(const std::vector<std::string>& value) { return TPropertyValue::Set(value); }
    static const std::vector<std::string>& Of(const TPropertyValue& value) { return value.AsSet(); }
};

class TFiler {
public:
    using TValueReader = std::function<void(const TPropertyValue&)>;
    using TValueWriter = std::function<TPropertyValue()>;
    using TStreamProc = std::function<void(TStream&)>;

    virtual ~TFiler() = default;

    // A property with a typed value; written only when hasData.
    virtual void DefineProperty(const std::string& name, TValueReader read, TValueWriter write, bool hasData) = 0;

    // A binary property: the writer puts a 32-bit byte count before what the write procedure writes;
    // the read procedure gets a stream holding exactly that payload.
    virtual void DefineBinaryProperty(const std::string& name, TStreamProc read, TStreamProc write,
                                      bool hasData) = 0;

    // A collection: read items are added to it, each reading its own properties.
    virtual void DefineCollection(const std::string& name, TCollection& collection) = 0;

    // An event bound by method name to a handler of the root component. Handlers are code:
    // the writer leaves events out.
    virtual void DefineEvent(const std::string& name, TNotifyEvent& handler) = 0;

    // The typed declarations most properties use. A value read of another type than the
    // property's raises EReadError "Invalid property value".

    // Read into the field and written from it (Integer, std::string, bool or a set of names).
    template <class T>
    void DefineValue(const std::string& name, T& field, bool hasData) {
        DefineProperty(
            name, [&field](const TPropertyValue& v) { field = TPropertyType<T>::Of(v); },
            [&field] { return TPropertyType<T>::From(field); }, hasData);
    }

    // Read through the object's setter (a member function taking the value) and written from value.
    template <class T, class TObject, class TSetter>
    void DefineValue(const std::string& name, const T& value, TObject* object, TSetter set, bool hasData) {
        DefineProperty(
            name, [object, set](const TPropertyValue& v) { std::invoke(set, object, TPropertyType<T>::Of(v)); },
            [value] { return TPropertyType<T>::From(value); }, hasData);
    }

    // Written from the object's getter, always, for whoever reads the form data; a value read is
    // checked for its type and dropped.
    template <class TObject, class TGetter>
    void DefineReadOnly(const std::string& name, const TObject* object, TGetter get) {
        using T = std::decay_t<std::invoke_result_t<TGetter, const TObject*>>;
        DefineProperty(
            name, [](const TPropertyValue& v) { TPropertyType<T>::Of(v); },
            [object, get] { return TPropertyType<T>::From(std::invoke(get, object)); }, true);
    }

    // An enumeration stored by the names of its table; a name outside the table raises EReadError
    // "Invalid property value" on reading, a value outside it ERangeError on writing.
    template <class TEnum, class TEntry>
    void DefineEnumeration(const std::string& name, const TEnumNames<TEnum, TEntry>& names, TEnum& field,
                           bool hasData) {
        DefineProperty(
            name, [&names, &field](const TPropertyValue& v) { field = names.ValueOf(v.AsIdent()); },
            [&names, &field] { return TPropertyValue::Ident(names.NameOf(field)); }, hasData);
    }

    // The same, read through the object's setter.
    template <class TEnum, class TEntry, class TObject, class TSetter>
    void DefineEnumeration(const std::string& name, const TEnumNames<TEnum, TEntry>& names, TEnum value,
                           TObject* object, TSetter set, bool hasData) {
        DefineProperty(
            name, [&names, object, set](const TPropertyValue& v) { std::invoke(set, object, names.ValueOf(v.AsIdent())); },
            [&names, value] { return TPropertyValue::Ident(names.NameOf(value)); }, hasData);
    }

    // A binary property read and written by the object's member functions taking the stream.
    template <class TObject, class TReader, class TWriter>
    void DefineBinary(const std::string& name, TObject* object, TReader read, TWriter write, bool hasData) {
        DefineBinaryProperty(
            name, [object, read](TStream& s) { std::invoke(read, object, s); },
            [object, write](TStream& s) { std::invoke(write, object, s); }, hasData);
    }
};
