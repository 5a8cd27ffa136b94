#include "platform/rtl/ProgramPath.h"

#include <windows.h>

#include <vector>

std::string ProgramPath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), DWORD(buffer.size()));
        // A path cut at the buffer's end answers the buffer's length: ask again with more room.
        if (length < buffer.size())
            return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}
