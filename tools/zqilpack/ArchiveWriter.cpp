/*
 * Builds an archive in memory as one continuous byte sequence and only then writes it to disk,
 * whole or cut into volumes. WriteArchive appends a header and a zlib stream per file, and PlaceOf
 * turns positions in the sequence into the volume numbers and offsets that the headers hold. The
 * checks made here all run before the first output file is created, so a refusal by them leaves
 * the disk untouched.
 */
#include "tools/zqilpack/ArchiveWriter.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Strings.h"

#include <zlib.h>

#include <cstring>

namespace {

constexpr Int64 HeaderSize = sizeof(TFileHeaderRec);
constexpr Int64 PreambleSize = 5;
constexpr Int64 MaxPosition = 0x7FFFFFFF;

void Refuse(const std::string& why) {
    throw EZqilCompress("Cannot write the archive: " + why);
}

// Narrows to 32 bits only after the range check; MaxPosition itself still passes.
Integer Position(Int64 position) {
    if (position > MaxPosition)
        Refuse("it is larger than 2 GB");
    return Integer(position);
}

// Where a position of the whole byte sequence lies: its volume and the position in it.
struct TPlace {
    Byte Volume;
    Integer Position;
};

// A volume size of 0 means a single file: volume 0 and the position unchanged. Otherwise volumes
// count from 1: with a size of 1000, position 999 is volume 1 at 999, and position 1000 is volume
// 2 at 0.
TPlace PlaceOf(Int64 position, Int64 volumeSize) {
    if (volumeSize == 0)
        return {0, Position(position)};
    const Int64 volume = position / volumeSize + 1;
    if (volume > 255)
        Refuse("it needs more than 255 volumes");
    return {Byte(volume), Position(position % volumeSize)};
}

void WriteFile(const std::string& fileName, const std::string& bytes) {
    TFileStream file(fileName, fmCreate);
    file.WriteBuffer(bytes.data(), Integer(bytes.size()));
}

} // namespace

std::string ZlibStream(const std::string& content, int level) {
    // The length goes in as the buffer's capacity, zlib's worst case, and comes back from
    // compress2 as the bytes used, hence the resize below.
    uLongf length = compressBound(uLong(content.size()));
    std::string stream(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(content.data()),
                  uLong(content.size()), level) != Z_OK)
        Refuse("zlib could not deflate a file");
    stream.resize(length);
    return stream;
}

std::vector<TFileHeaderRec> WriteArchive(const std::string& fileName, const std::vector<TArchiveFile>& files,
                                         const TArchiveLayout& layout) {
    const Int64 volumeSize = layout.VolumeSize;
    if (volumeSize < 0 || (volumeSize > 0 && (!layout.Prefix.empty() || !layout.Suffix.empty())))
        Refuse("an archive inside a larger file has one volume");
    // The preamble is the file count in four bytes, then the volume flag in the fifth.
    std::string archive(PreambleSize, '\0');
    const Integer count = Integer(files.size());
    std::memcpy(archive.data(), &count, 4);
    archive[4] = volumeSize > 0 ? 1 : 0;

    std::vector<TFileHeaderRec> headers;
    for (const TArchiveFile& file : files) {
        // The reader refuses a header whose stored path is blank.
        if (Trim(file.StoredPath).empty())
            Refuse("a stored path is blank");
        if (file.StoredPath.size() > 103 || file.FileVersion.size() > 23)
            Refuse("the stored path or version of " + file.StoredPath + " is too long");
        const Int64 headerPos = Int64(archive.size());
        // A header may end exactly at the volume's end: with a volume size of 1000 and 176-byte
        // headers, position 824 passes and 825 is refused.
        if (volumeSize > 0 && headerPos + HeaderSize > volumeSize)
            Refuse("the header of " + file.StoredPath + " does not fit into the first volume");
        // A ready-made stream is stored unchecked, while UncompressedSize still comes from
        // Content, so the caller must supply both to match.
        const std::string stream = file.Stream.empty() ? ZlibStream(file.Content, layout.Level) : file.Stream;
        const Int64 dataPos = headerPos + HeaderSize;
        const Int64 lastByte = dataPos + Int64(stream.size()) - 1;

        TFileHeaderRec header{};
        header.Reserved1 = 1;
        header.Reserved2 = 0;
        header.FileDate = file.FileDate;
        header.StoredPath.Assign(file.StoredPath);
        header.FileVersion.Assign(file.FileVersion);
        header.UncompressedSize = Position(Int64(file.Content.size()));
        header.CompressedSize = Integer(stream.size());
        header.FileID = file.FileID;
        const TPlace first = PlaceOf(dataPos, volumeSize), last = PlaceOf(lastByte, volumeSize);
        header.FirstVolume = first.Volume;
        header.DataPos = first.Position;
        header.LastVolume = last.Volume;
        header.LastBytePos = last.Position;
        // Within the first volume for every header but the last, whose successor is never read.
        header.NextHeaderPos = PlaceOf(lastByte + 1, volumeSize).Position;

        archive.append(reinterpret_cast<const char*>(&header), HeaderSize);
        archive += stream;
        headers.push_back(header);
    }
    // Called for its check alone. In a volume set, PlaceOf limits only offsets within a volume, so
    // the total length is checked here.
    Position(Int64(archive.size()));

    if (volumeSize == 0) {
        WriteFile(fileName, layout.Prefix + archive + layout.Suffix);
        return headers;
    }
    // The last volume may be shorter, as substr stops at the end: 2500 bytes at 1000 per volume
    // give 1000, 1000 and 500.
    for (Int64 start = 0, volume = 1; start < Int64(archive.size()); start += volumeSize, ++volume)
        WriteFile(ChangeFileExt(fileName, VolumeExtension(Integer(volume))), archive.substr(size_t(start), size_t(volumeSize)));
    return headers;
}
