// Damaged archives and failing media: every way an archive or the streams under an extraction
// can break ends in an error of the run time's hierarchy, quickly and with little memory,
// leaving old targets as they were and writing nothing outside the extraction folder.
#include "installer/cmp_TZqilCompress.h"

#include "installer/zqilcompress/ArchiveFixture.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FileStream.h"
#include "tests/support/DamageSweep.h"
#include "tests/support/FaultyStream.h"
#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

using namespace fixture;

namespace {

// A fixed time keeps the archives the same from run to run.
const TDateTime Date = EncodeDate(2021, 3, 14) + EncodeTime(15, 9, 26, 0);
const std::string HeadersError =
    "Could not read the file headers for the compressed file. The Archive file could possible be corrupt";

// The text is compared literally, including the two spaces between its sentences.
std::string SizeMismatch(const std::string& storedPath) {
    return "The decompressed file's size does not match with the actual size of the file.  The file is " + storedPath;
}

// The archive's bytes from memory, its reads failing from the N-th on as a broken medium's do.
class TArchiveStream : public TFaultyStream {
public:
    // The counter belongs to the component that opens the stream, so it must outlive the stream
    // that refers to it.
    TArchiveStream(const std::string& bytes, Integer failAt, Integer& most)
        : TFaultyStream(bytes, TCall::Read, failAt), FMost(most) {}
    // The count is handed over on destruction because the component has closed its streams by the
    // time a test can ask. Taking the maximum keeps the busiest stream, not the sum.
    ~TArchiveStream() override { FMost = std::max(FMost, Reads()); }

private:
    Integer& FMost;
};

// The target's handle stream, its writes failing from the N-th on as a full disk's do.
class TTargetStream : public THandleStream {
public:
    TTargetStream(THandle handle, Integer failAt, Integer& most) : THandleStream(handle), FFailAt(failAt), FMost(most) {}
    ~TTargetStream() override { FMost = std::max(FMost, FWrites); }
    Integer Write(const void* buffer, Integer count) override {
        ++FWrites;
        // A refused write returns 0 rather than raising, so the caller has to notice the short
        // count. With FFailAt 3, writes 1 and 2 reach the file and the third and later ones do
        // not.
        return FFailAt > 0 && FWrites >= FFailAt ? 0 : THandleStream::Write(buffer, count);
    }

private:
    Integer FFailAt;
    Integer& FMost;
    Integer FWrites = 0;
};

// An archive component whose streams of one kind fail from their N-th call on (0: never); it
// counts the most calls of that kind that one of its streams took.
class TFailingArchive : public TZqilCompress {
public:
    TFailingArchive(TFaultyStream::TCall failing, Integer failAt)
        : TZqilCompress(nullptr), FFailing(failing), FFailAt(failAt) {}
    Integer MostCalls = 0;

protected:
    std::unique_ptr<TStream> OpenArchiveStream(const std::string& fileName, Word mode) override {
        // The real file is still opened with the requested mode, so a missing volume fails as
        // usual. After that the bytes come from memory, and the injected fault is the one read
        // error to expect.
        TFileStream file(fileName, mode);
        std::string bytes(size_t(file.Size()), '\0');
        file.ReadBuffer(bytes.data(), Integer(bytes.size()));
        // When writes are the kind under test, reads get 0 and the spare counter, so MostCalls is
        // not mixed with calls of the other kind.
        return std::make_unique<TArchiveStream>(bytes, FFailing == TFaultyStream::TCall::Read ? FFailAt : 0,
                                                FFailing == TFaultyStream::TCall::Read ? MostCalls : FOtherCalls);
    }
    std::unique_ptr<TStream> TargetStream(THandle handle) override {
        return std::make_unique<TTargetStream>(handle, FFailing == TFaultyStream::TCall::Write ? FFailAt : 0,
                                               FFailing == TFaultyStream::TCall::Write ? MostCalls : FOtherCalls);
    }

private:
    TFaultyStream::TCall FFailing;
    Integer FFailAt;
    Integer FOtherCalls = 0;
};

// The list ends with this function while Extract runs later, so the component has to keep a copy
// of the entries.
void SetEntries(TZqilCompress& archive, const std::vector<std::string>& entries) {
    TStringList list;
    for (const std::string& entry : entries)
        list.Add(entry);
    archive.AssignFilesToProcess(&list);
}

} // namespace

