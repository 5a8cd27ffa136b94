/*
 * Reads a file's version resource into a set of texts, and decides from versions or dates whether
 * an existing file is to be replaced. Each assignment of file, language or character set reads the
 * file again from the start, so the texts belong to the current selection. The overwrite decision
 * works through one global reader: it points that reader at the existing file, takes the version
 * text and leaves the reader there. Initialize makes the reader and Finalize frees it;
 * CheckOverwrite makes one itself when there is none.
 */
#include "installer/cmp_TVersion.h"

#include "installer/routines_Strings.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FileTime.h"
#include "platform/rtl/ProgramPath.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/FileVersionInfo.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Strings.h"

#include <windows.h>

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

// Indexed by the ordinal of TLanguage, so the rows must keep the order of the enumeration:
// lnUSEnglish is ordinal 8, and row 8 holds 0x0409. A row out of place would select another
// language's string table without any error.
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

// Indexed by the ordinal of TCharacterSet under the same rule: csMultilingual is ordinal 7, and
// row 7 holds 1252.
const TCharacterSetEntry CharacterSets[] = {
    {"csASCII", 0}, {"csJapan", 932}, {"csKorea", 949}, {"csTaiwan", 950}, {"csUnicode", 1200},
    {"csLatin2", 1250}, {"csCyrillic", 1251}, {"csMultilingual", 1252}, {"csGreek", 1253},
    {"csTurkish", 1254}, {"csHebrew", 1255}, {"csArabic", 1256},
};

struct TCodeText {
    DWORD Code;
    const char* Text;
};

// The whole value is matched, not its single bits, so each combination needs a row of its own:
// VOS_NT_WINDOWS32 finds the last row, not those of VOS_NT and VOS__WINDOWS32.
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

// A code without a row, zero included, answers "Unknown" and not an empty text.
template <size_t N>
std::string TextOf(const TCodeText (&table)[N], DWORD code) {
    for (const TCodeText& entry : table)
        if (entry.Code == code)
            return entry.Text;
    return "Unknown";
}

// The string table's key needs exactly four digits for each half, so small values are padded: 1252
// gives "04E4". A Word never needs more than four, and the fifth character holds the NUL.
std::string FourHexDigits(Word value) {
    char text[5];
    std::snprintf(text, sizeof text, "%04X", unsigned(value));
    return text;
}

// A value outside a table (kept by the property after its setter refused it) cannot be written.
constexpr TEnumNames<TLanguage, TLanguageEntry> LanguageNames(Languages);
constexpr TEnumNames<TCharacterSet, TCharacterSetEntry> CharacterSetNames(CharacterSets);

} // namespace

// The enumeration is based on Byte and cannot be negative, so the upper bound is the only one to
// check; 45 is the first ordinal refused.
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
    // FReadInfo has to exist by now, since the read clears it and fills it in place.
    ReadVersionInfo();
}

TVersionResource::~TVersionResource() = default;

void TVersionResource::AssignFileName(const std::string& value) {
    FReadFile = value;
    // Compared byte for byte, so the program's own path in another letter case counts as a
    // different file.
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
    // Each value is handed over together with its setter, and each setter reads the file again.
    // The last argument keeps a value out of the stream while it is at its default.
    filer.DefineValue("FileName", FReadFile, this, &TVersionResource::AssignFileName, FFileNameStored);
    filer.DefineEnumeration("Language", LanguageNames, FReadLanguage, this, &TVersionResource::AssignLanguage,
                            FReadLanguage != lnUSEnglish);
    filer.DefineEnumeration("CharacterSet", CharacterSetNames, FReadCharSet, this,
                            &TVersionResource::AssignCharacterSet, FReadCharSet != csMultilingual);
    // VersionInfo holds no stored property, so nothing of it is streamed.
}

// Assigns over the existing object and does not replace it, so a reference taken from VersionInfo
// stays valid and shows the new values.
void TVersionResource::ClearVersionInfo() {
    *FReadInfo = TVersionInfo();
}

// Clearing comes first so that a file without a version resource ends with empty texts and not
// with those of the file read before.
void TVersionResource::ReadVersionInfo() {
    ClearVersionInfo();
    const std::vector<char> block = FileVersionInfo::Fetch(FReadFile);
    if (!block.empty())
        ParseVersionInfo(block.data(), block.size());
}

