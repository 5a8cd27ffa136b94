// Extraction throughput against the least the same work can cost, and the extraction's peak
// working set. The reference loop does only what extraction must: 65,536-byte reads of the
// archive, 4,096-byte inflate steps with plain zlib, one WriteFile per step into a new file and
// the application's message processing once per step. Raw inflate into memory is shown beside.
// The archive (about 15 MB of files, level 9) is written first; a child process of this program
// then measures, so that the fixture's own memory does not count.
//   cmp_TZqilCompress_bench            writes the archive, runs the measurement, prints the figures
//   cmp_TZqilCompress_bench ARCHIVE    measures only
// Run by hand under Wine from the build folder, so that its own prefix is used:
//   cd <build> && WINE_PREFIX_DIR=$PWD/.wineprefix ../cmake/wine-run.sh benchmarks/cmp_TZqilCompress_bench.exe
// The last line is for scripts: ratio=<extraction / reference> peak_mb=<peak working set>
#include "benchmarks/MeasuringChild.h"
#include "benchmarks/ReferenceExtraction.h"
#include "installer/cmp_TZqilCompress.h"

#include "platform/vcl/Application.h"

#include "tests/installer/zqilcompress/ArchiveFixture.h"
#include "tools/zqilpack/ArchiveWriter.h"


#include <windows.h>
#include <psapi.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

using namespace fixture;

