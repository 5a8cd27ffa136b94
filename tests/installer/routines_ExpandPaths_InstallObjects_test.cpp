/*
 * Checks the path specifiers that depend on a main install or on the container of an install
 * object. Small test classes return fixed folders with none, one or two trailing backslashes, and
 * the specifiers are expanded against them. MainInstall and DefaultTranslator are globals that the
 * tests set and the fixture clears. The tests cover the messages raised when something is missing,
 * the joining and trimming of paths, the description texts, and that an attached handler is left
 * out.
 */
#include "installer/cmp_TInstall.h"
#include "installer/cmp_TInstallContainer.h"
#include "installer/routines_ExpandPaths.h"

#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Has a name for the messages but is not a TInstallObject, so the container specifiers must refuse
// it.
class TPlain : public TComponent {
public:
    using TComponent::TComponent;
    std::string ClassName() const override { return "TPlain"; }
};

class TTestInstall : public TInstall {
public:
    using TInstall::TInstall;
    // Returns the folder exactly as a test stored it, so any trimming seen in a result was done by
    // the specifier.
    std::string DestDir() override { return Dest; }
    std::string Dest;
};

class TTestFileRelated : public TFileRelated {
public:
    using TFileRelated::TFileRelated;
    std::string ClassName() const override { return "TTestFileRelated"; }
    std::string DestDir() override { return "D:\\Files\\"; }
    // Raises until a test sets Archive, which makes it possible to see what a specifier does with
    // an exception from the container.
    std::string ArchiveFile() override {
        if (Archive.empty())
            throw EAPIRoutines("no archive yet");
        return Archive;
    }
    std::string Archive;
};

class TTestGroup : public TGroupContainer {
public:
    using TGroupContainer::TGroupContainer;
    std::string ClassName() const override { return "TTestGroup"; }
    std::string DestDir() override { return "D:\\Group\\"; }
};

class TTestDirectory : public TDirectoryContainer {
public:
    using TDirectoryContainer::TDirectoryContainer;
    std::string ClassName() const override { return "TTestDirectory"; }
    // Ends in two backslashes, so a test can tell removing one from removing all.
    std::string DestDir() override { return "D:\\Dir\\\\"; }
};

class TOtherContainer : public TInstallContainer {
public:
    using TInstallContainer::TInstallContainer;
    std::string ClassName() const override { return "TOtherContainer"; }
    std::string DestDir() override { return "D:\\Other"; }
};

// Passes null to the constructor, so the returned pointer is what keeps the component alive. A
// test has to hold it for as long as another object refers to it.
template <class T>
std::unique_ptr<T> Named(const std::string& name) {
    auto component = std::make_unique<T>(nullptr);
    component->SetName(name);
    return component;
}

// The main install for one test; MainInstall and DefaultTranslator are nil again afterwards.
class InstallObjectTest : public testing::Test {
protected:
    // MainInstall points into Main, which is destroyed with the fixture after this call, and
    // DefaultTranslator may point to a local of the test body. Clearing both keeps the next test
    // from following a stale pointer.
    void TearDown() override {
        MainInstall = nullptr;
        DefaultTranslator = nullptr;
    }
    // Until a test calls this, MainInstall is null and the specifiers that need it raise
    // NoInstall. The fixture owns the install, so the reference is good until the test ends.
    TTestInstall& UseMainInstall() {
        Main = Named<TTestInstall>("Install1");
        MainInstall = Main.get();
        return *Main;
    }
    std::unique_ptr<TTestInstall> Main;
};

const char NoInstall[] = "There is no TInstall component so the path specifier could not be expanded for Edit1";

} // namespace