TEST(DamagedArchive, EveryFailingReadOrWriteEndsInTheErrorAndKeepsTheOldTarget) {
    // The noise does not compress, so 150,000 bytes overrun two volumes of 65,536 (131,072) and
    // need a third.
    const std::string a = Text(50'000, 1), b = Noise(150'000, 2);
    const std::string pathA = "C:\\d\\a.txt", pathB = "C:\\d\\b.bin";
    for (const Int64 volumeSize : {Int64(0), Int64(65536)}) {
        SCOPED_TRACE(volumeSize ? "three volumes" : "one volume");
        TScratchFolder scratch("zqil-fail");
        TArchiveLayout layout;
        layout.VolumeSize = volumeSize;
        WriteArchive(scratch / "files.1", {Stored(pathA, a, Date), Stored(pathB, b, Date)}, layout);
        const std::string out = scratch.Folder("out");
        // These are the permitted messages. "(nothing raised)" is not among them, so a fault that
        // is swallowed fails the test too.
        const std::set<std::string> errors = {HeadersError, SizeMismatch(pathA), SizeMismatch(pathB),
                                              "The disk is full"};
        for (const auto call : {TFaultyStream::TCall::Read, TFaultyStream::TCall::Write}) {
            Integer most = 0;
            // Run 0 injects no fault and measures how many calls the busiest stream makes. Runs 1
            // to most then fail at each of those calls. The n == 0 test lets the first run start
            // while most is still 0.
            for (Integer n = 0; n == 0 || n <= most; ++n) {
                SCOPED_TRACE((call == TFaultyStream::TCall::Read ? "read " : "write ") + std::to_string(n));
                // Both targets are reset for each run, since an earlier one may have replaced
                // a.txt and created b.bin.
                WriteBytes(out + "\\a.txt", "old a");
                DeleteFileA((out + "\\b.bin").c_str());
                TFailingArchive archive(call, n);
                archive.AssignCompressedFile(scratch / "files.1");
                archive.SetExtractDirectory(out);
                SetEntries(archive, {pathA, pathB});
                const std::string message = MessageOf([&] { archive.Extract(); });
                const std::string afterA = ReadBytes(out + "\\a.txt");
                // A fault while b.bin is being handled comes after a.txt was replaced, so complete
                // new content is as valid as the old. A mixture or a cut file is not.
                EXPECT_TRUE(afterA == "old a" || afterA == a) << "a.txt holds " << afterA.size() << " bytes";
                if (n == 0) {
                    ASSERT_EQ(message, "(nothing raised)");
                    EXPECT_TRUE(afterA == a && ReadBytes(out + "\\b.bin") == b);
                    most = archive.MostCalls;
                    // More than one call is required, so that the sweep also reaches faults in the
                    // middle of a stream.
                    ASSERT_GT(most, 1);
                    continue;
                }
                EXPECT_EQ(errors.count(message), 1u) << message;
                const std::vector<std::string> entries = Entries(out);
                // A second entry is accepted only when b.bin is complete. Otherwise a.txt must
                // stand alone, which also rules out a temporary file left behind.
                if (entries.size() == 2)
                    EXPECT_TRUE(ReadBytes(out + "\\b.bin") == b) << "b.bin is cut";
                else
                    EXPECT_EQ(entries, std::vector<std::string>{"a.txt"});
            }
        }
    }
}

