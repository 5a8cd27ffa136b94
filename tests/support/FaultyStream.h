// A memory stream that fails as a file does when its medium breaks: from its N-th Read (or
// N-th Write) call on, each such call moves nothing and answers 0, so ReadBuffer and WriteBuffer
// raise EReadError and EWriteError. A stream that never fails counts the calls a clean run makes,
// so that a test can fail each of them in turn.
#pragma once

#include "platform/rtl/MemoryStream.h"

#include <string>

class TFaultyStream : public TMemoryStream {
public:
    enum class TCall { Read, Write };

    // The stream holds the content, at position 0; calls are counted from 1, and n 0 never fails.
    TFaultyStream(const std::string& content, TCall failing, Integer n) : FFailing(failing), FFailAt(n) {
        TMemoryStream::Write(content.data(), Integer(content.size()));
        Seek(0, TSeekOrigin::soBeginning);
    }

    Integer Read(void* buffer, Integer count) override {
        return Fails(TCall::Read, ++FReads) ? 0 : TMemoryStream::Read(buffer, count);
    }
    Integer Write(const void* buffer, Integer count) override {
        return Fails(TCall::Write, ++FWrites) ? 0 : TMemoryStream::Write(buffer, count);
    }

    Integer Reads() const { return FReads; }
    Integer Writes() const { return FWrites; }

private:
    bool Fails(TCall call, Integer number) const { return call == FFailing && FFailAt > 0 && number >= FFailAt; }

    TCall FFailing;
    Integer FFailAt;
    Integer FReads = 0;
    Integer FWrites = 0;
};
