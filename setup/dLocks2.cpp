/*
 * Keeps two critical sections in existence from Initialize until Finalize, which deletes them in
 * reverse.
 */
#include "setup/dLocks2.h"

#include "setup/CriticalSections.h"

std::array<std::optional<TCriticalSection>, 2> Locks2;

namespace dLocks2 {

void Initialize() {
    MakeCriticalSections(Locks2);
}

void Finalize() {
    DeleteCriticalSections(Locks2);
}

} // namespace dLocks2
