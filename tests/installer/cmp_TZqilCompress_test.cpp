/*
 * Exercises the extraction component TZqilCompress together with its header list and the archive
 * writer. The test class builds an archive in a scratch folder, keeps the headers the writer
 * returned and points the component at the file. A list of stored paths is then handed over and
 * extracted, while handlers set by the test record the events or step in. The results are read
 * back from the out folder, which shows what was written and that nothing else remains. Several
 * tests patch a header or flip a byte of the finished archive first, so the order is write,
 * damage, extract.
 */
#include "installer/cmp_TZqilCompress.h"

#include "installer/zqilcompress/ArchiveFixture.h"
#include "platform/rtl/Abort.h"
#include "platform/rtl/ListError.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/FormWriter.h"
#include "tests/support/MessageOf.h"
#include "tests/support/SmallDisk.h"
#include "tools/zqilpack/ArchiveWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

using namespace fixture;

namespace {

// Stored paths carry this whole folder. Extraction keeps the last part of the name, so the files
// land directly in the out folder.
const std::string Folder = "C:\\Program Files\\Pondix\\";

TArchiveFile File(const std::string& name, std::string content, TDateTime date, Integer id = 0) {
    return Stored(Folder + name, std::move(content), date, id);
}

// The header at a position of an archive file, patched in place.
template <class TChange>
void PatchHeader(const std::string& path, Int64 position, TChange change) {
    // The position counts from the start of the file, so an archive behind a prefix needs the
    // prefix length added. The header is copied out and back because position 5 is not aligned for
    // its integers.
    std::string bytes = ReadBytes(path);
    TFileHeaderRec header;
    std::memcpy(&header, bytes.data() + position, sizeof header);
    change(header);
    std::memcpy(bytes.data() + position, &header, sizeof header);
    WriteBytes(path, bytes);
}

// The position is left at the end of the bytes, so a reader of this stream has to seek to its own
// offset first.
TMemoryStream StreamOf(const std::string& bytes) {
    TMemoryStream stream;
    stream.Write(bytes.data(), Integer(bytes.size()));
    return stream;
}

class ZqilCompressTest : public ::testing::Test {
protected:
    // Declared first because Out is built from it. It is also destroyed last, after the component
    // has let go of its files.
    TScratchFolder Scratch;
    TZqilCompress Archive{nullptr};
    const std::string Out = Scratch.Folder("out");
    const TDateTime Date = EncodeDate(2021, 3, 14) + EncodeTime(15, 9, 26, 0);
    std::string ArchivePath;
    std::vector<TFileHeaderRec> Headers;

    // Nothing is read here: the component loads the headers when they are first needed. A test can
    // therefore still patch the file or set an offset after this call.
    void Write(const std::string& name, const std::vector<TArchiveFile>& files, const TArchiveLayout& layout = {}) {
        ArchivePath = Scratch / name;
        Headers = WriteArchive(ArchivePath, files, layout);
        Archive.AssignCompressedFile(ArchivePath);
        Archive.SetExtractDirectory(Out);
    }

    // Files are extracted in the order of the entries, which need not be the order in the archive.
    void Extract(const std::vector<std::string>& entries) {
        TStringList list;
        for (const std::string& entry : entries)
            list.Add(entry);
        Archive.AssignFilesToProcess(&list);
        Archive.Extract();
    }

    std::string ExtractFails(const std::vector<std::string>& entries) {
        // A run without an error gives the text "(nothing raised)", so comparing with an expected
        // message also catches a missing failure.
        return MessageOf([&] { Extract(entries); });
    }

    // Every OnStatus record, in order.
    void RecordStatus() {
        // The handler shares ownership of its records, so they live as long as it does. A further
        // call starts with an empty list, which keeps the cases of a loop apart.
        auto records = std::make_shared<std::vector<TlzhFileStats>>();
        Archive.OnStatus = [records](TZqilCompress*, const TlzhFileStats& stats) { records->push_back(stats); };
        FStatus = records;
    }
    const std::vector<TlzhFileStats>& Status() const { return *FStatus; }

    // A target that a failed extraction must leave as it was, beside nothing else.
    void ExpectOnlyOldTarget(const std::string& name, const std::string& content) {
        EXPECT_EQ(ReadBytes(Out + "\\" + name), content);
        // Comparing the whole listing also shows that no temporary file was left beside the
        // target.
        EXPECT_EQ(Entries(Out), std::vector<std::string>{name});
    }

private:
    // Starts as an empty list rather than null, so Status() can be called before RecordStatus().
    std::shared_ptr<std::vector<TlzhFileStats>> FStatus = std::make_shared<std::vector<TlzhFileStats>>();
};

} // namespace

// --- the format as the writer makes it, and the header chain ---

