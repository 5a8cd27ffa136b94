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
    // Raises EReadError for data that is not form data of this root's class or nests components
    // and collections deeper than 256 levels ("Invalid stream format"), and for a count or
    // length that the rest of the data cannot hold ("Stream read error").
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
    // A count of things that take at least bytesEach bytes each.
    Integer ReadCount(Integer bytesEach);
    std::string ReadString();

    // One level of nesting for as long as it lives.
    class TNesting {
    public:
        explicit TNesting(TFormReader& reader);
        ~TNesting();
        TNesting(const TNesting&) = delete;
        TNesting& operator=(const TNesting&) = delete;

    private:
        TFormReader& FReader;
    };

    TStream& FStream;
    TComponent* FRoot = nullptr;
    std::vector<TComponent*> FLoaded;
    // The property being looked up by name among an object's definitions.
    std::string FPropName;
    std::string FPropPath;
    bool FPropFound = false;
    Integer FNesting = 0;
};
