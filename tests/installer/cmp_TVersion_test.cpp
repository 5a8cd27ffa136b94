/*
 * Points a TVersionResource reader at small fixture DLLs and compares the texts it gathers with
 * literal values. Assigning the file name, the language or the character set makes the reader load
 * the file again, so a test can keep one reference to VersionInfo() and look at it after several
 * assignments. Further tests send a reader through form data and back, check the language and code
 * page tables, and start the global reader in this process and in a child program. Fixture paths
 * are relative, so the working directory must hold the versionfixtures folder.
 */
#include "installer/cmp_TVersion.h"
#include "installer/VersionInfoTexts.h"

#include "platform/rtl/MemoryStream.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/FormWriter.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ProgramPath.h"
#include "tests/support/ScratchFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// A fixture DLL of versionfixtures, by full path.
std::string Fixture(const std::string& name) {
    char path[MAX_PATH];
    const DWORD length = GetFullPathNameA(("versionfixtures\\" + name + ".dll").c_str(), MAX_PATH, path, nullptr);
    // With too small a buffer the call returns the size it needs, which is above MAX_PATH, and 0
    // on failure, so both ends are checked. EXPECT is used because ASSERT cannot return from a
    // function with a result.
    EXPECT_TRUE(length > 0 && length < MAX_PATH);
    // GetFullPathNameA does not look at the disk. Without this check a fixture that was not built
    // would look like a file without version information.
    EXPECT_NE(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES) << path;
    return path;
}

// A copy of a fixture in a scratch folder, removed at the end.
class TempCopy {
public:
    explicit TempCopy(const std::string& fixture) { Replace(fixture); }
    // Overwrites the copy in place, as the FALSE allows, so a reader that already holds this path
    // meets a different resource at its next read.
    void Replace(const std::string& fixture) const {
        ASSERT_TRUE(CopyFileA(Fixture(fixture).c_str(), Path.c_str(), FALSE)) << Path;
    }
    // Must stay declared before Path, which is built from it. Both are ready when the constructor
    // body calls Replace.
    TScratchFolder Scratch{"cmp_TVersion_test"};
    const std::string Path = Scratch / "copy.dll";
};

} // namespace

TEST(cmp_TVersion, FilesWithoutVersionInformationGiveEmptyTexts) {
    TVersionResource reader(nullptr);
    for (const std::string& file : {Fixture("noversion"), std::string(""), Fixture("noversion") + ".missing",
                                    std::string("C:\\no\\such\\folder\\file.dll")}) {
        // A stale text is planted before each file, so the empty result proves that the assignment
        // cleared the record even when nothing could be read.
        reader.VersionInfo().Comment = "left over";
        reader.AssignFileName(file);
        EXPECT_EQ(Texts(reader.VersionInfo()), NoTexts) << file;
        EXPECT_EQ(reader.VersionInfo().TranslationLanguage(), 0) << file;
    }
}

TEST(cmp_TVersion, TheSetupsOwnTableIsReadOnlyForItsLanguage) {
    TVersionResource reader(nullptr);
    reader.AssignFileName(Fixture("setupown"));
    const TVersionInfo& info = reader.VersionInfo();
    // The default language finds no table here, so the strings stay empty and both versions
    // (fourth and eleventh text) come from the fixed part.
    EXPECT_EQ(Texts(info), (std::vector<std::string>{"", "", "", "1.0.0.8", "", "", "", "", "", "", "1.0.0.8", "",
                                                     "32 bit Windows", "Application", ""}));
    // The language is reported although its table was not selected: 0x13 is the low ten bits of
    // 0x0813, the identifier of lnBelgianDutch.
    EXPECT_EQ(info.TranslationLanguage(), 0x13);

    reader.AssignLanguage(lnBelgianDutch);
    EXPECT_EQ(Texts(info),
              (std::vector<std::string>{"", "", "Pondix update for 2011-3 and above", "1.0.0.8", "Setup", "", "", "",
                                        "", "", "1.0.0.0", "", "32 bit Windows", "Application", ""}));
    reader.AssignCharacterSet(csUnicode);
    EXPECT_EQ(info.InternalName, "");
    EXPECT_EQ(info.ProductVersion, "1.0.0.8");
}

