/*
 * Wraps GetLastError so that callers need no Windows header for it.
 */
#include "platform/rtl/Win32Check.h"

#include <windows.h>

Cardinal LastSystemError() {
    return GetLastError();
}
