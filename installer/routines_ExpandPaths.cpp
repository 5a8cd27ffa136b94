/*
 * Turns path specifiers into folder and file paths at the moment they are asked for. The getters
 * read a shell folder from the registry, with a default built from another folder, and the folder
 * specifiers pass those answers on. The install-object specifiers look at the shared MainInstall
 * pointer or at the container of the object passed in; their Expand calls Validate first, because
 * the casts and pointers used afterwards rely on its checks. The development environment specifier
 * picks a table row and makes its registry reads from that.
 */
#include "installer/routines_ExpandPaths.h"

#include "installer/cmp_TInstall.h"
#include "installer/routines_API.h"
#include "installer/routines_Registry.h"
#include "installer/routines_Strings.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/EnumNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace {

// The leading backslash makes the key absolute, so it is resolved from the root key and not from a
// key that is already open.
const char ShellFolders[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char CurrentVersion[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// One backslash between the two unless the left part ends with one; an empty left part adds none.
std::string Joined(const std::string& left, const std::string& text) {
    // "C:" and "Program Files" give "C:\Program Files"; an empty left part gives the relative
    // "Program Files".
    return IncludeBackslash(left) + text;
}

// A text of spaces alone counts as blank, like an empty one.
bool IsBlank(const std::string& text) {
    return Trim(text).empty();
}

// The default is built before the read, whatever the registry holds.
std::string ShellFolder(TRegistryRoot root, const char* key, const char* valueName, const std::string& defaultDir) {
    // The default stands in only when the read fails: a value that exists but holds an empty text
    // is answered as "".
    return ExcludeBackslash(ReadRegistryString(root, key, valueName, defaultDir));
}

// Follows the process's current folder, so the defaults built from it change when that folder
// moves to another drive.
std::string CurrentDrive() {
    return ExtractFileDrive(GetCurrentDir());
}

// The messages name the object; a nil object has no name.
std::string NameOf(const TComponent* Obj) {
    return Obj ? Obj->Name() : std::string();
}

void RequireMainInstall(const TComponent* Obj) {
    // Only MainInstall is tested; Obj serves the message, so a nil Obj passes once there is a main
    // install.
    if (!MainInstall)
        throw IEPathSpecifier("There is no TInstall component so the path specifier could not be expanded for %s",
                              {NameOf(Obj)});
}

// Obj as an install object, or IEPathSpecifier naming the specifier that needs one.
const TInstallObject& RequireInstallObject(const TComponent* Obj, const std::string& specifierName) {
    // The cast of a nil Obj gives nil as well, so nil raises the same exception, with an empty
    // name in the text.
    const auto* object = dynamic_cast<const TInstallObject*>(Obj);
    if (!object)
        throw IEPathSpecifier("%s must be a %s to use the %s path specifier",
                              {NameOf(Obj), "TInstallObject", specifierName});
    return *object;
}

} // namespace

std::string GetStartMenuDir() {
    return ShellFolder(rrCurrentUser, ShellFolders, "Start Menu", Joined(GetWindowsDir(), "Startmen"));
}

std::string GetProgramsDir() {
    // The default is an argument and so is worked out first: each call also reads the Start Menu
    // value, even when "Programs" is stored.
    return ShellFolder(rrCurrentUser, ShellFolders, "Programs", Joined(GetStartMenuDir(), "Programs"));
}

std::string GetDesktopFolder() {
    return ShellFolder(rrCurrentUser, ShellFolders, "Desktop", Joined(GetWindowsDir(), "Desktop"));
}

std::string GetStartupDir() {
    return ShellFolder(rrCurrentUser, ShellFolders, "Startup", Joined(GetWindowsDir(), "Startup"));
}

std::string GetProgramFilesDir() {
    return ShellFolder(rrLocalMachine, CurrentVersion, "ProgramFilesDir", Joined(CurrentDrive(), "Program Files"));
}

std::string GetCommonFilesDir() {
    return ShellFolder(rrLocalMachine, CurrentVersion, "CommonFilesDir",
                       Joined(CurrentDrive(), "Program Files\\Common Files"));
}

std::string GetWindowsDrive() {
    const std::string windows = GetWindowsDir();
    // "C:\Windows" gives "C:", without a backslash; Joined adds the one that a path needs.
    return windows.size() > 2 ? windows.substr(0, 2) : std::string();
}

// Shell and system folders.

std::string TpsBDEDLL::Expand(TComponent*) const {
    // With "" as the default, a missing key and an empty stored value both lead to the fallback,
    // for example "C:\Borland\Common Files\BDE".
    std::string path = ReadRegistryString(rrLocalMachine, "\\Software\\Borland\\Database Engine", "DLLPath", "");
    if (path.empty())
        path = Joined(GetWindowsDrive(), "Borland\\Common Files\\BDE");
    // A stored "C:\BDE;D:\Old" gives "C:\BDE"; a text that starts with ";" gives "".
    return GetField(path, 1, ";");
}

std::string TpsCommonFiles::Expand(TComponent*) const {
    // The getter has already removed one backslash, so a stored path that ends with two loses
    // both.
    return ExcludeBackslash(GetCommonFilesDir());
}

std::string TpsDesktopMenu::Expand(TComponent*) const {
    return ExcludeBackslash(GetDesktopFolder());
}

std::string TpsProgramFiles::Expand(TComponent*) const {
    return ExcludeBackslash(GetProgramFilesDir());
}

std::string TpsProgramMenu::Expand(TComponent*) const {
    return ExcludeBackslash(GetProgramsDir());
}

std::string TpsStartMenu::Expand(TComponent*) const {
    return ExcludeBackslash(GetStartMenuDir());
}

std::string TpsStartupMenu::Expand(TComponent*) const {
    return ExcludeBackslash(GetStartupDir());
}

std::string TpsSystem::Expand(TComponent*) const {
    // GetSystemDir trims nothing itself, so this is the only backslash removed here.
    return ExcludeBackslash(GetSystemDir());
}

std::string TpsWindow::Expand(TComponent*) const {
    return ExcludeBackslash(GetWindowsDir());
}

// Install objects.

void TpsContainerArchiveFile::Validate(TComponent* Obj) const {
    const TInstallObject& object = RequireInstallObject(Obj, FSpecifierName);
    // Tested before the cast below, which would also give nil for a missing container and so
    // report the wrong reason.
    if (!object.Container())
        throw IEPathSpecifier("Cannot use ddContainerArchiveFile for %s unless you assign a Container",
                              {object.Name()});
    if (!dynamic_cast<TFileRelated*>(object.Container()))
        throw IEPathSpecifier("Cannot use the ddContainerArchiveFile path specifier for %s because the Container "
                              "is not a TFileRelated descendant",
                              {object.Name()});
}

std::string TpsContainerArchiveFile::Expand(TComponent* Obj) const {
    Validate(Obj);
    // Validate has shown that Obj is a TInstallObject, which the unchecked static_cast relies on,
    // and that its container is a TFileRelated; without that the reference cast would throw
    // std::bad_cast.
    auto& container = dynamic_cast<TFileRelated&>(*static_cast<TInstallObject*>(Obj)->Container());
    return ExcludeBackslash(container.ArchiveFile());
}

void TpsContainerDestDir::Validate(TComponent* Obj) const {
    const TInstallObject& object = RequireInstallObject(Obj, FSpecifierName);
    if (!object.Container())
        throw IEPathSpecifier("Cannot use ddContainerDestDir for %s unless you assign a Container", {object.Name()});
}

namespace {

// The texts of the container rows: for the main install, and formats for a group container's
// caption, a directory container's caption and any other container's name.
struct TContainerTexts {
    // Returned as it stands, without Format; the other two texts each need exactly one %s.
    const char* MainInstall;
    // Also used for a container that is neither a group nor a directory, filled with its name in
    // place of a caption.
    const char* Group;
    const char* Directory;
};

// The row that fits Obj's container; the specifier's description for nil and whenever
// validating or naming the container raises.
std::string DescribeContainer(const TpsContainerDestDir& specifier, TComponent* Obj, const TContainerTexts& texts) {
    if (!Obj)
        return specifier.GetDescription();
    // Validate serves as the test here: its exception is caught below and becomes the general
    // description, so an object without a container still gets a text.
    try {
        specifier.Validate(Obj);
        const TInstallContainer* container = static_cast<TInstallObject*>(Obj)->Container();
        // The first kind that matches wins, so a container that fits several of these classes gets
        // the earliest row.
        if (dynamic_cast<const TInstall*>(container))
            return texts.MainInstall;
        if (const auto* group = dynamic_cast<const TGroupContainer*>(container))
            return Format(texts.Group, {group->Caption()});
        if (const auto* directory = dynamic_cast<const TDirectoryContainer*>(container))
            return Format(texts.Directory, {directory->Caption()});
        return Format(texts.Group, {container->Name()});
    } catch (...) {
        return specifier.GetDescription();
    }
}

} // namespace

std::string TpsContainerDestDir::GetDescriptionFor(TComponent* Obj) const {
    return DescribeContainer(*this, Obj,
                             {"Main installation directory", "Path of the <%s> group", "Path of the <%s> directory"});
}

std::string TpsContainerDestDir::Expand(TComponent* Obj) const {
    Validate(Obj);
    // The container is not nil after Validate, and any kind of container will do.
    return ExcludeBackslash(static_cast<TInstallObject*>(Obj)->Container()->DestDir());
}

std::string TpsContainerDestDir::GetDisplayNameFor(TComponent* Obj) const {
    // A group with the caption Tools shows as "<Tools>"; the main install shows its fixed text
    // without brackets.
    return DescribeContainer(*this, Obj, {"Main installation directory", "<%s>", "<%s>"});
}

void TpsInstallSource::Validate(TComponent* Obj) const {
    RequireMainInstall(Obj);
}

std::string TpsInstallSource::Expand(TComponent* Obj) const {
    Validate(Obj);
    return ExcludeBackslash(MainInstall->SourceDir());
}

void TpsMainInstall::Validate(TComponent* Obj) const {
    RequireMainInstall(Obj);
    // RequireMainInstall has to run first: with both pointers nil this comparison would hold and
    // the message would blame a TInstall that does not exist.
    if (Obj == MainInstall)
        throw IEPathSpecifier("Cannot use the ddMainInstallDir path specifier for a TInstall component");
}

std::string TpsMainInstall::Expand(TComponent* Obj) const {
    Validate(Obj);
    return ExcludeBackslash(MainInstall->DestDir());
}

void TpsMainArchiveFile::Validate(TComponent* Obj) const {
    RequireMainInstall(Obj);
}

std::string TpsMainArchiveFile::Expand(TComponent* Obj) const {
    Validate(Obj);
    // A self-extracting install takes precedence, and FArchiveDir is then not looked at.
    if (MainInstall->SelfExtracting()) {
        // A blank name would otherwise leave a path that is only the source folder.
        if (IsBlank(MainInstall->SelfExtractingExe()))
            throw IEInstall("You forgot to pass in the name of the self-extracting executable. Usage example: "
                            "\"-eSetup.exe\"");
        return IncludeBackslash(MainInstall->SourceDir()) + MainInstall->SelfExtractingExe();
    }
    // With FArchiveDir "D:\Pack" the answer is "D:\Pack\files.1"; spaces alone count as not set.
    if (!IsBlank(FArchiveDir))
        return IncludeBackslash(FArchiveDir) + "files.1";
    return IncludeBackslash(MainInstall->SourceDir()) + "files.1";
}

// Development environments.

namespace {

// An environment by its name in form data, with where it keeps its installation folder and its
// package output folder; the library key is the environment key's "Library" subkey under
// HKEY_CURRENT_USER.
struct TBorlandEnvironmentEntry {
    const char* Name;
    // Applies to the "RootDir" value alone; the library value is read from the current user's key
    // for every row.
    TRegistryRoot RootDirRoot;
    const char* Key; // nullptr: nothing is read
    // Relative to the installation folder; the default is offered only when this file exists
    // there.
    const char* Executable;
    const char* DefaultSubfolder;
    // The name of the value in the "Library" subkey that holds the output folder.
    const char* LibraryValue;
};

// The rows stand in the order of the TBorlandEnvironment values, which is the stored order, so a
// new environment needs its row at the matching place.
constexpr TBorlandEnvironmentEntry BorlandEnvironmentList[] = {
    {"beDelphi3", rrCurrentUser, "\\Software\\Borland\\Delphi\\3.0", "BIN\\DELPHI32.EXE", "Projects\\Lib",
     "Package DCP Output"},
    {"beCBuilder3", rrLocalMachine, "\\Software\\Borland\\C++Builder\\3.0", "BIN\\BCB.EXE", "Projects\\Lib",
     "Package DCP Output"},
    {"beDelphi4", rrLocalMachine, "\\Software\\Borland\\Delphi\\4.0", "BIN\\DELPHI32.EXE", "Projects\\BPL",
     "Package DCP Output"},
    {"beDelphi5", rrLocalMachine, "\\Software\\Borland\\Delphi\\5.0", "BIN\\DELPHI32.EXE", "Projects\\BPL",
     "Package DPL Output"},
    {"beDelphi6", rrLocalMachine, "\\Software\\Borland\\Delphi\\6.0", "BIN\\DELPHI32.EXE", "Projects\\BPL",
     "Package DPL Output"},
    {"beDelphi7", rrLocalMachine, nullptr, nullptr, nullptr, nullptr},
    {"beCBuilder4", rrLocalMachine, "\\Software\\Borland\\C++Builder\\4.0", "BIN\\BCB.EXE", "Projects\\Lib",
     "Package DCP Output"},
    {"beCBuilder5", rrLocalMachine, "\\Software\\Borland\\C++Builder\\5.0", "BIN\\BCB.EXE", "Projects\\Lib",
     "Package DPL Output"},
    {"beCBuilder6", rrLocalMachine, "\\Software\\Borland\\C++Builder\\6.0", "BIN\\BCB.EXE", "Projects\\BPL",
     "Package DPL Output"},
};

// One table serves both uses: DefineProperties takes the names from it and Expand the registry
// settings.
constexpr TEnumNames<TBorlandEnvironment, TBorlandEnvironmentEntry> BorlandEnvironments(BorlandEnvironmentList);

} // namespace

void TpsBorlandLib::DefineProperties(TFiler& filer) {
    TStandardPathSpecifier::DefineProperties(filer);
    filer.DefineEnumeration("BorlandIDE", BorlandEnvironments, FIDEChoice, true);
}

std::string TpsBorlandLib::Expand(TComponent*) const {
    const TBorlandEnvironmentEntry& environment = BorlandEnvironments.EntryOf(FIDEChoice);
    // Has to come before the reads, since building a std::string from a null pointer is undefined.
    if (!environment.Key)
        return {};
    const std::string rootDir = ReadRegistryString(environment.RootDirRoot, environment.Key, "RootDir", "");
    std::string defaultDir;
    // For beDelphi5 with RootDir "C:\D5", finding "C:\D5\BIN\DELPHI32.EXE" gives the default
    // "C:\D5\Projects\BPL"; without that file the default stays empty.
    if (!IsBlank(rootDir) && FileExists(IncludeBackslash(rootDir) + environment.Executable))
        defaultDir = IncludeBackslash(rootDir) + environment.DefaultSubfolder;
    // A stored library value wins even when RootDir is missing or its executable is gone.
    return ReadRegistryString(rrCurrentUser, std::string(environment.Key) + "\\Library", environment.LibraryValue,
                              defaultDir);
}
