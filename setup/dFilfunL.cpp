#include "setup/dFilfunL.h"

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
        throw EhxInOutError::CreateFromWhere<ECreateFileL>(e, "CloseHandleLE()", "Closing file");
    }
}
