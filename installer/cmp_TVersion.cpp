#include "installer/cmp_TVersion.h"

#include "installer/routines_Strings.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FileTime.h"
#include "platform/rtl/ProgramPath.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/FileVersionInfo.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/Strings.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <iterator>
#include <vector>

TVersionResource* GlobalVersionResource = nullptr;

namespace {

struct TLanguageEntry {
    const char* Name;
    Word LangID;
};

const TLanguageEntry Languages[] = {
    {"lnArabic", 0x0401}, {"lnBulgarian", 0x0402}, {"lnCatalan", 0x0403}, {"lnTraditionalChinese", 0x0404},
    {"lnCzech", 0x0405}, {"lnDanish", 0x0406}, {"lnGerman", 0x0407}, {"lnGreek", 0x0408},
    {"lnUSEnglish", 0x0409}, {"lnCastilianSpanish", 0x040A}, {"lnFinnish", 0x040B}, {"lnFrench", 0x040C},
    {"lnHebrew", 0x040D}, {"lnHungarian", 0x040E}, {"lnIcelandic", 0x040F}, {"lnItalian", 0x0410},
    {"lnJapanese", 0x0411}, {"lnKorean", 0x0412}, {"lnDutch", 0x0413}, {"lnNorwegianBokmal", 0x0414},
    {"lnPolish", 0x0415}, {"lnBrazilianPortuguese", 0x0416}, {"lnRhaetoRomanic", 0x0417},
    {"lnRomanian", 0x0418}, {"lnRussian", 0x0419}, {"lnCroatoSerbian", 0x041A}, {"lnSlovak", 0x041B},
    {"lnAlbanian", 0x041C}, {"lnSwedish", 0x041D}, {"lnThai", 0x041E}, {"lnTurkish", 0x041F},
    {"lnUrdu", 0x0420}, {"lnBahasa", 0x0421}, {"lnSimplifiedChinese", 0x0804}, {"lnSwissGerman", 0x0807},
    {"lnUKEnglish", 0x0809}, {"lnMexicanSpanish", 0x080A}, {"lnBelgianFrench", 0x080C},
    {"lnSwissItalian", 0x0810}, {"lnBelgianDutch", 0x0813}, {"lnNorwegianNynorsk", 0x0814},
    {"lnPortuguese", 0x0816}, {"lnSerboCroatian", 0x081A}, {"lnCanadianFrench", 0x0C0C},
    {"lnSwissFrench", 0x100C},
};

struct TCharacterSetEntry {
    const char* Name;
    Word CodePage;
};

const TCharacterSetEntry CharacterSets[] = {
    {"csASCII", 0}, {"csJapan", 932}, {"csKorea", 949}, {"csTaiwan", 950}, {"csUnicode", 1200},
    {"csLatin2", 1250}, {"csCyrillic", 1251}, {"csMultilingual", 1252}, {"csGreek", 1253},
    {"csTurkish", 1254}, {"csHebrew", 1255}, {"csArabic", 1256},
};

struct TCodeText {
    DWORD Code;
    const char* Text;
};

const TCodeText FileOSTexts[] = {
    {VOS__WINDOWS16, "Windows 3.0 or later"},
    {VOS__PM16, "16 bit OS/2 Presentation Manager"},
    {VOS__PM32, "32 bit OS/2 Presentation Manager"},
    {VOS__WINDOWS32, "32 bit Windows"},
    {VOS_DOS, "MS-Dos"},
    {VOS_DOS_WINDOWS16, "Windows 3.0 or later with MS-Dos"},
    {VOS_DOS_WINDOWS32, "32 bit Windows with MS-Dos"},
    {VOS_OS216, "16 bit OS/2"},
    {VOS_OS216_PM16, "16 bit OS/2 with Presentation Manager"},
    {VOS_OS232, "32 bit OS/2"},
    {VOS_OS232_PM32, "32 bit OS/2 with Presentation Manager"},
    {VOS_NT, "Windows NT"},
    {VOS_NT_WINDOWS32, "Windows NT with 32 bit Windows"},
};

const TCodeText FileTypeTexts[] = {
    {VFT_APP, "Application"},   {VFT_DLL, "Dynamic-Link Library"},  {VFT_DRV, "Device Driver"},
    {VFT_FONT, "Font"},         {VFT_VXD, "Virtual Device Driver"}, {VFT_STATIC_LIB, "Static-Link Library"},
};

const TCodeText DriverSubTypeTexts[] = {
    {1, "Printer"}, {2, "Keyboard"}, {3, "Language"}, {4, "Display"},  {5, "Mouse"},
    {6, "Network"}, {7, "System"},   {8, "Installable"}, {9, "Sound"}, {10, "Communications"},
};

const TCodeText FontSubTypeTexts[] = {{1, "Raster"}, {2, "Vector"}, {3, "TrueType"}};

template <size_t N>
std::string TextOf(const TCodeText (&table)[N], DWORD code) {
    for (const TCodeText& entry : table)
        if (entry.Code == code)
            return entry.Text;
    return "Unknown";
}

std::string VersionText(DWORD ms, DWORD ls) {
    return IntToStr(HIWORD(ms)) + "." + IntToStr(LOWORD(ms)) + "." + IntToStr(HIWORD(ls)) + "." + IntToStr(LOWORD(ls));
}

std::string FourHexDigits(Word value) {
    char text[5];
    std::snprintf(text, sizeof text, "%04X", unsigned(value));
    return text;
}

// A version block's length is a 16-bit field; even with the room the version API adds for
// converted texts, a real answer stays far below this.
constexpr DWORD MaxVersionInfoSize = 256 * 1024;

constexpr DWORD FixedInfoSignature = 0xFEEF04BD;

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

// The root, its tables, their blocks and their values: the deepest path the reader asks for.
bool BlockIsSound(const Byte* block, size_t size) {
    return size >= 6 && BlockIsSound(block, size, block[4] < ' ', 3);
}

// A value outside a table (kept by the property after its setter refused it) cannot be written.
constexpr TEnumNames<TLanguage, TLanguageEntry> LanguageNames(Languages);
constexpr TEnumNames<TCharacterSet, TCharacterSetEntry> CharacterSetNames(CharacterSets);

} // namespace

