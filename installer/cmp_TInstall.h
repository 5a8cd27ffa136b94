// The main install component, as far as the path specifiers read it, and its translated error class.
#pragma once

#include "installer/cmp_TInstallContainer.h"
#include "installer/cmp_TTranslator.h"

#include <string>

class IEInstall : public IException {
public:
    using IException::IException;
};

class TInstall : public TInstallContainer {
public:
    using TInstallContainer::TInstallContainer;
    std::string ClassName() const override { return "TInstall"; }

    // The folder from which the user ran the install.
    const std::string& SourceDir() const { return FSourceDir; }
    void SetSourceDir(const std::string& value) { FSourceDir = value; }
    // Whether the install runs from a self-extracting program, and that program's file name (no folder).
    bool SelfExtracting() const { return FSelfExtracting; }
    void SetSelfExtracting(bool value) { FSelfExtracting = value; }
    const std::string& SelfExtractingExe() const { return FSelfExtractingExe; }
    void SetSelfExtractingExe(const std::string& value) { FSelfExtractingExe = value; }

private:
    std::string FSourceDir;
    bool FSelfExtracting = false;
    std::string FSelfExtractingExe;
};

// The main install component; nil when there is none. Not owned here.
extern TInstall* MainInstall;
