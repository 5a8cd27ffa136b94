// The setup's small helpers.
#pragma once

#include <string>

// The user's temporary folder as the system gives it, with its trailing backslash.
// Raises EAPIRoutines "Cannot create a temporary file" when there is none, or when it does
// not fit into 260 characters.
std::string GetTempFolder();
