// TVersionResource: reads the version resource of one file and offers its values as texts;
// it reads when created and again after every assignment of the file, language or character set.
#pragma once

#include "installer/types_Zenquil.h"
#include "platform/rtl/Component.h"

#include <memory>
#include <string>

// Selects the string table together with TCharacterSet; LanguageToLangID gives the identifier.
enum TLanguage : Byte {
    lnArabic, lnBulgarian, lnCatalan, lnTraditionalChinese, lnCzech, lnDanish, lnGerman, lnGreek,
    lnUSEnglish, lnCastilianSpanish, lnFinnish, lnFrench, lnHebrew, lnHungarian, lnIcelandic, lnItalian,
    lnJapanese, lnKorean, lnDutch, lnNorwegianBokmal, lnPolish, lnBrazilianPortuguese, lnRhaetoRomanic,
    lnRomanian, lnRussian, lnCroatoSerbian, lnSlovak, lnAlbanian, lnSwedish, lnThai, lnTurkish, lnUrdu,
    lnBahasa, lnSimplifiedChinese, lnSwissGerman, lnUKEnglish, lnMexicanSpanish, lnBelgianFrench,
    lnSwissItalian, lnBelgianDutch, lnNorwegianNynorsk, lnPortuguese, lnSerboCroatian, lnCanadianFrench,
    lnSwissFrench
};

enum TCharacterSet : Byte {
    csASCII, csJapan, csKorea, csTaiwan, csUnicode, csLatin2, csCyrillic, csMultilingual, csGreek,
    csTurkish, csHebrew, csArabic
};

// An ordinal outside the enumeration raises Exception with an empty message.
Word LanguageToLangID(TLanguage language);
Word CharacterSetToCodePage(TCharacterSet characterSet);

// The values read from one version resource; empty texts when the file has none.
// A form never holds them: nothing of it is streamed.
class TVersionInfo : public TPersistent {
public:
    std::string ClassName() const override { return "TVersionInfo"; }

    std::string Comment;
    std::string CompanyName;
    std::string FileDescription;
    std::string FileVersion;
    std::string InternalName;
    std::string LegalCopyright;
    std::string LegalTradeMarks;
    std::string OriginalFileName;
    std::string PrivateBuild;
    std::string ProductName;
    std::string ProductVersion;
    std::string SpecialBuild;
    std::string FileOS;
    std::string FileType;
    std::string FileSubType;

    // Not published: the primary language of a block with exactly one translation, else 0.
    Word TranslationLanguage() const { return FTranslationLanguage; }

private:
    friend class TVersionResource;
    Word FTranslationLanguage = 0;
};

class TVersionResource : public TComponent {
public:
    // Reads the running program's own version resource, US English, code page 1252.
    explicit TVersionResource(TComponent* owner);
    ~TVersionResource() override;
    std::string ClassName() const override { return "TVersionResource"; }

    const std::string& FileName() const { return FReadFile; }
    void AssignFileName(const std::string& value);
    TLanguage Language() const { return FReadLanguage; }
    void AssignLanguage(TLanguage value);
    TCharacterSet CharacterSet() const { return FReadCharSet; }
    void AssignCharacterSet(TCharacterSet value);
    TVersionInfo& VersionInfo() const { return *FReadInfo; }

    // Whether FileName differs from the running program's path, and so is streamed.
    bool FileNameStored() const { return FFileNameStored; }

    void DefineProperties(TFiler& filer) override;

    // 0 when equal, 1 when Version1 is the greater (newer) one, 2 when Version2 is.
    static Byte CompareVersionStrings(const std::string& Version1, const std::string& Version2);

    // Whether a file about to be written replaces ExistingFile: 0 no decision (the existing file
    // cannot be opened for a time comparison, or Mode is unknown), 1 same, 2 replace,
    // 3 keep the existing file, 4 ask. Re-points GlobalVersionResource at ExistingFile for the
    // version rules.
    static Byte CheckOverwrite(const std::string& NewVersion, const std::string& ExistingFile, TDateTime NewDate,
                               TOverwriteType Mode);

protected:
    void ClearVersionInfo();
    void ReadVersionInfo();
    // Fills the texts from a fetched block of `size` bytes; nothing is read outside it.
    void ParseVersionInfo(const void* block, size_t size);

private:
    bool FFileNameStored = false;
    std::string FReadFile;
    TLanguage FReadLanguage = lnUSEnglish;
    TCharacterSet FReadCharSet = csMultilingual;
    std::unique_ptr<TVersionInfo> FReadInfo;
};

// The library's one version reader, for the running program until the overwrite decision re-points it.
extern TVersionResource* GlobalVersionResource;

namespace cmp_TVersion {
// Makes GlobalVersionResource; Finalize frees it.
void Initialize();
void Finalize();
} // namespace cmp_TVersion