TEST_F(InstallObjectTest, EveryFailureRaisesItsFilledInMessage) {
    const auto edit1 = Named<TPlain>("Edit1");
    const auto label1 = Named<TPlain>("Label1");
    const auto item1 = Named<TInstallObject>("Item1");
    const auto item2 = Named<TInstallObject>("Item2");
    const auto group = Named<TTestGroup>("Group1");
    // Item2 gets a container of the wrong kind while Item1 has none, so the two reach different
    // checks of the archive specifier.
    item2->SetContainer(group.get());
    TpsContainerArchiveFile archiveFile(nullptr);
    TpsContainerDestDir destDir(nullptr);
    TpsInstallSource installSource(nullptr);
    TpsMainInstall mainInstall(nullptr);
    TpsMainArchiveFile mainArchive(nullptr);
    struct Row {
        // A reference, so that the calls below reach the overrides of the specifier's own class.
        const TCustomPathSpecifier& Specifier;
        TComponent* Obj;
        std::string Message;
    };
    const Row rows[] = {
        {archiveFile, label1.get(), "Label1 must be a TInstallObject to use the psContainerArchiveFile path specifier"},
        {archiveFile, item1.get(), "Cannot use ddContainerArchiveFile for Item1 unless you assign a Container"},
        {archiveFile, item2.get(),
         "Cannot use the ddContainerArchiveFile path specifier for Item2 because the Container is not a TFileRelated "
         "descendant"},
        {destDir, label1.get(), "Label1 must be a TInstallObject to use the psContainerDestDir path specifier"},
        {destDir, item1.get(), "Cannot use ddContainerDestDir for Item1 unless you assign a Container"},
        {installSource, edit1.get(), NoInstall},
        {mainInstall, edit1.get(), NoInstall},
        {mainArchive, edit1.get(), NoInstall},
    };
    // Validating alone must raise the same text as expanding. The last three rows need MainInstall
    // to be null, so the loop has to run before UseMainInstall.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Message);
        EXPECT_EQ(MessageOf<IEPathSpecifier>([&] { row.Specifier.Validate(row.Obj); }), row.Message);
        EXPECT_EQ(MessageOf<IEPathSpecifier>([&] { row.Specifier.Expand(row.Obj); }), row.Message);
    }

    TTestInstall& main = UseMainInstall();
    // A main install exists now, but it can't be described by its own folder, so passing it as the
    // object is refused.
    EXPECT_EQ(MessageOf<IEPathSpecifier>([&] { mainInstall.Expand(&main); }),
              "Cannot use the ddMainInstallDir path specifier for a TInstall component");
    main.SetSelfExtracting(true);
    // A name of just a blank counts as not given.
    main.SetSelfExtractingExe(" ");
    EXPECT_EQ(MessageOf<IEInstall>([&] { mainArchive.Expand(edit1.get()); }),
              "You forgot to pass in the name of the self-extracting executable. Usage example: \"-eSetup.exe\"");
}

TEST_F(InstallObjectTest, AMessagePassesThroughTheTranslationHook) {
    TTranslator translator(tlGerman);
    // The shared number 1 links the English text to the German one. The entry holds the text with
    // its %s, so the translation is looked up before the component's name is filled in; a finished
    // message would match no entry.
    translator.AddLanguage(tlEnglish).AddEntry(1, "Cannot use ddContainerDestDir for %s unless you assign a Container");
    translator.AddLanguage(tlGerman).AddEntry(1, "%s braucht einen Container");
    DefaultTranslator = &translator;
    const auto item1 = Named<TInstallObject>("Item1");
    EXPECT_EQ(MessageOf<IEPathSpecifier>([&] { TpsContainerDestDir(nullptr).Expand(item1.get()); }),
              "Item1 braucht einen Container");
}

TEST_F(InstallObjectTest, MainInstallFoldersLoseOneTrailingBackslash) {
    TTestInstall& main = UseMainInstall();
    const auto edit1 = Named<TPlain>("Edit1");
    const auto otherInstall = Named<TTestInstall>("Install2");
    TpsMainInstall mainInstall(nullptr);
    TpsInstallSource installSource(nullptr);
    // One backslash is taken off and no more, so "C:\Tool\\" keeps one. The root "C:\" is not
    // spared and becomes "C:".
    const struct {
        const char* Stored;
        const char* Expanded;
    } rows[] = {
        {"C:\\Program Files\\Tool\\", "C:\\Program Files\\Tool"},
        {"C:\\", "C:"},
        {"C:\\Tool\\\\", "C:\\Tool\\"},
        {"C:\\Tool", "C:\\Tool"},
        {"", ""},
    };
    for (const auto& row : rows) {
        main.Dest = row.Stored;
        main.SetSourceDir(row.Stored);
        EXPECT_EQ(mainInstall.Expand(edit1.get()), row.Expanded);
        // Only the main install itself is refused, not another install component.
        EXPECT_EQ(mainInstall.Expand(otherInstall.get()), row.Expanded);
        EXPECT_EQ(installSource.Expand(edit1.get()), row.Expanded);
    }
}

