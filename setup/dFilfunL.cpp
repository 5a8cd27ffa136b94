/*
 * Closes handles, reporting failure as ECreateFileL, and fills the file-name masks at start-up.
 * Initialize copies WinNTFamily once, so dwin32 must have set it by then.
 */
#include "setup/dFilfunL.h"

#include "setup/dwin32.h"

#include "platform/rtl/Random.h"
#include "platform/rtl/RangeCheck.h"

#include <windows.h>

void CloseHandleLE(THandle H, bool NoRaise) {
    if (!H)
        return;
    try {
        SetLastError(0);
        if (!CloseHandle(H) && !NoRaise)
            throw EhxInOutError::CreateOp<ECreateFileL>(RangeChecked<Integer>(GetLastError()),
                                                        "Closing file", "", "");
    } catch (const Exception& e) {
        // The error thrown just above is caught here as well: its message and code are kept, while
        // Where and Detail are filled in.
        throw EhxInOutError::CreateFromWhere<ECreateFileL>(e, "CloseHandleLE()", "Closing file");
    }
}

bool NTFamilyCopy;
std::string Mask83, Mask84, Mask4, Mask21;
bool MasksReady;

namespace dFilfunL {

void Initialize() {
    Randomize();
    NTFamilyCopy = WinNTFamily;
    Mask83 = "????????.???";
    Mask84 = "????????.????";
    Mask4 = "????";
    Mask21 = std::string(21, '?');
    MasksReady = true;
}

void Finalize() {
    Mask21.clear();
    Mask4.clear();
    Mask84.clear();
    Mask83.clear();
}

} // namespace dFilfunL
