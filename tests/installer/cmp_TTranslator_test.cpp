/*
 * Checks how a text of one language is answered in another, and how exception messages and
 * TranslateString go through the translator that DefaultTranslator points to. A lookup has two
 * steps: the text is searched in the source language for its ID, then the ID in the target
 * language, and a miss in either step gives back the caller's text. The tests share the global
 * pointer, so one that sets it has to clear it again. The last tests cover access by index and the
 * mapping of Windows language identifiers.
 */
#include "installer/cmp_TInstall.h"
#include "installer/cmp_TPathSpecifier.h"
#include "installer/cmp_TTranslator.h"

#include "platform/rtl/Collection.h"
#include "tests/support/MessageOf.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Sets DefaultTranslator for one test and clears it again.
class TranslatorInUse {
public:
    // Only the address is kept, so the translator must be declared before this object. Locals are
    // destroyed in reverse order, which clears the pointer while the translator still exists.
    explicit TranslatorInUse(TTranslator& translator) { DefaultTranslator = &translator; }
    ~TranslatorInUse() { DefaultTranslator = nullptr; }
};

// English and German texts with the same IDs.
std::unique_ptr<TTranslator> EnglishGerman(TTranslateLanguage current) {
    auto translator = std::make_unique<TTranslator>(current);
    TTranslatorLanguage& english = translator->AddLanguage(tlEnglish);
    english.AddEntry(1, "File not found");
    english.AddEntry(2, "Disk %s is full");
    // The same text under IDs 3 and 4 makes the text lookup ambiguous, and ID 3 standing twice in
    // the German list does the same for the ID lookup.
    english.AddEntry(3, "Twice");
    english.AddEntry(4, "Twice");
    TTranslatorLanguage& german = translator->AddLanguage(tlGerman);
    german.AddEntry(1, "Datei nicht gefunden");
    german.AddEntry(2, "Platte %s ist voll");
    german.AddEntry(3, "Zweimal, erste");
    german.AddEntry(3, "Zweimal, zweite");
    german.AddEntry(4, "Zweimal, vierte");
    return translator;
}

} // namespace

TEST(cmp_TTranslator, WithoutATranslatorMessagesPassUnchanged) {
    ASSERT_EQ(DefaultTranslator, nullptr);
    EXPECT_EQ(IException("Path %s  not found").Message(), "Path %s  not found");
    EXPECT_EQ(IException("Path %s  not found", {"C:\\x"}).Message(), "Path C:\\x  not found");
    EXPECT_EQ(TranslateString("any"), "any");
    // Message is not called here: the formatting, and so the throw, already happens during
    // construction.
    EXPECT_THROW(IException("%d", {"text"}), EConvertError);

    // The four subclasses build their messages the same way.
    const IEInstall install("install %d", {1});
    const IEPathSpecifier specifier("specifier");
    const IEPathSpecifierList list("list");
    const IEPathSpecifierClassList classList("class list %s", {"x"});
    const ECustomZenquilAbnormal* all[] = {&install, &specifier, &list, &classList};
    const char* messages[] = {"install 1", "specifier", "list", "class list x"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(dynamic_cast<const IException*>(all[i]), nullptr) << i;
        EXPECT_EQ(all[i]->Message(), messages[i]);
    }
}

TEST(cmp_TTranslator, TranslatesByTextIgnoringCaseThenByID) {
    const auto translator = EnglishGerman(tlGerman);
    const TranslatorInUse inUse(*translator);
    EXPECT_EQ(TranslateString("FILE NOT FOUND"), "Datei nicht gefunden");
    EXPECT_EQ(IException("file not found").Message(), "Datei nicht gefunden");
    // The format text is translated, the arguments are not.
    EXPECT_EQ(IEPathSpecifier("Disk %s is full", {"File not found"}).Message(), "Platte File not found ist voll");
    // The first entry with the text decides the ID, the first entry with the ID the translation.
    EXPECT_EQ(TranslateString("twice"), "Zweimal, erste");
    EXPECT_EQ(TranslateString("Not there"), "Not there");
    EXPECT_EQ(TranslateString("File not found "), "File not found ");
    EXPECT_EQ(translator->TranslateText(tlFrench, "File not found"), "File not found");
    // Source and target are both German here: ID 1 is found by its text and then looked up in the
    // same list, which yields the stored spelling.
    EXPECT_EQ(translator->TranslateText(tlGerman, "datei NICHT gefunden"), "Datei nicht gefunden");
}

TEST(cmp_TTranslator, MissesLeaveTheTextAndATranslatedFormatMustFit) {
    TTranslator translator(tlFrench);
    translator.AddLanguage(tlEnglish).AddEntry(1, "Disk %s is full");
    TTranslatorLanguage& french = translator.AddLanguage(tlFrench);
    // Has to run before French gets its entry: the list exists but is still empty, so ID 1 is
    // found in English and missed in French.
    EXPECT_EQ(translator.TranslateText(tlEnglish, "Disk %s is full"), "Disk %s is full");
    french.AddEntry(1, "Disque %d plein");
    const TranslatorInUse inUse(translator);
    // The translated format wants a number for %d and gets the text C:, so construction fails
    // although the English format would have fitted.
    EXPECT_THROW(IException("Disk %s is full", {"C:"}), EConvertError);

    TTranslator noTarget(tlSwedish);
    noTarget.AddLanguage(tlEnglish).AddEntry(1, "Disk %s is full");
    // The lower-case d shows that a miss returns the caller's text and not the stored one.
    EXPECT_EQ(noTarget.TranslateText(tlEnglish, "disk %s is full"), "disk %s is full");
}

TEST(cmp_TTranslator, EnglishIntoEnglishAnswersTheStoredText) {
    const auto translator = EnglishGerman(tlEnglish);
    EXPECT_EQ(translator->TranslateText(tlEnglish, "file NOT found"), "File not found");
}

