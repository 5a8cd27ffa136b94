// TFormWriter: writes components as form data; its primitives let a tool write a form by hand.
#pragma once

#include "platform/rtl/Filer.h"

#include <string>

class TFormWriter : public TFiler {
public:
    explicit TFormWriter(TStream& stream) : FStream(stream) {}

    void WriteSignature();
    // A component: its class and name, its own properties, the components it owns, the end.
    void WriteComponent(TComponent& component);

    // By hand: BeginComponent, WriteProperty / WriteProperties, EndProperties,
    // the owned components, EndComponent.
    void BeginComponent(const std::string& className, const std::string& name);
    void WriteProperty(const std::string& name, const TPropertyValue& value);
    void WriteProperties(TPersistent& instance);
    void EndProperties();
    void EndComponent();

    void DefineProperty(const std::string& name, TValueReader read, TValueWriter write, bool hasData) override;
    void DefineBinaryProperty(const std::string& name, TStreamProc read, TStreamProc write, bool hasData) override;
    void DefineCollection(const std::string& name, TCollection& collection) override;
    void DefineEvent(const std::string& name, TNotifyEvent& handler) override;

private:
    void WriteInteger(Integer value);
    void WriteString(const std::string& text);
    void WriteValueType(TValueType type);

    TStream& FStream;
};
