/*
 * Lists and extracts the files of a zlib-compressed archive that may span several volumes. The
 * headers are loaded first, by following their chain; each requested name then has its target name
 * and the overwrite question settled before its data is inflated. The output is moved into place
 * only after its size and the end of its stream agree with the header. Progress travels in the one
 * FFileStats record given to the events. FExtracting stays set for the whole run, because event
 * handlers and message processing can call back into the component.
 */
#include "installer/cmp_TZqilCompress.h"

#include "installer/cmp_TVersion.h"
#include "installer/routines_Strings.h"
#include "platform/rtl/Abort.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FileTime.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ListError.h"
#include "platform/rtl/OnExit.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TargetFile.h"
#include "platform/vcl/Application.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Headers are read straight into TFileHeaderRec, so the layout of that record is the layout in the
// archive.
constexpr Integer HeaderSize = Integer(sizeof(TFileHeaderRec));
// Compressed input is read in pieces of up to 64 KB and output is written in blocks of up to 4 KB.
// The abort test and the progress report come once for each output block.
constexpr Integer InputSize = 65536;
constexpr Integer BlockSize = 4096;
constexpr Word ArchiveMode = fmOpenRead | fmShareDenyNone;

const char* const Busy = "TZqilCompress cannot start another operation from within its extraction";
const char* const HeaderCountError = "Could not read the file header count for the compressed file";
const char* const HeadersError =
    "Could not read the file headers for the compressed file. The Archive file could possible be corrupt";

std::string CannotOpen(const std::string& fileName) {
    return Format("Cannot open the compressed file %s", {fileName});
}

std::string CannotCreate(const std::string& targetPath) {
    return Format("Cannot create the file %s", {targetPath});
}

// The target file's failures in the archive's words.
template <class TAction>
auto AsArchiveError(const std::string& targetPath, TAction action) {
    // Only EFCreateError is reworded; other exceptions pass through unchanged. The action's result
    // is handed on, so the same wrapper serves for making the target and for moving it.
    try {
        return action();
    } catch (const EFCreateError&) {
        throw EZqilCompress(CannotCreate(targetPath));
    }
}

