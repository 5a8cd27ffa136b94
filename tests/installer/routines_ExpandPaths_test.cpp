/*
 * Checks the specifiers for Windows, shell, program and library folders against the real registry.
 * SavedValue records a value before a test changes it and puts it back when it is destroyed, so a
 * test first makes the savers, then stores or deletes values, then expands. Cases are held in
 * tables that pair stored texts with the path expected from a getter and from its specifier. For
 * the library folders, a copy of the test program stands in for an installed development
 * environment in a scratch folder. The last tests write a specifier to a form stream and read it
 * back.
 */
#include "installer/routines_API.h"
#include "installer/routines_ExpandPaths.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/vcl/FormReader.h"
#include "platform/rtl/Handles.h"
#include "platform/vcl/FormWriter.h"
#include "tests/support/ProgramPath.h"
#include "tests/support/ScratchFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const char ShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char CurrentVersion[] = "Software\\Microsoft\\Windows\\CurrentVersion";

// The key opened with the access, or none.
TRegKey OpenKey(HKEY root, const std::string& key, REGSAM access) {
    HKEY handle;
    // The TRegKey takes over the handle and closes it. When the open fails it holds null and tests
    // as false, which the callers use to skip a missing key.
    return TRegKey(RegOpenKeyExA(root, key.c_str(), 0, access, &handle) == ERROR_SUCCESS ? handle : nullptr);
}

// Stores the bytes of data as they are, with no zero added, so that a saved value goes back
// unchanged whatever its type. The key is created when it is missing.
void WriteValue(HKEY root, const std::string& key, const std::string& name, DWORD type, const std::string& data) {
    HKEY handle;
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    const TRegKey made(handle);
    EXPECT_EQ(RegSetValueExA(handle, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                             DWORD(data.size())),
              ERROR_SUCCESS);
}

void StoreText(HKEY root, const std::string& key, const std::string& name, const std::string& text) {
    // The length of size + 1 takes in the zero behind the text, so "ab" is stored as three bytes.
    WriteValue(root, key, name, REG_SZ, std::string(text.c_str(), text.size() + 1));
}

void DeleteValue(HKEY root, const std::string& key, const std::string& name) {
    // A missing key or value is passed over silently, since the wanted state is reached either
    // way.
    if (const TRegKey opened = OpenKey(root, key, KEY_SET_VALUE))
        RegDeleteValueA(HKEY(opened.Get()), name.c_str());
}

// One registry value of the test prefix, saved when made and put back as it was when freed;
// the keys on its path that were not there are removed again.
class SavedValue {
public:
    SavedValue(HKEY root, std::string key, std::string name)
        : FRoot(root), FKey(std::move(key)), FName(std::move(name)) {
        // Visits each key on the path from the top: for "A\B\C" it tries "A", then "A\B", then the
        // whole. Inserting at the front puts the deepest missing key first. At the last part find
        // gives npos, with which substr takes the full key, and the loop then ends.
        for (size_t end = FKey.find('\\');; end = FKey.find('\\', end + 1)) {
            const std::string path = FKey.substr(0, end);
            if (!OpenKey(FRoot, path, KEY_READ))
                FMadeKeys.insert(FMadeKeys.begin(), path);
            if (end == std::string::npos)
                break;
        }
        const TRegKey opened = OpenKey(FRoot, FKey, KEY_READ);
        const HKEY handle = HKEY(opened.Get());
        DWORD size = 0;
        // Asked without a buffer first, the call gives the type and size needed for the second. If
        // the value is missing, FData stays without a content, which the destructor reads as
        // "delete it"; a value of no bytes is still kept as present.
        if (opened && RegQueryValueExA(handle, FName.c_str(), nullptr, &FType, nullptr, &size) == ERROR_SUCCESS) {
            FData.emplace(size, '\0');
            RegQueryValueExA(handle, FName.c_str(), nullptr, &FType, reinterpret_cast<BYTE*>(FData->data()), &size);
        }
    }
    ~SavedValue() {
        // The value has to be put right before the keys are removed, because the deletion would
        // otherwise lack an existing key to work on. The keys go deepest first, as Windows refuses
        // to delete one that still has subkeys.
        if (FData)
            WriteValue(FRoot, FKey, FName, FType, *FData);
        else
            DeleteValue(FRoot, FKey, FName);
        for (const std::string& path : FMadeKeys)
            RegDeleteKeyA(FRoot, path.c_str());
    }
    // A second copy would put the same value back twice and could undo a later change.
    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

