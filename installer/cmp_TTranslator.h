// The translation hook of the library's messages: IException and its subclasses pass their text
// through TranslateString, which looks it up in DefaultTranslator when one is set.
#pragma once

#include "installer/exceptions_Zenquil.h"
#include "platform/rtl/Format.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

enum TTranslateLanguage : Byte {
    tlChineseSimplified, tlChineseTraditional, tlCzech, tlDanish, tlDutch, tlEnglish, tlFrench, tlGerman,
    tlGreek, tlHebrew, tlItalian, tlJapanese, tlKorean, tlNorwegianBokmal, tlNorwegianNynorsk, tlPolish,
    tlPortuguese, tlRussian, tlSpanish, tlSwedish,
    tlUserDefault, // the language of the user's default language identifier, asked at each lookup
    tlVietnamese
};

// A message whose text passes through the translator.
class IException : public ECustomZenquilAbnormal {
public:
    // Create: the message is the translated Msg.
    explicit IException(const std::string& Msg);
    // CreateFmt: the message is Format of the translated Msg with Args, which are not translated;
    // a translated text that does not fit the arguments raises Format's EConvertError.
    IException(const std::string& Msg, std::initializer_list<TVarRec> Args);
};

// One text of one language; the same ID names the same text in every language of a translator.
class TTranslatorEntry {
public:
    // Texts longer than 255 characters are cut there.
    TTranslatorEntry(Integer ID, const std::string& EntryText);
    Integer ID() const { return FID; }
    const std::string& EntryText() const { return FEntryText; }

private:
    Integer FID;
    std::string FEntryText;
};

class TTranslatorLanguage {
public:
    explicit TTranslatorLanguage(TTranslateLanguage LanguageNumber) : FLanguageNumber(LanguageNumber) {}
    TTranslateLanguage LanguageNumber() const { return FLanguageNumber; }
    TTranslatorEntry& AddEntry(Integer ID, const std::string& EntryText);

    Integer EntryCount() const { return Integer(FEntries.size()); }
    // EListError "List index out of bounds (<index>)" outside 0 to EntryCount - 1.
    TTranslatorEntry* GetEntry(Integer Index) const;
    // The first entry with the ID; nullptr when there is none.
    TTranslatorEntry* FindEntryByID(Integer ID) const;
    // The first entry whose text equals Text ignoring case, as the system's locale compares;
    // nullptr when there is none.
    TTranslatorEntry* FindEntryByText(const std::string& Text) const;

private:
    std::vector<std::unique_ptr<TTranslatorEntry>> FEntries;
    TTranslateLanguage FLanguageNumber;
};

class TTranslator {
public:
    explicit TTranslator(TTranslateLanguage CurrentLanguage) : FCurrentLanguage(CurrentLanguage) {}
    TTranslateLanguage CurrentLanguage() const { return FCurrentLanguage; }
    TTranslatorLanguage& AddLanguage(TTranslateLanguage LanguageNumber);

    // S in the current language, found by its text in FromLanguage; S itself on any miss.
    std::string TranslateText(TTranslateLanguage FromLanguage, const std::string& S) const;

    Integer LanguageCount() const { return Integer(FLanguages.size()); }
    // EListError "List index out of bounds (<index>)" outside 0 to LanguageCount - 1.
    TTranslatorLanguage* GetLanguage(Integer Index) const;
    // The first language of that number; nullptr when there is none.
    TTranslatorLanguage* FindLanguage(TTranslateLanguage Language) const;
    // The language of the user's default language identifier; nullptr when there is none.
    TTranslatorLanguage* UserDefaultLanguage() const;

private:
    TTranslateLanguage FCurrentLanguage;
    std::vector<std::unique_ptr<TTranslatorLanguage>> FLanguages;
};

// Unset unless a caller sets it; the caller owns it.
extern TTranslator* DefaultTranslator;

// S translated from English by DefaultTranslator; S itself when none is set or nothing matches.
std::string TranslateString(const std::string& S);

Word PrimaryLangID(Word LangID);
Word SubLangID(Word LangID);
// Never tlUserDefault; languages the translator has no number for answer tlEnglish.
TTranslateLanguage LangIDToLanguage(Word LangID);