Word LanguageToLangID(TLanguage language) {
    if (language >= std::size(Languages))
        throw Exception("");
    return Languages[language].LangID;
}

Word CharacterSetToCodePage(TCharacterSet characterSet) {
    if (characterSet >= std::size(CharacterSets))
        throw Exception("");
    return CharacterSets[characterSet].CodePage;
}

TVersionResource::TVersionResource(TComponent* owner)
    : TComponent(owner), FReadFile(ProgramPath()), FReadInfo(std::make_unique<TVersionInfo>()) {
    ReadVersionInfo();
}

TVersionResource::~TVersionResource() = default;

void TVersionResource::AssignFileName(const std::string& value) {
    FReadFile = value;
    FFileNameStored = FReadFile != ProgramPath();
    ReadVersionInfo();
}

void TVersionResource::AssignLanguage(TLanguage value) {
    FReadLanguage = value;
    ReadVersionInfo();
}

void TVersionResource::AssignCharacterSet(TCharacterSet value) {
    FReadCharSet = value;
    ReadVersionInfo();
}

void TVersionResource::DefineProperties(TFiler& filer) {
    TComponent::DefineProperties(filer);
    filer.DefineValue("FileName", FReadFile, this, &TVersionResource::AssignFileName, FFileNameStored);
    filer.DefineEnumeration("Language", LanguageNames, FReadLanguage, this, &TVersionResource::AssignLanguage,
                            FReadLanguage != lnUSEnglish);
    filer.DefineEnumeration("CharacterSet", CharacterSetNames, FReadCharSet, this,
                            &TVersionResource::AssignCharacterSet, FReadCharSet != csMultilingual);
    // VersionInfo holds no stored property, so nothing of it is streamed.
}

void TVersionResource::ClearVersionInfo() {
    *FReadInfo = TVersionInfo();
}

void TVersionResource::ReadVersionInfo() {
    ClearVersionInfo();
    const DWORD resourceSize = MappedVersionResourceSize(FReadFile);
    if (resourceSize == 0)
        return;
    DWORD handle = 0;
    const DWORD size = FileVersionInfo::Size(FReadFile.c_str(), &handle);
    if (size == 0 || size > MaxVersionInfoSize)
        return;
    std::vector<char> block(size);
    if (!FileVersionInfo::Read(FReadFile.c_str(), handle, size, block.data()))
        return;
    // The version API converts texts into the room behind the root block, as long as the root
    // says it is: a root longer than the resource would have it write past the buffer.
    const auto* bytes = reinterpret_cast<const Byte*>(block.data());
    if (RootLength(bytes, size) <= resourceSize && BlockIsSound(bytes, std::min<size_t>(resourceSize, size)))
        ParseVersionInfo(block.data(), size);
}