namespace {

constexpr int Rounds = 15;

std::vector<TArchiveFile> Mix() {
    std::vector<TArchiveFile> files;
    const auto add = [&](const char* name, std::string content) {
        TArchiveFile file;
        file.StoredPath = std::string("C:\\Program Files\\Pondix\\") + name;
        file.Content = std::move(content);
        file.FileDate = 44000;
        file.FileID = Integer(files.size());
        files.push_back(std::move(file));
    };
    add("PdxUpdate.exe", Program(3'200'000, 1));
    add("PdxData.dll", Program(1'600'000, 2));
    add("PdxReport.dll", Program(1'100'000, 3));
    add("images.dat", Noise(6'100'000, 4));
    add("help.cnt", Text(1'700'000, 5));
    add("readme.txt", Text(240'000, 6));
    add("tables.sql", Text(1'000'000, 7));
    add("fonts.pak", Noise(450'000, 8));
    return files;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One extraction of every file into a fresh folder (replacing existing files would add the file
// system's cost of freeing the old ones); answers seconds.
double TimeExtraction(TZqilCompress& zqil, const std::string& out) {
    zqil.SetExtractDirectory(out);
    TStringList entries;
    for (Integer i = 0; i < zqil.GetFileCount(); ++i)
        entries.Add(zqil.FileHeaders().GetFileHeaders(i)->FHeader.StoredPath.Text());
    zqil.AssignFilesToProcess(&entries);
    const auto start = std::chrono::steady_clock::now();
    zqil.Extract();
    return Seconds(std::chrono::steady_clock::now() - start);
}

// The reference loop over every file, into a fresh folder; answers seconds. Each file opens the
// archive anew, as extraction does.
double TimeReference(const std::string& archive, const std::vector<TFileHeaderRec>& headers,
                     const std::string& out) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<Byte> input(65536);
    for (const TFileHeaderRec& header : headers) {
        TFileHandle file(CreateFileA(archive.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        SetFilePointer(file.Get(), header.DataPos, nullptr, FILE_BEGIN);
        Int64 left = Int64(header.LastBytePos) - header.DataPos + 1;
        const std::string name = header.StoredPath.Text();
        const Int64 written = InflateIntoNewFile(
            out + "\\" + name.substr(name.find_last_of('\\') + 1), 4096, 0,
            [&](const Byte*& data) -> size_t {
                DWORD got = 0;
                if (left <= 0 || !ReadFile(file.Get(), input.data(), DWORD(std::min<Int64>(left, 65536)), &got,
                                           nullptr))
                    return 0;
                left -= got;
                data = input.data();
                return got;
            },
            [] { Application->ProcessMessages(); });
        if (written != header.UncompressedSize)
            throw std::runtime_error("the reference loop wrote the wrong size");
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

// Best of Rounds: what the extraction's message processing costs, one call per 4096-byte block
// with the queue empty.
double TimeMessageProcessing(Int64 blocks) {
    double best = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (Int64 i = 0; i < blocks; ++i)
            Application->ProcessMessages();
        best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
    }
    return best;
}

// Best of Rounds inflations of the same streams from memory into memory.
double TimeRawInflate(const std::string& archive, const std::vector<TFileHeaderRec>& headers) {
    const std::string bytes = ReadBytes(archive);
    double best = 1e9;
    std::string output;
    for (int round = 0; round < Rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (const TFileHeaderRec& header : headers) {
            output.resize(size_t(header.UncompressedSize));
            uLongf length = uLongf(output.size());
            if (uncompress(reinterpret_cast<Bytef*>(output.data()), &length,
                           reinterpret_cast<const Bytef*>(bytes.data() + header.DataPos),
                           uLong(header.CompressedSize)) != Z_OK ||
                length != output.size())
                throw std::runtime_error("raw inflate failed");
        }
        best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
    }
    return best;
}

int Measure(const std::string& archive) {
    TScratchFolder scratch;
    TFileHeaders headers;
    {
        TFileStream stream(archive, fmOpenRead | fmShareDenyNone);
        headers.LoadFromStream(stream, 0);
    }
    std::vector<TFileHeaderRec> records;
    Int64 uncompressed = 0, compressed = 0;
    for (Integer i = 0; i < headers.Count(); ++i) {
        records.push_back(headers.GetFileHeaders(i)->FHeader);
        uncompressed += records.back().UncompressedSize;
        compressed += records.back().CompressedSize;
    }
    // Best of Rounds each, the two running back to back and taking turns at going first, so that a
    // busy moment of the machine falls on both.
    TZqilCompress zqil(nullptr);
    zqil.AssignCompressedFile(archive);
    zqil.ReadHeaders();
    double extraction = 1e9, reference = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        const std::string out = scratch.Folder("out" + std::to_string(round));
        const std::string referenceOut = scratch.Folder("ref" + std::to_string(round));
        if (round % 2 == 0)
            extraction = std::min(extraction, TimeExtraction(zqil, out));
        reference = std::min(reference, TimeReference(archive, records, referenceOut));
        if (round % 2 == 1)
            extraction = std::min(extraction, TimeExtraction(zqil, out));
        RemoveTree(out);
        RemoveTree(referenceOut);
    }
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    const double peak = double(memory.PeakWorkingSetSize) / 1048576;

    const double raw = TimeRawInflate(archive, records);
    Int64 blocks = 0;
    for (const TFileHeaderRec& header : records)
        blocks += (header.UncompressedSize + 4095) / 4096;
    const double messages = TimeMessageProcessing(blocks);
    const double megabytes = double(uncompressed) / 1e6;
    std::printf("archive: %d files, %.2f MB of files in %.2f MB of level-9 streams\n", headers.Count(), megabytes,
                double(compressed) / 1e6);
    std::printf("extraction:     %7.1f MB/s (%.3f s, best of %d)\n", megabytes / extraction, extraction, Rounds);
    std::printf("reference loop: %7.1f MB/s (%.3f s)\n", megabytes / reference, reference);
    std::printf("raw inflate:    %7.1f MB/s (%.3f s)\n", megabytes / raw, raw);
    std::printf("extraction / reference: %.2f (target 0.9 or better)\n", reference / extraction);
    std::printf("reference / raw inflate: %.2f\n", raw / reference);
    std::printf("for comparison, message processing alone, once per block with the queue empty: %.3f s "
                "(%lld calls, %.1f us each)\n",
                messages, (long long)blocks, messages / double(blocks) * 1e6);
    std::printf("peak working set during extraction: %.1f MB (target under 16 MB)\n", peak);
    std::printf("ratio=%.3f peak_mb=%.1f\n", reference / extraction, peak);
    return 0;
}

int WriteAndMeasure() {
    TScratchFolder scratch;
    const std::string archive = scratch / "bench.1";
    WriteArchive(archive, Mix(), {});
    return RunMeasuringChild(std::string(1, '"').append(archive).append("\""));
}

} // namespace

int main(int argc, char** argv) {
    try {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        return argc > 1 ? Measure(argv[1]) : WriteAndMeasure();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
}
