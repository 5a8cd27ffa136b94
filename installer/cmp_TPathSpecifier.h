// The path specifier framework's unit; here its translated error classes.
#pragma once

#include "installer/cmp_TTranslator.h"

class IEPathSpecifier : public IException {
public:
    using IException::IException;
};

class IEPathSpecifierList : public IException {
public:
    using IException::IException;
};

class IEPathSpecifierClassList : public IException {
public:
    using IException::IException;
};
