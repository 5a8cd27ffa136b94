/*
 * Owns three critical sections, made first to last by Initialize and deleted last to first by
 * Finalize.
 */
#include "setup/dLocks3.h"

#include "setup/CriticalSections.h"

std::array<std::optional<TCriticalSection>, 3> Locks3;

namespace dLocks3 {

void Initialize() {
    MakeCriticalSections(Locks3);
}

void Finalize() {
    DeleteCriticalSections(Locks3);
}

} // namespace dLocks3
