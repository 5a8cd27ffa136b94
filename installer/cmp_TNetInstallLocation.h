// The network install locations' globals, made at start-up and freed at exit.
#pragma once

#include "platform/rtl/List.h"

#include <memory>

class TCustomNetInstallLocationList : public TList<> {};

extern bool NetInstallLocationFlag;
// Nil before the unit's start-up and after its shut-down.
extern std::unique_ptr<TCustomNetInstallLocationList> NetInstallLocations;

namespace cmp_TNetInstallLocation {
// Clears the flag, then makes the empty list.
void Initialize();
// Frees the list.
void Finalize();
} // namespace cmp_TNetInstallLocation