TEST_F(InstallObjectTest, TheMainArchiveLiesInArchiveDirOrTheSourceFolderOrIsTheSelfExtractingProgram) {
    TTestInstall& main = UseMainInstall();
    const auto edit1 = Named<TPlain>("Edit1");
    TpsMainArchiveFile archive(nullptr);
    EXPECT_EQ(archive.ArchiveDir(), "");
    // A blank ArchiveDir falls back to the source folder. A separator is added just where it is
    // missing, so "D:\Disk1" with and without its backslash gives the same path, and two empty
    // folders leave the bare file name. When self-extracting, the program's name is joined to the
    // source folder, ArchiveDir is ignored, and a leading blank in the name is kept.
    const struct {
        bool SelfExtracting;
        const char* Exe;
        const char* SourceDir;
        const char* ArchiveDir;
        const char* Expanded;
    } rows[] = {
        {false, "", "E:\\", "D:\\Disk1", "D:\\Disk1\\files.1"},
        {false, "", "E:\\", "D:\\Disk1\\", "D:\\Disk1\\files.1"},
        {false, "", "E:\\", "  \t", "E:\\files.1"},
        {false, "", "E:\\Setup", "", "E:\\Setup\\files.1"},
        {false, "", "", "", "files.1"},
        {true, "Setup.exe", "C:\\Downloads", "D:\\Disk1", "C:\\Downloads\\Setup.exe"},
        {true, " Setup.exe", "C:\\Downloads\\", "", "C:\\Downloads\\ Setup.exe"},
    };
    // The install and the specifier are shared by the rows, so each row sets all four inputs and
    // nothing is left over from the row before.
    for (const auto& row : rows) {
        main.SetSelfExtracting(row.SelfExtracting);
        main.SetSelfExtractingExe(row.Exe);
        main.SetSourceDir(row.SourceDir);
        archive.SetArchiveDir(row.ArchiveDir);
        EXPECT_EQ(archive.Expand(edit1.get()), row.Expanded);
    }
}

TEST_F(InstallObjectTest, ContainerSpecifiersAnswerTheContainersFolders) {
    const auto files = Named<TTestFileRelated>("Files1");
    const auto item = Named<TInstallObject>("Item1");
    item->SetContainer(files.get());
    TpsContainerArchiveFile archiveFile(nullptr);
    TpsContainerDestDir destDir(nullptr);
    // The backslash at the end is there to be removed: the archive's path is trimmed in the same
    // way as a folder.
    files->Archive = "D:\\Files\\files.1\\";
    EXPECT_EQ(archiveFile.Expand(item.get()), "D:\\Files\\files.1");
    EXPECT_EQ(destDir.Expand(item.get()), "D:\\Files");
    // What the container raises passes through.
    files->Archive.clear();
    EXPECT_EQ(MessageOf<EAPIRoutines>([&] { archiveFile.Expand(item.get()); }), "no archive yet");

    const auto directory = Named<TTestDirectory>("Dir1");
    item->SetContainer(directory.get());
    // The container answers two trailing backslashes and one of them stays.
    EXPECT_EQ(destDir.Expand(item.get()), "D:\\Dir\\");
}