TEST(cmp_TVersion, EveryStringValueOfTheSelectedTable) {
    TVersionResource reader(nullptr);
    reader.AssignFileName(Fixture("productversion"));
    // The table's ProductVersion replaces the fixed one; its FileVersion never does.
    EXPECT_EQ(Texts(reader.VersionInfo()),
              (std::vector<std::string>{"A comment", "Pondix", "Fixture", "1.0.0.8", "productversion", "(c) nobody",
                                        "none", "productversion.dll", "private", "Fixtures", "1.0.0.0", "special",
                                        "Windows NT with 32 bit Windows", "Dynamic-Link Library", ""}));
    EXPECT_EQ(reader.VersionInfo().TranslationLanguage(), 0x09);
}

TEST(cmp_TVersion, TwoTranslationsAndTheTableChosenByTheProperties) {
    TVersionResource reader(nullptr);
    reader.AssignFileName(Fixture("twotranslations"));
    const TVersionInfo& info = reader.VersionInfo();
    // With two translations in the file no single language is reported, so the result is 0 as if
    // there were none.
    EXPECT_EQ(info.TranslationLanguage(), 0);
    EXPECT_EQ(info.Comment, ""); // the block names it "Comments"
    EXPECT_EQ(info.ProductName, "English");
    EXPECT_EQ(info.FileVersion, "2.5.0.1");
    EXPECT_EQ(info.ProductVersion, "2.5.0.0");
    EXPECT_EQ(info.FileOS, "Unknown");
    EXPECT_EQ(info.FileType, "Unknown");
    reader.AssignLanguage(lnGerman);
    EXPECT_EQ(info.ProductName, "Deutsch");
    // Swiss German shares its primary language with German, yet the German table is not taken as a
    // substitute: the full language identifier has to match.
    reader.AssignLanguage(lnSwissGerman);
    EXPECT_EQ(info.ProductName, "");
}

TEST(cmp_TVersion, FixedInformationTexts) {
    struct Case {
        const char *fixture, *fileVersion, *fileOS, *fileType, *fileSubType;
    };
    // One reader goes through the cases in turn. The last one expects an empty subtype right after
    // the font's "TrueType", so it also shows that the old subtype is cleared.
    const Case cases[] = {
        {"driver", "1.0.0.0", "32 bit Windows with MS-Dos", "Device Driver", "Sound"},
        {"driverunknown", "1.0.0.0", "MS-Dos", "Device Driver", "Unknown"},
        {"font", "10.0.0.0", "Windows 3.0 or later", "Font", "TrueType"},
        {"vxd", "1.0.0.0", "32 bit OS/2 with Presentation Manager", "Virtual Device Driver", ""},
    };
    TVersionResource reader(nullptr);
    for (const Case& c : cases) {
        reader.AssignFileName(Fixture(c.fixture));
        const TVersionInfo& info = reader.VersionInfo();
        EXPECT_EQ(info.FileVersion, c.fileVersion) << c.fixture;
        // The two high parts are the largest 16-bit value, which must be printed unsigned: 65535,
        // not -1.
        EXPECT_EQ(info.ProductVersion, "65535.65535.0.1") << c.fixture;
        EXPECT_EQ(info.FileOS, c.fileOS) << c.fixture;
        EXPECT_EQ(info.FileType, c.fileType) << c.fixture;
        EXPECT_EQ(info.FileSubType, c.fileSubType) << c.fixture;
        EXPECT_EQ(info.TranslationLanguage(), 0) << c.fixture;
        EXPECT_EQ(info.CompanyName, "") << c.fixture;
    }
}

