#include "platform/rtl/HandleStream.h"

#include <windows.h>

Integer THandleStream::Read(void* buffer, Integer count) {
    DWORD done = 0;
    if (count <= 0 || !ReadFile(FHandle, buffer, DWORD(count), &done, nullptr))
        return 0;
    return Integer(done);
}

Integer THandleStream::Write(const void* buffer, Integer count) {
    DWORD done = 0;
    if (count <= 0 || !WriteFile(FHandle, buffer, DWORD(count), &done, nullptr))
        return 0;
    return Integer(done);
}

Int64 THandleStream::Seek(Int64 offset, TSeekOrigin origin) {
    static constexpr DWORD methods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    LARGE_INTEGER distance, result;
    distance.QuadPart = offset;
    if (!SetFilePointerEx(FHandle, distance, &result, methods[int(origin)]))
        return -1;
    return result.QuadPart;
}

void THandleStream::SetSize(Int64 size) {
    Seek(size, TSeekOrigin::soBeginning);
    if (!SetEndOfFile(FHandle))
        throw EStreamError("Stream write error");
}
