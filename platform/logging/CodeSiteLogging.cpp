/*
 * Builds and tears down the logging objects that the rest of the program reaches through two
 * global pointers. Initialize must run before the pointers are used, and Finalize undoes it in
 * reverse order, starting with the assertion hook.
 */
#include "platform/logging/CodeSiteLogging.h"

#include "platform/rtl/Assertions.h"

#include <memory>

TCodeSiteManager* CodeSiteManager = nullptr;
TCodeSiteLogger* CodeSite = nullptr;

namespace {

// The unit owns the two objects; the globals above only point at them.
struct TFacility {
    std::unique_ptr<TCodeSiteManager> Manager;
    std::unique_ptr<TCodeSiteLogger> Logger;
    TAssertErrorProc PreviousAssertErrorProc;
};

TFacility& Facility() {
    static TFacility facility;
    return facility;
}

void AssertErrorHandler(const std::string& Message, const std::string& FileName, Integer LineNumber) {
    // Raising keeps Assert from returning, so the code after a failed assertion does not run.
    throw EAssertionFailed(AssertionFailedText(Message, FileName, LineNumber));
}

} // namespace

namespace CodeSiteLogging {

void Initialize(TCodeSiteExtensions Extensions) {
    TFacility& facility = Facility();
    facility.Manager = std::make_unique<TCodeSiteManager>(std::move(Extensions.TextProtection));
    CodeSiteManager = facility.Manager.get();
    facility.Logger = std::make_unique<TCodeSiteLogger>(nullptr);
    CodeSite = facility.Logger.get();
    // The replaced hook is kept for Finalize to put back.
    facility.PreviousAssertErrorProc = SetAssertErrorProc(AssertErrorHandler);
    if (Extensions.StartupStep)
        Extensions.StartupStep();
}

void Finalize() {
    TFacility& facility = Facility();
    SetAssertErrorProc(std::move(facility.PreviousAssertErrorProc));
    // Each pointer is cleared before its object is freed, so it does not point at a dead object.
    CodeSite = nullptr;
    facility.Logger.reset();
    CodeSiteManager = nullptr;
    facility.Manager.reset();
}

} // namespace CodeSiteLogging
