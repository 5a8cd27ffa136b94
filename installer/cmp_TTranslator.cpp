/*
 * Finds a message text among the entries of one language, takes that entry's ID and answers the
 * entry with the same ID in the current language. Each miss on that path hands back the text it
 * was given, so a message is shown even where no translation exists. The exceptions take the same
 * path while they are constructed, with whatever DefaultTranslator points to at that moment.
 * Windows language identifiers are split into primary language and sublanguage to choose one of
 * the translator's languages.
 */
#include "installer/cmp_TTranslator.h"

#include "platform/rtl/ListError.h"

#include <windows.h>

TTranslator* DefaultTranslator = nullptr;

namespace {

// Shared by GetEntry and GetLanguage; the object behind the pointer stays owned by the list.
template <class T>
T* ItemAt(const std::vector<std::unique_ptr<T>>& list, Integer index) {
    if (index < 0 || index >= Integer(list.size()))
        ListIndexError(index);
    return list[size_t(index)].get();
}

} // namespace

IException::IException(const std::string& Msg) : ECustomZenquilAbnormal(TranslateString(Msg)) {}

// The pattern is looked up with its placeholders still in it, so an entry must hold the pattern
// and not a finished message.
IException::IException(const std::string& Msg, std::initializer_list<TVarRec> Args)
    : ECustomZenquilAbnormal(Format(TranslateString(Msg), Args)) {}

// Lookups compare whole texts, so a text has to fit in the 255 characters to be found again.
TTranslatorEntry::TTranslatorEntry(Integer ID, const std::string& EntryText)
    : FID(ID), FEntryText(EntryText.substr(0, 255)) {}

// The reference stays good while more entries are added, because the vector moves only the owning
// pointers.
TTranslatorEntry& TTranslatorLanguage::AddEntry(Integer ID, const std::string& EntryText) {
    return *FEntries.emplace_back(std::make_unique<TTranslatorEntry>(ID, EntryText));
}

TTranslatorEntry* TTranslatorLanguage::GetEntry(Integer Index) const {
    return ItemAt(FEntries, Index);
}

TTranslatorEntry* TTranslatorLanguage::FindEntryByID(Integer ID) const {
    for (const auto& entry : FEntries)
        if (entry->ID() == ID)
            return entry.get();
    return nullptr;
}

TTranslatorEntry* TTranslatorLanguage::FindEntryByText(const std::string& Text) const {
    for (const auto& entry : FEntries)
        if (CompareStringA(0, NORM_IGNORECASE, Text.c_str(), -1, entry->EntryText().c_str(), -1) == CSTR_EQUAL)
            return entry.get();
    return nullptr;
}

TTranslatorLanguage& TTranslator::AddLanguage(TTranslateLanguage LanguageNumber) {
    return *FLanguages.emplace_back(std::make_unique<TTranslatorLanguage>(LanguageNumber));
}

TTranslatorLanguage* TTranslator::GetLanguage(Integer Index) const {
    return ItemAt(FLanguages, Index);
}

TTranslatorLanguage* TTranslator::FindLanguage(TTranslateLanguage Language) const {
    for (const auto& language : FLanguages)
        if (language->LanguageNumber() == Language)
            return language.get();
    return nullptr;
}

// An exception becomes nullptr, which TranslateText takes for a miss, so building one message does
// not raise another.
TTranslatorLanguage* TTranslator::UserDefaultLanguage() const {
    try {
        return FindLanguage(LangIDToLanguage(GetUserDefaultLangID()));
    } catch (...) {
        return nullptr;
    }
}

// If ID 7 is "Cancel" in English and "Abbrechen" in German, "CANCEL" answers "Abbrechen" while
// German is current.
std::string TTranslator::TranslateText(TTranslateLanguage FromLanguage, const std::string& S) const {
    auto resolve = [this](TTranslateLanguage language) {
        return language == tlUserDefault ? UserDefaultLanguage() : FindLanguage(language);
    };
    const TTranslatorLanguage* source = resolve(FromLanguage);
    if (!source)
        return S;
    const TTranslatorEntry* entry = source->FindEntryByText(S);
    if (!entry)
        return S;
    const TTranslatorLanguage* target = resolve(FCurrentLanguage);
    if (!target)
        return S;
    const TTranslatorEntry* found = target->FindEntryByID(entry->ID());
    return found ? found->EntryText() : S;
}

std::string TranslateString(const std::string& S) {
    return DefaultTranslator ? DefaultTranslator->TranslateText(tlEnglish, S) : S;
}

// The low ten bits hold the primary language and the six above them the sublanguage: 0x0814 splits
// into 0x14, Norwegian, and 2, Nynorsk.
Word PrimaryLangID(Word LangID) {
    return LangID & 0x3FF;
}

Word SubLangID(Word LangID) {
    return LangID >> 10;
}

TTranslateLanguage LangIDToLanguage(Word LangID) {
    const Word sub = SubLangID(LangID);
    switch (PrimaryLangID(LangID)) {
    case LANG_CHINESE:
        // Only 0x0404 answers Traditional; 0x0804 and every other Chinese identifier answers
        // Simplified.
        return sub == SUBLANG_CHINESE_TRADITIONAL ? tlChineseTraditional : tlChineseSimplified;
    case LANG_CZECH: return tlCzech;
    case LANG_DANISH: return tlDanish;
    case LANG_GERMAN: return tlGerman;
    case LANG_GREEK: return tlGreek;
    case LANG_ENGLISH: return tlEnglish;
    case LANG_SPANISH: return tlSpanish;
    case LANG_FRENCH: return tlFrench;
    case LANG_HEBREW: return tlHebrew;
    case LANG_ITALIAN: return tlItalian;
    case LANG_JAPANESE: return tlJapanese;
    case LANG_KOREAN: return tlKorean;
    case LANG_DUTCH: return tlDutch;
    case LANG_NORWEGIAN:
        // Bokmal, the more widely written form, stands for every sublanguage but Nynorsk.
        return sub == SUBLANG_NORWEGIAN_NYNORSK ? tlNorwegianNynorsk : tlNorwegianBokmal;
    case LANG_POLISH: return tlPolish;
    case LANG_PORTUGUESE: return tlPortuguese;
    case LANG_RUSSIAN: return tlRussian;
    case LANG_SWEDISH: return tlSwedish;
    case LANG_VIETNAMESE: return tlVietnamese;
    default: return tlEnglish;
    }
}
