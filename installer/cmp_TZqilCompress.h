// The archive component: reads the header chain of an archive, lists its files and extracts
// them, over several volumes. An archive is a header count, a volume flag, then chained
// 176-byte file headers, each file's content one zlib stream.
#pragma once

#include "installer/exceptions_Zenquil.h"
#include "installer/routines_Compression.h"
#include "installer/types_Zenquil.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#pragma pack(push, 1)

// A length byte, then Capacity bytes; the bytes past the length are ignored on reading.
template <size_t Capacity>
struct TShortString {
    Byte Length;
    char Chars[Capacity];

    // A length byte beyond the capacity is cut at the capacity.
    std::string Text() const { return std::string(Chars, Length <= Capacity ? Length : Capacity); }
    // Longer texts are cut at the capacity; the rest of the field is zeroed.
    void Assign(const std::string& text);
};

struct TFileHeaderRec {
    Integer Reserved1;
    Integer Reserved2;
    TDateTime FileDate;
    Byte LastVolume;
    Byte Padding1[3];
    Integer LastBytePos;
    TShortString<103> StoredPath;
    Integer NextHeaderPos;
    Integer UncompressedSize;
    Integer DataPos;
    Integer CompressedSize;
    Byte FirstVolume;
    Byte Padding2[3];
    Integer FileID;
    TShortString<23> FileVersion;
};

#pragma pack(pop)

static_assert(sizeof(TFileHeaderRec) == 176);
static_assert(offsetof(TFileHeaderRec, FileDate) == 8 && offsetof(TFileHeaderRec, LastVolume) == 16 &&
              offsetof(TFileHeaderRec, LastBytePos) == 20 && offsetof(TFileHeaderRec, StoredPath) == 24 &&
              offsetof(TFileHeaderRec, NextHeaderPos) == 128 && offsetof(TFileHeaderRec, UncompressedSize) == 132 &&
              offsetof(TFileHeaderRec, DataPos) == 136 && offsetof(TFileHeaderRec, CompressedSize) == 140 &&
              offsetof(TFileHeaderRec, FirstVolume) == 144 && offsetof(TFileHeaderRec, FileID) == 148 &&
              offsetof(TFileHeaderRec, FileVersion) == 152);

template <size_t Capacity>
void TShortString<Capacity>::Assign(const std::string& text) {
    Length = Byte(text.size() < Capacity ? text.size() : Capacity);
    for (size_t i = 0; i < Capacity; ++i)
        Chars[i] = i < Length ? text[i] : '\0';
}

// The progress record handed to the archive component's events.
struct TlzhFileStats {
    Byte FilePercent = 0;
    Integer FileBytesDone = 0;
    std::string StoredPath;
    Integer CompressedSize = 0;
    Byte CompressionRatio = 0;
    Integer UncompressedSize = 0;
    TFileHeaderRec Header{};
    bool Done = false;
    Byte TotalPercent = 0;
    Integer TotalBytesDone = 0;
    Integer TotalCompressedSize = 0;
    Byte TotalRatio = 0;
    Integer TotalUncompressedSize = 0;
};

// ".<n>": the extension of volume n of a multi-volume archive.
inline std::string VolumeExtension(Integer volume) {
    std::string extension(".");
    return extension += IntToStr(volume);
}

// Part / Whole × 100 rounded to the nearest integer, halves to even; 0 when Whole is 0.
// Beyond a byte's range the value is held at 0 or 255.
Byte RoundedPercent(double part, double whole);

class TFileHeader : public TObject {
public:
    // True when StoredPath is not blank after trimming.
    bool IsValid() const;
    // 176 bytes at the stream's position.
    void ReadFromStream(TStream& stream);
    // The per-file fields of Stats; the totals stay.
    void FillFileStats(TlzhFileStats& stats) const;

    bool FHeaderRead = false;
    TFileHeaderRec FHeader{};
};

class TFileHeaders : public TObject {
public:
    TFileHeaders() = default;
    ~TFileHeaders() override { Clear(); }
    TFileHeaders(const TFileHeaders&) = delete;
    TFileHeaders& operator=(const TFileHeaders&) = delete;

    Integer Count() const { return Integer(FHeaderList.size()); }
    TFileHeader* GetFileHeaders(Integer index) const;
    // Takes Header when it is valid; otherwise raises and leaves it to the caller.
    void Add(std::unique_ptr<TFileHeader>&& header);
    void Clear();
    // Index of the first header whose StoredPath matches Entry's first ";" field, ASCII case
    // ignored; -1 when none does.
    Integer IndexOfFile(const std::string& entry) const;
    void CalcTotals(TlzhFileStats& stats) const;
    void ResetStats(TlzhFileStats& stats) const;
    // Replaces the list with the chain of the archive that starts at Offset in Stream, read header
    // by header; on a failure the headers read before it stay. A header position before Offset
    // or past the stream's end is a damaged archive.
    void LoadFromStream(TStream& stream, Integer offset);

    bool FMultiVolume = false;

private:
    std::vector<std::unique_ptr<TFileHeader>> FHeaderList;
};

class TZqilCompress;

using TlzhFileStatsEvent = std::function<void(TZqilCompress* ZqilCompress, const TlzhFileStats& FileStats)>;
// Path arrives as the folder the volume was looked for in, without a trailing backslash;
// the handler leaves in it the folder to try next.
using TlzhNewDiskEvent = std::function<void(TZqilCompress* ZqilCompress, Integer DiskNumber, std::string& Path)>;