// The name part of a path: the text after the last backslash, slash or colon (Windows takes a
// slash for a backslash).
std::string NamePart(const std::string& path) {
    // Both "..\dir/a.txt" and "C:a.txt" give "a.txt". A path that ends in a separator gives an
    // empty name, which IsFileName refuses.
    const size_t cut = path.find_last_of("\\:/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 open the device in any folder, whatever
// extension, dots or blanks follow.
bool IsDeviceName(const std::string& name) {
    // Only the part before the first dot counts, without its trailing blanks, so "nul .tar.gz" is
    // tested as "nul". If that part is all blanks, npos + 1 wraps to 0 and the whole text is
    // erased.
    std::string base = name.substr(0, name.find('.'));
    base.erase(base.find_last_not_of(' ') + 1);
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (CompareText(base, device) == 0)
            return true;
    // Exactly one digit from 1 to 9 must follow, so COM0 and COM10 are ordinary names.
    return base.size() == 4 && (CompareText(base.substr(0, 3), "COM") == 0 || CompareText(base.substr(0, 3), "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

// True for a name that names a file of its own in its folder: not only dots and blanks (Windows
// drops trailing ones, so ".." and ". ." name the parent), no NUL (it would end the name early),
// no device.
bool IsFileName(const std::string& name) {
    const size_t last = name.find_last_not_of(". ");
    return last != std::string::npos && name.find('\0') == std::string::npos && !IsDeviceName(name);
}

std::string SizeMismatch(const TFileHeaderRec& header) {
    return Format("The decompressed file's size does not match with the actual size of the file.  The file is %s",
                  {header.StoredPath.Text()});
}

// Returning null is how an allocator tells zlib that memory ran out. Blocks from here must go back
// through ZFree, so the two are set together.
voidpf ZAlloc(voidpf, uInt items, uInt size) {
    return std::malloc(size_t(items) * size);
}

void ZFree(voidpf, voidpf block) {
    std::free(block);
}

} // namespace

// Halves go to the even number in the default rounding mode, so 1 of 8, which is 12.5, gives 12.
// The result must fit a Byte: 3 of 1 would be 300 and is held at 255. A whole of zero answers 0
// and is never divided by.
Byte RoundedPercent(double part, double whole) {
    if (whole == 0)
        return 0;
    const double percent = std::nearbyint(part / whole * 100);
    return percent < 0 ? 0 : percent > 255 ? 255 : Byte(percent);
}

// TFileHeader

bool TFileHeader::IsValid() const {
    return !Trim(FHeader.StoredPath.Text()).empty();
}

void TFileHeader::ReadFromStream(TStream& stream) {
    if (stream.Read(&FHeader, HeaderSize) != HeaderSize)
        throw EZqilCompress(HeadersError);
    // Set only after a complete record has arrived; a short read raises before this.
    FHeaderRead = true;
}

// Sets the values of one file and leaves the totals alone, so ResetStats can run once before a
// series of files.
void TFileHeader::FillFileStats(TlzhFileStats& stats) const {
    stats.StoredPath = FHeader.StoredPath.Text();
    stats.UncompressedSize = FHeader.UncompressedSize;
    stats.FileBytesDone = 0;
    stats.FilePercent = 0;
    stats.CompressedSize = FHeader.CompressedSize;
    stats.Done = false;
    // The compressed size as a share of the full size: 25 bytes for 100 gives 25, so a lower
    // figure means better compression.
    stats.CompressionRatio = RoundedPercent(FHeader.CompressedSize, FHeader.UncompressedSize);
    stats.Header = FHeader;
}

// TFileHeaders

TFileHeader* TFileHeaders::GetFileHeaders(Integer index) const {
    if (index < 0 || index > Count() - 1)
        throw EZqilCompress(Format("%d is an invalid TFileHeader index in TFileHeaders.GetFileHeaders", {index}));
    return FHeaderList[size_t(index)].get();
}

// The header is moved only after the test, so a refused one still belongs to the caller.
void TFileHeaders::Add(std::unique_ptr<TFileHeader>&& header) {
    if (!header->IsValid())
        throw EZqilCompress("Tried to add an invalid file header");
    FHeaderList.push_back(std::move(header));
}

// Ends the life of each header that GetFileHeaders has handed out a pointer to, which is why the
// headers must not be loaded again while one is being extracted.
void TFileHeaders::Clear() {
    while (!FHeaderList.empty())
        FHeaderList.pop_back();
}

// Only the text before the first semicolon is the stored path, so "a.txt;b" looks for "a.txt".
// Letter case is ignored, and the first of several equal paths is taken.
Integer TFileHeaders::IndexOfFile(const std::string& entry) const {
    const std::string storedPath = GetField(entry, 1, ";");
    for (Integer i = 0; i < Count(); ++i)
        if (CompareText(storedPath, FHeaderList[size_t(i)]->FHeader.StoredPath.Text()) == 0)
            return i;
    return -1;
}

void TFileHeaders::CalcTotals(TlzhFileStats& stats) const {
    Int64 compressed = 0, uncompressed = 0;
    for (const auto& header : FHeaderList) {
        compressed += header->FHeader.CompressedSize;
        uncompressed += header->FHeader.UncompressedSize;
    }
    stats.TotalCompressedSize = Integer(compressed);
    stats.TotalUncompressedSize = Integer(uncompressed);
}

void TFileHeaders::ResetStats(TlzhFileStats& stats) const {
    stats.TotalBytesDone = 0;
    stats.TotalPercent = 0;
    stats.Done = false;
    // The totals must be set before the ratio, which is worked out from them.
    CalcTotals(stats);
    stats.TotalRatio = RoundedPercent(stats.TotalCompressedSize, stats.TotalUncompressedSize);
}

// The archive starts at offset with a four-byte count and a one-byte volume flag, and the first
// header follows directly. Every later header is found through NextHeaderPos of the one before,
// counted from offset.
void TFileHeaders::LoadFromStream(TStream& stream, Integer offset) {
    Clear();
    const Int64 size = stream.Size();
    Integer count = 0;
    Byte multiVolume = 0;
    if (offset < 0 || offset > size)
        throw EZqilCompress(HeaderCountError);
    stream.SetPosition(offset);
    if (stream.Read(&count, 4) != 4 || stream.Read(&multiVolume, 1) != 1)
        throw EZqilCompress(HeaderCountError);
    FMultiVolume = multiVolume != 0;
    Int64 next = Int64(offset) + 5;
    // A chain may point back and repeat a header, but never holds more headers than the archive
    // has room for side by side: past that, a damaged count would keep it growing without end.
    const Int64 room = (size - next) / HeaderSize;
    for (Integer i = 0; i < count; ++i) {
        // Checked before the seek: a damaged count then ends at the stream's end at once.
        if (i >= room || next < offset || next > size - HeaderSize)
            throw EZqilCompress(HeadersError);
        stream.SetPosition(next);
        auto header = std::make_unique<TFileHeader>();
        header->ReadFromStream(stream);
        // With offset 1000 the first header is at 1005, and a NextHeaderPos of 300 puts the next
        // one at 1300. The last header's value is never followed, because the count ends the loop.
        next = Int64(offset) + header->FHeader.NextHeaderPos;
        Add(std::move(header));
    }
}

// TZqilCompress

TZqilCompress::TZqilCompress(TComponent* owner)
    : TComponent(owner), FFileHeaders(std::make_unique<TFileHeaders>()),
      FFilesToProcess(std::make_unique<TStringList>()) {}

TZqilCompress::~TZqilCompress() = default;

namespace {

constexpr const char* CompressionLevelNameList[] = {"colNone", "colFastest", "colDefault", "colMax"};
constexpr TEnumNames<routines_Compression::TCompressionLevel> CompressionLevelNames(CompressionLevelNameList);
constexpr const char* OverwriteNameList[] = {"owAlways", "owNever", "owVersion", "owDate", "owVersionDate", "owAsk"};
constexpr TEnumNames<TOverwriteType> OverwriteNames(OverwriteNameList);

} // namespace

void TZqilCompress::DefineProperties(TFiler& filer) {
    using routines_Compression::TCompressionLevel;
    TComponent::DefineProperties(filer);
    filer.DefineValue("Abort", FAbort, true);
    filer.DefineValue("CompressedFile", FCompressedFile, this, &TZqilCompress::AssignCompressedFile,
                      !FCompressedFile.empty());
    filer.DefineEnumeration("CompressionLevel", CompressionLevelNames, FCompressionLevel,
                            FCompressionLevel != TCompressionLevel::colMax);
    filer.DefineValue("ExtractDirectory", FExtractDirectory, !FExtractDirectory.empty());
    filer.DefineValue("Offset", FOffset, true);
    filer.DefineEnumeration("Overwrite", OverwriteNames, FOverwrite, true);
    filer.DefineEvent("OnAborted", OnAborted);
    filer.DefineEvent("OnFullDisk", OnFullDisk);
}

void TZqilCompress::AssignCompressedFile(const std::string& value) {
    if (CompareText(value, FCompressedFile) == 0)
        return;
    // Volumes of one archive differ only in their extension, so both names are compared with the
    // same one put in: going from "setup.1" to "setup.2" keeps the loaded headers, while "other.1"
    // makes them load again.
    if (FHeadersLoaded && CompareText(ChangeFileExt(value, ".1"), ChangeFileExt(FCompressedFile, ".1")) != 0)
        FHeadersLoaded = false;
    FCompressedFile = value;
}

void TZqilCompress::AssignFilesToProcess(TStrings* value) {
    // Blank lines are removed from the caller's own list before it is copied. Going backwards
    // keeps the indexes still to be visited unchanged by a deletion.
    for (Integer i = value->Count() - 1; i >= 0; --i)
        if (Trim(value->Strings(i)).empty())
            value->Delete(i);
    FFilesToProcess->Assign(value);
}

// An ID within range that no header carries answers 0, just as the ID of the first header does.
Integer TZqilCompress::FileIDIndex(Integer fileID) const {
    if (fileID < 0 || fileID >= Integer(FFileIDIndex.size()))
        ListIndexError(fileID);
    return FFileIDIndex[size_t(fileID)];
}

Integer TZqilCompress::GetFileCount() {
    // The headers are loaded on demand, except while FOperation is 1, when the count is that of
    // the headers in memory.
    if (!FHeadersLoaded && FOperation != 1)
        ReadHeaders();
    return FFileHeaders->Count();
}

// The guarded way in for callers: a reload during extraction would free the header FCurrentHeader
// points to. Extract calls LoadHeaders directly, since FExtracting is already set by then.
void TZqilCompress::ReadHeaders() {
    if (FExtracting)
        throw EZqilCompress(Busy);
    LoadHeaders();
}

void TZqilCompress::LoadHeaders() {
    std::unique_ptr<TStream> stream;
    if (!FileExists(FCompressedFile))
        throw EZqilCompress(CannotOpen(FCompressedFile));
    try {
        stream = OpenArchiveStream(FCompressedFile, ArchiveMode);
    } catch (const Exception&) {
        throw EZqilCompress(CannotOpen(FCompressedFile));
    }
    try {
        FFileIDIndex.fill(0);
        FFileHeaders->LoadFromStream(*stream, FOffset);
        for (Integer i = 0; i < FFileHeaders->Count(); ++i) {
            // Of several headers with one ID the last is kept. An ID outside the array is left out
            // of the index, but its file can still be found by name.
            const Integer id = FFileHeaders->GetFileHeaders(i)->FHeader.FileID;
            if (id >= 0 && id < Integer(FFileIDIndex.size()))
                FFileIDIndex[size_t(id)] = i;
        }
        FHeadersLoaded = true;
    } catch (const Exception&) {
        throw EZqilCompress(HeadersError);
    }
}

void TZqilCompress::List() {
    if (!FHeadersLoaded)
        ReadHeaders();
    // Done once before the loop, since FillFileStats does not touch the totals; the same record is
    // then refilled for each header.
    FFileHeaders->ResetStats(FFileStats);
    for (Integer i = 0; i < GetFileCount(); ++i) {
        FFileHeaders->GetFileHeaders(i)->FillFileStats(FFileStats);
        if (OnListing)
            OnListing(this, FFileStats);
    }
}

// Once a handler returns, the extraction goes on. To stop it the handler can set the abort flag,
// which is tested with each block; otherwise the missing bytes show up in the size check of
// ExtractCurrentFile.
void TZqilCompress::DoFullDisk() {
    if (OnFullDisk) {
        OnFullDisk(this);
        return;
    }
    throw EzcDiskFull();
}

std::unique_ptr<TStream> TZqilCompress::OpenArchiveStream(const std::string& fileName, Word mode) {
    return std::make_unique<TFileStream>(fileName, mode);
}

std::unique_ptr<TStream> TZqilCompress::TargetStream(THandle handle) {
    return std::make_unique<THandleStream>(handle);
}

// Works through FFilesToProcess in order, and the first failure ends the run; files finished
// before it stay. Once a run has begun, the list and the target name are cleared however it ends,
// so the next run needs its list filled again.
void TZqilCompress::Extract() {
    // Checked before any field changes: the running extraction goes on undisturbed.
    if (FExtracting)
        throw EZqilCompress(Busy);
    FExtracting = true;
    TOnExit done([this] { FExtracting = false; });
    // An abort asked for before the start is dropped here; only one made during the run counts.
    FAbort = false;
    FOperation = 2;
    FOutputStream.reset();
    FArchiveStream.reset();
    const auto endRun = [this] {
        FFilesToProcess->Clear();
        FTargetFileName.clear();
    };
    try {
        if (!FHeadersLoaded)
            LoadHeaders();
        FCurrentDisk = 0;
        FFileHeaders->ResetStats(FFileStats);
        FFileHeaders->CalcTotals(FFileStats);
        const Integer count = FFilesToProcess->Count();
        for (Integer i = 0; i < count; ++i)
            ExtractEntry(FFilesToProcess->Strings(i));
    } catch (const EzcAborted&) {
        endRun();
        // FExtracting is still set here, so a handler cannot start the next extraction from this
        // event.
        if (OnAborted)
            OnAborted(this);
        return;
    } catch (const EAbort&) {
        // EAbort ends the run quietly, with neither an event nor an exception for the caller.
        endRun();
        return;
    } catch (...) {
        endRun();
        // Stays set after the exception has left, until the next Extract clears it.
        FAbort = true;
        throw;
    }
    endRun();
}

// Cuts the name down to its last part, whether it came from the archive or from a handler, so that
// the file lands directly in FExtractDirectory: "..\..\x.dll" becomes "x.dll". The shortened name
// is written back to FTargetFileName.
std::string TZqilCompress::TargetPath() {
    FTargetFileName = NamePart(FTargetFileName);
    const std::string targetPath = IncludeBackslash(FExtractDirectory) + FTargetFileName;
    if (!IsFileName(FTargetFileName))
        throw EZqilCompress(CannotCreate(targetPath));
    return targetPath;
}

void TZqilCompress::ExtractEntry(const std::string& entry) {
    // Reset for every entry, so a skip asked for during one file does not carry over to the next.
    FSkipFile = false;
    const Integer index = FFileHeaders->IndexOfFile(entry);
    if (index == -1)
        throw EZqilCompress(
            Format("The file <%s> was not found in the archive <%s>", {entry, FCompressedFile}));
    FCurrentHeader = FFileHeaders->GetFileHeaders(index);
    FCurrentHeader->FillFileStats(FFileStats);
    const TFileHeaderRec& header = FCurrentHeader->FHeader;
    // The name is cleared after each entry, so one set before Extract serves the first entry only;
    // the others start from their stored path.
    if (Trim(FTargetFileName).empty())
        FTargetFileName = NamePart(header.StoredPath.Text());
    if (OnBeforeExtracting)
        OnBeforeExtracting(this, FFileStats);
    // Worked out after OnBeforeExtracting, so that a name changed by the handler is used.
    std::string targetPath = TargetPath();
    bool keepExisting = false;
    if (FileExists(targetPath)) {
        const Byte answer =
            TVersionResource::CheckOverwrite(header.FileVersion.Text(), targetPath, header.FileDate, OverwriteMode());
        if (answer == 0)
            throw EZqilCompress("Error comparing file versions in TZqilCompress");
        // Answers 1, same, and 3, keep, leave the existing file alone. Answers 2, replace, and 4,
        // ask, go on to OnReplace; without a handler both lead to extraction.
        keepExisting = answer == 1 || answer == 3;
        if (!keepExisting && OnReplace) {
            OnReplace(this, FFileStats);
            // The handler may have chosen another name, so the path is built and checked again.
            targetPath = TargetPath();
        }
    }
    if (keepExisting || FSkipFile) {
        // A file that is kept or skipped still reports once as done, with FileBytesDone at 0.
        FFileStats.Done = true;
        if (OnStatus)
            OnStatus(this, FFileStats);
    } else {
        ExtractCurrentFile(targetPath);
    }
    FTargetFileName.clear();
}

void TZqilCompress::ExtractCurrentFile(const std::string& targetPath) {
    const TFileHeaderRec& header = FCurrentHeader->FHeader;
    TOnExit closeArchive([this] { FArchiveStream.reset(); });
    OpenDiskFile(FArchiveStream, header.FirstVolume == 0 ? 1 : header.FirstVolume, FCompressedFile, ArchiveMode);
    // Keeps the recorded number, even a 0 that was opened as volume 1, because it is compared with
    // LastVolume: first 0 and last 0 count as one volume.
    FCurrentDisk = header.FirstVolume;
    ForceDirectories(ExcludeBackslash(ExtractFilePath(targetPath)));
    // A target that cannot be replaced is found here, before anything is inflated.
    const auto target = AsArchiveError(targetPath, [&] { return std::make_unique<TTargetFile>(targetPath); });
    // Declared after target so that it runs before target is destroyed: the stream uses the
    // target's handle.
    TOnExit closeOutput([this] { FOutputStream.reset(); });
    FOutputStream = TargetStream(target->Stream().Handle());
    // DataPos counts from the start of the archive, not of the file that holds it: FOffset 1000
    // and DataPos 350 give 1350.
    const Int64 dataPos = Int64(FOffset) + header.DataPos;
    if (header.DataPos < 0 || dataPos >= FArchiveStream->Size())
        throw EZqilCompress(HeadersError);
    FArchiveStream->SetPosition(dataPos);
    // The two tests cover both sides: the answer here is about the compressed data, and the size
    // is about what was written.
    const bool ended = InflateCurrentFile();
    if (!ended || FOutputStream->Size() != header.UncompressedSize)
        throw EZqilCompress(SizeMismatch(header));
    // A date outside 1980 to 2107 has no DOS form, and so cannot be set.
    const bool dated = FileSetDate(target->Stream().Handle(), DateTimeToFileDate(header.FileDate));
    FOutputStream.reset();
    AsArchiveError(targetPath, [&] { target->MoveIntoPlace(); });
    FFileStats.Done = true;
    if (OnStatus)
        OnStatus(this, FFileStats);
    // Raised last, when the file is already in place and reported as done; it still ends the run
    // for the entries that follow.
    if (!dated)
        throw EZqilCompress("Cannot set the date of the file just extracted.");
}

// The recorded last byte must lie in the last volume, at or after the archive's start.
void TZqilCompress::CheckLastByte() {
    const TFileHeaderRec& header = FCurrentHeader->FHeader;
    if (FCurrentDisk == header.LastVolume &&
        (header.LastBytePos < 0 || Int64(FOffset) + header.LastBytePos >= FArchiveStream->Size()))
        throw EZqilCompress(HeadersError);
}

// Inflates one file block by block across its volumes and answers whether the stream ended exactly
// at the recorded last byte. The zlib state lives through a change of volume, so the data may be
// split at any byte.
bool TZqilCompress::InflateCurrentFile() {
    const TFileHeaderRec& header = FCurrentHeader->FHeader;
    z_stream z{};
    z.zalloc = ZAlloc;
    z.zfree = ZFree;
    if (inflateInit(&z) < 0)
        throw Exception("error");
    TOnExit endInflate([&z] { inflateEnd(&z); });
    std::vector<Byte> input(InputSize), output(BlockSize);
    // The position of the last byte itself within the last volume, not of the byte after it.
    const Int64 lastByte = Int64(header.LastBytePos) + FOffset;
    // Volumes 2 to 4 give 3. A last volume before the first gives zero or less; the loop is then
    // skipped and the answer is false.
    Integer volumes = header.LastVolume - FCurrentDisk + 1;
    if (volumes > 0)
        CheckLastByte();
    int result = Z_OK;
    while (volumes > 0 && result != Z_STREAM_END) {
        z.next_out = output.data();
        z.avail_out = BlockSize;
        // A stream that wants a preset dictionary takes no more input: the file's data ends there.
        bool stalled = false;
        while (z.avail_out > 0 && result != Z_STREAM_END) {
            if (z.avail_in == 0) {
                Int64 wanted = InputSize;
                // In the last volume the input stops at the recorded last byte, so what follows it
                // is not given to inflate: at position 900 with the last byte at 999, 100 bytes
                // are wanted, and at 1000 none.
                if (FCurrentDisk == header.LastVolume) {
                    const Int64 position = FArchiveStream->Position();
                    wanted = position > lastByte ? 0 : std::min<Int64>(InputSize, lastByte - position + 1);
                }
                const Integer got = wanted > 0 ? FArchiveStream->Read(input.data(), Integer(wanted)) : 0;
                if (got <= 0)
                    break;
                z.next_in = input.data();
                z.avail_in = uInt(got);
            }
            // Remembered to notice a call that neither takes input nor gives output, which would
            // otherwise repeat forever.
            const uInt inBefore = z.avail_in, outBefore = z.avail_out;
            result = inflate(&z, Z_NO_FLUSH);
            // Only negative results are errors; Z_NEED_DICT is positive and is caught by the test
            // for no progress below.
            if (result < 0)
                throw Exception("error");
            if (z.avail_in == inBefore && z.avail_out == outBefore) {
                stalled = true;
                break;
            }
        }
        if (FAbort)
            throw EzcAborted();
        // Lets the application handle its messages between blocks; an abort set by one of them is
        // seen at the next block.
        Application->ProcessMessages();
        const Integer size = BlockSize - Integer(z.avail_out);
        if (size > 0) {
            // A damaged header must not let the output grow past the size it records.
            if (Int64(FFileStats.FileBytesDone) + size > header.UncompressedSize)
                throw EZqilCompress(SizeMismatch(header));
            const Integer written = FOutputStream->Write(output.data(), size);
            if (written < size)
                DoFullDisk();
            ReportBlock(written);
        } else if (!stalled && result != Z_STREAM_END) {
            // No output and no stall means that this volume's input is used up. Output made just
            // before that was written in the previous pass, so nothing is lost by changing volume
            // here.
            if (FCurrentDisk < header.LastVolume) {
                ++FCurrentDisk;
                OpenDiskFile(FArchiveStream, FCurrentDisk, FCompressedFile, ArchiveMode);
                // A continued file goes on at the very first byte of the next volume, so FOffset
                // is not added.
                FArchiveStream->SetPosition(0);
                CheckLastByte();
            }
            // Also counted down when the last volume runs dry, so a stream cut short ends the loop
            // and does not wait for more input.
            --volumes;
        }
        if (stalled)
            break;
    }
    // The stream's end checks its Adler-32; input left over means it ended before its last byte.
    return result == Z_STREAM_END && z.avail_in == 0 && FCurrentDisk == header.LastVolume &&
           FArchiveStream->Position() > lastByte;
}

// Takes the bytes really written, not the size of the block. The percentages are worked out afresh
// from the sums, so rounding does not add up: 4096 of 8192 gives 50.
void TZqilCompress::ReportBlock(Integer written) {
    FFileStats.FileBytesDone += written;
    FFileStats.TotalBytesDone += written;
    FFileStats.FilePercent = RoundedPercent(FFileStats.FileBytesDone, FFileStats.UncompressedSize);
    FFileStats.TotalPercent = RoundedPercent(FFileStats.TotalBytesDone, FFileStats.TotalUncompressedSize);
    if (OnStatus)
        OnStatus(this, FFileStats);
}

// Opens one volume and asks for it through OnNewDisk when it is not there, up to four times. The
// name is changed in place, and callers pass FCompressedFile, so a folder chosen once is also
// tried for the volumes that follow.
void TZqilCompress::OpenDiskFile(std::unique_ptr<TStream>& stream, Integer diskNumber, std::string& fileName,
                                 Word mode) {
    bool found = false;
    for (Integer attempts = 0; !found && attempts < 4; ++attempts) {
        // The previous volume is closed before the next is asked for, so a removable disk can be
        // changed.
        stream.reset();
        // In a single-volume archive the name keeps its extension, and the number serves only the
        // event and the message.
        if (FFileHeaders->FMultiVolume)
            fileName = ChangeFileExt(fileName, VolumeExtension(diskNumber));
        found = FileExists(fileName);
        if (!found) {
            if (!OnNewDisk)
                throw EZqilCompress(Format("Could not open the correct disk file %d", {diskNumber}));
            std::string folder = ExcludeBackslash(ExtractFilePath(fileName));
            OnNewDisk(this, diskNumber, folder);
            // Only the folder comes from the handler: with "D:\parts" chosen, "A:\setup.2" becomes
            // "D:\parts\setup.2".
            fileName = IncludeBackslash(folder) + ExtractFileName(fileName);
            found = FileExists(fileName);
        }
        if (found) {
            try {
                stream = OpenArchiveStream(fileName, mode);
            } catch (const Exception&) {
                // A file that exists but cannot be opened ends the search at once; only an absent
                // file is asked for again.
                throw EZqilCompress(CannotOpen(fileName));
            }
        }
    }
    if (!found)
        throw EZqilCompress(CannotOpen(fileName));
}
