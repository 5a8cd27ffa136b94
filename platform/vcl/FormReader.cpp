/*
 * Builds a component tree from binary form data in one forward pass. ReadRootComponent checks the
 * signature and class, then ReadComponent reads a component's properties and, recursively, its
 * children. For each property, ReadProperties puts the name in FPropName and calls the object's
 * DefineProperties; the Define method called with that name reads the value. Items of a collection
 * use the same lookup fields, so DefineCollection restores them afterwards. FLoaded gathers the
 * components for the closing round of Loaded calls.
 */
#include "platform/vcl/FormReader.h"

#include "platform/rtl/Collection.h"
#include "platform/vcl/FormData.h"

#include <algorithm>
#include <cstring>

namespace {

// A window of count bytes over the form stream, so a binary property reads its payload in place.
class TBoundedStream : public TStream {
public:
    TBoundedStream(TStream& source, Integer count) : FSource(source), FLeft(count), FCount(count) {}

    Integer Read(void* buffer, Integer count) override {
        // Capped at what is left, so a property that asks for too much cannot run into the data of
        // the next one.
        const Integer n = FSource.Read(buffer, std::min(count, FLeft));
        // A negative result must not enlarge the window.
        FLeft -= std::max(n, 0);
        return n;
    }
    Integer Write(const void*, Integer) override { throw EWriteError(); }
    Int64 Seek(Int64 offset, TSeekOrigin origin) override {
        // Only the question for the current position is answered: with 10 bytes in all and 4 left,
        // that is 6.
        if (offset != 0 || origin != TSeekOrigin::soCurrent)
            throw EReadError("Stream read error");
        return FCount - FLeft;
    }
    Int64 Size() override { return FCount; }
    void SetSize(Int64) override { throw EReadError("Stream read error"); }
    Cardinal FailureCode() const override { return FSource.FailureCode(); }

    // Steps over what the property left unread.
    void SkipRest() {
        // Puts the form stream at the next property name even when the property read less than its
        // payload.
        if (FLeft > 0)
            FSource.Seek(FLeft, TSeekOrigin::soCurrent);
        FLeft = 0;
    }

private:
    TStream& FSource;
    Integer FLeft;
    Integer FCount;
};

[[noreturn]] void InvalidValue() {
    throw EReadError("Invalid property value");
}

// Far deeper than any real form nests; damaged data must not run the reader out of stack.
constexpr Integer MaxNesting = 256;

} // namespace

void TFormReader::ReadRootComponent(TComponent& root) {
    char signature[sizeof FormSignature];
    FStream.ReadBuffer(signature, sizeof signature);
    if (std::memcmp(signature, FormSignature, sizeof signature) != 0)
        throw EReadError("Invalid stream format");
    // This also takes the class name off the stream, leaving it at the component's name.
    if (ReadString() != root.ClassName())
        throw EReadError("Invalid stream format");
    FRoot = &root;
    // Assigning also drops entries left by an earlier read that raised.
    FLoaded.assign(1, &root);
    root.BeginLoading();
    root.SetName(ReadString());
    ReadComponent(root);
    // The root comes first, then each component ahead of its own children. When reading raises,
    // this is not reached and no component gets Loaded.
    for (TComponent* component : FLoaded)
        component->Loaded();
    FLoaded.clear();
}

void TFormReader::ReadComponent(TComponent& component) {
    const TNesting nesting(*this);
    ReadProperties(component, component.Name());
    for (std::string className = ReadString(); !className.empty(); className = ReadString()) {
        // The root is asked for components at every depth, not the direct parent.
        TComponent* child = FRoot->CreateStreamedComponent(className);
        if (!child)
            throw EReadError("Class " + className + " not found");
        child->BeginLoading();
        FLoaded.push_back(child);
        // Named before its properties are read, because error paths start with the name.
        child->SetName(ReadString());
        ReadComponent(*child);
    }
}

void TFormReader::ReadProperties(TPersistent& instance, const std::string& path) {
    for (std::string name = ReadString(); !name.empty(); name = ReadString()) {
        const std::string propPath = path + "." + name;
        try {
            FPropName = name;
            FPropPath = propPath;
            FPropFound = false;
            // Calls back into the Define methods below, of which at most one reads. A name nobody
            // defines stops the read with, for example, "Error reading Form1.Foo: Property Foo
            // does not exist".
            instance.DefineProperties(*this);
            if (!FPropFound)
                throw EReadError("Property " + name + " does not exist");
        } catch (const EPropertyError&) {
            // An error from a collection item already carries its full path and passes unchanged,
            // without a second prefix.
            throw;
        } catch (const Exception& e) {
            throw EPropertyError("Error reading " + propPath + ": " + e.Message());
        }
    }
}