void TVersionResource::ParseVersionInfo(const void* block, size_t size) {
    const Byte* const begin = static_cast<const Byte*>(block);
    const Byte* const end = begin + size;
    // Whether the answer to a query lies inside the block with at least `needed` bytes.
    auto query = [&](const std::string& path, const Byte*& value, UINT& length, size_t needed) {
        void* answer = nullptr;
        if (!FileVersionInfo::Query(block, path.c_str(), &answer, &length))
            return false;
        value = static_cast<const Byte*>(answer);
        return value >= begin && value < end && size_t(end - value) >= needed;
    };
    const Byte* value = nullptr;
    UINT length = 0;
    if (!query("\\", value, length, sizeof(VS_FIXEDFILEINFO)) || length < sizeof(VS_FIXEDFILEINFO))
        return;
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, value, sizeof fixed);
    if (fixed.dwSignature != FixedInfoSignature)
        return;
    TVersionInfo& info = *FReadInfo;

    if (query("\\VarFileInfo\\Translation", value, length, 4) && length == 4)
        info.FTranslationLanguage = Word(value[0] | value[1] << 8) & 0x3FF;
    info.FileVersion = VersionText(fixed.dwFileVersionMS, fixed.dwFileVersionLS);
    info.ProductVersion = VersionText(fixed.dwProductVersionMS, fixed.dwProductVersionLS);
    info.FileOS = TextOf(FileOSTexts, fixed.dwFileOS);
    info.FileType = TextOf(FileTypeTexts, fixed.dwFileType);
    if (fixed.dwFileType == VFT_DRV)
        info.FileSubType = TextOf(DriverSubTypeTexts, fixed.dwFileSubtype);
    else if (fixed.dwFileType == VFT_FONT)
        info.FileSubType = TextOf(FontSubTypeTexts, fixed.dwFileSubtype);

    const std::string prefix = "\\StringFileInfo\\" + FourHexDigits(LanguageToLangID(FReadLanguage)) +
                               FourHexDigits(CharacterSetToCodePage(FReadCharSet)) + "\\";
    const std::pair<const char*, std::string TVersionInfo::*> strings[] = {
        {"Comment", &TVersionInfo::Comment},
        {"CompanyName", &TVersionInfo::CompanyName},
        {"FileDescription", &TVersionInfo::FileDescription},
        {"InternalName", &TVersionInfo::InternalName},
        {"LegalCopyright", &TVersionInfo::LegalCopyright},
        {"LegalTradeMarks", &TVersionInfo::LegalTradeMarks},
        {"OriginalFileName", &TVersionInfo::OriginalFileName},
        {"PrivateBuild", &TVersionInfo::PrivateBuild},
        {"ProductName", &TVersionInfo::ProductName},
        {"ProductVersion", &TVersionInfo::ProductVersion},
        {"SpecialBuild", &TVersionInfo::SpecialBuild},
    };
    for (const auto& [name, field] : strings)
        if (query(prefix + name, value, length, 0)) {
            const char* text = reinterpret_cast<const char*>(value);
            info.*field = std::string(text, strnlen(text, size_t(end - value)));
        }
}

Byte TVersionResource::CompareVersionStrings(const std::string& Version1, const std::string& Version2) {
    for (Integer n = 1;; ++n) {
        const std::string f1 = GetField(Version1, n, ".");
        const std::string f2 = GetField(Version2, n, ".");
        if (f1.empty() || f2.empty())
            return f1.empty() && f2.empty() ? 0 : f2.empty() ? 1 : 2;
        Integer i1, i2;
        // Both converted: by value; otherwise by their bytes.
        const int order = TryStrToInt(f1, i1) && TryStrToInt(f2, i2) ? (i1 > i2) - (i1 < i2)
                          : f1 < f2 ? -1 : f1 > f2 ? 1 : 0;
        if (order > 0)
            return 1;
        if (order < 0)
            return 2;
    }
}

namespace {

// The existing file's version, read through the shared reader, which stays pointed at it.
std::string GetExistingVersion(const std::string& existingFile) {
    GlobalVersionResource->AssignFileName(existingFile);
    return GlobalVersionResource->VersionInfo().FileVersion;
}

// 1 equal, 2 the new file is the later one, 3 the existing one is; 0 when it cannot be opened.
Byte CompareWithExistingDate(const std::string& existingFile, TDateTime newDate) {
    std::unique_ptr<TFileStream> existing;
    try {
        existing = std::make_unique<TFileStream>(existingFile, fmOpenRead | fmShareDenyNone);
    } catch (const EFOpenError&) {
        return 0;
    }
    const TDateTime existingDate = FileDateToDateTime(FileGetDate(existing->Handle()));
    return newDate < existingDate ? 3 : newDate > existingDate ? 2 : 1;
}

// A version comparison as the answer of CheckOverwrite.
Byte VersionAnswer(Byte comparison) {
    return Byte(comparison + 1);
}

} // namespace

Byte TVersionResource::CheckOverwrite(const std::string& NewVersion, const std::string& ExistingFile,
                                      TDateTime NewDate, TOverwriteType Mode) {
    if (!GlobalVersionResource)
        GlobalVersionResource = new TVersionResource(nullptr);
    switch (Mode) {
    case owAlways:
        return 2;
    case owNever:
        return !Trim(ExistingFile).empty() && FileExists(ExistingFile) ? 3 : 2;
    case owVersion:
        return VersionAnswer(CompareVersionStrings(NewVersion, GetExistingVersion(ExistingFile)));
    case owDate:
        return CompareWithExistingDate(ExistingFile, NewDate);
    case owVersionDate: {
        const Byte comparison = CompareVersionStrings(NewVersion, GetExistingVersion(ExistingFile));
        return comparison != 0 ? VersionAnswer(comparison) : CompareWithExistingDate(ExistingFile, NewDate);
    }
    case owAsk:
        return 4;
    }
    return 0;
}

namespace cmp_TVersion {

void Initialize() {
    GlobalVersionResource = new TVersionResource(nullptr);
}

void Finalize() {
    delete GlobalVersionResource;
    GlobalVersionResource = nullptr;
}

} // namespace cmp_TVersion