TEST_F(ZqilCompressTest, WriterFollowsTheFormatRules) {
    // The identifiers run from 3 down to 0, which gives the check for 3 - i below and keeps them
    // distinct from the header indexes.
    Write("files.1", {File("empty.txt", "", Date, 3), File("small.txt", "hello archive", Date, 2),
                      File("text.txt", Text(3'000'000, 1), Date, 1), File("noise.bin", Noise(300'000, 2), Date, 0)});
    const std::string bytes = ReadBytes(ArchivePath);
    Integer count;
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(bytes[4], 0);
    // The header chain starts after the four-byte count and one zero byte.
    Int64 position = 5;
    for (Integer i = 0; i < count; ++i) {
        TFileHeaderRec header;
        std::memcpy(&header, bytes.data() + position, sizeof header);
        SCOPED_TRACE(header.StoredPath.Text());
        EXPECT_EQ(header.Reserved1, 1);
        EXPECT_EQ(header.Reserved2, 0);
        EXPECT_EQ(header.FirstVolume, 0);
        EXPECT_EQ(header.LastVolume, 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(header.Padding1), 3), std::string(3, '\0'));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(header.Padding2), 3), std::string(3, '\0'));
        // The rest of the 103 characters must be zero, so that the same input gives the same
        // archive bytes.
        EXPECT_EQ(std::string(header.StoredPath.Chars + header.StoredPath.Length, 103 - header.StoredPath.Length),
                  std::string(103 - header.StoredPath.Length, '\0'));
        // The data follows its header of 176 bytes directly. For the first file that is 5 + 176 =
        // 181.
        EXPECT_EQ(header.DataPos, position + 176);
        // LastBytePos is the last byte itself, not the one behind it, hence the + 1. Data of 8
        // bytes at 181 ends at 188, and the next header starts at 189.
        EXPECT_EQ(header.CompressedSize, header.LastBytePos - header.DataPos + 1);
        EXPECT_EQ(header.NextHeaderPos, header.LastBytePos + 1);
        // 0x78 0xDA is how a zlib stream made at the highest compression level begins.
        EXPECT_EQ(Byte(bytes[size_t(header.DataPos)]), 0x78);
        EXPECT_EQ(Byte(bytes[size_t(header.DataPos) + 1]), 0xDA);
        EXPECT_EQ(header.FileID, 3 - i);
        position = header.NextHeaderPos;
    }
    // The last header's NextHeaderPos has no header to point to and equals the archive's length.
    EXPECT_EQ(position, Int64(bytes.size()));
}

TEST(FileHeaders, LoadFromStreamFailuresKeepWhatWasRead) {
    TScratchFolder scratch;
    const std::string path = scratch / "two.1";
    // Small files, so that the two headers are most of the archive.
    WriteArchive(path, {Stored("a.bin", ""), Stored("b.bin", "b")}, {});
    const std::string archive = ReadBytes(path);
    // Returns a changed copy, so the cases do not affect one another and the sound archive stays
    // available.
    const auto patched = [&](size_t at, Integer value) {
        std::string bytes = archive;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    const size_t nextOfFirst = 5 + offsetof(TFileHeaderRec, NextHeaderPos);
    std::string blank = archive;
    // The stored path starts 24 bytes into the header with its length. Three spaces give a path
    // that has a length but is still blank.
    blank[5 + 24] = 3;
    std::memcpy(&blank[5 + 25], "   ", 3);

    std::string repeating = patched(nextOfFirst, 5);
    // The bytes FF FF FF 7F are the count 0x7FFFFFFF in little-endian order. With the first header
    // naming itself as the next, the chain alone would not end for billions of steps.
    std::memcpy(repeating.data(), "\xFF\xFF\xFF\x7F", 4);

    const std::string countText = "Could not read the file header count for the compressed file";
    const std::string corrupt =
        "Could not read the file headers for the compressed file. The Archive file could possible be corrupt";
    // Used as the offset of a second copy placed after the first. Header positions count from the
    // archive's start, so 5 - behind leads back to a sound header of the first copy.
    const Integer behind = Integer(archive.size());
    struct Case {
        const char* Name;
        std::string Bytes;
        Integer Offset;
        std::string Message;
        Integer Count;
    };
    // The last value is the number of headers kept after the error. Two headers end at 5 + 2 * 176
    // = 357, which fits this archive, while a third would end at 533. The endless chain is
    // therefore stopped after two.
    const Case cases[] = {
        {"count 0", std::string(5, '\0'), 0, "(nothing raised)", 0},
        {"four bytes", std::string(4, '\0'), 0, countText, 0},
        {"third header missing", patched(0, 3), 0, corrupt, 2},
        {"a count of billions", patched(0, 0x7FFFFFFF), 0, corrupt, 2},
        // Pointing back at the first header: followed while the archive has room for the headers.
        {"a chain repeating its first header", patched(nextOfFirst, 5), 0, "(nothing raised)", 2},
        {"a repeating chain of billions", repeating, 0, corrupt, 2},
        {"blank stored path", blank, 0, "Tried to add an invalid file header", 0},
        {"next header before the stream", patched(nextOfFirst, -176), 0, corrupt, 1},
        // The bytes before this archive hold another one, whose first header is sound.
        {"next header before the archive", archive + patched(nextOfFirst, 5 - behind), behind, corrupt, 1},
        {"next header past the end", patched(nextOfFirst, 0x7FFFFFFF), 0, corrupt, 1},
        {"offset before the stream", archive, -1, countText, 0},
        {"offset past the end", archive, behind + 1, countText, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFileHeaders headers;
        TMemoryStream stream = StreamOf(c.Bytes);
        EXPECT_EQ(MessageOf([&] { headers.LoadFromStream(stream, c.Offset); }), c.Message);
        EXPECT_EQ(headers.Count(), c.Count);
    }
}

TEST(FileHeaders, IndexesAndShortStrings) {
    TScratchFolder scratch;
    const std::string path = scratch / "names.1";
    WriteArchive(path, {Stored("C:\\Data\\Report.TXT", "1"), Stored("C:\\Data\\b.bin", "2"), Stored("C:\\Data\\\xC9t\xE9.txt", "3")},
                 {});
    std::string bytes = ReadBytes(path);
    // The version text starts 152 bytes into the header with its length, which now claims 200.
    bytes[5 + 152] = char(200); // a FileVersion length beyond its 23 bytes
    TFileHeaders headers;
    TMemoryStream stream = StreamOf(bytes);
    headers.LoadFromStream(stream, 0);
    ASSERT_EQ(headers.Count(), 3);
    // The length is cut to the field's 23 characters when the text is taken, so the read does not
    // run into the bytes behind it. They are zero here since the file has no version.
    EXPECT_EQ(headers.GetFileHeaders(0)->FHeader.FileVersion.Text(), std::string(23, '\0'));
    EXPECT_TRUE(headers.GetFileHeaders(0)->FHeaderRead);

    // A lookup ignores the text after a semicolon and the case of ASCII letters. It does not trim
    // a leading space, and it does not fold accented letters: 0xC9 and 0xE9 remain different.
    const std::pair<const char*, Integer> lookups[] = {
        {"c:\\data\\report.txt;anything after", 0}, {"C:\\DATA\\B.BIN", 1}, {" C:\\Data\\Report.TXT", -1},
        {"C:\\Data\\\xC9t\xE9.txt", 2},             {"C:\\Data\\\xE9t\xE9.txt", -1}, {"", -1}};
    for (const auto& [entry, index] : lookups)
        EXPECT_EQ(headers.IndexOfFile(entry), index) << entry;

    EXPECT_EQ(MessageOf([&] { headers.GetFileHeaders(-1); }),
              "-1 is an invalid TFileHeader index in TFileHeaders.GetFileHeaders");
    EXPECT_EQ(MessageOf([&] { headers.GetFileHeaders(3); }),
              "3 is an invalid TFileHeader index in TFileHeaders.GetFileHeaders");
    EXPECT_EQ(headers.GetFileHeaders(2)->FHeader.StoredPath.Text(), "C:\\Data\\\xC9t\xE9.txt");

    TShortString<103> longPath;
    longPath.Assign(std::string(150, 'x'));
    EXPECT_EQ(longPath.Text(), std::string(103, 'x'));
    // Setting the length directly bypasses the cut that Assign makes, so Text must limit it as
    // well.
    longPath.Length = 255;
    EXPECT_EQ(longPath.Text(), std::string(103, 'x'));
}

TEST(FileHeaders, RatiosRoundHalvesToEven) {
    // Exact halves go to the even neighbour: 12.5 gives 12, 37.5 gives 38 and 62.5 gives 62. A
    // whole of 0 gives 0 instead of a division, and results outside a byte are held at 0 or 255.
    const struct {
        double Part, Whole;
        Byte Percent;
    } cases[] = {{1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {2, 3, 67}, {1, 0, 0}, {0, 0, 0}, {600, 100, 255}, {-5, 10, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundedPercent(c.Part, c.Whole), c.Percent) << c.Part << "/" << c.Whole;

    TFileHeader header;
    header.FHeader.StoredPath.Assign("x");
    header.FHeader.CompressedSize = 1;
    header.FHeader.UncompressedSize = 8;
    TlzhFileStats stats;
    // These two start with values that tell the fields apart: filling must reset Done, which
    // belongs to one file, and keep the running total of the whole run.
    stats.TotalBytesDone = 77;
    stats.Done = true;
    header.FillFileStats(stats);
    EXPECT_EQ(stats.CompressionRatio, 12);
    EXPECT_EQ(stats.StoredPath, "x");
    EXPECT_FALSE(stats.Done);
    EXPECT_EQ(stats.TotalBytesDone, 77);
    EXPECT_EQ(std::memcmp(&stats.Header, &header.FHeader, sizeof header.FHeader), 0);
}

// --- the component: header reading, listing, settings ---

TEST_F(ZqilCompressTest, ListFiresOncePerHeaderWithTheArchiveTotals) {
    // The set covers an empty file, one of a few bytes, one that spans many blocks and one that
    // does not compress.
    const std::vector<TArchiveFile> files = {File("empty.txt", "", Date), File("small.txt", "hello archive", Date),
                                             File("text.txt", Text(3'000'000, 1), Date),
                                             File("noise.bin", Noise(300'000, 2), Date)};
    Write("files.1", files);
    std::vector<TlzhFileStats> listed;
    Archive.OnListing = [&](TZqilCompress* sender, const TlzhFileStats& stats) {
        EXPECT_EQ(sender, &Archive);
        listed.push_back(stats);
    };
    Archive.List();
    ASSERT_EQ(listed.size(), files.size());
    Int64 compressed = 0, uncompressed = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const TlzhFileStats& stats = listed[i];
        const TFileHeaderRec& header = Headers[i];
        EXPECT_EQ(stats.StoredPath, files[i].StoredPath);
        EXPECT_EQ(stats.UncompressedSize, Integer(files[i].Content.size()));
        EXPECT_EQ(stats.CompressedSize, header.CompressedSize);
        // A tiny file can grow when it is compressed, so a ratio above 100 is normal. The expected
        // value is limited to 255, the largest that a byte holds.
        EXPECT_EQ(stats.CompressionRatio,
                  header.UncompressedSize ? std::min(255.0, std::nearbyint(100.0 * header.CompressedSize /
                                                                           header.UncompressedSize))
                                          : 0);
        EXPECT_EQ(stats.FileBytesDone, 0);
        EXPECT_EQ(stats.FilePercent, 0);
        EXPECT_FALSE(stats.Done);
        EXPECT_EQ(std::memcmp(&stats.Header, &header, sizeof header), 0);
        compressed += header.CompressedSize;
        uncompressed += header.UncompressedSize;
    }
    // The totals are compared in the last record, when all headers have been listed.
    EXPECT_EQ(listed.back().TotalCompressedSize, compressed);
    EXPECT_EQ(listed.back().TotalUncompressedSize, uncompressed);
    EXPECT_EQ(listed.back().TotalRatio, Byte(std::nearbyint(100.0 * double(compressed) / double(uncompressed))));
    EXPECT_EQ(listed[0].CompressionRatio, 0); // the empty file
    EXPECT_EQ(Archive.GetFileCount(), 4);
}

TEST_F(ZqilCompressTest, AllEmptyFilesHaveRatioZero) {
    Write("empty.1", {File("a", "", Date), File("b", "", Date)});
    std::vector<TlzhFileStats> listed;
    Archive.OnListing = [&](TZqilCompress*, const TlzhFileStats& stats) { listed.push_back(stats); };
    Archive.List();
    ASSERT_EQ(listed.size(), 2u);
    // The total uncompressed size is 0 here, so the ratio has to be set without dividing by it.
    EXPECT_EQ(listed[1].TotalRatio, 0);
    EXPECT_EQ(listed[1].CompressionRatio, 0);
}

TEST_F(ZqilCompressTest, ReadHeadersFailures) {
    Archive.AssignCompressedFile(Scratch / "missing.1");
    EXPECT_EQ(MessageOf([&] { Archive.GetFileCount(); }), "Cannot open the compressed file " + Scratch / "missing.1");
    EXPECT_EQ(MessageOf([&] { Archive.List(); }), "Cannot open the compressed file " + Scratch / "missing.1");

    Write("cut.1", {File("a.txt", "abc", Date)});
    std::string bytes = ReadBytes(ArchivePath);
    // 100 bytes hold the count but end inside the first header, which would reach to 5 + 176 =
    // 181.
    WriteBytes(ArchivePath, bytes.substr(0, 100));
    EXPECT_EQ(MessageOf([&] { Archive.ReadHeaders(); }),
              "Could not read the file headers for the compressed file. The Archive file could possible be corrupt");
    // Three bytes do not even hold the count. The component still reports the general header
    // error, unlike TFileHeaders, which has its own message for the count.
    WriteBytes(ArchivePath, bytes.substr(0, 3));
    EXPECT_EQ(MessageOf([&] { Archive.ReadHeaders(); }),
              "Could not read the file headers for the compressed file. The Archive file could possible be corrupt");
}

TEST_F(ZqilCompressTest, CompressedFileKeepsHeadersAcrossVolumesOnly) {
    Write("pack.1", {File("a.txt", "abc", Date), File("b.txt", "def", Date)});
    // Loads the headers before the file is deleted. The checks below rely on them being in memory.
    ASSERT_EQ(Archive.GetFileCount(), 2);
    DeleteFileA(ArchivePath.c_str()); // any further header read now fails
    Archive.AssignCompressedFile(Scratch / "PACK.1");
    EXPECT_EQ(Archive.CompressedFile(), ArchivePath) << "a change of case alone does nothing";
    // A new number in the extension means another volume of the same archive, so the loaded
    // headers remain valid and nothing is read.
    Archive.AssignCompressedFile(Scratch / "pack.7");
    EXPECT_EQ(Archive.GetFileCount(), 2);
    EXPECT_EQ(Archive.CompressedFile(), Scratch / "pack.7");
    // Another base name means another archive. The old headers are dropped, and the next request
    // tries to read the new file.
    Archive.AssignCompressedFile(Scratch / "other.1");
    EXPECT_EQ(MessageOf([&] { Archive.GetFileCount(); }), "Cannot open the compressed file " + Scratch / "other.1");
}

TEST_F(ZqilCompressTest, FilesToProcessDropsBlankEntriesFromTheGivenList) {
    TStringList given;
    for (const char* entry : {"a.txt", "  ", "", "\t\r\n", "b.txt;note"})
        given.Add(entry);
    Archive.AssignFilesToProcess(&given);
    // The caller's own list is cleaned, not just the component's copy. An entry with a note counts
    // as text and is kept whole.
    ASSERT_EQ(given.Count(), 2);
    EXPECT_EQ(given.Strings(1), "b.txt;note");
    ASSERT_EQ(Archive.FilesToProcess()->Count(), 2);
    EXPECT_EQ(Archive.FilesToProcess()->Strings(0), "a.txt");
}

TEST(ZqilCompress, SettingsSurviveFormData) {
    TZqilCompress stored(nullptr);
    EXPECT_EQ(stored.CompressionLevel(), routines_Compression::TCompressionLevel::colMax);
    EXPECT_EQ(stored.Overwrite(), owAlways);
    // Each setting gets a value other than its default, because a fresh component would show a
    // default even if nothing had been loaded.
    stored.AssignCompressedFile("C:\\setup\\files.1");
    stored.SetCompressionLevel(routines_Compression::TCompressionLevel::colFastest);
    stored.SetExtractDirectory("C:\\target");
    stored.SetOffset(1000);
    stored.SetOverwrite(owVersionDate);
    TMemoryStream data;
    TFormWriter writer(data);
    writer.WriteSignature();
    writer.WriteComponent(stored);

    TZqilCompress read(nullptr);
    data.SetPosition(0);
    TFormReader(data).ReadRootComponent(read);
    EXPECT_EQ(read.CompressedFile(), "C:\\setup\\files.1");
    EXPECT_EQ(read.CompressionLevel(), routines_Compression::TCompressionLevel::colFastest);
    EXPECT_EQ(read.ExtractDirectory(), "C:\\target");
    EXPECT_EQ(read.Offset(), 1000);
    EXPECT_EQ(read.Overwrite(), owVersionDate);
    EXPECT_FALSE(read.Abort());
}

TEST(ZqilCompress, SettingsOutsideTheirNamesAreRefusedWhenWritten) {
    // The values a setter takes unchecked have no name to be written under: neither wraps round
    // to another value.
    const std::function<void(TZqilCompress&)> settings[] = {
        [](TZqilCompress& c) { c.SetOverwrite(TOverwriteType(7)); },
        [](TZqilCompress& c) { c.SetCompressionLevel(routines_Compression::TCompressionLevel(4)); },
    };
    for (const auto& set : settings) {
        TZqilCompress stored(nullptr);
        set(stored);
        TMemoryStream data;
        TFormWriter writer(data);
        EXPECT_EQ(MessageOf<ERangeError>([&] { writer.WriteComponent(stored); }), "Range check error");
    }
}

TEST_F(ZqilCompressTest, FileIDIndexTakesTheLastHeaderOfAnID) {
    // Identifier 7 occurs twice, 1999 is the highest that can be looked up, and -1 and 2000 lie
    // just outside. Headers with such identifiers are still read without an error.
    Write("ids.1", {File("a", "", Date, 6), File("b", "", Date, 7), File("c", "", Date, 2000), File("d", "", Date, -1),
                    File("e", "", Date, 7), File("f", "", Date, 1999)});
    Archive.ReadHeaders();
    EXPECT_EQ(Archive.FileIDIndex(6), 0);
    EXPECT_EQ(Archive.FileIDIndex(7), 4);
    EXPECT_EQ(Archive.FileIDIndex(1999), 5);
    // An identifier that no header uses also gives 0, the same answer as for the first header. The
    // result alone does not tell whether a file was found.
    EXPECT_EQ(Archive.FileIDIndex(0), 0);
    EXPECT_EQ(Archive.FileIDIndex(5), 0);
    // A lookup outside 0 to 1999 raises the list error instead, with the identifier in its text.
    for (const Integer outside : {-1, 2000}) {
        try {
            Archive.FileIDIndex(outside);
            ADD_FAILURE() << "no error for FileID " << outside;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(outside) + ")");
        }
    }
}

// --- extraction ---

TEST_F(ZqilCompressTest, ExtractsEveryKindOfFileWithItsDate) {
    const std::vector<TArchiveFile> files = {File("empty.txt", "", Date), File("small.txt", "hello archive", Date),
                                             File("text.txt", Text(3'000'000, 1), Date),
                                             File("noise.bin", Noise(300'000, 2), Date)};
    Write("files.1", files);
    RecordStatus();
    // The second entry carries a note after a semicolon, which must not keep the file from being
    // found.
    Extract({files[0].StoredPath, files[1].StoredPath + ";a note", files[2].StoredPath, files[3].StoredPath});

    Int64 total = 0;
    for (const TArchiveFile& file : files) {
        const std::string target = Out + "\\" + file.StoredPath.substr(Folder.size());
        EXPECT_TRUE(ReadBytes(target) == file.Content) << target;
        // The tolerance is in days: 1e-8 of a day is less than a millisecond, enough for rounding
        // in the date's floating-point value.
        EXPECT_NEAR(LastWriteDate(target), Date, 1e-8) << target;
        total += Int64(file.Content.size());
    }
    EXPECT_EQ(Entries(Out), (std::vector<std::string>{"empty.txt", "noise.bin", "small.txt", "text.txt"}));

    // Blocks of 4096 bytes but the last of each file, then one record with Done for the file.
    Integer done = 0, previous = 0;
    for (const TlzhFileStats& stats : Status()) {
        if (stats.Done) {
            EXPECT_EQ(stats.FileBytesDone, stats.UncompressedSize);
            ++done;
            // The next file counts its own bytes from 0 again.
            previous = 0;
            continue;
        }
        // The 300,000 bytes of noise, for example, come as 73 blocks of 4096 (299,008 bytes) and a
        // last one of 992.
        EXPECT_EQ(stats.FileBytesDone - previous, std::min(4096, stats.UncompressedSize - previous));
        previous = stats.FileBytesDone;
    }
    EXPECT_EQ(done, 4);
    const TlzhFileStats& last = Status().back();
    EXPECT_EQ(last.TotalBytesDone, total);
    EXPECT_EQ(last.TotalUncompressedSize, total);
    EXPECT_EQ(last.TotalPercent, 100);
    // The first file is empty, so its one record is the Done record and it opens the list.
    EXPECT_EQ(Status().front().StoredPath, files[0].StoredPath);
    EXPECT_TRUE(Status().front().Done) << "the empty file writes no block";
    // The list is used up by the run, so entries have to be assigned again before the next
    // extraction.
    EXPECT_EQ(Archive.FilesToProcess()->Count(), 0);
    EXPECT_FALSE(Archive.Abort());
}

TEST_F(ZqilCompressTest, EventOrderAndProgressRecord) {
    Write("two.1", {File("a.txt", Text(10000, 3), Date), File("b.txt", Text(30000, 4), Date)});
    std::vector<std::string> log;
    const auto note = [&](const char* event) {
        return [&log, event](TZqilCompress*, const TlzhFileStats& s) {
            log.push_back(std::string(event) + " " + s.StoredPath.substr(Folder.size()) + " " +
                          std::to_string(s.FileBytesDone) + " " + std::to_string(s.FilePercent) + " " +
                          std::to_string(s.TotalBytesDone) + " " + std::to_string(s.TotalPercent) +
                          (s.Done ? " done" : ""));
        };
    };
    Archive.OnBeforeExtracting = note("before");
    Archive.OnStatus = note("status");
    Archive.OnReplace = note("replace");
    Extract({Folder + "a.txt"});
    // Percentages are rounded, not cut: 4096 of 10,000 bytes is 40.96 and shows as 41. The total
    // is measured against both files, 40,000 bytes, so it ends at 25. No replace event appears
    // because there was no old target.
    EXPECT_EQ(log, (std::vector<std::string>{"before a.txt 0 0 0 0", "status a.txt 4096 41 4096 10",
                                             "status a.txt 8192 82 8192 20", "status a.txt 10000 100 10000 25",
                                             "status a.txt 10000 100 10000 25 done"}));
    EXPECT_EQ(Archive.TargetFileName(), "");
}

TEST_F(ZqilCompressTest, ArchiveAtAnOffsetInsideALargerFile) {
    TArchiveLayout layout;
    // Noise before the archive and text behind it stand for the larger file. The header positions
    // do not include the prefix.
    layout.Prefix = Noise(1000, 5);
    layout.Suffix = "trailing bytes of the larger file";
    const std::string content = Text(50000, 6);
    Write("setup.exe", {File("a.txt", "first", Date), File("b.txt", content, Date)}, layout);
    // The offset is set before the headers are first read, since they are looked for at that
    // place.
    Archive.SetOffset(1000);
    ASSERT_EQ(Archive.GetFileCount(), 2);
    EXPECT_EQ(Archive.FileHeaders().GetFileHeaders(1)->FHeader.StoredPath.Text(), Folder + "b.txt");
    Extract({Folder + "b.txt"});
    EXPECT_EQ(ReadBytes(Out + "\\b.txt"), content);
}

TEST_F(ZqilCompressTest, PartOfTheArchiveLeavesTotalPercentBelow100) {
    Write("files.1", {File("a.txt", Text(20000, 1), Date), File("b.txt", Text(20000, 2), Date)});
    RecordStatus();
    Extract({Folder + "b.txt"});
    // The total counts the bytes extracted, while the percentage relates them to the whole
    // archive: 20,000 of 40,000 is 50.
    EXPECT_EQ(Status().back().TotalBytesDone, 20000);
    EXPECT_EQ(Status().back().TotalPercent, 50);
}

TEST_F(ZqilCompressTest, SkipFileOpensNoVolumeAndWritesNothing) {
    Write("files.1", {File("a.txt", Text(20000, 1), Date)});
    // The headers have to be in memory before the file goes, as finding the entry still needs
    // them.
    Archive.ReadHeaders();
    DeleteFileA(ArchivePath.c_str()); // opening a volume would now fail
    Archive.OnBeforeExtracting = [](TZqilCompress* sender, const TlzhFileStats&) { sender->SetSkipFile(true); };
    RecordStatus();
    Extract({Folder + "a.txt"});
    // A skipped file gives no block records, but it is still reported as done, with 0 bytes.
    ASSERT_EQ(Status().size(), 1u);
    EXPECT_TRUE(Status()[0].Done);
    EXPECT_EQ(Status()[0].FileBytesDone, 0);
    EXPECT_TRUE(Entries(Out).empty());
}

TEST_F(ZqilCompressTest, TargetFileNameRules) {
    Write("files.1", {File("a.txt", "A", Date), File("b.txt", "B", Date), File("c.txt", "C", Date)});
    // A name set before the run applies to the first file alone. It is cleared afterwards, which
    // is why b.txt keeps its own name.
    Archive.SetTargetFileName("first.txt");
    Archive.OnBeforeExtracting = [](TZqilCompress* sender, const TlzhFileStats& stats) {
        if (stats.StoredPath == Folder + "c.txt")
            sender->SetTargetFileName("sub\\deeper\\renamed.txt");
    };
    Extract({Folder + "a.txt", Folder + "b.txt", Folder + "c.txt"});
    // The folders in "sub\deeper\renamed.txt" are dropped: the file lands in the out folder and no
    // subfolder is made.
    EXPECT_EQ(Entries(Out), (std::vector<std::string>{"b.txt", "first.txt", "renamed.txt"}));
    EXPECT_EQ(ReadBytes(Out + "\\renamed.txt"), "C");
    EXPECT_EQ(Archive.TargetFileName(), "");
}

TEST_F(ZqilCompressTest, MissingEntryEndsTheRun) {
    Write("files.1", {File("a.txt", "A", Date), File("b.txt", "B", Date)});
    // The message quotes the entry with its note, as it was given. The file before it stays
    // extracted, and the one after it is not tried.
    EXPECT_EQ(ExtractFails({Folder + "a.txt", "nope.txt;x", Folder + "b.txt"}),
              "The file <nope.txt;x> was not found in the archive <" + ArchivePath + ">");
    EXPECT_EQ(Entries(Out), std::vector<std::string>{"a.txt"});
    EXPECT_TRUE(Archive.Abort());
    EXPECT_EQ(Archive.FilesToProcess()->Count(), 0);
}

TEST_F(ZqilCompressTest, EmptyExtractDirectoryCannotMakeTheFolder) {
    // A stray file would land in the working directory, so the process number keeps its name apart
    // from that of another test run.
    const std::string name = "zqil-stray-" + std::to_string(GetCurrentProcessId()) + ".txt";
    Write("files.1", {File(name, "A", Date)});
    Archive.SetExtractDirectory("");
    EXPECT_EQ(MessageOf<EInOutError>([&] { Extract({Folder + name}); }), "Unable to create directory");
    EXPECT_EQ(GetFileAttributesA(name.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(Archive.Abort());
}

TEST_F(ZqilCompressTest, NewDiskForAMovedSingleVolumeArchive) {
    Write("files.1", {File("a.txt", "A", Date)});
    // With the headers loaded, the run fails where it opens the volume and not where it reads the
    // headers.
    Archive.ReadHeaders();
    const std::string moved = Scratch.Folder("moved");
    MoveFileA(ArchivePath.c_str(), (moved + "\\files.1").c_str());

    // Without an OnNewDisk handler nobody can name another folder, so the run ends at once.
    EXPECT_EQ(ExtractFails({Folder + "a.txt"}), "Could not open the correct disk file 1");
    EXPECT_TRUE(Archive.Abort());

    std::vector<std::pair<Integer, std::string>> asked;
    Archive.OnNewDisk = [&](TZqilCompress*, Integer disk, std::string& path) {
        asked.emplace_back(disk, path);
        path = Scratch / "wrong";
    };
    EXPECT_EQ(ExtractFails({Folder + "a.txt"}), "Cannot open the compressed file " + Scratch / "wrong\\files.1");
    // A handler that keeps giving a wrong folder is asked four times before the run gives up.
    ASSERT_EQ(asked.size(), 4u);
    // The first question offers the folder of the current archive, and a later one offers the
    // handler's previous answer.
    EXPECT_EQ(asked[0], std::make_pair(Integer(1), Scratch.Path()));
    EXPECT_EQ(asked[3], std::make_pair(Integer(1), Scratch / "wrong"));

    asked.clear();
    Archive.OnNewDisk = [&](TZqilCompress*, Integer disk, std::string& path) {
        asked.emplace_back(disk, path);
        path = moved;
    };
    Extract({Folder + "a.txt"});
    EXPECT_EQ(ReadBytes(Out + "\\a.txt"), "A");
    // The wrong folder from the failed run is still remembered and is offered first here. One
    // correct answer is enough.
    EXPECT_EQ(asked, (std::vector<std::pair<Integer, std::string>>{{1, Scratch / "wrong"}}));
    // The component keeps the path where the volume was found, so a later run starts there.
    EXPECT_EQ(Archive.CompressedFile(), moved + "\\files.1");
}

TEST_F(ZqilCompressTest, FileSpanningThreeVolumes) {
    const std::string big = Noise(150'000, 7);
    TArchiveLayout layout;
    layout.VolumeSize = 65536;
    Write("parts.1", {File("a.txt", Text(5000, 1), Date), File("big.bin", big, Date)}, layout);
    // The second file starts in the rest of volume 1, fills volume 2 and ends in volume 3, so one
    // inflate run has to cross two volume borders.
    ASSERT_EQ(Headers[1].FirstVolume, 1);
    ASSERT_EQ(Headers[1].LastVolume, 3);
    Extract({Folder + "a.txt", Folder + "big.bin"});
    EXPECT_TRUE(ReadBytes(Out + "\\big.bin") == big);
    // The property follows the volume opened last and is not set back to the first one.
    EXPECT_EQ(Archive.CompressedFile(), Scratch / "parts.3");
    DeleteFileA((Scratch / "parts.1").c_str());
    EXPECT_EQ(Archive.GetFileCount(), 2) << "the headers stay loaded";
}

TEST_F(ZqilCompressTest, StreamFromVolumeTwoToThreeWithVolumesInAnotherFolder) {
    const std::vector<TArchiveFile> first = {File("a.txt", Text(3000, 1), Date), File("b.txt", Text(2000, 2), Date)};
    // The first part is 5 + 3 * 176 = 533 bytes for the count and three headers. The two streams
    // are added by compressing them here at level 9, which must match what the writer does.
    Int64 headersEnd = 5 + 3 * 176;
    for (const TArchiveFile& file : first)
        headersEnd += Int64(ZlibStream(file.Content, 9).size());
    // The last header ends the first volume; the last stream fills the second and runs into the third.
    const std::string last = Noise(size_t(headersEnd * 3 / 2), 8);
    TArchiveLayout layout;
    layout.VolumeSize = headersEnd;
    std::vector<TArchiveFile> files = first;
    files.push_back(File("c.bin", last, Date));
    Write("parts.1", files, layout);
    ASSERT_EQ(Headers[2].FirstVolume, 2);
    // The data position counts from the start of the file's own first volume, so it is 0 although
    // the stream lies behind volume 1.
    ASSERT_EQ(Headers[2].DataPos, 0);
    ASSERT_EQ(Headers[2].LastVolume, 3);

    const std::string other = Scratch.Folder("other");
    for (const char* volume : {"parts.2", "parts.3"})
        MoveFileA((Scratch / volume).c_str(), (other + "\\" + volume).c_str());
    std::vector<std::pair<Integer, std::string>> asked;
    Archive.OnNewDisk = [&](TZqilCompress*, Integer disk, std::string& path) {
        asked.emplace_back(disk, path);
        // The question was recorded just before, so a size of 1 means the first one. It gets a
        // wrong folder, which shows that the component asks again for the same volume.
        path = disk == 1 ? Scratch.Path() : asked.size() == 1 ? Scratch / "wrong" : other;
    };
    // The later file goes first, so the second one makes the component return from volume 3 to
    // volume 1.
    Extract({Folder + "c.bin", Folder + "a.txt"});
    EXPECT_TRUE(ReadBytes(Out + "\\c.bin") == last);
    EXPECT_EQ(ReadBytes(Out + "\\a.txt"), first[0].Content);
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[0], std::make_pair(Integer(2), Scratch.Path()));
    EXPECT_EQ(asked[1], std::make_pair(Integer(2), Scratch / "wrong"));
    // The second file starts again at volume 1, which is not in the folder last settled on.
    EXPECT_EQ(asked[2], std::make_pair(Integer(1), other));
    EXPECT_EQ(Archive.CompressedFile(), Scratch / "parts.1");
}

// --- overwrite decisions, dates, aborts and failures: the old target survives every failure ---

TEST_F(ZqilCompressTest, OverwriteRulesAgainstAnExistingTarget) {
    TArchiveFile file = File("a.txt", "new content", Date);
    // The stored file has a version while the existing target is plain text without one, which
    // decides for replacement under owVersion.
    file.FileVersion = "1.2.0.0";
    Write("files.1", {file});
    struct Case {
        const char* Name;
        TOverwriteType Rule;
        TDateTime ExistingDate;
        bool SkipInReplace;
        bool Replaced;
        bool ReplaceFired;
    };
    // Under owDate the stored file must be newer: with equal times the old one stays. The replace
    // event comes after the rule has decided for replacement, and a handler can still keep the old
    // file by skipping. owAsk without an objection replaces.
    const Case cases[] = {
        {"always", owAlways, Date, false, true, true},
        {"always, handler keeps it", owAlways, Date, true, false, true},
        {"never", owNever, Date, false, false, false},
        {"date, existing newer", owDate, EncodeDate(2030, 1, 1), false, false, false},
        {"date, existing older", owDate, EncodeDate(2001, 1, 1), false, true, true},
        {"date, same time", owDate, Date, false, false, false},
        {"ask", owAsk, Date, false, true, true},
        {"version, existing has none", owVersion, Date, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string target = Out + "\\a.txt";
        WriteBytes(target, "old");
        // Set after the content, because writing the file would change its date.
        SetLastWriteDate(target, c.ExistingDate);
        bool fired = false;
        Archive.OnReplace = [&](TZqilCompress* sender, const TlzhFileStats&) {
            fired = true;
            sender->SetSkipFile(c.SkipInReplace);
        };
        Archive.SetOverwrite(c.Rule);
        RecordStatus();
        Extract({Folder + "a.txt"});
        EXPECT_EQ(ReadBytes(target), c.Replaced ? "new content" : "old");
        EXPECT_EQ(fired, c.ReplaceFired);
        // A file that is kept by the rule or by the handler still ends with a Done record.
        EXPECT_TRUE(Status().back().Done);
        EXPECT_EQ(Entries(Out), std::vector<std::string>{"a.txt"});
    }
}

TEST_F(ZqilCompressTest, TargetThatCannotBeReplaced) {
    Write("files.1", {File("a.txt", "A", Date), File("b.txt", "B", Date)});
    // A folder with the target's name cannot be replaced by a file, and it must come through
    // untouched and empty.
    CreateDirectoryA((Out + "\\b.txt").c_str(), nullptr);
    EXPECT_EQ(ExtractFails({Folder + "a.txt", Folder + "b.txt"}), "Cannot create the file " + Out + "\\b.txt");
    EXPECT_EQ(Entries(Out), (std::vector<std::string>{"a.txt", "b.txt\\"}));
    EXPECT_TRUE(Entries(Out + "\\b.txt").empty());
}

TEST_F(ZqilCompressTest, TargetHeldOpenIsRefusedBeforeInflating) {
    const std::string content = Text(20000, 5);
    Write("files.1", {File("a.txt", content, Date)});
    const std::string target = Out + "\\a.txt";
    WriteBytes(target, "old");
    RecordStatus();
    {
        // The open handle is what blocks the replacement. The inner braces close it before the
        // second attempt.
        TFileStream held(target, fmOpenRead | fmShareDenyNone);
        EXPECT_EQ(ExtractFails({Folder + "a.txt"}), "Cannot create the file " + target);
        EXPECT_TRUE(Status().empty()) << "the file was inflated before its target was found held";
    }
    ExpectOnlyOldTarget("a.txt", "old");

    // Released, the target is replaced, and the file's Done status comes once it is in place.
    std::vector<std::string> atDone;
    Archive.OnStatus = [&](TZqilCompress*, const TlzhFileStats& stats) {
        if (stats.Done)
            atDone.push_back(ReadBytes(target));
    };
    Extract({Folder + "a.txt"});
    ASSERT_EQ(atDone.size(), 1u);
    EXPECT_TRUE(atDone[0] == content);
    EXPECT_EQ(Entries(Out), std::vector<std::string>{"a.txt"});
}

TEST_F(ZqilCompressTest, OperationsFromItsOwnHandlersAreRefused) {
    const std::string a = Text(10000, 1), b = Text(10000, 2);
    Write("files.1", {File("a.txt", a, Date), File("b.txt", b, Date)});
    const std::string busy = "TZqilCompress cannot start another operation from within its extraction";
    std::vector<std::string> refused;
    Archive.OnStatus = [&](TZqilCompress* sender, const TlzhFileStats&) {
        // The refusal is raised inside the handler and caught there by MessageOf, so the outer run
        // does not see it and can finish both files.
        refused.push_back(MessageOf([sender] { sender->Extract(); }));
        refused.push_back(MessageOf([sender] { sender->ReadHeaders(); }));
    };
    Extract({Folder + "a.txt", Folder + "b.txt"});
    EXPECT_EQ(ReadBytes(Out + "\\a.txt"), a);
    EXPECT_EQ(ReadBytes(Out + "\\b.txt"), b);
    ASSERT_FALSE(refused.empty());
    // The refusals are compared with as many copies of the busy text, which checks them all
    // without fixing how many status events there are.
    EXPECT_EQ(refused, std::vector<std::string>(refused.size(), busy));
    EXPECT_FALSE(Archive.Abort());

    // Left to pass, the refusal ends the run as any error of a handler does.
    Archive.OnStatus = [](TZqilCompress* sender, const TlzhFileStats&) { sender->Extract(); };
    EXPECT_EQ(ExtractFails({Folder + "a.txt"}), busy);
    EXPECT_TRUE(Archive.Abort());
    // The handler would refuse the next run too. That run also clears the abort flag left by the
    // failed one.
    Archive.OnStatus = nullptr;
    Extract({Folder + "b.txt"});
    EXPECT_FALSE(Archive.Abort());
}

TEST_F(ZqilCompressTest, StoredNamesLandDirectlyInTheExtractDirectory) {
    // Both kinds of slash separate folders, and ".." parts are dropped with the rest, so
    // "a/../../escape.txt" becomes escape.txt in the out folder.
    Write("files.1", {Stored("a/../../escape.txt", "E", Date), Stored("C:\\x\\sub/dir/slash.txt", "S", Date),
                      File("c.txt", "C", Date)});
    Archive.OnBeforeExtracting = [](TZqilCompress* sender, const TlzhFileStats& stats) {
        if (stats.StoredPath == Folder + "c.txt")
            sender->SetTargetFileName("sub/../../renamed.txt");
    };
    Extract({"a/../../escape.txt", "C:\\x\\sub/dir/slash.txt", Folder + "c.txt"});
    EXPECT_EQ(Entries(Out), (std::vector<std::string>{"escape.txt", "renamed.txt", "slash.txt"}));
    // The scratch folder is the parent of the out folder, so a name that climbed out would show up
    // here.
    EXPECT_EQ(Entries(Scratch.Path()), (std::vector<std::string>{"files.1", "out\\"}));
}

TEST_F(ZqilCompressTest, NamesThatNameNoFileAreRefusedBeforeAnythingIsOpened) {
    // These look like device names but are ordinary files: the numbered devices run from 1 to 9,
    // and a device name counts only when it is the whole part before the first dot.
    const std::string sound[] = {"com10.txt", "auxiliary.txt", "con_x", "lpt0.txt", "nul-x", "name."};
    // Each names the folder, its parent, a device, or (with its NUL) another file.
    const std::string refused[] = {"",         ".",        "..",          ".. ",     ". .",      "aux.txt",
                                   "CON",      "nul.",     "Com1 .log",   "lpt9.txt.bak", "PRN  ", "aux...",
                                   std::string("ok.txt\0x", 8)};
    std::vector<TArchiveFile> files;
    for (const std::string& name : sound)
        files.push_back(File(name, name, Date));
    // The last refused name is built with its length of 8, because a plain literal would end at
    // the NUL and become the harmless ok.txt.
    for (const std::string& name : refused)
        files.push_back(File(name, name, Date));
    Write("files.1", files);
    std::vector<std::string> entries;
    for (const std::string& name : sound)
        entries.push_back(Folder + name);
    // This run also loads the headers, which the refused names need after the archive has been
    // deleted.
    Extract(entries);
    EXPECT_EQ(Entries(Out).size(), std::size(sound));

    DeleteFileA(ArchivePath.c_str()); // opening the archive now fails
    Archive.SetOverwrite(owVersion);  // which would read an existing target's version
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        // With the archive gone, a name checked too late would give an error about opening the
        // file instead of this one.
        EXPECT_EQ(ExtractFails({Folder + name}), "Cannot create the file " + Out + "\\" + name);
    }
    EXPECT_EQ(Entries(Out).size(), std::size(sound));
}

TEST_F(ZqilCompressTest, DataPositionsOutsideTheArchiveAreCorrupt) {
    // Before this archive lies another of the same layout, whose data reads as sound.
    const std::vector<TArchiveFile> files = {File("a.txt", "alpha", Date)};
    WriteArchive(Scratch / "inner.1", files, {});
    TArchiveLayout layout;
    layout.Prefix = ReadBytes(Scratch / "inner.1");
    // Moving both positions back by this length leads to the same data in the copy in front, so
    // the content alone would not reveal the damage. The range has to be checked against the
    // archive's start.
    const Integer behind = Integer(layout.Prefix.size());
    // The archive holds one file and nothing follows it, so its LastBytePos is the last byte there
    // is. One more is already outside.
    const struct {
        const char* Name;
        std::function<void(TFileHeaderRec&)> Damage;
    } cases[] = {
        {"data before the archive", [&](TFileHeaderRec& h) { h.DataPos -= behind, h.LastBytePos -= behind; }},
        {"data past the end", [&](TFileHeaderRec& h) { h.DataPos = h.LastBytePos + 1; }},
        {"data far past the end", [&](TFileHeaderRec& h) { h.DataPos = 0x7FFFFFFF; }},
        {"data before the file", [&](TFileHeaderRec& h) { h.DataPos = -behind - 1; }},
        {"last byte before the archive", [&](TFileHeaderRec& h) { h.LastBytePos = -1; }},
        {"last byte past the end", [&](TFileHeaderRec& h) { h.LastBytePos += 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write("setup.exe", files, layout);
        Archive.SetOffset(behind);
        // The header's place in the file is the prefix length plus 5, as PatchHeader counts from
        // the start of the file.
        PatchHeader(ArchivePath, behind + 5, c.Damage);
        EXPECT_EQ(ExtractFails({Folder + "a.txt"}),
                  "Could not read the file headers for the compressed file. The Archive file could possible be corrupt");
        EXPECT_TRUE(Entries(Out).empty());
    }
}

TEST(ArchiveWriter, RefusesABlankStoredPath) {
    TScratchFolder scratch;
    for (const char* path : {"", "   ", "\t\r\n"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(MessageOf([&] { WriteArchive(scratch / "blank.1", {Stored(path, "x")}, {}); }),
                  "Cannot write the archive: a stored path is blank");
        // The path is checked before the output is created, so not even an empty archive is left.
        EXPECT_TRUE(Entries(scratch.Path()).empty());
    }
}

TEST_F(ZqilCompressTest, UndecidableOverwriteEndsTheRun) {
    Write("files.1", {File("a.txt", "new content", Date)});
    WriteBytes(Out + "\\a.txt", "old");
    // The exclusive handle keeps the component from reading the target's date, so the rule cannot
    // decide. It stays open until the test ends.
    TFileStream locked(Out + "\\a.txt", fmOpenRead | fmShareExclusive);
    Archive.SetOverwrite(owDate);
    EXPECT_EQ(ExtractFails({Folder + "a.txt"}), "Error comparing file versions in TZqilCompress");
    EXPECT_TRUE(Archive.Abort());
}

TEST_F(ZqilCompressTest, DateBefore1980WritesTheFileThenFails) {
    const std::string content = Text(10000, 9);
    Write("files.1", {File("old.txt", content, EncodeDate(1975, 5, 1))});
    // DOS file dates start in 1980. The date is set after the content is in place, so the complete
    // file stays although the run ends with an error.
    EXPECT_EQ(ExtractFails({Folder + "old.txt"}), "Cannot set the date of the file just extracted.");
    EXPECT_EQ(ReadBytes(Out + "\\old.txt"), content);
    EXPECT_EQ(Entries(Out), std::vector<std::string>{"old.txt"});
    EXPECT_TRUE(Archive.Abort());
}

TEST_F(ZqilCompressTest, AbortFromOnStatusKeepsTheOldTarget) {
    Write("files.1", {File("a.txt", Text(40000, 1), Date), File("b.txt", "B", Date)});
    WriteBytes(Out + "\\a.txt", "old");
    std::vector<Integer> written;
    Archive.OnStatus = [&](TZqilCompress* sender, const TlzhFileStats& stats) {
        written.push_back(stats.FileBytesDone);
        // The flag is set during the first block. The run stops without raising, fires OnAborted
        // once and does not begin b.txt.
        sender->SetAbort(true);
    };
    Integer aborted = 0;
    Archive.OnAborted = [&](TObject* sender) {
        EXPECT_EQ(sender, &Archive);
        ++aborted;
    };
    Extract({Folder + "a.txt", Folder + "b.txt"});
    EXPECT_EQ(written, std::vector<Integer>{4096}) << "the next block is inflated but not written";
    EXPECT_EQ(aborted, 1);
    EXPECT_TRUE(Archive.Abort());
    EXPECT_EQ(Archive.FilesToProcess()->Count(), 0);
    ExpectOnlyOldTarget("a.txt", "old");
}

TEST_F(ZqilCompressTest, SilentAbortFromAHandlerReturnsQuietly) {
    Write("files.1", {File("a.txt", "A", Date)});
    // This calls the run time's silent exception, not the component's Abort flag. Extract swallows
    // it, and the flag stays false, unlike after a real error.
    Archive.OnBeforeExtracting = [](TZqilCompress*, const TlzhFileStats&) { Abort(); };
    Extract({Folder + "a.txt"});
    EXPECT_FALSE(Archive.Abort());
    EXPECT_TRUE(Entries(Out).empty());
}

TEST_F(ZqilCompressTest, DamagedDataKeepsTheOldTarget) {
    const std::vector<TArchiveFile> files = {File("a.txt", Text(200000, 1), Date), File("b.txt", "B", Date)};
    // A positive value counts from the start of the data, a negative one from behind its end: 1 is
    // the second header byte, and -1 is LastBytePos itself, the last byte of the checksum.
    const std::pair<const char*, Integer> damages[] = {{"zlib header", 1}, {"checksum", -1}};
    for (const auto& [name, at] : damages) {
        SCOPED_TRACE(name);
        Write("files.1", files);
        std::string bytes = ReadBytes(ArchivePath);
        bytes[size_t(at > 0 ? Headers[0].DataPos + at : Headers[0].LastBytePos + 1 + at)] ^= 0x5A;
        WriteBytes(ArchivePath, bytes);
        WriteBytes(Out + "\\a.txt", "old");
        try {
            Extract({Folder + "a.txt", Folder + "b.txt"});
            ADD_FAILURE() << "damaged data extracted";
        } catch (const EZqilCompress& e) {
            ADD_FAILURE() << "an archive error instead of the inflate error: " << e.Message();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "error");
        }
        EXPECT_TRUE(Archive.Abort());
        ExpectOnlyOldTarget("a.txt", "old");
    }
}

TEST_F(ZqilCompressTest, SizeMismatchStopsWritingAndKeepsTheOldTarget) {
    Write("files.1", {File("a.txt", Text(100000, 1), Date)});
    // The stream still inflates to 100,000 bytes, but the header promises 5000. Writing must stop
    // at the promised size instead of filling the disk first.
    PatchHeader(ArchivePath, 5, [](TFileHeaderRec& h) { h.UncompressedSize = 5000; });
    WriteBytes(Out + "\\a.txt", "old");
    RecordStatus();
    EXPECT_EQ(ExtractFails({Folder + "a.txt"}),
              "The decompressed file's size does not match with the actual size of the file.  The file is " + Folder +
                  "a.txt");
    for (const TlzhFileStats& stats : Status())
        EXPECT_LE(stats.FileBytesDone, 5000);
    ExpectOnlyOldTarget("a.txt", "old");
}

TEST_F(ZqilCompressTest, StreamMustEndAtItsLastByte) {
    // Each damage leaves the file's size as recorded; only the stream's end shows it.
    const std::string content = Text(30000, 2);
    const struct {
        const char* Name;
        // The last four bytes of a zlib stream are its checksum, so -4 removes it whole and -1
        // leaves it one byte short.
        Integer LastByteShift; // from the stream's real last byte; INT_MAX: the archive's last byte
    } damages[] = {{"checksum missing", -4}, {"last checksum byte missing", -1}, {"stream ends early", INT_MAX}};
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.Name);
        // The second file supplies the extra bytes for the third case: with the archive's last
        // byte as the end, its header and data seem to belong to the first stream.
        Write("files.1", {File("a.txt", content, Date), File("b.txt", "B", Date)});
        const Integer end = Integer(ReadBytes(ArchivePath).size()) - 1;
        PatchHeader(ArchivePath, 5, [&](TFileHeaderRec& h) {
            h.LastBytePos = damage.LastByteShift == INT_MAX ? end : h.LastBytePos + damage.LastByteShift;
        });
        WriteBytes(Out + "\\a.txt", "old");
        EXPECT_EQ(ExtractFails({Folder + "a.txt"}),
                  "The decompressed file's size does not match with the actual size of the file.  The file is " +
                      Folder + "a.txt");
        ExpectOnlyOldTarget("a.txt", "old");
    }
}

TEST_F(ZqilCompressTest, PresetDictionaryStreamDoesNotSpin) {
    const std::string content = Text(3000, 3), dictionary = Text(500, 4);
    z_stream z{};
    deflateInit(&z, 9);
    // The dictionary must be set before the first deflate call. Inflating then stops with a
    // request for it and makes no progress, so a loop that waits for more output would not end.
    deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()), uInt(dictionary.size()));
    // The bound is large enough for the whole stream, so a single call with Z_FINISH reaches the
    // end.
    std::string stream(deflateBound(&z, uLong(content.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    z.avail_in = uInt(content.size());
    z.next_out = reinterpret_cast<Bytef*>(stream.data());
    z.avail_out = uInt(stream.size());
    ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    stream.resize(z.total_out);
    deflateEnd(&z);
    TArchiveFile file = File("a.txt", content, Date);
    // The prepared stream is stored in place of one that the writer would make from the content.
    file.Stream = stream;
    Write("files.1", {file});
    WriteBytes(Out + "\\a.txt", "old");
    EXPECT_EQ(ExtractFails({Folder + "a.txt"}),
              "The decompressed file's size does not match with the actual size of the file.  The file is " + Folder +
                  "a.txt");
    ExpectOnlyOldTarget("a.txt", "old");
}

TEST_F(ZqilCompressTest, ShortWriteOnASmallDisk) {
    const TSmallDisk disk = SmallDisk();
    // The test needs a disk that really fills up, and it is skipped where none is available.
    if (disk.Folder.empty())
        GTEST_SKIP() << disk.Missing;
    const std::string& dir = disk.Folder;

    Write("files.1", {File("big.bin", Noise(200'000, 3), Date)});
    Archive.SetExtractDirectory(dir);
    const std::string target = dir + "\\big.bin";
    WriteBytes(target, "old");
    // The small disk may hold other entries, so the listing is compared with this one rather than
    // with a fixed list.
    const std::vector<std::string> before = Entries(dir);

    // Without a handler the full disk raises its own exception type.
    EXPECT_EQ(MessageOf<EzcDiskFull>([&] { Extract({Folder + "big.bin"}); }), "The disk is full");
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(Entries(dir), before);

    Integer full = 0;
    Archive.OnFullDisk = [&](TObject* sender) {
        EXPECT_EQ(sender, &Archive);
        ++full;
    };
    // With a handler the full disk is reported through the event instead, and the run then fails
    // because the file is incomplete. The old target survives both ways.
    EXPECT_EQ(ExtractFails({Folder + "big.bin"}),
              "The decompressed file's size does not match with the actual size of the file.  The file is " + Folder +
                  "big.bin");
    EXPECT_GT(full, 0);
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(Entries(dir), before);
    // This folder is not a scratch folder, so the test removes its own file.
    DeleteFileA(target.c_str());
}

TEST_F(ZqilCompressTest, SamplePayloadArchiveListsAndExtracts) {
    // The build's sample payload, two folders above this test's working folder.
    const std::string payload = "..\\..\\samples\\payload\\files.1";
    if (GetFileAttributesA(payload.c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "this build has no sample payload";
    Archive.AssignCompressedFile(payload);
    Archive.SetExtractDirectory(Out);
    std::vector<std::string> stored;
    Archive.OnListing = [&](TZqilCompress*, const TlzhFileStats& stats) { stored.push_back(stats.StoredPath); };
    Archive.List();
    ASSERT_FALSE(stored.empty());
    RecordStatus();
    Extract(stored);
    // The files go directly into one folder, so equal counts also mean that no two stored names
    // ended in the same target.
    EXPECT_EQ(Entries(Out).size(), stored.size());
    // The listing supplied the entries, so the whole archive is extracted and the total reaches
    // 100.
    EXPECT_EQ(Status().back().TotalPercent, 100);
}
