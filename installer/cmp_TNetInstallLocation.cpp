/*
 * Keeps a flag and a list for install locations; the list lives from Initialize to Finalize, the
 * flag beyond both.
 */
#include "installer/cmp_TNetInstallLocation.h"

bool NetInstallLocationFlag;
std::unique_ptr<TCustomNetInstallLocationList> NetInstallLocations;

namespace cmp_TNetInstallLocation {

void Initialize() {
    NetInstallLocationFlag = false;
    NetInstallLocations = std::make_unique<TCustomNetInstallLocationList>();
}

void Finalize() {
    NetInstallLocations.reset();
}

} // namespace cmp_TNetInstallLocation
