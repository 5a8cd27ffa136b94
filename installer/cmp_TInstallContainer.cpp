/*
 * Defines the install globals with the pair of routines that fill and release them. Code that uses
 * the lists or the archive has to run between Initialize and Finalize. Finalize leaves the
 * numbers, flags and byte table at their last values.
 */
#include "installer/cmp_TInstallContainer.h"

Integer InstallNumberA;
bool InstallFlagA;
Integer InstallNumberB;
bool InstallFlagB;
std::array<Byte, 2000> InstallByteTable;
bool InstallFlagC;
std::unique_ptr<TCustomInstallFileList> InstallFileListA;
std::string InstallText;
std::unique_ptr<TList<>> InstallList;
std::unique_ptr<TCustomInstallFileList> InstallFileListB;
std::unique_ptr<TZqilCompress> InstallArchive;
std::unique_ptr<TInstallContainerList> InstallContainers;
std::shared_ptr<void> InstallInterface;
const char* const RootDirCaptions[2] = {"FTP Root directory", "HTTP Root directory"};

namespace cmp_TInstallContainer {

void Initialize() {
    InstallNumberA = 0;
    InstallFlagA = false;
    InstallNumberB = 0;
    InstallFlagB = false;
    InstallByteTable.fill(0);
    // The one flag that starts true.
    InstallFlagC = true;
    InstallFileListA = std::make_unique<TCustomInstallFileList>();
    InstallText.clear();
    InstallList = std::make_unique<TList<>>();
    InstallFileListB = std::make_unique<TCustomInstallFileList>();
    // With a nil owner no other component frees it, so the unique_ptr alone does.
    InstallArchive = std::make_unique<TZqilCompress>(nullptr);
    InstallContainers = std::make_unique<TInstallContainerList>();
}

void Finalize() {
    // Explicit resets set this order; static destruction would go through the globals in reverse.
    InstallFileListA.reset();
    InstallList.reset();
    InstallFileListB.reset();
    InstallArchive.reset();
    InstallContainers.reset();
    InstallInterface.reset();
    InstallText.clear();
}

} // namespace cmp_TInstallContainer
