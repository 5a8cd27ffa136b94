// The shell-folder getters and the fifteen standard path specifiers.
#pragma once

#include "installer/cmp_TPathSpecifier.h"
#include "installer/types_Zenquil.h"

#include <string>

// Each reads the registry afresh, with a default it builds on every call; one trailing
// backslash is removed from what it answers. The Windows folder's EAPIRoutines passes out
// of those whose default is built from it.
// The user's Start Menu; default <Windows folder>\Startmen.
std::string GetStartMenuDir();
// Its Programs folder; default <GetStartMenuDir>\Programs.
std::string GetProgramsDir();
// Default <Windows folder>\Desktop.
std::string GetDesktopFolder();
// Default <Windows folder>\Startup.
std::string GetStartupDir();
// Default <current drive>\Program Files.
std::string GetProgramFilesDir();
// Default <current drive>\Program Files\Common Files.
std::string GetCommonFilesDir();
// The first two characters of the Windows folder; "" when it is two characters or shorter.
std::string GetWindowsDrive();

// The shell and system folder specifiers accept every object and answer the same path for each,
// with one more trailing backslash removed.

class TpsBDEDLL : public TStandardPathSpecifier {
public:
    explicit TpsBDEDLL(TComponent* AOwner) : TStandardPathSpecifier(AOwner) {
        FSpecifierName = "psBDEDLL";
        FSpecifierCode = 145;
    }
    std::string ClassName() const override { return "TpsBDEDLL"; }
    std::string GetDescription() const override { return "Borland Database Engine DLL Path"; }
    std::string GetDisplayName() const override { return "BDE DLL"; }
    // The first ";" field of the engine's stored DLL path, as stored; when that is empty,
    // <Windows drive>\Borland\Common Files\BDE.
    std::string Expand(TComponent* Obj) const override;
};

class TpsCommonFiles : public TStandardPathSpecifier {
public:
    explicit TpsCommonFiles(TComponent* AOwner) : TStandardPathSpecifier(AOwner) {
        FSpecifierName = "psCommonFiles";
        FSpecifierCode = 1;
    }
    std::string ClassName() const override { return "TpsCommonFiles"; }
    std::string GetDescription() const override {
        return "Path of the common files directory under the program files directory";
    }
    std::string GetDisplayName() const override { return "Common files"; }
    std::string Expand(TComponent* Obj) const override;
};

class TpsDesktopMenu : public TStandardPathSpecifier {
public:
    explicit TpsDesktopMenu(TComponent* AOwner) : TStandardPathSpecifier(AOwner) {
        FSpecifierName = "psDesktopMenu";
        FSpecifierCode = 3;
    }
    std::string ClassName() const override { return "TpsDesktopMenu"; }
    std::string GetDescription() const override { return "Path of the Desktop"; }
    std::string GetDisplayName() const override { return "Desktop"; }
    std::string Expand(TComponent* Obj) const override;
};

class TpsProgramFiles : public TStandardPathSpecifier {
public:
    explicit TpsProgramFiles(TComponent* AOwner) : TStandardPathSpecifier(AOwner) { FSpecifierName = "psProgramFiles"; }
    std::string ClassName() const override { return "TpsProgramFiles"; }
    std::string GetDescription() const override { return "Path of the program files directory"; }
    std::string GetDisplayName() const override { return "Program files"; }
    std::string Expand(TComponent* Obj) const override;
};

class TpsProgramMenu : public TStandardPathSpecifier {
public:
    explicit TpsProgramMenu(TComponent* AOwner) : TStandardPathSpecifier(AOwner) { FSpecifierName = "psProgramMenu"; }
    std::string ClassName() const override { return "TpsProgramMenu"; }
    std::string GetDescription() const override { return "Path of the Programs folder under the Start Menu"; }
    std::string GetDisplayName() const override { return "Program menu"; }
    std::string Expand(TComponent* Obj) const override;
};

class TpsStartMenu : public TStandardPathSpecifier {
public:
    explicit TpsStartMenu(TComponent* AOwner) : TStandardPathSpecifier(AOwner) { FSpecifierName = "psStartMenu"; }
    std::string ClassName() const override { return "TpsStartMenu"; }
    std::string GetDescription() const override { return "Path of Start Menu"; }
    std::string GetDisplayName() const override { return "Start menu"; }
    std::string Expand(TComponent* Obj) const override;
};

class TpsStartupMenu : public TStandardPathSpecifier {
public:
    explicit TpsStartupMenu(TComponent* AOwner) : TStandardPathSpecifier(AOwner) { FSpecifierName = "psStartupMenu"; }
    std::string ClassName() const override { return "TpsStartupMenu"; }
    std::string GetDescription() const override {
        return "Path of the Startup folder in the Programs folder under the Start Menu";
    }
    std::string GetDisplayName() const override { return "Startup menu"; }
    std::string Expand(TComponent* Obj) const override;
};

class TpsSystem : public TStandardPathSpecifier {
public:
    explicit TpsSystem(TComponent* AOwner) : TStandardPathSpecifier(AOwner) {
        FSpecifierName = "psSystem";
        FSpecifierCode = 7;
    }
    std::string ClassName() const override { return "TpsSystem"; }
    std::string GetDescription() const override { return "Path of system directory"; }
    std::string GetDisplayName() const override { return "System dir"; }
    std::string Expand(TComponent* Obj) const override;
};

