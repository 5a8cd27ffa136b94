// The reference loop of the extraction benchmarks: the least that writing one zlib stream out
// as a file can cost, with plain zlib and plain Win32 calls and nothing of our own around them.
#pragma once

#include "platform/rtl/Handles.h"

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

// Inflates one zlib stream into a new file at path. fill(data) points data at the next piece of
// input and answers its length (0 when there is none); the output goes out in steps of at most
// step bytes, each with one WriteFile, the first skip bytes of the stream left out; perStep runs
// once per step. Answers the bytes written.
template <class TFill, class TPerStep>
Int64 InflateIntoNewFile(const std::string& path, size_t step, size_t skip, TFill fill, TPerStep perStep) {
    TFileHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        throw std::runtime_error("reference: cannot create " + path);
    z_stream z{};
    inflateInit(&z);
    std::vector<Byte> output(step);
    Int64 written = 0;
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        z.next_out = output.data();
        z.avail_out = uInt(step);
        while (z.avail_out > 0 && code != Z_STREAM_END) {
            if (z.avail_in == 0) {
                const Byte* data = nullptr;
                z.avail_in = uInt(fill(data));
                z.next_in = const_cast<Bytef*>(data);
                if (z.avail_in == 0)
                    break;
            }
            code = inflate(&z, Z_NO_FLUSH);
            if (code != Z_OK && code != Z_STREAM_END)
                break;
        }
        if (code != Z_OK && code != Z_STREAM_END)
            break;
        perStep();
        const size_t produced = step - z.avail_out, from = std::min(produced, skip);
        skip -= from;
        DWORD done = 0;
        if (produced > from && !WriteFile(file.Get(), output.data() + from, DWORD(produced - from), &done, nullptr))
            break;
        written += done;
        if (produced == 0)
            break;
    }
    inflateEnd(&z);
    if (code != Z_STREAM_END)
        throw std::runtime_error("reference: cannot write " + path);
    return written;
}