TEST_F(InstallObjectTest, ContainerDestDirTextsNameTheContainerOrFallBackToTheDescription) {
    TTestInstall& main = UseMainInstall();
    const auto group = Named<TTestGroup>("Group1");
    group->SetCaption("Tools");
    const auto directory = Named<TTestDirectory>("Dir1");
    directory->SetCaption("Bin");
    const auto other = Named<TOtherContainer>("Extras");
    const auto item = Named<TInstallObject>("Item1");
    const auto plain = Named<TPlain>("Label1");
    TpsContainerDestDir destDir(nullptr);
    // A group and a directory are named by their caption and described with different words. A
    // container of another class is named by its component name and described as a group. The main
    // install has a fixed text, and with no container the general text is used for both.
    const struct {
        TInstallContainer* Container;
        const char* Description;
        const char* DisplayName;
    } rows[] = {
        {&main, "Main installation directory", "Main installation directory"},
        {group.get(), "Path of the <Tools> group", "<Tools>"},
        {directory.get(), "Path of the <Bin> directory", "<Bin>"},
        {other.get(), "Path of the <Extras> group", "<Extras>"},
        {nullptr, "Path of the group (container)", "Path of the group (container)"},
    };
    for (const auto& row : rows) {
        item->SetContainer(row.Container);
        EXPECT_EQ(destDir.GetDescriptionFor(item.get()), row.Description);
        EXPECT_EQ(destDir.GetDisplayNameFor(item.get()), row.DisplayName);
    }
    // A component that is no install object and a null pointer both give the general text, so
    // these two calls raise nothing where Expand would.
    for (TComponent* notAnInstallObject : {static_cast<TComponent*>(plain.get()), static_cast<TComponent*>(nullptr)}) {
        EXPECT_EQ(destDir.GetDescriptionFor(notAnInstallObject), "Path of the group (container)");
        EXPECT_EQ(destDir.GetDisplayNameFor(notAnInstallObject), "Path of the group (container)");
    }
}

// Whatever validating raises, of any kind, gives the description.
TEST_F(InstallObjectTest, ContainerDestDirTextsFallBackAlsoOnAnExceptionOfNoKnownClass) {
    class TRefusingDestDir : public TpsContainerDestDir {
    public:
        using TpsContainerDestDir::TpsContainerDestDir;
        // An int belongs to no exception class, so a handler for std::exception would let it
        // through. The override also shows that the text methods go through the virtual Validate.
        void Validate(TComponent*) const override { throw 42; }
    };
    const auto plain = Named<TPlain>("Label1");
    TRefusingDestDir destDir(nullptr);
    EXPECT_EQ(destDir.GetDescriptionFor(plain.get()), "Path of the group (container)");
    EXPECT_EQ(destDir.GetDisplayNameFor(plain.get()), "Path of the group (container)");
}

TEST_F(InstallObjectTest, AnExpandHandlerIsNeverCalled) {
    TTestInstall& main = UseMainInstall();
    main.Dest = "C:\\Tool";
    main.SetSourceDir("C:\\Source");
    const auto files = Named<TTestFileRelated>("Files1");
    files->Archive = "D:\\a.1";
    // One item can serve all five specifiers: its container answers the first two, the main
    // install the other three.
    const auto item = Named<TInstallObject>("Item1");
    item->SetContainer(files.get());
    TpsContainerArchiveFile archiveFile(nullptr);
    TpsContainerDestDir destDir(nullptr);
    TpsInstallSource installSource(nullptr);
    TpsMainInstall mainInstall(nullptr);
    TpsMainArchiveFile mainArchive(nullptr);
    // The results below are paired with these by position, so both lists have to keep the same
    // order.
    TCustomPathSpecifier* all[] = {&archiveFile, &destDir, &installSource, &mainInstall, &mainArchive};
    const char* expanded[] = {"D:\\a.1", "D:\\Files", "C:\\Source", "C:\\Tool", "C:\\Source\\files.1"};
    for (size_t i = 0; i < std::size(all); ++i) {
        // A call would show twice: as a recorded failure and as the wrong path in the comparison.
        all[i]->OnExpand = [](TComponent*, std::string& path) {
            ADD_FAILURE() << "handler called";
            path = "handler";
        };
        EXPECT_EQ(all[i]->Expand(item.get()), expanded[i]);
    }
}
