// File-handle routines that raise ECreateFileL, and the file-name masks made at start-up.
#pragma once

#include "setup/dExcept.h"

#include "platform/rtl/Types.h"

#include <string>

class ECreateFileL : public EhxInOutError {
public:
    using EhxInOutError::EhxInOutError;
};

// Closes H unless it is 0. A failed close raises ECreateFileL "Closing file" unless NoRaise.
void CloseHandleLE(THandle H, bool NoRaise);

// Filled at start-up: WinNTFamily of dwin32, and masks of 8.3, 8.4, 4 and 21 characters.
extern bool NTFamilyCopy;
extern std::string Mask83, Mask84, Mask4, Mask21;
extern bool MasksReady;

namespace dFilfunL {
// Seeds the run time's pseudo-random generator (the last seeding at start-up) and fills the
// globals; Finalize empties the masks.
void Initialize();
void Finalize();
} // namespace dFilfunL
