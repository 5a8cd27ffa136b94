// Extraction throughput of the file store against the least the same work can cost: a reference
// loop that inflates the same zlib streams with plain zlib in 64 KiB steps and writes each step
// with WriteFile into a new file in the same folder. Raw inflate into memory is shown beside.
//
// Run by hand under Wine, from the build folder so that its own prefix is used:
//   cd <build> && ../cmake/wine-run.sh benchmarks/kvStorage_bench.exe
// The program makes form data holding a store of about 10 MB of zlib data, sized like the
// setup's three files (an archive of compressed data, a program, a small data file), then
// starts itself again to measure, so that making the data does not count in the peak: the
// measuring process reads the form data, extracts the store into a folder, runs the reference
// loop and inflates the same streams into memory, and reports the throughputs, extraction /
// reference and its peak working set. The last line is for scripts:
//   ratio=<extraction / reference> peak_mb=<peak working set> growth_mb=<peak above start>
#include "benchmarks/MeasuringChild.h"
#include "benchmarks/ReferenceExtraction.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FileStream.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/FormWriter.h"
#include "setup/kvStorage.h"
#include "tests/support/Content.h"
#include "tests/support/ScratchFolder.h"

#include <windows.h>
#include <psapi.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Rounds = 40;
constexpr double MB = 1024.0 * 1024.0;

class TBenchForm : public TComponent {
public:
    TBenchForm() : TComponent(nullptr) {}
    std::string ClassName() const override { return "TBenchForm"; }
    TComponent* CreateStreamedComponent(const std::string& className) override {
        return className == "TkvStorage" ? new TkvStorage(this) : nullptr;
    }
};

void MakeFormData(const std::string& formFile) {
    const std::pair<std::string, std::string> files[] = {
        {"files.1", Noise(8545024, 1)},
        {"PdxUpdater.exe", Program(2755072, 2)},
        {"PdxUpdater.QRT", Text(3332, 3)},
    };
    TBenchForm form;
    auto* store = new TkvStorage(&form);
    store->SetName("kvStorage1");
    store->BeginLoading();
    for (const auto& [name, content] : files) {
        auto* item = static_cast<TkvStoredItem*>(store->StoredItems().Add());
        item->SetStoredFileName(name);
        TMemoryStream source;
        source.WriteBuffer(content.data(), Integer(content.size()));
        item->LoadFromStream(&source);
    }
    store->Loaded();
    TFileStream out(formFile, fmCreate);
    TFormWriter writer(out);
    writer.WriteSignature();
    writer.WriteComponent(form);
}

double Now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

SIZE_T WorkingSet(bool peak) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize;
}

// Takes what the store writes and forgets it: the store's own inflate without the files.
class TDiscardStream : public TStream {
public:
    Integer Write(const void*, Integer count) override { return count; }
    Integer Read(void*, Integer) override { return 0; }
    Int64 Seek(Int64, TSeekOrigin) override { return 0; }
    void SetSize(Int64) override {}
};

// Takes an item's stored-item payload as it is written and inflates it with plain zlib
// into a small buffer: the raw inflate the extraction is measured against.
class TInflateSink : public TStream {
public:
    TInflateSink() { inflateInit(&FZ); }
    ~TInflateSink() override { inflateEnd(&FZ); }

    Integer Write(const void* buffer, Integer count) override {
        const Byte* bytes = static_cast<const Byte*>(buffer);
        Integer skip = std::min(count, FLengthLeft);
        FLengthLeft -= skip;
        FZ.next_in = const_cast<Bytef*>(bytes + skip);
        FZ.avail_in = uInt(count - skip);
        while (FZ.avail_in > 0) {
            FZ.next_out = FOut.data();
            FZ.avail_out = uInt(FOut.size());
            const int code = inflate(&FZ, Z_NO_FLUSH);
            Inflated += Int64(FOut.size() - FZ.avail_out);
            if (code == Z_STREAM_END)
                break;
            if (code != Z_OK)
                throw Exception("raw inflate failed");
        }
        return count;
    }
    Integer Read(void*, Integer) override { return 0; }
    Int64 Seek(Int64, TSeekOrigin) override { return 0; }
    void SetSize(Int64) override {}

    Int64 Inflated = 0;

private:
    z_stream FZ{};
    Integer FLengthLeft = 4;
    std::vector<Byte> FOut = std::vector<Byte>(0x10000);
};

// Takes an item's stored-item payload, which WriteData hands over in two writes, its length and
// then its zlib stream, and runs the reference loop on the stream into a new file: the file's
// bytes are what follows the stream's four size bytes.
class TReferenceSink : public TDiscardStream {
public:
    explicit TReferenceSink(std::string path) : FPath(std::move(path)) {}

    Integer Write(const void* buffer, Integer count) override {
        if (!FLengthSeen) {
            FLengthSeen = true;
            return count;
        }
        size_t left = size_t(count);
        Written += InflateIntoNewFile(
            FPath, 0x10000, 4,
            [&](const Byte*& data) {
                data = static_cast<const Byte*>(buffer);
                return std::exchange(left, 0);
            },
            [] {});
        return count;
    }

