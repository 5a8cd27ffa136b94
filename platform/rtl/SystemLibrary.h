// DLLs outside the set that Windows always takes from its system folder are loaded from that
// folder by their full path, on first use: a copy placed beside the program (a downloads
// folder) is never loaded.
#pragma once

// The program's first act: later loads search the system folder only. Windows versions that
// lack SetDefaultDllDirectories are left as they are.
void SearchDllsInSystemFolderOnly();

// The address of the function Name exported by the system folder's DLL FileName ("version.dll"),
// or nullptr when that DLL or function is missing. The DLL stays loaded for the program's life;
// safe to call from any thread.
void* SystemFunction(const char* FileName, const char* Name);

template <class F>
F* SystemFunction(const char* FileName, const char* Name) {
    return reinterpret_cast<F*>(SystemFunction(FileName, Name));
}