    void Set(const std::string& text) { StoreText(FRoot, FKey, FName, text); }
    void Delete() { DeleteValue(FRoot, FKey, FName); }

private:
    HKEY FRoot;
    std::string FKey, FName;
    std::vector<std::string> FMadeKeys; // deepest first
    std::optional<std::string> FData;
    DWORD FType = 0;
};

// The process's current folder for one scope.
class CurrentFolder {
public:
    // The old folder is read before the change, so the destructor can return to it. Objects of
    // this class have to end in the reverse order of their making.
    explicit CurrentFolder(const std::string& dir) : FSaved(GetCurrentDir()) {
        EXPECT_TRUE(SetCurrentDirectoryA(dir.c_str())) << dir;
    }
    ~CurrentFolder() { SetCurrentDirectoryA(FSaved.c_str()); }

private:
    std::string FSaved;
};

// Puts the test's own executable at the path, making its folders.
void PlaceExecutable(const std::string& path) {
    // The folder is what stands before the last backslash, so the path needs at least one. The
    // FALSE in the copy below lets it replace a file that is already there.
    ASSERT_TRUE(ForceDirectories(path.substr(0, path.find_last_of('\\'))));
    ASSERT_TRUE(CopyFileA(ProgramPath().c_str(), path.c_str(), FALSE)) << path;
}

class TPlain : public TComponent {
public:
    using TComponent::TComponent;
    std::string ClassName() const override { return "TPlain"; }
};

// One stored value a case needs; no text: the value is missing.
struct Stored {
    HKEY Root;
    const char* Key;
    const char* Name;
    std::optional<std::string> Text;
};

// With the text left out, the result just names a value. The fixture uses it in that form to list
// what has to be saved.
Stored User(const char* name, std::optional<std::string> text = std::nullopt) {
    return {HKEY_CURRENT_USER, ShellFolders, name, std::move(text)};
}

Stored Machine(const char* name, std::optional<std::string> text = std::nullopt) {
    return {HKEY_LOCAL_MACHINE, CurrentVersion, name, std::move(text)};
}

Stored DLLPath(std::optional<std::string> text = std::nullopt) {
    return {HKEY_LOCAL_MACHINE, "Software\\Borland\\Database Engine", "DLLPath", std::move(text)};
}

// Every value the folder cases touch, saved for the test and put back after it.
class ShellFolderTest : public testing::Test {
protected:
    ShellFolderTest() {
        // The savers have to exist before any test stores something, which holds because the
        // fixture's constructor runs ahead of the test body. A folder value used by a new case has
        // to be added to this list, or the test would leave it changed.
        for (const Stored& value : {User("Start Menu"), User("Programs"), User("Desktop"), User("Startup"),
                                    Machine("ProgramFilesDir"), Machine("CommonFilesDir"), DLLPath()})
            Saved.push_back(std::make_unique<SavedValue>(value.Root, value.Key, value.Name));
    }
    // Only the given values are stored; the others are missing.
    void StoreOnly(const std::vector<Stored>& values) {
        // Deleting the whole list first keeps the values of the previous case, or those of the
        // machine, from answering in this one.
        for (const auto& saved : Saved)
            saved->Delete();
        for (const Stored& value : values)
            if (value.Text)
                StoreText(value.Root, value.Key, value.Name, *value.Text);
    }

    std::vector<std::unique_ptr<SavedValue>> Saved;
};

} // namespace

