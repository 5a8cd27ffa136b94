/*
 * Passes stream calls to the Win32 file functions, with the position kept by the system in the
 * handle. A failed Read or Write answers 0 and stores the error for FailureCode. Each call clears
 * that code first, so 0 bytes with code 0 is no failure, such as the end of the file.
 */
#include "platform/rtl/HandleStream.h"

#include "platform/rtl/Win32Check.h"

#include <windows.h>

Integer THandleStream::Read(void* buffer, Integer count) {
    DWORD done = 0;
    FFailureCode = 0;
    if (count <= 0)
        return 0;
    if (!ReadFile(FHandle, buffer, DWORD(count), &done, nullptr)) {
        FFailureCode = GetLastError();
        return 0;
    }
    return Integer(done);
}

Integer THandleStream::Write(const void* buffer, Integer count) {
    DWORD done = 0;
    FFailureCode = 0;
    if (count <= 0)
        return 0;
    if (!WriteFile(FHandle, buffer, DWORD(count), &done, nullptr)) {
        FFailureCode = GetLastError();
        return 0;
    }
    return Integer(done);
}

Int64 THandleStream::Seek(Int64 offset, TSeekOrigin origin) {
    // Indexed by the numeric value of TSeekOrigin, so the order must match the enum.
    static constexpr DWORD methods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    LARGE_INTEGER distance, result;
    distance.QuadPart = offset;
    Win32Check(SetFilePointerEx(FHandle, distance, &result, methods[int(origin)]),
               [](Cardinal code) { return ESeekError(code); });
    return result.QuadPart;
}

void THandleStream::SetSize(Int64 size) {
    Seek(size, TSeekOrigin::soBeginning);
    Win32Check(SetEndOfFile(FHandle), [](Cardinal code) { return EStreamError("Stream write error", code); });
}
