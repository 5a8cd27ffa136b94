// The installer library's own compression levels, stored with the archive component.
// The zlib stream wrapper has a type of the same name; the unit's namespace keeps them apart.
#pragma once

#include "platform/rtl/Types.h"

namespace routines_Compression {

enum class TCompressionLevel : Byte { colNone, colFastest, colDefault, colMax };

} // namespace routines_Compression