TEST_F(ShellFolderTest, GettersAndSpecifiersReadTheRegistryWithTheirDefaults) {
    const std::string windows = GetWindowsDir();
    // The first two characters are the drive, such as "C:" from "C:\WINDOWS".
    const std::string drive = windows.substr(0, 2);
    // The current drive is the Windows folder's for these cases.
    const CurrentFolder inWindows(windows);
    // Getter and specifier each take off one trailing backslash, so "D:\SM\\" gives "D:\SM\" from
    // the getter and "D:\SM" when expanded. A stored empty Start Menu is an answer, while a
    // missing one gives the default below the Windows folder. Without a value of its own, Programs
    // is placed below whatever Start Menu gives. The null getters mark rows where just the
    // specifier is checked.
    const struct {
        std::vector<Stored> Values;
        std::string (*Getter)();
        TPathSpecifierClass Specifier;
        std::string FromGetter, FromExpand;
    } cases[] = {
        {{}, GetStartMenuDir, PathSpecifierClass<TpsStartMenu>(), windows + "\\Startmen", windows + "\\Startmen"},
        {{User("Start Menu", "D:\\SM\\")}, GetStartMenuDir, PathSpecifierClass<TpsStartMenu>(), "D:\\SM", "D:\\SM"},
        {{User("Start Menu", "D:\\SM\\\\")}, GetStartMenuDir, PathSpecifierClass<TpsStartMenu>(), "D:\\SM\\", "D:\\SM"},
        {{User("Start Menu", "")}, GetStartMenuDir, PathSpecifierClass<TpsStartMenu>(), "", ""},
        {{User("Start Menu", "D:\\SM")}, GetProgramsDir, PathSpecifierClass<TpsProgramMenu>(), "D:\\SM\\Programs",
         "D:\\SM\\Programs"},
        {{}, GetProgramsDir, PathSpecifierClass<TpsProgramMenu>(), windows + "\\Startmen\\Programs",
         windows + "\\Startmen\\Programs"},
        {{User("Start Menu", "D:\\SM"), User("Programs", "E:\\P\\")}, GetProgramsDir,
         PathSpecifierClass<TpsProgramMenu>(), "E:\\P", "E:\\P"},
        {{}, GetStartupDir, PathSpecifierClass<TpsStartupMenu>(), windows + "\\Startup", windows + "\\Startup"},
        {{User("Startup", "D:\\Up")}, GetStartupDir, PathSpecifierClass<TpsStartupMenu>(), "D:\\Up", "D:\\Up"},
        {{}, GetDesktopFolder, PathSpecifierClass<TpsDesktopMenu>(), windows + "\\Desktop", windows + "\\Desktop"},
        {{User("Desktop", "D:\\Desk\\")}, GetDesktopFolder, PathSpecifierClass<TpsDesktopMenu>(), "D:\\Desk",
         "D:\\Desk"},
        {{Machine("ProgramFilesDir", "C:\\")}, GetProgramFilesDir, PathSpecifierClass<TpsProgramFiles>(), "C:", "C:"},
        {{}, GetProgramFilesDir, PathSpecifierClass<TpsProgramFiles>(), drive + "\\Program Files",
         drive + "\\Program Files"},
        {{Machine("CommonFilesDir", "D:\\Common\\\\")}, GetCommonFilesDir, PathSpecifierClass<TpsCommonFiles>(),
         "D:\\Common\\", "D:\\Common"},
        {{}, GetCommonFilesDir, PathSpecifierClass<TpsCommonFiles>(), drive + "\\Program Files\\Common Files",
         drive + "\\Program Files\\Common Files"},
        // The engine's path: its first field as stored, the default only for an empty text.
        {{DLLPath("C:\\BDE;D:\\Other")}, nullptr, PathSpecifierClass<TpsBDEDLL>(), "", "C:\\BDE"},
        {{DLLPath("C:\\BDE\\")}, nullptr, PathSpecifierClass<TpsBDEDLL>(), "", "C:\\BDE\\"},
        {{DLLPath(";C:\\BDE")}, nullptr, PathSpecifierClass<TpsBDEDLL>(), "", ""},
        {{DLLPath("")}, nullptr, PathSpecifierClass<TpsBDEDLL>(), "", drive + "\\Borland\\Common Files\\BDE"},
        {{}, nullptr, PathSpecifierClass<TpsBDEDLL>(), "", drive + "\\Borland\\Common Files\\BDE"},
    };
    TPlain obj(nullptr);
    for (const auto& c : cases) {
        const std::unique_ptr<TCustomPathSpecifier> specifier(c.Specifier->Create(nullptr));
        SCOPED_TRACE(specifier->ClassName() + " to " + c.FromExpand);
        // The specifier was created before the values are stored, so the expected paths also show
        // that it reads the registry when expanding and not when it is made.
        StoreOnly(c.Values);
        if (c.Getter) {
            EXPECT_EQ(c.Getter(), c.FromGetter);
        }
        EXPECT_EQ(specifier->Expand(&obj), c.FromExpand);
    }
}

