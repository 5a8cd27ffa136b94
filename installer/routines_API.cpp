/*
 * Asks Windows for its two folders through one retry loop, so both getters share the same buffer
 * handling and error type.
 */
#include "installer/routines_API.h"

#include "installer/exceptions_Zenquil.h"

#include <vector>

std::string AskFolder(TFolderQuery ask, const char* failure) {
    std::vector<char> buffer(261);
    for (;;) {
        const UINT answer = ask(buffer.data(), UINT(buffer.size()));
        if (answer == 0)
            throw EAPIRoutines(failure);
        // On success the answer leaves out the closing null, so it is smaller than the buffer.
        if (answer < buffer.size())
            return std::string(buffer.data(), answer);
        buffer.resize(answer);
    }
}

std::string GetSystemDir() {
    return AskFolder(GetSystemDirectoryA, "Could not retrieve the system directroy from windows");
}

std::string GetWindowsDir() {
    return AskFolder(GetWindowsDirectoryA, "Could not retrieve the windows directory from windows");
}
