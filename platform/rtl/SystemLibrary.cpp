#include "platform/rtl/SystemLibrary.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <string>

namespace {

template <class F>
F* KernelFunction(const char* name) {
    return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

HMODULE LoadFromSystemFolder(const std::string& fileName) {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    // The DLL's own imports are looked for in its folder first, too.
    return LoadLibraryExA((std::string(folder, length) + "\\" + fileName).c_str(), nullptr,
                          LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace

void SearchDllsInSystemFolderOnly() {
    // Looked up, not imported: the program must still start where the function does not exist.
    if (auto* setDefault = KernelFunction<BOOL WINAPI(DWORD)>("SetDefaultDllDirectories"))
        setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* SystemFunction(const char* FileName, const char* Name) {
    static std::mutex lock;
    static std::map<std::string, HMODULE> loaded;
    HMODULE module;
    {
        const std::lock_guard<std::mutex> guard(lock);
        auto [at, isNew] = loaded.try_emplace(FileName, nullptr);
        if (isNew)
            at->second = LoadFromSystemFolder(FileName);
        module = at->second;
    }
    return module ? reinterpret_cast<void*>(GetProcAddress(module, Name)) : nullptr;
}
