/* A VERSION.dll as someone might place it beside a downloaded program. It passes every call on
   to the system's version.dll, so whoever loads it keeps working, and appends the file name of
   each calling module to "planted VERSION.dll calls" beside the executable of its process. */
#include <windows.h>

/* Finds the module that contains the return address and adds one line with its file name to the
   log. */
static void NoteCaller(void* returnAddress) {
    /* The question mark stays in place when the address belongs to no module. */
    char caller[MAX_PATH] = "?";
    HMODULE module = NULL;
    /* The reference count is left unchanged, so noting a caller neither keeps its module loaded
       nor calls for a FreeLibrary. */
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           (LPCSTR)returnAddress, &module))
        GetModuleFileNameA(module, caller, MAX_PATH);
    /* The extra 32 characters leave room for the log's name, which takes 26 with its terminating
       zero. */
    char path[MAX_PATH + 32];
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    while (length > 0 && path[length - 1] != '\\')
        --length;
    lstrcpyA(path + length, "planted VERSION.dll calls");
    /* Append access puts each write at the end of the file, and shared writing lets several
       processes keep the log open at once. If it cannot be opened, the line is dropped and the
       call is still passed on. */
    HANDLE log = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS, 0, NULL);
    if (log != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        lstrcatA(caller, "\n");
        WriteFile(log, caller, (DWORD)lstrlenA(caller), &written, NULL);
        CloseHandle(log);
    }
}

/* Loads the system's DLL on first use and keeps the handle for later calls. The full path is
   essential: the bare name would find this DLL, which is already loaded under it. */
static FARPROC SystemVersion(const char* name) {
    static HMODULE system;
    if (!system) {
        char path[MAX_PATH];
        GetSystemDirectoryA(path, MAX_PATH);
        lstrcatA(path, "\\version.dll");
        system = LoadLibraryA(path);
    }
    return GetProcAddress(system, name);
}

/* Defines one export that notes its caller and then calls the system function of the same name
   with the same arguments. The return address has to be taken here, in the export itself; inside
   NoteCaller it would point back into this DLL. */
#define PASS_ON(result, name, params, args)                                                   \
    __declspec(dllexport) result WINAPI name params {                                        \
        NoteCaller(__builtin_return_address(0));                                            \
        return ((result(WINAPI*) params)(void*)SystemVersion(#name))args;                    \
    }

/* A program that imports a name from this DLL fails to start if the name is not exported, so each
   function a caller links to needs its own line. */
PASS_ON(DWORD, GetFileVersionInfoSizeA, (LPCSTR f, LPDWORD h), (f, h))
PASS_ON(DWORD, GetFileVersionInfoSizeW, (LPCWSTR f, LPDWORD h), (f, h))
PASS_ON(DWORD, GetFileVersionInfoSizeExA, (DWORD fl, LPCSTR f, LPDWORD h), (fl, f, h))
PASS_ON(DWORD, GetFileVersionInfoSizeExW, (DWORD fl, LPCWSTR f, LPDWORD h), (fl, f, h))
PASS_ON(BOOL, GetFileVersionInfoA, (LPCSTR f, DWORD h, DWORD s, LPVOID d), (f, h, s, d))
PASS_ON(BOOL, GetFileVersionInfoW, (LPCWSTR f, DWORD h, DWORD s, LPVOID d), (f, h, s, d))
PASS_ON(BOOL, GetFileVersionInfoExA, (DWORD fl, LPCSTR f, DWORD h, DWORD s, LPVOID d), (fl, f, h, s, d))
PASS_ON(BOOL, GetFileVersionInfoExW, (DWORD fl, LPCWSTR f, DWORD h, DWORD s, LPVOID d), (fl, f, h, s, d))
PASS_ON(BOOL, VerQueryValueA, (LPCVOID b, LPCSTR p, LPVOID* v, PUINT l), (b, p, v, l))
PASS_ON(BOOL, VerQueryValueW, (LPCVOID b, LPCWSTR p, LPVOID* v, PUINT l), (b, p, v, l))
PASS_ON(DWORD, VerLanguageNameA, (DWORD lang, LPSTR n, DWORD s), (lang, n, s))
PASS_ON(DWORD, VerLanguageNameW, (DWORD lang, LPWSTR n, DWORD s), (lang, n, s))
