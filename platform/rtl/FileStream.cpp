/*
 * Turns a file name and mode word into an open Windows handle and builds the stream on it. The
 * public constructor opens the file first, then delegates to the one that takes a handle. The base
 * stream works with the raw handle, while FFile owns it.
 */
#include "platform/rtl/FileStream.h"

#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Win32Check.h"

#include <windows.h>

namespace {

// The modes name what others are denied, Windows what they are allowed, so fmShareDenyWrite
// becomes FILE_SHARE_READ.
DWORD ShareFlags(Word mode) {
    switch (mode & 0xF0) {
    case fmShareExclusive: return 0;
    case fmShareDenyWrite: return FILE_SHARE_READ;
    case fmShareDenyRead: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE; // fmShareDenyNone and the compatibility mode
    }
}

TFileHandle Open(const std::string& fileName, Word mode) {
    // Tested first, since fmCreate has all bits set and would otherwise be split into access and
    // share bits.
    if (mode == fmCreate)
        return Win32Check(TFileHandle(CreateFileA(fileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)),
                          [&](Cardinal code) {
                              return EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(code), code);
                          });
    static constexpr DWORD access[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
    return Win32Check(TFileHandle(CreateFileA(fileName.c_str(), access[(mode & 3) % 3], ShareFlags(mode), nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)),
                      [&](Cardinal code) {
                          return EFOpenError("Cannot open file \"" + fileName + "\". " + SysErrorMessage(code), code);
                      });
}

} // namespace

TFileStream::TFileStream(const std::string& fileName, Word mode) : TFileStream(fileName, Open(fileName, mode)) {}

// The base is initialised before the members, so file.Get() runs before the move empties file.
TFileStream::TFileStream(const std::string& fileName, TFileHandle file)
    : THandleStream(file.Get()), FFile(std::move(file)), FFileName(fileName) {}
