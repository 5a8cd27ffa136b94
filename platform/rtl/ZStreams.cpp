/*
 * Puts zlib's deflate and inflate behind the TStream interface. Written bytes pass through deflate
 * into a fixed buffer and on to the target; reads take compressed bytes from a source stream, or
 * straight from memory, and inflate them into the caller's buffer. Both directions only run
 * forward: the one seek they answer is the query for the current position, which counts
 * uncompressed bytes. Finish closes either side, by writing the end of the zlib stream or by
 * proving that it was reached.
 */
#include "platform/rtl/ZStreams.h"

#include <zlib.h>

#include <vector>

EZlibError::EZlibError() : EStreamError("Error") {}

namespace {

constexpr Integer BufferSize = 0x10000;

int ZlibLevel(TCompressionLevel level) {
    switch (level) {
    case TCompressionLevel::clNone: return Z_NO_COMPRESSION;
    case TCompressionLevel::clFastest: return Z_BEST_SPEED;
    case TCompressionLevel::clMax: return Z_BEST_COMPRESSION;
    // Takes clDefault and any value outside the enumeration.
    default: return Z_DEFAULT_COMPRESSION;
    }
}

} // namespace

struct TCompressionStream::State {
    TStream& Target;
    // zlib keeps a pointer back to this structure, so it must not move after deflateInit; the
    // heap-held State gives it a fixed address.
    z_stream Z{};
    std::vector<Byte> Buffer = std::vector<Byte>(BufferSize);
    Int64 TotalIn = 0;
    bool Finished = false;

    explicit State(TStream& target) : Target(target) {}

    // Deflates what is pending; with finish, ends the zlib stream.
    void Pump(int flush) {
        int code;
        // Without Z_FINISH the loop ends once the input is used up, and deflate may hold output
        // back for a later call. With it, the loop runs on until Z_STREAM_END, however many
        // buffers that fills.
        do {
            Z.next_out = Buffer.data();
            Z.avail_out = BufferSize;
            code = deflate(&Z, flush);
            // Z_BUF_ERROR only means that this call could make no progress; zlib does not count it
            // as fatal.
            if (code < 0 && code != Z_BUF_ERROR)
                throw ECompressionError();
            // deflate often takes input without putting anything out; the count is then 0 and
            // WriteBuffer does nothing.
            Target.WriteBuffer(Buffer.data(), BufferSize - Integer(Z.avail_out));
        } while (Z.avail_in > 0 || (flush == Z_FINISH && code != Z_STREAM_END));
    }
};

TCompressionStream::TCompressionStream(TCompressionLevel level, TStream& target)
    : FState(std::make_unique<State>(target)) {
    if (deflateInit(&FState->Z, ZlibLevel(level)) != Z_OK)
        throw ECompressionError();
}

TCompressionStream::~TCompressionStream() {
    deflateEnd(&FState->Z);
}

void TCompressionStream::Finish() {
    if (FState->Finished)
        return;
    FState->Z.next_in = nullptr;
    FState->Z.avail_in = 0;
    FState->Pump(Z_FINISH);
    // Set only after Pump returns, so a Finish that raised does not count as done.
    FState->Finished = true;
}

Integer TCompressionStream::Write(const void* buffer, Integer count) {
    if (count <= 0)
        return 0;
    if (FState->Finished)
        throw ECompressionError();
    // Pump returns only when all of this input is consumed, so the caller's buffer is not needed
    // after Write. The cast is there for zlib's pointer type; deflate does not change the input.
    FState->Z.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    FState->Z.avail_in = uInt(count);
    FState->Pump(Z_NO_FLUSH);
    FState->TotalIn += count;
    return count;
}

Integer TCompressionStream::Read(void*, Integer) {
    throw ECompressionError();
}

Int64 TCompressionStream::Seek(Int64 offset, TSeekOrigin origin) {
    if (offset == 0 && origin == TSeekOrigin::soCurrent)
        return FState->TotalIn;
    throw ECompressionError();
}

void TCompressionStream::SetSize(Int64) {
    throw ECompressionError();
}

struct TDecompressionStream::State {
    // Null for a source in memory, which zlib reads in place.
    TStream* Source;
    z_stream Z{};
    std::vector<Byte> Buffer;
    bool Ended = false;
    Int64 TotalOut = 0;

    explicit State(TStream* source) : Source(source), Buffer(source ? BufferSize : 0) {}
};

TDecompressionStream::TDecompressionStream(TStream& source) : FState(std::make_unique<State>(&source)) {
    if (inflateInit(&FState->Z) != Z_OK)
        throw EDecompressionError();
}

TDecompressionStream::TDecompressionStream(const Byte* data, Integer size)
    : FState(std::make_unique<State>(nullptr)) {
    if (inflateInit(&FState->Z) != Z_OK)
        throw EDecompressionError();
    FState->Z.next_in = const_cast<Bytef*>(data);
    // A negative size counts as no data, so the first Read answers 0.
    FState->Z.avail_in = uInt(size > 0 ? size : 0);
}

TDecompressionStream::~TDecompressionStream() {
    inflateEnd(&FState->Z);
}

Integer TDecompressionStream::Read(void* buffer, Integer count) {
    State& s = *FState;
    if (count <= 0 || s.Ended)
        return 0;
    s.Z.next_out = static_cast<Bytef*>(buffer);
    s.Z.avail_out = uInt(count);
    while (s.Z.avail_out > 0) {
        if (s.Z.avail_in == 0) {
            if (!s.Source)
                break; // the memory ended before the zlib stream did
            // Reads up to 65536 bytes ahead, so the source's position can end up beyond the end of
            // the zlib stream.
            const Integer n = s.Source->Read(s.Buffer.data(), BufferSize);
            if (n <= 0)
                break; // the source ended before the zlib stream did
            s.Z.next_in = s.Buffer.data();
            s.Z.avail_in = uInt(n);
        }
        const int code = inflate(&s.Z, Z_NO_FLUSH);
        if (code == Z_STREAM_END) {
            s.Ended = true;
            break;
        }
        if (code != Z_OK && code != Z_BUF_ERROR)
            throw EDecompressionError(); // damaged data, or a preset dictionary it cannot have
    }
    // What is left of avail_out was not filled: a count of 100 with 30 left answers 70.
    const Integer done = count - Integer(s.Z.avail_out);
    s.TotalOut += done;
    return done;
}

void TDecompressionStream::Finish() {
    Byte rest;
    // Asking for one more byte drives inflate through the trailer, where it compares the checksum;
    // after the last content byte Ended may still be false. A byte that arrives is leftover
    // content, and 0 without Ended is a stream cut short.
    if (Read(&rest, 1) != 0 || !FState->Ended)
        throw EDecompressionError();
}

Integer TDecompressionStream::Write(const void*, Integer) {
    throw EDecompressionError();
}

Int64 TDecompressionStream::Seek(Int64 offset, TSeekOrigin origin) {
    if (offset == 0 && origin == TSeekOrigin::soCurrent)
        return FState->TotalOut;
    throw EDecompressionError();
}

Cardinal TDecompressionStream::FailureCode() const {
    return FState->Source ? FState->Source->FailureCode() : 0;
}

void TDecompressionStream::SetSize(Int64) {
    throw EDecompressionError();
}
