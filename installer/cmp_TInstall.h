// The install object's unit; here its translated error class.
#pragma once

#include "installer/cmp_TTranslator.h"

class IEInstall : public IException {
public:
    using IException::IException;
};
