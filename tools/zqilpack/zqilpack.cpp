// zqilpack: writes an archive of the installer library's format from files on disk.
//   zqilpack ARCHIVE [--volume-size BYTES | --prefix FILE] (SOURCE STORED-PATH VERSION)...
// --volume-size spreads the archive over volumes ARCHIVE.1, .2, ...; --prefix places it after the
// bytes of FILE (a larger file holding the archive at that file's size as offset).
// VERSION "-" stores none; each file keeps its source's last-write time; file IDs count from 0.
#include "tools/zqilpack/ArchiveWriter.h"

#include "platform/rtl/FileStream.h"
#include "platform/rtl/FileTime.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string ReadAll(TFileStream& file) {
    std::string bytes(size_t(file.Size()), '\0');
    file.ReadBuffer(bytes.data(), Integer(bytes.size()));
    return bytes;
}

TDateTime LastWriteTime(TFileStream& file) {
    TDateTime date;
    if (!FileGetDateTime(file.Handle(), date))
        throw Exception("Cannot read the date of " + file.FileName());
    return date;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: zqilpack ARCHIVE [--volume-size BYTES | --prefix FILE] (SOURCE STORED-PATH VERSION)...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    TArchiveLayout layout;
    const std::string option = argc > 3 ? argv[2] : "";
    const int next = option == "--volume-size" || option == "--prefix" ? 4 : 2;
    if ((argc - next) % 3 != 0)
        return Usage();
    try {
        if (option == "--volume-size")
            layout.VolumeSize = std::atoll(argv[3]);
        if (option == "--prefix") {
            TFileStream prefix(argv[3], fmOpenRead | fmShareDenyWrite);
            layout.Prefix = ReadAll(prefix);
        }
        std::vector<TArchiveFile> files;
        for (int i = next; i < argc; i += 3) {
            TFileStream source(argv[i], fmOpenRead | fmShareDenyWrite);
            const std::string version = argv[i + 2];
            TArchiveFile file;
            file.StoredPath = argv[i + 1];
            file.Content = ReadAll(source);
            file.FileDate = LastWriteTime(source);
            file.FileVersion = version == "-" ? "" : version;
            file.FileID = Integer(files.size());
            files.push_back(file);
        }
        WriteArchive(argv[1], files, layout);
    } catch (const Exception& e) {
        std::fprintf(stderr, "zqilpack: %s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