TEST_F(ShellFolderTest, TheProgramFoldersDefaultToTheCurrentDrive) {
    StoreOnly({});
    // The test runs in the build tree, on another drive than Windows under Wine.
    const std::string here = GetCurrentDir();
    // Makes sure that the current folder begins with a drive letter. On a network path the two
    // characters taken next would be no drive.
    ASSERT_EQ(here.substr(1, 2), ":\\");
    const std::string drive = here.substr(0, 2);
    EXPECT_EQ(GetProgramFilesDir(), drive + "\\Program Files");
    EXPECT_EQ(GetCommonFilesDir(), drive + "\\Program Files\\Common Files");
}

TEST(routines_ExpandPaths, WindowsAndSystemFoldersComeWithoutTrailingBackslash) {
    const std::string windows = GetWindowsDir();
    // More than the drive must be there, so that the two characters compared next are a true part
    // of the path.
    ASSERT_GT(windows.size(), 2u);
    EXPECT_EQ(GetWindowsDrive(), windows.substr(0, 2));
    // These specifiers accept a null object, because the folder does not depend on who asks.
    EXPECT_EQ(TpsWindow(nullptr).Expand(nullptr), windows);
    const std::string system = TpsSystem(nullptr).Expand(nullptr);
    EXPECT_EQ(system, GetSystemDir());
    EXPECT_NE(system.back(), '\\');
    EXPECT_TRUE(DirectoryExists(system));
}

TEST(routines_ExpandPaths, FolderSpecifiersAnswerTheSamePathForEveryObjectAndNeverCallTheirHandler) {
    TPlain obj(nullptr);
    const TPathSpecifierClass folders[] = {
        PathSpecifierClass<TpsBDEDLL>(),      PathSpecifierClass<TpsCommonFiles>(),
        PathSpecifierClass<TpsDesktopMenu>(), PathSpecifierClass<TpsProgramFiles>(),
        PathSpecifierClass<TpsProgramMenu>(), PathSpecifierClass<TpsStartMenu>(),
        PathSpecifierClass<TpsStartupMenu>(), PathSpecifierClass<TpsSystem>(),
        PathSpecifierClass<TpsWindow>(),      PathSpecifierClass<TpsBorlandLib>()};
    // This test stores nothing and runs on the machine's own registry values. It therefore
    // compares two results with each other and not with a fixed path.
    for (TPathSpecifierClass folder : folders) {
        const std::unique_ptr<TCustomPathSpecifier> specifier(folder->Create(nullptr));
        SCOPED_TRACE(specifier->ClassName());
        specifier->OnExpand = [](TComponent*, std::string& path) {
            ADD_FAILURE() << "handler called";
            path = "handler";
        };
        // Must not raise for a null object, unlike the specifiers that need a container.
        specifier->Validate(nullptr);
        EXPECT_EQ(specifier->Expand(nullptr), specifier->Expand(&obj));
    }
}

