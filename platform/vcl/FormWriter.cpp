/*
 * Writes components as the binary form data that TFormReader reads. WriteComponent puts out class
 * and name, has the component's DefineProperties call the Define methods here, and then recurses
 * into the children. It does not write the signature, so for a complete form WriteSignature must
 * come first. Binary properties need a stream that can seek, as their length is filled in
 * afterwards.
 */
#include "platform/vcl/FormWriter.h"

#include "platform/rtl/Collection.h"
#include "platform/vcl/FormData.h"

void TFormWriter::WriteSignature() {
    FStream.WriteBuffer(FormSignature, sizeof FormSignature);
}

void TFormWriter::WriteComponent(TComponent& component) {
    BeginComponent(component.ClassName(), component.Name());
    WriteProperties(component);
    EndProperties();
    // The children may start only after the empty name that ends the properties, as the reader
    // tells the two lists apart by it.
    for (Integer i = 0; i < component.ComponentCount(); ++i)
        WriteComponent(*component.Components(i));
    EndComponent();
}

void TFormWriter::BeginComponent(const std::string& className, const std::string& name) {
    WriteString(className);
    WriteString(name);
}

void TFormWriter::WriteProperty(const std::string& name, const TPropertyValue& value) {
    WriteString(name);
    WriteValueType(value.Type());
    switch (value.Type()) {
    case TValueType::vaInt: WriteInteger(value.AsInteger()); break;
    case TValueType::vaString: WriteString(value.AsString()); break;
    case TValueType::vaIdent: WriteString(value.AsIdent()); break;
    case TValueType::vaSet:
        WriteInteger(Integer(value.AsSet().size()));
        for (const std::string& element : value.AsSet())
            WriteString(element);
        break;
    default: break; // vaFalse and vaTrue carry no bytes
    }
}

void TFormWriter::WriteProperties(TPersistent& instance) {
    instance.DefineProperties(*this);
}

void TFormWriter::EndProperties() {
    WriteString("");
}

void TFormWriter::EndComponent() {
    // Stands where the reader expects the next child's class name.
    WriteString("");
}

void TFormWriter::DefineProperty(const std::string& name, TValueReader, TValueWriter write, bool hasData) {
    // The value is asked for only when there is something to store.
    if (hasData)
        WriteProperty(name, write());
}

void TFormWriter::DefineBinaryProperty(const std::string& name, TStreamProc, TStreamProc write, bool hasData) {
    if (!hasData)
        return;
    WriteString(name);
    WriteValueType(TValueType::vaBinary);
    // The byte count goes before the payload: leave room, write, then fill it in.
    const Int64 countAt = FStream.Position();
    WriteInteger(0);
    write(FStream);
    const Int64 end = FStream.Position();
    FStream.SetPosition(countAt);
    // The 4 is the count field itself: from 100 to 114 gives a payload of 10 bytes.
    WriteInteger(Integer(end - countAt - 4));
    // Back to the end, or the next property would overwrite the payload.
    FStream.SetPosition(end);
}

void TFormWriter::DefineCollection(const std::string& name, TCollection& collection) {
    WriteString(name);
    WriteValueType(TValueType::vaCollection);
    // Written for an empty collection too: on reading, a count of 0 clears the items.
    WriteInteger(collection.Count());
    for (Integer i = 0; i < collection.Count(); ++i) {
        WriteProperties(*collection.Items(i));
        EndProperties();
    }
}

// Events leave no trace in the data, so handlers are not restored from a form written here.
void TFormWriter::DefineEvent(const std::string&, TNotifyEvent&) {}

void TFormWriter::WriteInteger(Integer value) {
    FStream.WriteBuffer(&value, sizeof value);
}

void TFormWriter::WriteString(const std::string& text) {
    WriteInteger(Integer(text.size()));
    FStream.WriteBuffer(text.data(), Integer(text.size()));
}

void TFormWriter::WriteValueType(TValueType type) {
    const Byte b = Byte(type);
    FStream.WriteBuffer(&b, 1);
}