class TpsWindow : public TStandardPathSpecifier {
public:
    explicit TpsWindow(TComponent* AOwner) : TStandardPathSpecifier(AOwner) { FSpecifierName = "psWindow"; }
    std::string ClassName() const override { return "TpsWindow"; }
    std::string GetDescription() const override { return "Path of the Windows directory"; }
    std::string GetDisplayName() const override { return "Windows dir"; }
    std::string Expand(TComponent* Obj) const override;
};

// The install-object specifiers read MainInstall, the object and its container afresh on every
// call. Their Expand validates first and raises IEPathSpecifier where the part of the install it
// needs is missing; what the install objects raise passes through.

// The archive file of Obj's container, which must be a TFileRelated.
class TpsContainerArchiveFile : public TStandardPathSpecifier {
public:
    explicit TpsContainerArchiveFile(TComponent* AOwner) : TStandardPathSpecifier(AOwner) {
        FSpecifierName = "psContainerArchiveFile";
        FSpecifierCode = 2;
    }
    std::string ClassName() const override { return "TpsContainerArchiveFile"; }
    void Validate(TComponent* Obj) const override;
    std::string GetDescription() const override { return "Path to the archive file of the container"; }
    std::string GetDisplayName() const override { return "Container archive file"; }
    std::string Expand(TComponent* Obj) const override;
};

// The destination folder of Obj's container.
class TpsContainerDestDir : public TStandardPathSpecifier {
public:
    explicit TpsContainerDestDir(TComponent* AOwner) : TStandardPathSpecifier(AOwner) {
        FSpecifierName = "psContainerDestDir";
        FSpecifierCode = 2;
    }
    std::string ClassName() const override { return "TpsContainerDestDir"; }
    void Validate(TComponent* Obj) const override;
    std::string GetDescription() const override { return "Path of the group (container)"; }
    // Name the container by its kind and caption; the description when Obj does not validate.
    std::string GetDescriptionFor(TComponent* Obj) const override;
    std::string Expand(TComponent* Obj) const override;
    std::string GetDisplayNameFor(TComponent* Obj) const override;
};

// MainInstall's source folder.
class TpsInstallSource : public TStandardPathSpecifier {
public:
    explicit TpsInstallSource(TComponent* AOwner) : TStandardPathSpecifier(AOwner) {
        FSpecifierName = "psInstallSource";
        FSpecifierCode = 4;
    }
    std::string ClassName() const override { return "TpsInstallSource"; }
    void Validate(TComponent* Obj) const override;
    std::string GetDescription() const override { return "Path from which the user ran the install"; }
    std::string GetDisplayName() const override { return "Install source"; }
    std::string Expand(TComponent* Obj) const override;
};

// MainInstall's destination folder, for any object but MainInstall itself.
class TpsMainInstall : public TStandardPathSpecifier {
public:
    explicit TpsMainInstall(TComponent* AOwner) : TStandardPathSpecifier(AOwner) {
        FSpecifierName = "psMainInstall";
        FSpecifierCode = 5;
    }
    std::string ClassName() const override { return "TpsMainInstall"; }
    void Validate(TComponent* Obj) const override;
    std::string GetDescription() const override { return "Main installation directory"; }
    std::string GetDisplayName() const override { return "Main install dir"; }
    std::string Expand(TComponent* Obj) const override;
};

// The main archive's file: the self-extracting program in the source folder, else "files.1"
// in ArchiveDir, or in the source folder when ArchiveDir is blank.
class TpsMainArchiveFile : public TStandardPathSpecifier {
public:
    explicit TpsMainArchiveFile(TComponent* AOwner) : TStandardPathSpecifier(AOwner) {
        FSpecifierName = "psMainArchiveFile";
        FSpecifierCode = 6;
    }
    std::string ClassName() const override { return "TpsMainArchiveFile"; }
    void Validate(TComponent* Obj) const override;
    std::string GetDescription() const override {
        return "Archive containing most or all non-internet installation files";
    }
    std::string GetDisplayName() const override { return "Main archive"; }
    // IEInstall when the install is self-extracting and the program's name is blank.
    std::string Expand(TComponent* Obj) const override;

    const std::string& ArchiveDir() const { return FArchiveDir; }
    void SetArchiveDir(const std::string& value) { FArchiveDir = value; }

private:
    std::string FArchiveDir;
};

// The package output folder of one development environment, read from its registry settings,
// with a default under its installation folder when its executable is there.
class TpsBorlandLib : public TStandardPathSpecifier {
public:
    explicit TpsBorlandLib(TComponent* AOwner) : TStandardPathSpecifier(AOwner) { FSpecifierName = "psBorlandLib"; }
    std::string ClassName() const override { return "TpsBorlandLib"; }
    // BorlandIDE, by the names of its values, always written.
    void DefineProperties(TFiler& filer) override;
    std::string GetDescription() const override {
        return "Package output folder of the chosen development environment";
    }
    std::string GetDisplayName() const override { return "User Library path"; }
    // The stored text as it is, or the default; "" for beDelphi7, which reads nothing.
    std::string Expand(TComponent* Obj) const override;

    TBorlandEnvironment BorlandIDE() const { return FIDEChoice; }
    void SetBorlandIDE(TBorlandEnvironment value) { FIDEChoice = value; }

private:
    TBorlandEnvironment FIDEChoice = beDelphi3;
};
