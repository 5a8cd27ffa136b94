#include "platform/rtl/FileVersionInfo.h"

#include "platform/rtl/SystemLibrary.h"

#include <windows.h>

namespace FileVersionInfo {

namespace {

template <class F>
F* VersionFunction(const char* name) {
    F* function = SystemFunction<F>("version.dll", name);
    if (!function)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return function;
}

} // namespace

unsigned long Size(const char* fileName, unsigned long* handle) {
    auto* f = VersionFunction<DWORD WINAPI(LPCSTR, LPDWORD)>("GetFileVersionInfoSizeA");
    return f ? f(fileName, handle) : 0;
}

int Read(const char* fileName, unsigned long handle, unsigned long size, void* data) {
    auto* f = VersionFunction<BOOL WINAPI(LPCSTR, DWORD, DWORD, LPVOID)>("GetFileVersionInfoA");
    return f ? f(fileName, handle, size, data) : FALSE;
}

int Query(const void* block, const char* subBlock, void** value, unsigned int* length) {
    auto* f = VersionFunction<BOOL WINAPI(LPCVOID, LPCSTR, LPVOID*, PUINT)>("VerQueryValueA");
    return f ? f(block, subBlock, value, length) : FALSE;
}

} // namespace FileVersionInfo
