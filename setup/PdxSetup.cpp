// The program block of PdxSetup.exe.
#include "installer/cmp_TInstallContainer.h"
#include "installer/cmp_TNetInstallLocation.h"
#include "installer/cmp_TPathSpecifier.h"
#include "installer/cmp_TVersion.h"
#include "platform/crashreport/CrashReport.h"
#include "platform/rtl/Halt.h"
#include "platform/rtl/SystemLibrary.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/CallbackBoundary.h"
#include "setup/HXStrUtils.h"
#include "setup/LogTextProtection.h"
#include "setup/main.h"

#include <windows.h>

#include <iterator>

namespace {

// The units with start-up work, in the order they start; they finish in reverse.
const TUnitEntry Units[] = {
    {"CrashReport", CrashReport::Initialize, CrashReport::Finalize},
    {"cmp_TNetInstallLocation", cmp_TNetInstallLocation::Initialize, cmp_TNetInstallLocation::Finalize},
    {"cmp_TVersion", cmp_TVersion::Initialize, cmp_TVersion::Finalize},
    {"cmp_TPathSpecifier", cmp_TPathSpecifier::Initialize, cmp_TPathSpecifier::Finalize},
    // The COM units would start here; COM itself is started by Application->Initialize.
    {"cmp_TInstallContainer", cmp_TInstallContainer::Initialize, cmp_TInstallContainer::Finalize},
    {"HXStrUtils", HXStrUtils::Initialize, nullptr},
    {"LogTextProtection", LogTextProtection::Initialize, LogTextProtection::Finalize},
};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    SearchDllsInSystemFolderOnly();
    InitializeUnits(Units, int(std::size(Units)));
    // Nothing reaches the program block from the road: a failure here is in making the form.
    const bool ran = CallbackBoundary(
        [] {
            Application->Initialize();
            Application->SetTitle("Pondix update");
            Application->CreateForm(Form1);
            Application->Run();
            return true;
        },
        false);
    Halt(ran ? 0 : 1);
}