TEST(cmp_TVersion, EveryAssignmentReadsTheFileAgain) {
    const TempCopy copy("setupown");
    TVersionResource reader(nullptr);
    reader.AssignFileName(copy.Path);
    EXPECT_EQ(reader.VersionInfo().FileVersion, "1.0.0.8");
    copy.Replace("font");
    // Replacing the file alone changes nothing, since VersionInfo() returns what the last
    // assignment loaded.
    EXPECT_EQ(reader.VersionInfo().FileVersion, "1.0.0.8");
    // The same name is assigned again, so the reader may not skip the work because the value is
    // unchanged. The language and character set below are likewise the ones already set.
    reader.AssignFileName(copy.Path);
    EXPECT_EQ(reader.VersionInfo().FileVersion, "10.0.0.0");

    copy.Replace("setupown");
    reader.AssignLanguage(lnUSEnglish);
    EXPECT_EQ(reader.VersionInfo().FileVersion, "1.0.0.8");
    copy.Replace("font");
    reader.AssignCharacterSet(csMultilingual);
    EXPECT_EQ(reader.VersionInfo().FileVersion, "10.0.0.0");
}

TEST(cmp_TVersion, FileNameIsStoredOnlyWhileItIsNotTheProgramsPath) {
    TVersionResource reader(nullptr);
    EXPECT_EQ(reader.FileName(), ProgramPath());
    EXPECT_FALSE(reader.FileNameStored());
    EXPECT_EQ(reader.Language(), lnUSEnglish);
    EXPECT_EQ(reader.CharacterSet(), csMultilingual);

    // Swapping the case of each letter gives a name for the same file that differs as text, which
    // shows that FileNameStored compares with regard to case.
    std::string otherCase = ProgramPath();
    std::transform(otherCase.begin(), otherCase.end(), otherCase.begin(), [](unsigned char c) {
        return char(std::islower(c) ? std::toupper(c) : std::tolower(c));
    });
    reader.AssignFileName(otherCase);
    EXPECT_TRUE(reader.FileNameStored());
    reader.AssignFileName(ProgramPath());
    EXPECT_FALSE(reader.FileNameStored());
}

TEST(cmp_TVersion, FormDataHoldsOnlyWhatDiffersFromTheDefaults) {
    auto written = [](TVersionResource& reader) {
        TMemoryStream stream;
        TFormWriter writer(stream);
        writer.WriteSignature();
        writer.WriteComponent(reader);
        return stream.Size();
    };
    TVersionResource defaults(nullptr);
    const auto emptySize = written(defaults);

    TVersionResource reader(nullptr);
    reader.SetName("VersionResource1");
    reader.AssignFileName(Fixture("setupown"));
    reader.AssignLanguage(lnBelgianDutch);
    reader.AssignCharacterSet(csUnicode);
    // Going to csUnicode and back leaves the default value, which must count as unchanged when the
    // form data is written.
    reader.AssignCharacterSet(csMultilingual);
    TMemoryStream stream;
    TFormWriter writer(stream);
    writer.WriteSignature();
    writer.WriteComponent(reader);
    EXPECT_GT(stream.Size(), emptySize);

    // Writing left the position at the end, and the form reader starts at the current position.
    stream.SetPosition(0);
    TVersionResource loaded(nullptr);
    TFormReader(stream).ReadRootComponent(loaded);
    EXPECT_EQ(loaded.FileName(), Fixture("setupown"));
    EXPECT_EQ(loaded.Language(), lnBelgianDutch);
    EXPECT_EQ(loaded.CharacterSet(), csMultilingual);
    // This text is found only if the file, the language and the character set were all restored
    // and the resource was read again with them.
    EXPECT_EQ(loaded.VersionInfo().InternalName, "Setup");

    // Back at the program's own path, the file name is left out again.
    reader.AssignFileName(ProgramPath());
    reader.AssignLanguage(lnUSEnglish);
    // A component name takes room in the form data as well, so it is cleared before the sizes are
    // compared.
    reader.SetName("");
    EXPECT_EQ(written(reader), emptySize);
}

