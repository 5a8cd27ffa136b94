// File-handle routines that raise ECreateFileL.
#pragma once

#include "setup/dExcept.h"

#include "platform/rtl/Types.h"

class ECreateFileL : public EhxInOutError {
public:
    using EhxInOutError::EhxInOutError;
};

// Closes H unless it is 0. A failed close raises ECreateFileL "Closing file" unless NoRaise.
void CloseHandleLE(THandle H, bool NoRaise);
