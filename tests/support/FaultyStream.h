// A memory stream that fails as a file does when its medium breaks: from its N-th Read (or
// N-th Write) call on, each such call moves nothing, answers 0 and keeps ERROR_READ_FAULT (or
// ERROR_WRITE_FAULT) for FailureCode, so ReadBuffer and WriteBuffer raise EReadError and
// EWriteError with that code. A stream that never fails counts the calls a clean run makes, so
// that a test can fail each of them in turn.
#pragma once

#include "platform/rtl/MemoryStream.h"

#include <windows.h>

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
        if (Fails(TCall::Read, ++FReads, ERROR_READ_FAULT))
            return 0;
        return TMemoryStream::Read(buffer, count);
    }
    Integer Write(const void* buffer, Integer count) override {
        if (Fails(TCall::Write, ++FWrites, ERROR_WRITE_FAULT))
            return 0;
        return TMemoryStream::Write(buffer, count);
    }
    Cardinal FailureCode() const override { return FFailureCode; }

    Integer Reads() const { return FReads; }
    Integer Writes() const { return FWrites; }

private:
    bool Fails(TCall call, Integer number, Cardinal code) {
        const bool fails = call == FFailing && FFailAt > 0 && number >= FFailAt;
        FFailureCode = fails ? code : 0;
        return fails;
    }

    TCall FFailing;
    Integer FFailAt;
    Integer FReads = 0;
    Integer FWrites = 0;
    Cardinal FFailureCode = 0;
};
