// TFileStream: a stream over a file it opens or creates and closes when freed.
#pragma once

#include "platform/rtl/Handles.h"
#include "platform/rtl/HandleStream.h"

#include <string>

// File modes: one access mode or fmCreate, combined with one share mode.
constexpr Word fmCreate = 0xFFFF;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

// 'Cannot create file "<name>". <system reason>'
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// 'Cannot open file "<name>". <system reason>'
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class TFileStream : public THandleStream {
public:
    // fmCreate replaces an existing file; an open mode needs the file to exist.
    TFileStream(const std::string& fileName, Word mode);
    // Takes a file opened elsewhere under that name.
    TFileStream(const std::string& fileName, TFileHandle file);

    const std::string& FileName() const { return FFileName; }

private:

    TFileHandle FFile;
    std::string FFileName;
};
