// TFiler: how an object declares what it streams as form data. The concrete reader and
// writer of the binary format live in the class-library layer (platform/vcl/FormReader.h).
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Stream.h"

#include <functional>
#include <string>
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
};
