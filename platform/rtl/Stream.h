// TStream: the run time's abstract byte stream with a position and a size.
#pragma once

#include "platform/rtl/Exception.h"

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A stream's failure. ErrorCode is the system's error code when a system call failed,
// else 0.
class EStreamError : public Exception {
public:
    explicit EStreamError(std::string message, Cardinal errorCode = 0);
    Cardinal ErrorCode;
};

// "Stream read error": fewer bytes than asked for.
class EReadError : public EStreamError {
public:
    explicit EReadError(Cardinal errorCode = 0);
    using EStreamError::EStreamError;
};

// "Stream write error": fewer bytes taken than given.
class EWriteError : public EStreamError {
public:
    explicit EWriteError(Cardinal errorCode = 0);
    using EStreamError::EStreamError;
};

// "Stream seek error": a position before the start (ErrorCode ERROR_NEGATIVE_SEEK), or a seek
// the system refused.
class ESeekError : public EStreamError {
public:
    explicit ESeekError(Cardinal errorCode);
};

class TStream : public TObject {
public:
    virtual Integer Read(void* buffer, Integer count) = 0;
    /*
       Moves up to count bytes from the position into buffer and advances the position by as
       many. Answers the number moved: count, fewer at the end of the data, 0 at or past the end
       and for a count of 0 or less. A read that the system fails answers 0 and keeps the
       system's code for FailureCode; Read itself raises nothing for it, so a caller tells a
       short read by the count (ReadBuffer raises for it).
    */

    virtual Integer Write(const void* buffer, Integer count) = 0;
    /*
       Moves up to count bytes from buffer to the position, overwriting or growing the stream,
       and advances the position by as many. Answers the number taken: count, fewer when the
       system took fewer (a full disk), 0 for a count of 0 or less. A write that the system fails
       keeps its code for FailureCode; a stream that cannot be written at all (read-only,
       compressed) raises its own EStreamError instead.
    */

    virtual Int64 Seek(Int64 offset, TSeekOrigin origin) = 0;
    /*
       Sets the position to offset from the start, the current position or the end, and answers
       the new position. A position past the end is allowed; the next Write grows the stream.
       A position before the start raises ESeekError with ERROR_NEGATIVE_SEEK, and a seek the
       system refuses ESeekError with the system's code; the position then stays as it was.
       Streams that cannot seek answer Seek(0, soCurrent) with their position and raise their
       own EStreamError for any other seek.
    */

    Int64 Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(Int64 position) { Seek(position, TSeekOrigin::soBeginning); }

    virtual Int64 Size();
    /*
       The number of bytes in the stream; the position stays.
    */

    virtual void SetSize(Int64 size) = 0;
    /*
       Cuts or grows the stream to size bytes (grown bytes are undefined); a position past the
       new end moves to the end. A negative size raises ESeekError as Seek does; a size the
       system cannot give raises EStreamError with the system's code; a stream that cannot
       change its size raises its own EStreamError.
    */

    virtual Cardinal FailureCode() const { return 0; }
    /*
       The system's error code when the system failed the last Read or Write, else 0.
       ReadBuffer and WriteBuffer put it into the error they raise.
    */

    void ReadBuffer(void* buffer, Integer count);
    /*
       Reads exactly count bytes, in as many Reads as it takes, or raises EReadError "Stream read
       error" (with the failure's code) once a Read moves nothing. The bytes read before stay in
       buffer and the position stays after them.
    */

    void WriteBuffer(const void* buffer, Integer count);
    /*
       Writes exactly count bytes or raises EWriteError "Stream write error" (with the failure's
       code) when fewer are taken.
    */

    Int64 CopyFrom(TStream& source, Int64 count);
    /*
       Copies count bytes from the source's position; count 0 copies the whole source from its
       start. Answers the number copied; a source that ends early raises EReadError, a target
       that takes fewer EWriteError.
    */
};
