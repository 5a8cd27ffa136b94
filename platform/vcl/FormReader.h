// TFormReader: reads form data into a root component and the components it owns.
#pragma once

#include "platform/rtl/Filer.h"

#include <string>
#include <vector>

// A property that could not be read: "Error reading <path>: <reason>". The read stops there.
class EPropertyError : public EReadError {
public:
    using EReadError::EReadError;
};

class TFormReader : public TFiler {
public:
    explicit TFormReader(TStream& stream) : FStream(stream) {}

    // Reads the root's properties and components in stored order. Every component is in the
    // loading state while the form is read; Loaded comes for each once everything has been read.
    // Raises EReadError for data that is not form data of this root's class.
    void ReadRootComponent(TComponent& root);

    void DefineProperty(const std::string& name, TValueReader read, TValueWriter write, bool hasData) override;
    void DefineBinaryProperty(const std::string& name, TStreamProc read, TStreamProc write, bool hasData) override;
    void DefineCollection(const std::string& name, TCollection& collection) override;
    void DefineEvent(const std::string& name, TNotifyEvent& handler) override;

private:
    void ReadComponent(TComponent& component);
    void ReadProperties(TPersistent& instance, const std::string& path);
    TPropertyValue ReadValue(TValueType type);
    TValueType ReadValueType();
    Integer ReadInteger();
    std::string ReadString();

    TStream& FStream;
    TComponent* FRoot = nullptr;
    std::vector<TComponent*> FLoaded;
    // The property being looked up by name among an object's definitions.
    std::string FPropName;
    std::string FPropPath;
    bool FPropFound = false;
};
