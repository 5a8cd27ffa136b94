// Version resources laid by hand into a copy of a DLL that has none, then damaged on purpose:
// the reader answers the values of a sound block and nothing at all for a damaged one.
#include "installer/cmp_TVersion.h"
#include "installer/VersionInfoTexts.h"
#include "tests/support/ScratchFolder.h"

#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<Byte>;

// One block of a version resource, laid as Windows lays the 32-bit kind.
struct TBlock {
    std::string Key;
    TBytes Value;      // a binary value
    std::string Text;  // a text value, for text blocks
    bool IsText = false;
    std::vector<TBlock> Children;
};

void PutWord(TBytes& out, size_t at, Word value) {
    out[at] = Byte(value);
    out[at + 1] = Byte(value >> 8);
}

void Align(TBytes& out) {
    while (out.size() % 4)
        out.push_back(0);
}

// Lays the block at the end of `out`; `headers` gets the offset of every block's header.
void Lay(const TBlock& block, TBytes& out, std::vector<size_t>& headers) {
    const size_t start = out.size();
    headers.push_back(start);
    out.resize(start + 6);
    for (char c : block.Key + '\0') {
        out.push_back(Byte(c));
        out.push_back(0);
    }
    Align(out);
    Word valueLength = 0;
    if (block.IsText && !block.Text.empty()) {
        for (char c : block.Text + '\0') {
            out.push_back(Byte(c));
            out.push_back(0);
        }
        valueLength = Word(block.Text.size() + 1);
    } else {
        out.insert(out.end(), block.Value.begin(), block.Value.end());
        valueLength = Word(block.Value.size());
    }
    for (const TBlock& child : block.Children) {
        Align(out);
        Lay(child, out, headers);
    }
    PutWord(out, start, Word(out.size() - start));
    PutWord(out, start + 2, valueLength);
    PutWord(out, start + 4, block.IsText ? 1 : 0);
}

TBytes FixedInfo(DWORD signature = 0xFEEF04BD) {
    VS_FIXEDFILEINFO fixed{};
    fixed.dwSignature = signature;
    fixed.dwStrucVersion = 0x10000;
    fixed.dwFileVersionMS = 0x10002;
    fixed.dwFileVersionLS = 0x30004;
    fixed.dwProductVersionMS = 0x10002;
    fixed.dwProductVersionLS = 0x30004;
    fixed.dwFileOS = VOS_NT_WINDOWS32;
    fixed.dwFileType = VFT_APP;
    const Byte* bytes = reinterpret_cast<const Byte*>(&fixed);
    return TBytes(bytes, bytes + sizeof fixed);
}

TBlock Text(const std::string& key, const std::string& text) {
    return {key, {}, text, true, {}};
}

// A root with the given fixed information, one string table for US English and code page 1252,
// and one translation.
TBlock SoundRoot(TBytes fixed = FixedInfo()) {
    return {"VS_VERSION_INFO",
            std::move(fixed),
            "",
            false,
            {{"StringFileInfo",
              {},
              "",
              true,
              {{"040904E4", {}, "", true, {Text("CompanyName", "Pondix"), Text("ProductVersion", "9.9")}}}},
             {"VarFileInfo", {}, "", true, {{"Translation", {0x09, 0x04, 0xE4, 0x04}, "", false, {}}}}}};
}

TBytes Laid(const TBlock& root, std::vector<size_t>* headers = nullptr) {
    TBytes out;
    std::vector<size_t> offsets;
    Lay(root, out, offsets);
    if (headers)
        *headers = offsets;
    return out;
}

std::string FixtureDll() {
    char path[MAX_PATH];
    GetFullPathNameA("versionfixtures\\noversion.dll", MAX_PATH, path, nullptr);
    return path;
}

TBytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const TBytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Where the version resource of a DLL lies in its file: its data entry (whose size the tests
// overwrite) and its bytes.
struct TResourcePlace {
    size_t SizeField = 0;
    size_t Data = 0;
};

template <class T>
T At(const TBytes& file, size_t offset) {
    T value;
    std::memcpy(&value, file.data() + offset, sizeof value);
    return value;
}

TResourcePlace FindVersionResource(const TBytes& file) {
    const auto nt = size_t(At<IMAGE_DOS_HEADER>(file, 0).e_lfanew);
    const auto headers = At<IMAGE_NT_HEADERS32>(file, nt);
    const DWORD rsrc = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE].VirtualAddress;
    const size_t sections = nt + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + headers.FileHeader.SizeOfOptionalHeader;
    auto offsetOf = [&](DWORD rva) {
        for (size_t i = 0; i < headers.FileHeader.NumberOfSections; ++i) {
            const auto section = At<IMAGE_SECTION_HEADER>(file, sections + i * sizeof(IMAGE_SECTION_HEADER));
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData)
                return size_t(rva - section.VirtualAddress + section.PointerToRawData);
        }
        throw std::runtime_error("RVA outside every section");
    };
    const size_t root = offsetOf(rsrc);
    // The first entry of a directory with the given identifier (any identifier for 0).
    auto entry = [&](size_t directory, WORD id) {
        const auto dir = At<IMAGE_RESOURCE_DIRECTORY>(file, directory);
        for (size_t i = 0; i < size_t(dir.NumberOfNamedEntries) + dir.NumberOfIdEntries; ++i) {
            const size_t at = directory + sizeof dir + i * sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY);
            const DWORD name = At<DWORD>(file, at), target = At<DWORD>(file, at + 4);
            if (id == 0 || name == id)
                return root + (target & 0x7FFFFFFF);
        }
        throw std::runtime_error("no such resource entry");
    };
    const size_t dataEntry = entry(entry(entry(root, 16), 1), 0);
    return {dataEntry + offsetof(IMAGE_RESOURCE_DATA_ENTRY, Size),
            offsetOf(At<IMAGE_RESOURCE_DATA_ENTRY>(file, dataEntry).OffsetToData)};
}

// A copy of the DLL without version resource carrying the given bytes as its version resource.
class THandLaidDll {
public:
    explicit THandLaidDll(const TBytes& resource) { Rewrite(resource); }

    void Rewrite(const TBytes& resource) {
        if (!CopyFileA(FixtureDll().c_str(), Path.c_str(), FALSE))
            throw std::runtime_error("cannot copy the fixture to " + Path);
        HANDLE update = BeginUpdateResourceA(Path.c_str(), FALSE);
        if (!update ||
            !UpdateResourceA(update, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1),
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), const_cast<Byte*>(resource.data()),
                             DWORD(resource.size())) ||
            !EndUpdateResourceA(update, FALSE))
            throw std::runtime_error("cannot lay the version resource into " + Path);
        File = ReadAll(Path);
        Place = FindVersionResource(File);
    }

    // The file as laid, with `change` applied to its bytes.
    template <class F>
    void Damage(F change) const {
        TBytes damaged = File;
        change(damaged);
        WriteAll(Path, damaged);
    }

    void SetRecordedSize(TBytes& file, DWORD size) const { std::memcpy(&file[Place.SizeField], &size, 4); }

    TScratchFolder Scratch{"handlaid"};
    const std::string Path = Scratch / "handlaid.dll";
    TBytes File;
    TResourcePlace Place;
};

std::vector<std::string> Read(const std::string& path) {
    TVersionResource reader(nullptr);
    reader.AssignFileName(path);
    return Texts(reader.VersionInfo());
}

const std::vector<std::string> SoundTexts = {
    "", "Pondix", "", "1.2.3.4", "", "", "", "", "", "", "9.9", "", "Windows NT with 32 bit Windows", "Application", ""};

} // namespace

TEST(cmp_TVersion_DamagedResource, AHandLaidSoundBlockReadsInFull) {
    const THandLaidDll dll(Laid(SoundRoot()));
    TVersionResource reader(nullptr);
    reader.AssignFileName(dll.Path);
    EXPECT_EQ(Texts(reader.VersionInfo()), SoundTexts);
    EXPECT_EQ(reader.VersionInfo().TranslationLanguage(), 0x09);
}

