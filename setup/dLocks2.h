// Two critical sections made at start-up for later parts of the program.
#pragma once

#include "platform/rtl/Handles.h"

#include <array>
#include <optional>

extern std::array<std::optional<TCriticalSection>, 2> Locks2;

namespace dLocks2 {
// Makes the sections in order; Finalize deletes them in reverse.
void Initialize();
void Finalize();
} // namespace dLocks2
