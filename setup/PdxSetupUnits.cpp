#include "setup/PdxSetupUnits.h"

#include "installer/cmp_TInstallContainer.h"
#include "installer/cmp_TNetInstallLocation.h"
#include "installer/cmp_TPathSpecifier.h"
#include "installer/cmp_TVersion.h"
#include "platform/crashreport/CrashReport.h"
#include "platform/systools/DateDefaults.h"
#include "setup/HXStrUtils.h"
#include "setup/LogTextProtection.h"
#include "setup/dErrMode.h"
#include "setup/dFileKinds.h"
#include "setup/dFilfunL.h"
#include "setup/dInitVars.h"
#include "setup/dLocks2.h"
#include "setup/dLocks3.h"
#include "setup/dTrace.h"
#include "setup/dversion.h"
#include "setup/dwin32.h"

#include <iterator>

// The run time, the class library and the zlib wrapper start on first use; the store, the
// single-instance guard, setuptls, dExcept, dtimer, dwinexec and main have nothing to start.
const TUnitEntry ProgramUnits[] = {
    {"CrashReport", CrashReport::Initialize, CrashReport::Finalize},
    {"cmp_TNetInstallLocation", cmp_TNetInstallLocation::Initialize, cmp_TNetInstallLocation::Finalize},
    {"cmp_TVersion", cmp_TVersion::Initialize, cmp_TVersion::Finalize},
    {"cmp_TPathSpecifier", cmp_TPathSpecifier::Initialize, cmp_TPathSpecifier::Finalize},
    // The COM units would start here; COM itself is started by Application->Initialize.
    {"cmp_TInstallContainer", cmp_TInstallContainer::Initialize, cmp_TInstallContainer::Finalize},
    {"systools", DateDefaults::Initialize, DateDefaults::Finalize},
    {"HXStrUtils", HXStrUtils::Initialize, nullptr},
    {"LogTextProtection", LogTextProtection::Initialize, LogTextProtection::Finalize},
    {"dErrMode", dErrMode::Initialize, nullptr},
    {"dwin32", dwin32::Initialize, dwin32::Finalize},
    {"dInitVars", dInitVars::Initialize, nullptr},
    {"dversion", dversion::Initialize, dversion::Finalize},
    {"dLocks3", dLocks3::Initialize, dLocks3::Finalize},
    {"dFileKinds", dFileKinds::Initialize, dFileKinds::Finalize},
    {"dTrace", dTrace::Initialize, dTrace::Finalize},
    {"dLocks2", dLocks2::Initialize, dLocks2::Finalize},
    {"dFilfunL", dFilfunL::Initialize, dFilfunL::Finalize},
};

const int ProgramUnitCount = int(std::size(ProgramUnits));