namespace {

// Where an environment keeps its installation folder and its library folder, as the test expects it.
struct Environment {
    TBorlandEnvironment IDE;
    HKEY RootDirRoot;
    const char* Key;
    const char* Executable;
    const char* DefaultSubfolder;
    const char* LibraryValue;
};

// Delphi 3 is the one row with its installation folder under HKEY_CURRENT_USER. Subfolder and
// value name do not change together: Delphi 4 has BPL with the DCP value, and C++Builder 5 has Lib
// with the DPL value. Neither can be derived from the other. A later test picks a row by its
// index, so new rows belong at the end.
const Environment Environments[] = {
    {beDelphi3, HKEY_CURRENT_USER, "Software\\Borland\\Delphi\\3.0", "BIN\\DELPHI32.EXE", "Projects\\Lib",
     "Package DCP Output"},
    {beCBuilder3, HKEY_LOCAL_MACHINE, "Software\\Borland\\C++Builder\\3.0", "BIN\\BCB.EXE", "Projects\\Lib",
     "Package DCP Output"},
    {beDelphi4, HKEY_LOCAL_MACHINE, "Software\\Borland\\Delphi\\4.0", "BIN\\DELPHI32.EXE", "Projects\\BPL",
     "Package DCP Output"},
    {beDelphi5, HKEY_LOCAL_MACHINE, "Software\\Borland\\Delphi\\5.0", "BIN\\DELPHI32.EXE", "Projects\\BPL",
     "Package DPL Output"},
    {beDelphi6, HKEY_LOCAL_MACHINE, "Software\\Borland\\Delphi\\6.0", "BIN\\DELPHI32.EXE", "Projects\\BPL",
     "Package DPL Output"},
    {beCBuilder4, HKEY_LOCAL_MACHINE, "Software\\Borland\\C++Builder\\4.0", "BIN\\BCB.EXE", "Projects\\Lib",
     "Package DCP Output"},
    {beCBuilder5, HKEY_LOCAL_MACHINE, "Software\\Borland\\C++Builder\\5.0", "BIN\\BCB.EXE", "Projects\\Lib",
     "Package DPL Output"},
    {beCBuilder6, HKEY_LOCAL_MACHINE, "Software\\Borland\\C++Builder\\6.0", "BIN\\BCB.EXE", "Projects\\BPL",
     "Package DPL Output"},
};

// One environment's two values, saved for the scope; its installation folder in the scratch folder.
class EnvironmentValues {
public:
    // The library value is looked for under HKEY_CURRENT_USER, even where the installation folder
    // is kept under HKEY_LOCAL_MACHINE. The folder is named after the number of the environment,
    // so two of them never share an executable.
    EnvironmentValues(const Environment& environment, const TScratchFolder& scratch)
        : RootDir(environment.RootDirRoot, environment.Key, "RootDir"),
          Library(HKEY_CURRENT_USER, std::string(environment.Key) + "\\Library", environment.LibraryValue),
          Folder(scratch / std::to_string(environment.IDE)) {}
    // Members are destroyed in reverse order, so the value in the deeper Library key is put back
    // before this one in the key above it.
    SavedValue RootDir;
    SavedValue Library;
    const std::string Folder;
};

// Makes a new specifier for each call, so a result depends on the registry and the files at that
// moment and not on an earlier expansion.
std::string Expanded(TBorlandEnvironment ide) {
    TpsBorlandLib specifier(nullptr);
    specifier.SetBorlandIDE(ide);
    return specifier.Expand(nullptr);
}

} // namespace

TEST(TpsBorlandLib, EachEnvironmentReadsItsLibraryValueWithADefaultUnderItsInstallation) {
    const TScratchFolder scratch("expandpaths");
    for (const Environment& environment : Environments) {
        SCOPED_TRACE(environment.Key);
        EnvironmentValues values(environment, scratch);
        // The default is given just when this program file is found below the installation folder,
        // so it has to be in place before the first expansion.
        PlaceExecutable(values.Folder + "\\" + environment.Executable);
        values.RootDir.Set(values.Folder);
        values.Library.Delete();
        EXPECT_EQ(Expanded(environment.IDE), values.Folder + "\\" + environment.DefaultSubfolder);
        values.Library.Set("X:\\Lib\\");
        // A stored library folder is returned as it is, with its trailing backslash, unlike the
        // shell folders.
        EXPECT_EQ(Expanded(environment.IDE), "X:\\Lib\\");
    }
}

TEST(TpsBorlandLib, TheDefaultNeedsANonBlankInstallationFolderWithItsExecutable) {
    const TScratchFolder scratch("expandpaths");
    const Environment& builder4 = Environments[5];
    // Guards the index used above: if rows were moved, the test would stop here and not go on with
    // the paths of another environment.
    ASSERT_EQ(builder4.IDE, beCBuilder4);
    EnvironmentValues values(builder4, scratch);
    values.Library.Delete();
    values.RootDir.Set(values.Folder);
    // The installation folder is stored but holds no executable yet, so there is no default to
    // give.
    EXPECT_EQ(Expanded(beCBuilder4), "");
    PlaceExecutable(values.Folder + "\\BIN\\BCB.EXE");
    // The backslash at the end must not be doubled when the subfolder is joined on.
    values.RootDir.Set(values.Folder + "\\");
    EXPECT_EQ(Expanded(beCBuilder4), values.Folder + "\\Projects\\Lib");
    values.RootDir.Set(" \t ");
    EXPECT_EQ(Expanded(beCBuilder4), "");
    values.RootDir.Delete();
    EXPECT_EQ(Expanded(beCBuilder4), "");
    // An empty library value is the answer, even with a default at hand.
    values.RootDir.Set(values.Folder);
    values.Library.Set("");
    EXPECT_EQ(Expanded(beCBuilder4), "");
}