void TVersionResource::ParseVersionInfo(const void* block, size_t size) {
    const FileVersionInfo::TBlock fetched{static_cast<const char*>(block), size};
    VS_FIXEDFILEINFO fixed;
    // Without the fixed part nothing is filled, not even the strings that might be found.
    if (!FileVersionInfo::FixedInfo(fetched, fixed))
        return;
    const char* value = nullptr;
    unsigned length = 0;
    TVersionInfo& info = *FReadInfo;

    // A translation takes four bytes, a language word and a code page word, so a length of 4 means
    // there is exactly one. The language is read low byte first and cut to its primary part: the
    // bytes 09 04 give 0x0409, and the mask leaves 0x009.
    if (FileVersionInfo::Query(fetched, "\\VarFileInfo\\Translation", value, length, 4) && length == 4)
        info.FTranslationLanguage = Word(Byte(value[0]) | Byte(value[1]) << 8) & 0x3FF;
    info.FileVersion = FileVersionInfo::DottedVersion(fixed.dwFileVersionMS, fixed.dwFileVersionLS);
    info.ProductVersion = FileVersionInfo::DottedVersion(fixed.dwProductVersionMS, fixed.dwProductVersionLS);
    info.FileOS = TextOf(FileOSTexts, fixed.dwFileOS);
    info.FileType = TextOf(FileTypeTexts, fixed.dwFileType);
    // The same number means different things by type: 2 is "Keyboard" for a driver and "Vector"
    // for a font. For other types the text stays empty.
    if (fixed.dwFileType == VFT_DRV)
        info.FileSubType = TextOf(DriverSubTypeTexts, fixed.dwFileSubtype);
    else if (fixed.dwFileType == VFT_FONT)
        info.FileSubType = TextOf(FontSubTypeTexts, fixed.dwFileSubtype);

    // The defaults, US English and code page 1252, give "\StringFileInfo\040904E4\". An ordinal
    // outside its table raises here, after the fixed values have been filled in.
    const std::string prefix = "\\StringFileInfo\\" + FourHexDigits(LanguageToLangID(FReadLanguage)) +
                               FourHexDigits(CharacterSetToCodePage(FReadCharSet)) + "\\";
    // ProductVersion replaces the dotted text set above when the string table has one. FileVersion
    // is not in this list, so it keeps the numbers of the fixed part, and those are what the
    // overwrite decision compares.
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
    // A string that is not found leaves its field as it was. A found one ends at its NUL or at the
    // end of the block, whichever comes first.
    for (const auto& [name, field] : strings)
        if (FileVersionInfo::Query(fetched, (prefix + name).c_str(), value, length, 0))
            info.*field = std::string(value, strnlen(value, size_t(fetched.End() - value)));
}

// Compares field by field from the left, and the first difference decides: for "1.10" and "1.9"
// the first fields are equal and 10 is greater than 9 by value, so the answer is 1.
Byte TVersionResource::CompareVersionStrings(const std::string& Version1, const std::string& Version2) {
    for (Integer n = 1;; ++n) {
        const std::string f1 = GetField(Version1, n, ".");
        const std::string f2 = GetField(Version2, n, ".");
        // The version that runs out of fields first is the lesser one, so "1.0" is greater than
        // "1" although its extra field is zero.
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
    // These are already CheckOverwrite's answers and must not go through VersionAnswer.
    return newDate < existingDate ? 3 : newDate > existingDate ? 2 : 1;
}

// A version comparison as the answer of CheckOverwrite.
Byte VersionAnswer(Byte comparison) {
    // Turns 0 equal, 1 new greater and 2 existing greater into 1 same, 2 replace and 3 keep.
    return Byte(comparison + 1);
}

} // namespace

Byte TVersionResource::CheckOverwrite(const std::string& NewVersion, const std::string& ExistingFile,
                                      TDateTime NewDate, TOverwriteType Mode) {
    // GetExistingVersion uses the global reader without a test of its own, so one must exist
    // before the switch.
    if (!GlobalVersionResource)
        GlobalVersionResource = new TVersionResource(nullptr);
    switch (Mode) {
    case owAlways:
        return 2;
    case owNever:
        // A blank name or an absent file leaves nothing to keep, so the answer is 2.
        return !Trim(ExistingFile).empty() && FileExists(ExistingFile) ? 3 : 2;
    case owVersion:
        // An existing file without a version resource gives an empty text, so a new version that
        // has fields beats it and the answer is 2.
        return VersionAnswer(CompareVersionStrings(NewVersion, GetExistingVersion(ExistingFile)));
    case owDate:
        return CompareWithExistingDate(ExistingFile, NewDate);
    case owVersionDate: {
        // The dates are asked only when the versions are equal; "1.2" against "1.2" with a later
        // new date answers 2.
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
    // Cleared as well as freed, because CheckOverwrite tests the pointer to tell whether there is
    // a reader.
    GlobalVersionResource = nullptr;
}

} // namespace cmp_TVersion