    Int64 Written = 0;

private:
    std::string FPath;
    bool FLengthSeen = false;
};

int Measure(const std::string& formFile, const std::string& folder) {
    const SIZE_T startSet = WorkingSet(false);
    TBenchForm form;
    {
        TFileStream in(formFile, fmOpenRead | fmShareDenyWrite);
        TFormReader(in).ReadRootComponent(form);
    }
    auto& store = *static_cast<TkvStorage*>(form.Components(0));
    const double original = store.OriginalSize(), compressed = store.Size();

    const Integer count = store.StoredItems().Count();
    const auto path = [&](Integer i, const char* prefix) {
        return IncludeTrailingBackslash(folder) + prefix + store.StoredItemAt(i)->FileName();
    };
    const auto removeFiles = [&] {
        for (Integer i = 0; i < count; ++i) {
            RemoveFile(path(i, ""));
            RemoveFile(path(i, "reference-"));
        }
    };
    const auto timeExtraction = [&] {
        const double t = Now();
        if (!store.ExtractToFolder(folder))
            throw Exception("extraction failed");
        return Now() - t;
    };
    const auto timeReference = [&] {
        const double t = Now();
        Int64 written = 0;
        for (Integer i = 0; i < count; ++i) {
            TReferenceSink sink(path(i, "reference-"));
            store.StoredItemAt(i)->WriteData(sink);
            written += sink.Written;
        }
        const double seconds = Now() - t;
        if (written != Int64(original))
            throw Exception("the reference loop wrote the wrong size");
        return seconds;
    };
    double bestExtract = 1e9, bestReference = 1e9, bestRaw = 1e9, bestDiscard = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        // The setup writes into a folder from which the last run deleted the files. The two take
        // turns at going first, so that neither always finds the file system as the other left it.
        removeFiles();
        if (round % 2 == 0) {
            bestExtract = std::min(bestExtract, timeExtraction());
            bestReference = std::min(bestReference, timeReference());
        } else {
            bestReference = std::min(bestReference, timeReference());
            bestExtract = std::min(bestExtract, timeExtraction());
        }

        double t = Now();
        Int64 inflated = 0;
        for (Integer i = 0; i < count; ++i) {
            TInflateSink sink;
            store.StoredItemAt(i)->WriteData(sink);
            inflated += sink.Inflated;
        }
        bestRaw = std::min(bestRaw, Now() - t);

        t = Now();
        TDiscardStream discard;
        for (Integer i = 0; i < count; ++i)
            store.StoredItemAt(i)->SaveToStream(&discard);
        bestDiscard = std::min(bestDiscard, Now() - t);
        if (inflated != Int64(original) + 4 * count) {
            std::printf("raw inflate gave %lld bytes\n", (long long)inflated);
            return 1;
        }
    }
    removeFiles();
    RemoveDirectoryA(folder.c_str());

    const double extractRate = original / MB / bestExtract, referenceRate = original / MB / bestReference;
    const double rawRate = original / MB / bestRaw, discardRate = original / MB / bestDiscard;
    const double peak = double(WorkingSet(true)) / MB, growth = peak - double(startSet) / MB;
    std::printf("store: %d items, %.2f MB of files in %.2f MB of zlib data (ratio %s)\n", count, original / MB,
                compressed / MB, store.Ratio().c_str());
    std::printf("extraction into a folder: %8.1f MB/s (best of %d)\n", extractRate, Rounds);
    std::printf("reference loop:           %8.1f MB/s (plain zlib, 64 KiB steps, WriteFile into new files)\n",
                referenceRate);
    std::printf("raw inflate into memory:  %8.1f MB/s\n", rawRate);
    std::printf("store inflate, no files:  %8.1f MB/s\n", discardRate);
    std::printf("extraction / reference:   %8.2f (target 0.95 or better)\n", extractRate / referenceRate);
    std::printf("reference / raw inflate:  %8.2f\n", referenceRate / rawRate);
    std::printf("peak working set:         %8.1f MB (%.1f MB at start)\n", peak, double(startSet) / MB);
    std::printf("peak above start:         %8.1f MB (budget compressed + 4 MB = %.1f MB)\n", growth,
                compressed / MB + 4);
    std::printf("ratio=%.3f peak_mb=%.1f growth_mb=%.1f\n", extractRate / referenceRate, peak, growth);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::string(argv[1]) == "measure")
            return Measure(argv[2], argv[3]);
        const TScratchFolder scratch("kvStorage_bench");
        const std::string formFile = scratch / "form.dat";
        MakeFormData(formFile);
        std::fflush(stdout);
        return RunMeasuringChild("measure \"" + formFile + "\" \"" + scratch / "extracted" + "\"");
    } catch (const Exception& e) {
        std::printf("failed: %s\n", e.Message().c_str());
        return 1;
    }
}
