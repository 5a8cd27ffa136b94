// The zlib stream wrapper: deflate into a target stream, inflate from a source stream.
#pragma once

#include "platform/rtl/Stream.h"

#include <memory>

enum class TCompressionLevel : Byte { clNone, clFastest, clDefault, clMax };

// zlib reported an error: message "Error".
class EZlibError : public EStreamError {
public:
    EZlibError();
};
class ECompressionError : public EZlibError {};
class EDecompressionError : public EZlibError {};

// Deflates what is written to it into the target at the position the target has.
// The zlib stream is complete only once Finish has run; freeing the compressor before that
// leaves the target with a stream cut short.
class TCompressionStream : public TStream {
public:
    TCompressionStream(TCompressionLevel level, TStream& target);
    ~TCompressionStream() override;

    // Ends the zlib stream and writes the rest of it into the target; a target that does not
    // take it raises its error. Nothing can be written afterwards.
    void Finish();

    Integer Read(void* buffer, Integer count) override;
    Integer Write(const void* buffer, Integer count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    void SetSize(Int64 size) override;

private:
    struct State;
    std::unique_ptr<State> FState;
};

// Inflates from the source, piece by piece, starting at the source's position.
// A read past the end of the zlib stream answers fewer bytes than asked for.
class TDecompressionStream : public TStream {
public:
    explicit TDecompressionStream(TStream& source);
    // Inflates the size bytes at data, read in place; they must stay as they are while it reads.
    TDecompressionStream(const Byte* data, Integer size);
    ~TDecompressionStream() override;

    // For a reader that has taken all the content it expects: the zlib stream must end here,
    // with its checksum right. Content left over, a stream cut short and a wrong checksum all
    // raise EDecompressionError.
    void Finish();

    Integer Read(void* buffer, Integer count) override;
    Integer Write(const void* buffer, Integer count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    void SetSize(Int64 size) override;
    // The source's (0 for bytes in memory): a read that fell short through its failure carries its code.
    Cardinal FailureCode() const override;

private:
    struct State;
    std::unique_ptr<State> FState;
};
