// Win32 calls whose failure we raise.
#pragma once

#include "platform/rtl/Types.h"

// The calling thread's last error code, as the system keeps it.
Cardinal LastSystemError();

// Checks the answer of a Win32 call that fails with FALSE, 0 or no handle (an owner from
// Handles.h counts as its handle). A good answer is handed back; on failure the error code is
// taken at once, before anything else can change it, and makeError(code)'s exception is raised:
//
//     TFileHandle file = Win32Check(TFileHandle(CreateFileA(...)),
//                                   [&](Cardinal code) { return EFCreateError(...); });
template <class TAnswer, class TMakeError>
TAnswer Win32Check(TAnswer&& answer, TMakeError&& makeError) {
    if (!answer)
        throw makeError(LastSystemError());
    return static_cast<TAnswer&&>(answer);
}