TEST(cmp_TTranslator, TheFirstLanguageOfANumberIsUsed) {
    TTranslator translator(tlDutch);
    translator.AddLanguage(tlEnglish).AddEntry(1, "Yes");
    translator.AddLanguage(tlDutch).AddEntry(1, "Ja");
    translator.AddLanguage(tlDutch).AddEntry(1, "Jawel");
    EXPECT_EQ(translator.TranslateText(tlEnglish, "yes"), "Ja");
    // English is at index 0, so index 1 is the first Dutch list. The second one is kept and
    // counted, but not found by its number.
    EXPECT_EQ(translator.FindLanguage(tlDutch), translator.GetLanguage(1));
    EXPECT_EQ(translator.FindLanguage(tlCzech), nullptr);
    EXPECT_EQ(translator.LanguageCount(), 3);
}

TEST(cmp_TTranslator, UserDefaultIsTheLanguageOfTheUsersIdentifier) {
    const TTranslateLanguage user = LangIDToLanguage(GetUserDefaultLangID());
    TTranslator translator(tlUserDefault);
    translator.AddLanguage(tlEnglish).AddEntry(1, "Hello");
    if (user != tlEnglish)
        translator.AddLanguage(user).AddEntry(1, "In the user's language");
    const std::string expected = user == tlEnglish ? "Hello" : "In the user's language";
    EXPECT_EQ(translator.TranslateText(tlEnglish, "HELLO"), expected);
    EXPECT_EQ(translator.UserDefaultLanguage(), translator.FindLanguage(user));
    // As a source, tlUserDefault also stands for the user's language, so the text is found there
    // and answers itself.
    EXPECT_EQ(translator.TranslateText(tlUserDefault, expected), expected);

    // No language of the user's number: nothing changes.
    const TTranslateLanguage other = user == tlCzech ? tlDanish : tlCzech;
    TTranslator without(tlUserDefault);
    // This language is picked to differ from the user's: Czech, or Danish for a Czech user. The
    // text is found in it, but without a target list it keeps its lower-case a.
    without.AddLanguage(other).AddEntry(1, "Ahoj");
    EXPECT_EQ(without.UserDefaultLanguage(), nullptr);
    EXPECT_EQ(without.TranslateText(other, "ahoj"), "ahoj");
}

TEST(cmp_TTranslator, ListsAnswerByIndexAndRefuseOthers) {
    const auto translator = EnglishGerman(tlGerman);
    const TTranslatorLanguage* german = translator->GetLanguage(1);
    EXPECT_EQ(german->LanguageNumber(), tlGerman);
    EXPECT_EQ(german->EntryCount(), 5);
    EXPECT_EQ(german->GetEntry(4)->EntryText(), "Zweimal, vierte");
    // IDs 3, 3 and 4 sit at indexes 2, 3 and 4, so the first match for 3 is index 2.
    EXPECT_EQ(german->FindEntryByID(3), german->GetEntry(2));
    EXPECT_EQ(german->FindEntryByID(9), nullptr);
    EXPECT_EQ(german->FindEntryByText("nothing"), nullptr);
    EXPECT_THROW(german->GetEntry(5), EListError);
    EXPECT_THROW(german->GetEntry(-1), EListError);
    EXPECT_EQ(MessageOf<EListError>([&] { translator->GetLanguage(2); }), "List index out of bounds (2)");
    EXPECT_EQ(TTranslatorEntry(1, std::string(300, 'x')).EntryText().size(), 255u);
}

TEST(cmp_TTranslator, LanguageIdentifiersMapToTranslatorLanguages) {
    // The low ten bits hold the primary language and the upper six the sublanguage: 0x0C04 is 3 *
    // 1024 + 4.
    EXPECT_EQ(PrimaryLangID(0x0C04), 4);
    EXPECT_EQ(SubLangID(0x0C04), 3);
    EXPECT_EQ(SubLangID(0xFC09), 63);
    struct Case {
        Word primary, sub;
        TTranslateLanguage language;
    };
    // The sublanguage matters for primary 4, where 1 gives traditional Chinese and the other
    // values tried simplified, and for 20, where 2 gives Nynorsk and the others Bokmal. Primaries
    // without a translator language, such as 11 or 0x3FF, fall back to English.
    const Case cases[] = {
        {4, 1, tlChineseTraditional}, {4, 2, tlChineseSimplified}, {4, 3, tlChineseSimplified},
        {4, 0, tlChineseSimplified},  {5, 1, tlCzech},             {6, 1, tlDanish},
        {7, 2, tlGerman},             {8, 1, tlGreek},             {9, 1, tlEnglish},
        {9, 2, tlEnglish},            {10, 3, tlSpanish},          {12, 1, tlFrench},
        {13, 1, tlHebrew},            {16, 1, tlItalian},          {17, 1, tlJapanese},
        {18, 1, tlKorean},            {19, 2, tlDutch},            {20, 1, tlNorwegianBokmal},
        {20, 2, tlNorwegianNynorsk},  {20, 0, tlNorwegianBokmal},  {20, 3, tlNorwegianBokmal},
        {21, 1, tlPolish},            {22, 2, tlPortuguese},       {25, 1, tlRussian},
        {29, 1, tlSwedish},           {42, 1, tlVietnamese},       {11, 1, tlEnglish},
        {14, 1, tlEnglish},           {15, 1, tlEnglish},          {24, 1, tlEnglish},
        {31, 1, tlEnglish},           {0, 0, tlEnglish},           {0x3FF, 63, tlEnglish},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LangIDToLanguage(Word(c.sub << 10 | c.primary)), c.language) << c.primary << "/" << c.sub;
}
