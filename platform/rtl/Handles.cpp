/*
 * Implements the close calls and the critical section behind the header's owners, keeping
 * <windows.h> types out of the header.
 */
#include "platform/rtl/Handles.h"

#include <windows.h>

namespace handles {

void CloseKernelHandle(THandle handle) noexcept {
    CloseHandle(handle);
}

void CloseRegKey(THandle handle) noexcept {
    RegCloseKey(static_cast<HKEY>(handle));
}

void CloseFind(THandle handle) noexcept {
    FindClose(handle);
}

void UnloadModule(THandle handle) noexcept {
    FreeLibrary(static_cast<HMODULE>(handle));
}

void DestroyOwnWindow(THandle handle) noexcept {
    DestroyWindow(static_cast<HWND>(handle));
}

} // namespace handles

struct TCriticalSection::TSection {
    CRITICAL_SECTION Section;
};

// unique_ptr skips the deleter for a null pointer, so a moved-from TCriticalSection deletes
// nothing.
void TCriticalSection::TDelete::operator()(TSection* section) const noexcept {
    DeleteCriticalSection(&section->Section);
    delete section;
}

TCriticalSection::TCriticalSection() : FSection(new TSection) {
    InitializeCriticalSection(&FSection->Section);
}

TCriticalSection::~TCriticalSection() = default;

void TCriticalSection::Enter() {
    // The owning thread may enter again without blocking, but each Enter needs its own Leave.
    EnterCriticalSection(&FSection->Section);
}

void TCriticalSection::Leave() {
    LeaveCriticalSection(&FSection->Section);
}
