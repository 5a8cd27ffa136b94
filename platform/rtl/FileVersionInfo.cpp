#include "platform/rtl/FileVersionInfo.h"

#include "platform/rtl/Handles.h"
#include "platform/rtl/SystemLibrary.h"
#include "platform/rtl/Types.h"

#include <algorithm>
#include <cstring>

namespace FileVersionInfo {

namespace {

template <class F>
F* VersionFunction(const char* name) {
    F* function = SystemFunction<F>("version.dll", name);
    if (!function)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return function;
}

unsigned long Size(const char* fileName, unsigned long* handle) {
    auto* f = VersionFunction<DWORD WINAPI(LPCSTR, LPDWORD)>("GetFileVersionInfoSizeA");
    return f ? f(fileName, handle) : 0;
}

int Read(const char* fileName, unsigned long handle, unsigned long size, void* data) {
    auto* f = VersionFunction<BOOL WINAPI(LPCSTR, DWORD, DWORD, LPVOID)>("GetFileVersionInfoA");
    return f ? f(fileName, handle, size, data) : FALSE;
}

int RawQuery(const void* block, const char* subBlock, void** value, unsigned int* length) {
    auto* f = VersionFunction<BOOL WINAPI(LPCVOID, LPCSTR, LPVOID*, PUINT)>("VerQueryValueA");
    return f ? f(block, subBlock, value, length) : FALSE;
}

// A version block's length is a 16-bit field; even with the room the version API adds for
// converted texts, a real answer stays far below this.
constexpr DWORD MaxVersionInfoSize = 256 * 1024;

// The size of the file's version resource when the file maps as an image and the resource lies
// wholly inside the mapping; 0 otherwise. The version API copies the resource by its recorded
// size without looking where the file ends.
DWORD MappedVersionResourceSize(const std::string& file) {
    if (file.empty())
        return 0;
    const TModuleHandle owner(LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!owner)
        return 0;
    const auto module = static_cast<HMODULE>(owner.Get());
    HRSRC resource = FindResourceExA(module, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1),
                                     MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    if (!resource)
        resource = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));
    if (!resource)
        return 0;
    const DWORD size = SizeofResource(module, resource);
    HGLOBAL loaded = LoadResource(module, resource);
    const auto* data = static_cast<const Byte*>(loaded ? LockResource(loaded) : nullptr);
    MEMORY_BASIC_INFORMATION region{};
    if (!data || size == 0 || VirtualQuery(data, &region, sizeof region) != sizeof region ||
        region.State != MEM_COMMIT)
        return 0;
    const auto* regionEnd = static_cast<const Byte*>(region.BaseAddress) + region.RegionSize;
    return size_t(regionEnd - data) >= size ? size : 0;
}

Word ReadWord(const Byte* at) {
    return Word(at[0] | at[1] << 8);
}

size_t RootLength(const Byte* block, size_t size) {
    return size >= 2 ? ReadWord(block) : 0;
}

size_t AlignToDword(size_t offset) {
    return (offset + 3) & ~size_t(3);
}

// Whether the block at `block` keeps within `room` bytes: its length, its zero-terminated key and
// (for a text value) a terminated text inside it, and the same for its children down to the depth
// that the queries reach. The version API trusts all of it. A block whose third word is a key
// character is of the 16-bit kind, with single-byte keys and no type word.
bool BlockIsSound(const Byte* block, size_t room, bool wide, int depth) {
    const size_t header = wide ? 6 : 4;
    const size_t charSize = wide ? 2 : 1;
    if (room < header + charSize)
        return false;
    const size_t length = ReadWord(block);
    if (length < header + charSize || length > room)
        return false;
    size_t offset = header;
    for (;; offset += charSize) {
        if (offset + charSize > length)
            return false;
        if (block[offset] == 0 && (!wide || block[offset + 1] == 0))
            break;
    }
    offset = AlignToDword(offset + charSize);
    const size_t valueLength = ReadWord(block + 2);
    const bool text = wide && ReadWord(block + 4) == 1;
    if (text && valueLength > 0) {
        size_t at = offset;
        while (at + 2 <= length && (block[at] != 0 || block[at + 1] != 0))
            at += 2;
        if (at + 2 > length)
            return false;
    }
    if (depth == 0)
        return true;
    for (offset = AlignToDword(offset + valueLength * (text ? 2 : 1)); offset < length;) {
        const size_t childRoom = length - offset;
        if (!BlockIsSound(block + offset, childRoom, wide, depth - 1))
            return false;
        offset = AlignToDword(offset + ReadWord(block + offset));
    }
    return true;
}

// The root, its tables, their blocks and their values: the deepest path that queries reach.
bool BlockIsSound(const Byte* block, size_t size) {
    return size >= 6 && BlockIsSound(block, size, block[4] < ' ', 3);
}

} // namespace

std::vector<char> Fetch(const std::string& fileName) {
    const DWORD resourceSize = MappedVersionResourceSize(fileName);
    if (resourceSize == 0)
        return {};
    DWORD handle = 0;
    const DWORD size = Size(fileName.c_str(), &handle);
    if (size == 0 || size > MaxVersionInfoSize)
        return {};
    std::vector<char> block(size);
    if (!Read(fileName.c_str(), handle, size, block.data()))
        return {};
    // Texts are converted into the room behind the root block, as long as the root says it is:
    // a root longer than the resource would have them written past the buffer.
    const auto* bytes = reinterpret_cast<const Byte*>(block.data());
    if (RootLength(bytes, size) > resourceSize || !BlockIsSound(bytes, std::min<size_t>(resourceSize, size)))
        return {};
    return block;
}

bool Query(TBlock block, const char* subBlock, const char*& value, unsigned& length, size_t needed) {
    void* answer = nullptr;
    if (!RawQuery(block.Data, subBlock, &answer, &length))
        return false;
    value = static_cast<const char*>(answer);
    return value >= block.Data && value < block.End() && size_t(block.End() - value) >= needed;
}

std::string DottedVersion(DWORD ms, DWORD ls) {
    return std::to_string(HIWORD(ms)) + "." + std::to_string(LOWORD(ms)) + "." + std::to_string(HIWORD(ls)) + "." +
           std::to_string(LOWORD(ls));
}

bool FixedInfo(TBlock block, VS_FIXEDFILEINFO& fixed) {
    const char* value = nullptr;
    unsigned length = 0;
    if (!Query(block, "\\", value, length, sizeof fixed) || length < sizeof fixed)
        return false;
    std::memcpy(&fixed, value, sizeof fixed);
    return fixed.dwSignature == VS_FFI_SIGNATURE;
}

} // namespace FileVersionInfo