TEST(cmp_TVersion, LanguagesAndCharacterSetsByTheirTables) {
    const std::pair<TLanguage, Word> languages[] = {
        {lnArabic, 0x0401},      {lnUSEnglish, 0x0409},         {lnBahasa, 0x0421},
        {lnSimplifiedChinese, 0x0804}, {lnBelgianDutch, 0x0813}, {lnCanadianFrench, 0x0C0C},
        {lnSwissFrench, 0x100C},
    };
    for (const auto& [language, id] : languages)
        EXPECT_EQ(LanguageToLangID(language), id) << int(language);
    const std::pair<TCharacterSet, Word> sets[] = {
        {csASCII, 0}, {csJapan, 932}, {csUnicode, 1200}, {csMultilingual, 1252}, {csArabic, 1256}};
    for (const auto& [set, codePage] : sets)
        EXPECT_EQ(CharacterSetToCodePage(set), codePage) << int(set);
    EXPECT_THROW(LanguageToLangID(TLanguage(45)), Exception);
    EXPECT_THROW(CharacterSetToCodePage(TCharacterSet(12)), Exception);
}

TEST(cmp_TVersion, AnOrdinalOutsideItsEnumerationFailsAfterTheFixedPart) {
    TVersionResource reader(nullptr);
    reader.AssignFileName(Fixture("productversion"));
    // An empty message still means that an exception was raised, as MessageOf returns "(nothing
    // raised)" otherwise.
    EXPECT_EQ(MessageOf<Exception>([&] { reader.AssignLanguage(TLanguage(45)); }), "");
    // The value is stored before the lookup fails, and it stays in the reader after the exception.
    // The write at the end of the test depends on that.
    EXPECT_EQ(reader.Language(), TLanguage(45));
    const TVersionInfo& info = reader.VersionInfo();
    EXPECT_EQ(Texts(info), (std::vector<std::string>{"", "", "", "1.0.0.8", "", "", "", "", "", "", "1.0.0.8", "",
                                                     "Windows NT with 32 bit Windows", "Dynamic-Link Library", ""}));
    EXPECT_THROW(reader.AssignCharacterSet(TCharacterSet(200)), Exception);

    // The kept values have no name to be written under.
    TMemoryStream stream;
    TFormWriter writer(stream);
    EXPECT_THROW(writer.WriteComponent(reader), ERangeError);
}

TEST(cmp_TVersion, StartUpMakesTheGlobalReaderForTheProgram) {
    // Fatal on purpose: the test needs a process in which the global reader was not started yet,
    // and it leaves the pointer null again.
    ASSERT_EQ(GlobalVersionResource, nullptr);
    cmp_TVersion::Initialize();
    ASSERT_NE(GlobalVersionResource, nullptr);
    EXPECT_EQ(GlobalVersionResource->FileName(), ProgramPath());
    EXPECT_EQ(GlobalVersionResource->Owner(), nullptr);
    EXPECT_EQ(GlobalVersionResource->Language(), lnUSEnglish);
    EXPECT_EQ(GlobalVersionResource->CharacterSet(), csMultilingual);
    cmp_TVersion::Finalize();
    EXPECT_EQ(GlobalVersionResource, nullptr);
}

TEST(cmp_TVersion, TheGlobalReaderReadsTheRunningProgramsOwnResource) {
    // The child carries the setup's own kind of resource: only the fixed values reach the reader.
    const TScratchFolder scratch("ownversion");
    const std::string report = scratch / "report.txt";
    char program[MAX_PATH];
    GetFullPathNameA("versionfixtures\\ownversion.exe", MAX_PATH, program, nullptr);
    // Both paths are quoted because they may contain spaces. The string is a variable since
    // CreateProcessA takes a writable command line.
    std::string commandLine = "\"" + std::string(program) + "\" \"" + report + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process))
        << program;
    const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
    // Starts as a failure code, so the check below cannot pass if the exit code is not obtained.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    // The handles are closed before the first fatal check, which would otherwise leave the test
    // with both still open.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the ownversion child did not end within 60 s";
    EXPECT_EQ(exitCode, 0u);

    std::stringstream lines;
    lines << std::ifstream(report, std::ios::binary).rdbuf();
    // The report is read in binary, so its line ends must be bare line feeds. The closing 19 is
    // 0x13 in decimal, the language also found in the setupown fixture.
    EXPECT_EQ(lines.str(), std::string(program) + "\n1.0.0.8\n1.0.0.8\n\n\n32 bit Windows\nApplication\n19\n");
}