TEST(TpsBorlandLib, Delphi7ReadsNothing) {
    const TScratchFolder scratch("expandpaths");
    const Environment delphi7 = {beDelphi7, HKEY_LOCAL_MACHINE, "Software\\Borland\\Delphi\\7.0",
                                 "BIN\\DELPHI32.EXE", "Projects\\BPL", "Package DPL Output"};
    EnvironmentValues values(delphi7, scratch);
    // The other environments use one of two value names. This saves and fills the second as well,
    // so an empty answer can't come from looking under the wrong name.
    SavedValue dcp(HKEY_CURRENT_USER, "Software\\Borland\\Delphi\\7.0\\Library", "Package DCP Output");
    PlaceExecutable(values.Folder + "\\BIN\\DELPHI32.EXE");
    values.RootDir.Set(values.Folder);
    values.Library.Set("X:\\Lib");
    dcp.Set("X:\\Lib");
    // Both values are filled and the executable is in place, so any of the other environments
    // would get a path here.
    EXPECT_EQ(Expanded(beDelphi7), "");
}

TEST(TpsBorlandLib, AStreamedSpecifierKeepsItsEnvironmentByName) {
    TpsBorlandLib fresh(nullptr);
    // A new specifier starts with the first environment, so that value is one a writer could be
    // tempted to leave out as the default. The loop covers it for that reason.
    EXPECT_EQ(fresh.BorlandIDE(), beDelphi3);
    for (TBorlandEnvironment ide : {beDelphi3, beCBuilder5}) {
        TpsBorlandLib written(nullptr);
        written.SetName("BorlandLib1");
        written.SetBorlandIDE(ide);
        TMemoryStream stream;
        TFormWriter writer(stream);
        writer.WriteSignature();
        writer.WriteComponent(written);
        const std::string bytes(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
        // Written by name, the first value too.
        const char* name = ide == beDelphi3 ? "beDelphi3" : "beCBuilder5";
        EXPECT_NE(bytes.find(std::string("BorlandIDE")), std::string::npos);
        EXPECT_NE(bytes.find(name), std::string::npos);

        TpsBorlandLib read(nullptr);
        // Set to a value that is neither of the two written, so a reader that skipped the property
        // would fail the comparison.
        read.SetBorlandIDE(beCBuilder6);
        // Writing left the position at the end of the stream, and the reader starts from the
        // current position.
        stream.SetPosition(0);
        TFormReader(stream).ReadRootComponent(read);
        EXPECT_EQ(read.BorlandIDE(), ide);
        EXPECT_EQ(read.Name(), "BorlandLib1");
    }
}

TEST(TpsBorlandLib, AnUnknownEnvironmentNameIsNotRead) {
    TMemoryStream stream;
    TFormWriter writer(stream);
    writer.WriteSignature();
    // The component is written piece by piece, since a name outside the enumeration can't come
    // from a real specifier.
    writer.BeginComponent("TpsBorlandLib", "BorlandLib1");
    writer.WriteProperty("BorlandIDE", TPropertyValue::Ident("beDelphi8"));
    writer.EndProperties();
    writer.EndComponent();
    stream.SetPosition(0);
    TpsBorlandLib read(nullptr);
    read.SetBorlandIDE(beDelphi5);
    EXPECT_THROW(TFormReader(stream).ReadRootComponent(read), EReadError);
    // The exception leaves the environment set before the reading as it was; the unknown name does
    // not reset it to the first value.
    EXPECT_EQ(read.BorlandIDE(), beDelphi5);
}
