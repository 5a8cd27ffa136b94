// Install containers and the objects they hold, as far as the path specifiers read them; the
// unit's globals, made at start-up and freed at exit.
#pragma once

#include "installer/cmp_TZqilCompress.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/List.h"

#include <array>
#include <memory>
#include <string>

// What the main install and every kind of container share.
class TInstallContainer : public TComponent {
public:
    using TComponent::TComponent;
    virtual std::string DestDir() = 0;
};

// A container whose files come from an archive of its own.
class TFileRelated : public TInstallContainer {
public:
    using TInstallContainer::TInstallContainer;
    virtual std::string ArchiveFile() = 0;
};

// A container that the user sees by its caption.
class TCaptionedContainer : public TInstallContainer {
public:
    using TInstallContainer::TInstallContainer;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }

private:
    std::string FCaption;
};

class TGroupContainer : public TCaptionedContainer {
public:
    using TCaptionedContainer::TCaptionedContainer;
};

class TDirectoryContainer : public TCaptionedContainer {
public:
    using TCaptionedContainer::TCaptionedContainer;
};

class TInstallObject : public TComponent {
public:
    using TComponent::TComponent;
    std::string ClassName() const override { return "TInstallObject"; }
    // The container the object belongs to, not owned by it; nil while none is assigned.
    TInstallContainer* Container() const { return FContainer; }
    void SetContainer(TInstallContainer* value) { FContainer = value; }

private:
    TInstallContainer* FContainer = nullptr;
};

class TCustomInstallFileList : public TList<> {};
class TInstallContainerList : public TList<TInstallContainer> {};

// Made by the unit's start-up and left as it made them; nil before it and after the shut-down.
extern Integer InstallNumberA;
extern bool InstallFlagA;
extern Integer InstallNumberB;
extern bool InstallFlagB;
extern std::array<Byte, 2000> InstallByteTable;
extern bool InstallFlagC;
extern std::unique_ptr<TCustomInstallFileList> InstallFileListA;
extern std::string InstallText;
extern std::unique_ptr<TList<>> InstallList;
extern std::unique_ptr<TCustomInstallFileList> InstallFileListB;
// An archive component without owner.
extern std::unique_ptr<TZqilCompress> InstallArchive;
extern std::unique_ptr<TInstallContainerList> InstallContainers;
// Not touched by start-up; released at the shut-down.
extern std::shared_ptr<void> InstallInterface;
extern const char* const RootDirCaptions[2];

namespace cmp_TInstallContainer {
// Sets the numbers, flags, table and text, and makes the lists and the archive, in their order.
void Initialize();
// Frees the objects in the order they were made (not the reverse), then releases
// InstallInterface and empties InstallText.
void Finalize();
} // namespace cmp_TInstallContainer
