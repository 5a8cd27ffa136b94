// Making and deleting a unit's critical sections in its stated order.
#pragma once

#include "platform/rtl/Handles.h"

#include <array>
#include <cstddef>
#include <optional>

// Makes the sections, first to last.
template <size_t N>
void MakeCriticalSections(std::array<std::optional<TCriticalSection>, N>& sections) {
    for (auto& section : sections)
        section.emplace();
}

// Deletes the sections, last to first.
template <size_t N>
void DeleteCriticalSections(std::array<std::optional<TCriticalSection>, N>& sections) {
    for (size_t i = N; i > 0; --i)
        sections[i - 1].reset();
}