TEST(cmp_TVersion_DamagedResource, DamagedBlocksGiveNoVersionInformation) {
    struct Case {
        const char* what;
        TBytes resource;
    };
    TBytes rootTooLong = Laid(SoundRoot());
    PutWord(rootTooLong, 0, Word(rootTooLong.size() + 400));
    std::vector<size_t> headers;
    TBytes childTooLong = Laid(SoundRoot(), &headers);
    PutWord(childTooLong, headers[1], Word(childTooLong.size()));
    // The last text of the resource loses its terminator: it runs to the end of every block.
    TBytes unterminatedText = Laid({"VS_VERSION_INFO", FixedInfo(), "", false,
                                    {{"StringFileInfo", {}, "", true,
                                      {{"040904E4", {}, "", true, {Text("ProductVersion", "9.9")}}}}}});
    PutWord(unterminatedText, unterminatedText.size() - 2, '9');

    TBytes shortFixed = FixedInfo();
    shortFixed.resize(20);
    const Case cases[] = {
        {"no fixed information", Laid(SoundRoot(TBytes{}))},
        {"fixed information of the wrong signature", Laid(SoundRoot(FixedInfo(0)))},
        {"fixed information cut short", Laid(SoundRoot(shortFixed))},
        {"a root longer than the resource", rootTooLong},
        {"a child longer than its parent", childTooLong},
        {"a text without its terminator", unterminatedText},
        {"a tiny resource", TBytes{0x5C, 0x00, 0x34, 0x00, 0x00, 0x00, 0x56, 0x00, 0x53, 0x00}},
    };
    for (const Case& c : cases) {
        const THandLaidDll dll(c.resource);
        EXPECT_EQ(Read(dll.Path), NoTexts) << c.what;
    }
}

TEST(cmp_TVersion_DamagedResource, AResourceRunningPastTheFileOrTooLargeGivesNothing) {
    THandLaidDll dll(Laid(SoundRoot()));
    for (DWORD size : {DWORD(0), DWORD(1), DWORD(0x100000), DWORD(0x7FFFFFFF), DWORD(0x80000000), DWORD(0xFFFFFFFF)}) {
        dll.Damage([&](TBytes& file) { dll.SetRecordedSize(file, size); });
        EXPECT_EQ(Read(dll.Path), NoTexts) << "recorded size " << size;
    }

    // A sound root followed by padding: the version API would want a buffer of twice its size.
    TBytes padded = Laid(SoundRoot());
    padded.resize(300 * 1024);
    dll.Rewrite(padded);
    EXPECT_EQ(Read(dll.Path), NoTexts);
}

// Every prefix, every single-bit flip and the boundary values in each length field: each read
// ends with the sound values or none, at once, without an exception and without memory growing.
TEST(cmp_TVersion_DamagedResource, EveryPrefixFlipAndBoundaryValueReadsCleanly) {
    std::vector<size_t> headers;
    const TBytes resource = Laid(SoundRoot(), &headers);
    THandLaidDll dll(resource);
    auto timed = [](const std::string& path, const std::string& what) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_NO_THROW(Read(path)) << what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << what;
    };

    for (DWORD size = 0; size < resource.size(); ++size) {
        dll.Damage([&](TBytes& file) { dll.SetRecordedSize(file, size); });
        timed(dll.Path, "prefix of " + std::to_string(size) + " bytes");
    }
    for (size_t bit = 0; bit < resource.size() * 8; ++bit) {
        dll.Damage([&](TBytes& file) { file[dll.Place.Data + bit / 8] ^= Byte(1 << bit % 8); });
        timed(dll.Path, "bit " + std::to_string(bit) + " flipped");
    }
    for (size_t header : headers)
        for (size_t field : {size_t(0), size_t(2)})
            for (Word value : {Word(0), Word(1), Word(0xFFFF), Word(0x7FFF), Word(0x8000)}) {
                dll.Damage([&](TBytes& file) { PutWord(file, dll.Place.Data + header + field, value); });
                timed(dll.Path, "word " + std::to_string(header + field) + " = " + std::to_string(value));
            }

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory));
    EXPECT_LT(memory.PeakWorkingSetSize, SIZE_T(64) << 20);
}
