// TStream: the run time's abstract byte stream with a position and a size.
#pragma once

#include "platform/rtl/Exception.h"

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class EStreamError : public Exception {
public:
    using Exception::Exception;
};

// "Stream read error": fewer bytes than asked for.
class EReadError : public EStreamError {
public:
    EReadError();
    using EStreamError::EStreamError;
};

// "Stream write error": fewer bytes taken than given.
class EWriteError : public EStreamError {
public:
    EWriteError();
};

class TStream : public TObject {
public:
    // Read and Write move up to count bytes and answer how many they moved.
    virtual Integer Read(void* buffer, Integer count) = 0;
    virtual Integer Write(const void* buffer, Integer count) = 0;
    virtual Int64 Seek(Int64 offset, TSeekOrigin origin) = 0;

    Int64 Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(Int64 position) { Seek(position, TSeekOrigin::soBeginning); }
    virtual Int64 Size();
    virtual void SetSize(Int64 size) = 0;

    // Exactly count bytes, or EReadError / EWriteError.
    void ReadBuffer(void* buffer, Integer count);
    void WriteBuffer(const void* buffer, Integer count);

    // Copies count bytes from the source's position; count 0 copies the whole source from its start.
    Int64 CopyFrom(TStream& source, Int64 count);
};
