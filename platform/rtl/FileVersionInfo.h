// The file-version functions of the system folder's version.dll, loaded on first use. Same
// arguments and answers as GetFileVersionInfoSizeA, GetFileVersionInfoA and VerQueryValueA
// (unsigned long is DWORD, int is BOOL); when the DLL cannot be loaded they answer as for a
// file without version information.
#pragma once

namespace FileVersionInfo {

unsigned long Size(const char* fileName, unsigned long* handle);
int Read(const char* fileName, unsigned long handle, unsigned long size, void* data);
int Query(const void* block, const char* subBlock, void** value, unsigned int* length);

} // namespace FileVersionInfo