TEST(DamagedArchive, EveryDamageEndsCleanlyInsideTheTargetFolder) {
    TScratchFolder scratch("zqil-damage");
    const std::string folder = scratch.Folder("archive"), out = scratch.Folder("out");
    const std::string path = folder + "\\files.1";
    // This entry has a version text, so the sweep meets a FileVersion whose length is not 0.
    TArchiveFile versioned = Stored("C:\\d\\b.txt", Text(300, 3), Date, 7);
    versioned.FileVersion = "1.2.3.4";
    const std::vector<TFileHeaderRec> headers = WriteArchive(path, {Stored("C:\\d\\a.txt", "hello archive", Date), versioned}, {});
    const std::string archive = ReadBytes(path);

    std::vector<TDamageField> fields = {{0}};
    // The first header starts at 5, after the four-byte count and one more byte. The step reads
    // NextHeaderPos of the current header before i moves on, so the position follows the same
    // chain as the reader does.
    for (size_t i = 0, at = 5; i < headers.size(); at = size_t(headers[i++].NextHeaderPos)) {
        for (const size_t field : {offsetof(TFileHeaderRec, LastBytePos), offsetof(TFileHeaderRec, NextHeaderPos),
                                   offsetof(TFileHeaderRec, UncompressedSize), offsetof(TFileHeaderRec, DataPos),
                                   offsetof(TFileHeaderRec, CompressedSize)})
            fields.push_back({at + field});
        // The two short strings begin with their length byte, so damage at these offsets changes
        // how long the text claims to be.
        for (const size_t field : {offsetof(TFileHeaderRec, LastVolume), offsetof(TFileHeaderRec, StoredPath),
                                   offsetof(TFileHeaderRec, FirstVolume), offsetof(TFileHeaderRec, FileVersion)})
            fields.push_back({at + field, 1});
    }

    // Only the archive and what was extracted into the target folder, and no file half done.
    const auto checkFolders = [&] {
        EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"archive\\", "out\\"}));
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"files.1"});
        for (const std::string& name : Entries(out)) {
            EXPECT_NE(name.back(), '\\') << "a folder was made: " << name;
            // The length test comes before substr, because size() - 4 would wrap round for a
            // shorter name.
            EXPECT_FALSE(name.rfind("zqx", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmp")
                << "a temporary file was left: " << name;
        }
        // The folder is emptied so that the next damage is judged by its own output.
        RemoveTree(out);
        CreateDirectoryA(out.c_str(), nullptr);
    };
    SweepDamagedBytes(archive, fields, [&](const std::string& bytes) {
        WriteBytes(path, bytes);
        TZqilCompress component(nullptr);
        component.AssignCompressedFile(path);
        component.SetExtractDirectory(out);
        std::vector<std::string> stored;
        component.OnListing = [&](TZqilCompress*, const TlzhFileStats& stats) { stored.push_back(stats.StoredPath); };
        try {
            // The stored paths are taken from the damaged listing itself, so damaged names are
            // also used as extraction targets.
            component.List();
            SetEntries(component, stored);
            component.Extract();
        } catch (...) {
            // The folders are checked on the failing path too. The error is then passed on, so
            // that the sweep can judge it.
            checkFolders();
            throw;
        }
        checkFolders();
    });

    WriteBytes(path, archive);
    // An offset of 1 reads a count of 0 there.
    for (const auto& [offset, message] : {std::pair{-1, HeadersError}, {1, std::string("(nothing raised)")},
                                          {INT_MAX, HeadersError}, {INT_MIN, HeadersError}}) {
        // For offset 1: the count of 2 is stored as 02 00 00 00 and a zero byte follows, so four
        // bytes from there read as 0 and the listing is empty.
        SCOPED_TRACE(offset);
        TZqilCompress component(nullptr);
        component.AssignCompressedFile(path);
        component.SetOffset(offset);
        EXPECT_EQ(MessageOf<EZqilCompress>([&] { component.List(); }), message);
    }
}
