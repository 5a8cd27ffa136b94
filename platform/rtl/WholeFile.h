// Writing a file whole or not at all.
#pragma once

#include "platform/rtl/Stream.h"

#include <functional>
#include <string>

// Makes a new file beside fileName under a name of its own, lets write fill it, and only then
// puts it in the place of fileName, replacing a file of that name. When write raises, or the
// file cannot take its place, the new file is removed and the error passes on: no part-written
// file is left, and an older file of that name stays as it was. A file that cannot be made
// or cannot take its place raises EFCreateError 'Cannot create file "<fileName>". <reason>'.
void WriteWholeFile(const std::string& fileName, const std::function<void(TStream& file)>& write);
