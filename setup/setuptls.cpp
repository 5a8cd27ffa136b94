#include "setup/setuptls.h"

#include "installer/exceptions_Zenquil.h"

#include <windows.h>

std::string GetTempFolder() {
    char buffer[261];
    // A path that does not fit comes back as the size it needs, with the buffer left unfilled.
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    if (length == 0 || length >= sizeof buffer)
        throw EAPIRoutines("Cannot create a temporary file");
    const std::string folder(buffer);
    if (folder.empty())
        throw EAPIRoutines("Cannot create a temporary file");
    return folder;
}