// The archive reader's operations as an interface; the component's owner governs its life.
class IArchiveReader {
public:
    virtual void Extract() = 0;
    virtual void List() = 0;
    virtual void ReadHeaders() = 0;

protected:
    ~IArchiveReader() = default;
};

class TZqilCompress : public TComponent, public IArchiveReader {
public:
    explicit TZqilCompress(TComponent* owner);
    ~TZqilCompress() override;
    std::string ClassName() const override { return "TZqilCompress"; }
    // The published settings and the two notify events; the handlers of the progress events
    // take the archive's record and are assigned in code.
    void DefineProperties(TFiler& filer) override;

    // Published properties.
    bool Abort() const { return FAbort; }
    void SetAbort(bool value) { FAbort = value; }
    const std::string& CompressedFile() const { return FCompressedFile; }
    void AssignCompressedFile(const std::string& value);
    routines_Compression::TCompressionLevel CompressionLevel() const { return FCompressionLevel; }
    void SetCompressionLevel(routines_Compression::TCompressionLevel value) { FCompressionLevel = value; }
    const std::string& ExtractDirectory() const { return FExtractDirectory; }
    void SetExtractDirectory(const std::string& value) { FExtractDirectory = value; }
    TStrings* FilesToProcess() const { return FFilesToProcess.get(); }
    // Deletes the blank entries from Value itself, then copies the rest.
    void AssignFilesToProcess(TStrings* value);
    Integer Offset() const { return FOffset; }
    void SetOffset(Integer value) { FOffset = value; }
    TOverwriteType Overwrite() const { return FOverwrite; }
    void SetOverwrite(TOverwriteType value) { FOverwrite = value; }

    TNotifyEvent OnAborted;
    TlzhFileStatsEvent OnAfterAdding;
    TlzhFileStatsEvent OnBeforeAdding;
    TlzhFileStatsEvent OnAfterExtracting;
    TlzhFileStatsEvent OnBeforeExtracting;
    TNotifyEvent OnFullDisk;
    TlzhFileStatsEvent OnListing;
    TlzhNewDiskEvent OnNewDisk;
    TlzhFileStatsEvent OnReplace;
    TlzhFileStatsEvent OnStatus;

    // Public, not published.
    const std::string& TargetFileName() const { return FTargetFileName; }
    void SetTargetFileName(const std::string& value) { FTargetFileName = value; }
    bool SkipFile() const { return FSkipFile; }
    void SetSkipFile(bool value) { FSkipFile = value; }
    Integer GetFileCount();

    // Refused during an extraction, whose current header it would free.
    void ReadHeaders() override;
    void List() override;
    // Extracts every entry of FilesToProcess into ExtractDirectory. Each file is written under a
    // temporary name beside its target and moved over the target once its content is complete
    // and its zlib stream has ended at its recorded last byte, so a failed or aborted file leaves
    // the old target as it was and nothing of its own. A target name that is empty, "." or "..",
    // or a device name, is refused before anything is opened. Refused when called from one of
    // the component's own handlers during an extraction.
    void Extract() override;

    // Called when a write falls short: OnFullDisk when assigned, else EzcDiskFull.
    virtual void DoFullDisk();

    // The loaded chain, and the header index of each FileID from 0 to 1999 (0 when unused).
    const TFileHeaders& FileHeaders() const { return *FFileHeaders; }
    // EListError outside 0 to 1999.
    Integer FileIDIndex(Integer fileID) const;

protected:
    // Opens volume DiskNumber of FileName into Stream, asking OnNewDisk for its folder when it is
    // missing; FileName follows the volume names and folders tried.
    void OpenDiskFile(std::unique_ptr<TStream>& stream, Integer diskNumber, std::string& fileName, Word mode);
    TOverwriteType OverwriteMode() const { return FOverwrite; }
    // Where the archive's and the extracted files' bytes pass: a descendant may put a stream of
    // its own in between.
    virtual std::unique_ptr<TStream> OpenArchiveStream(const std::string& fileName, Word mode);
    virtual std::unique_ptr<TStream> TargetStream(THandle handle);

private:
    void LoadHeaders();
    void ExtractEntry(const std::string& entry);
    void ExtractCurrentFile(const std::string& targetPath);
    // True when the file's zlib stream ended exactly at its recorded last byte.
    bool InflateCurrentFile();
    void CheckLastByte();
    void ReportBlock(Integer written);
    // TargetFileName's name part (cut at a slash too) under ExtractDirectory; "Cannot create the
    // file" for a name that names no file of its own there.
    std::string TargetPath();

    Byte FOperation = 0;
    Integer FCurrentDisk = 0;
    std::unique_ptr<TStream> FOutputStream;
    TFileHeader* FCurrentHeader = nullptr;
    TlzhFileStats FFileStats;
    bool FHeadersLoaded = false;
    std::unique_ptr<TStream> FArchiveStream;
    std::array<Integer, 2000> FFileIDIndex{};
    bool FAbort = false;
    std::string FCompressedFile;
    routines_Compression::TCompressionLevel FCompressionLevel = routines_Compression::TCompressionLevel::colMax;
    std::string FExtractDirectory;
    std::string FTargetFileName;
    std::unique_ptr<TFileHeaders> FFileHeaders;
    std::unique_ptr<TStrings> FFilesToProcess;
    Integer FOffset = 0;
    TOverwriteType FOverwrite{};
    bool FSkipFile = false;
    bool FExtracting = false;
};
