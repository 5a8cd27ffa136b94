// A file's version block, fetched and queried through the system folder's version.dll (loaded on
// first use). The version API trusts the block it is given: it copies the resource by its
// recorded size, converts texts into room it reckons from the root's own length and walks
// children by their lengths. So a block is handed to it only when none of that can lead it
// outside the block, and every answer is checked to lie inside the block.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace FileVersionInfo {

// The file's version block as GetFileVersionInfoA fetches it; empty when the file has none, when
// the version DLL cannot be loaded, and when the block is unsound: the resource does not lie
// wholly inside the file mapped as an image, the size answer is above 256 KiB, the root is longer
// than the resource, or a block down to the values that queries reach does not keep within its
// parent with its key (and text value) terminated inside it.
std::vector<char> Fetch(const std::string& fileName);

// A fetched block in memory.
struct TBlock {
    const char* Data;
    size_t Size;
    const char* End() const { return Data + Size; }
};

// VerQueryValueA on the block; true only when the value lies inside the block with at least
// `needed` bytes before its end.
bool Query(TBlock block, const char* subBlock, const char*& value, unsigned& length, size_t needed);

// Four 16-bit words of a version (high and low words of ms, then of ls) in decimal, joined by ".".
std::string DottedVersion(DWORD ms, DWORD ls);

// The fixed file information; false when the block has none, when its answer is shorter than
// the record or when the record's signature is wrong.
bool FixedInfo(TBlock block, VS_FIXEDFILEINFO& fixed);

} // namespace FileVersionInfo