void TFormReader::DefineProperty(const std::string& name, TValueReader read, TValueWriter, bool) {
    if (FPropFound || name != FPropName)
        return;
    // Once set, a later definition of the same name is passed over and cannot read from the stream
    // again.
    FPropFound = true;
    read(ReadValue(ReadValueType()));
}

void TFormReader::DefineBinaryProperty(const std::string& name, TStreamProc read, TStreamProc, bool) {
    if (FPropFound || name != FPropName)
        return;
    FPropFound = true;
    if (ReadValueType() != TValueType::vaBinary)
        InvalidValue();
    const Integer count = ReadCount(1);
    TBoundedStream payload(FStream, count);
    read(payload);
    payload.SkipRest();
}

void TFormReader::DefineCollection(const std::string& name, TCollection& collection) {
    if (FPropFound || name != FPropName)
        return;
    FPropFound = true;
    // Copied because reading the items overwrites FPropPath.
    const std::string path = FPropPath;
    if (ReadValueType() != TValueType::vaCollection)
        InvalidValue();
    // Each item takes at least the empty name that ends its properties.
    const Integer count = ReadCount(sizeof(Integer));
    // Collections can nest through their items without any component between them, so they count
    // as levels too.
    const TNesting nesting(*this);
    collection.BeginUpdate();
    try {
        // Stored items replace those the collection already has.
        collection.Clear();
        for (Integer i = 0; i < count; ++i)
            ReadProperties(*collection.Add(), path + "[" + std::to_string(i) + "]");
    } catch (...) {
        collection.EndUpdate();
        throw;
    }
    collection.EndUpdate();
    // The items' lookups ran in between; this property is the one that was found.
    FPropName = name;
    FPropPath = path;
    FPropFound = true;
}

void TFormReader::DefineEvent(const std::string& name, TNotifyEvent& handler) {
    if (FPropFound || name != FPropName)
        return;
    FPropFound = true;
    const std::string method = ReadValue(ReadValueType()).AsIdent();
    // Looked up on the root, also for events of nested components. The handler is assigned only
    // when the method was found.
    TNotifyEvent found = FRoot->MethodAddress(method);
    if (!found)
        throw EReadError("Method " + method + " not found");
    handler = std::move(found);
}

TPropertyValue TFormReader::ReadValue(TValueType type) {
    switch (type) {
    case TValueType::vaInt: return TPropertyValue::Int(ReadInteger());
    case TValueType::vaString: return TPropertyValue::String(ReadString());
    case TValueType::vaIdent: return TPropertyValue::Ident(ReadString());
    case TValueType::vaFalse: return TPropertyValue::Boolean(false);
    case TValueType::vaTrue: return TPropertyValue::Boolean(true);
    case TValueType::vaSet: {
        // Each name takes at least its four-byte length.
        const Integer count = ReadCount(sizeof(Integer));
        std::vector<std::string> names;
        for (Integer i = 0; i < count; ++i)
            names.push_back(ReadString());
        return TPropertyValue::Set(std::move(names));
    }
    // Binary and collection values end here too when an ordinary property meets one; their own
    // Define methods read them.
    default: InvalidValue();
    }
}

TFormReader::TNesting::TNesting(TFormReader& reader) : FReader(reader) {
    if (++FReader.FNesting > MaxNesting) {
        // Taken back by hand, since the destructor does not run when the constructor throws. The
        // root is level 1, so level 257 is the first refused.
        --FReader.FNesting;
        throw EReadError("Invalid stream format");
    }
}

TFormReader::TNesting::~TNesting() {
    --FReader.FNesting;
}

TValueType TFormReader::ReadValueType() {
    Byte type;
    FStream.ReadBuffer(&type, 1);
    // Any byte is accepted here; the callers refuse types they cannot use.
    return TValueType(type);
}

Integer TFormReader::ReadInteger() {
    Integer value;
    // Copied as stored, which relies on a little-endian processor.
    FStream.ReadBuffer(&value, sizeof value);
    return value;
}

// Dividing the remaining bytes avoids the overflow that multiplying the count could cause. With 40
// bytes left and 4 bytes each, 10 is accepted and 11 refused.
Integer TFormReader::ReadCount(Integer bytesEach) {
    const Integer count = ReadInteger();
    if (count < 0)
        InvalidValue();
    // A count the rest of the data cannot hold is refused before anything is made for it.
    if (count > (FStream.Size() - FStream.Position()) / bytesEach)
        throw EReadError();
    return count;
}

std::string TFormReader::ReadString() {
    const Integer length = ReadInteger();
    // Checked before the string is made, so a damaged length cannot demand a huge allocation.
    // Length 0 gives the empty string that ends lists.
    if (length < 0 || length > FStream.Size() - FStream.Position())
        throw EReadError();
    std::string text(size_t(length), '\0');
    FStream.ReadBuffer(text.data(), length);
    return text;
}
