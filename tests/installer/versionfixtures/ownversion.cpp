// Writes the global version reader's file name and values, one a line, into the file argv[1].
#include "installer/cmp_TVersion.h"

#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    cmp_TVersion::Initialize();
    const TVersionInfo& info = GlobalVersionResource->VersionInfo();
    std::ofstream out(argv[1], std::ios::binary);
    out << GlobalVersionResource->FileName() << '\n'
        << info.FileVersion << '\n'
        << info.ProductVersion << '\n'
        << info.FileDescription << '\n'
        << info.InternalName << '\n'
        << info.FileOS << '\n'
        << info.FileType << '\n'
        << info.TranslationLanguage() << '\n';
    cmp_TVersion::Finalize();
    return out ? 0 : 1;
}
