// TPersistent: an object that can be assigned from another and streamed as form data.
#pragma once

#include "platform/rtl/Exception.h"

#include <string>

class TFiler;

class TPersistent : public TObject {
public:
    // Copies from the source; a class that cannot take it hands it to the source's AssignTo.
    virtual void Assign(TPersistent* source);

    // The class name as written into form data.
    virtual std::string ClassName() const = 0;

    // Declares what the object streams, in stored order (see Filer.h).
    virtual void DefineProperties(TFiler& filer);

protected:
    // Copies into the destination; the default refuses with EConvertError
    // "Cannot assign a <source class> to a <destination class>".
    virtual void AssignTo(TPersistent* dest);
};
