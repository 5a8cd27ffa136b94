// File kinds by extension, and six critical sections, for later parts of the program.
#pragma once

#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"

#include <array>
#include <optional>
#include <string_view>

// Present from load time; emptied at shut-down.
extern std::string_view TextExtensions;       // ".TXT.BDY.BAT.INI.NOT.RPL.ASC.DAT.OEM.TLX."
extern std::string_view ExecutableExtensions; // ".EXE.COM.SYS.BIN.DLL.DRV.VBX.OCX.LNK"

// Set at start-up: 254 and 16.
extern Byte FileKindsFlagByte;
extern Integer FileKindsCount;

extern std::array<std::optional<TCriticalSection>, 6> FileKindsLocks;

namespace dFileKinds {
// Seeds the run time's pseudo-random generator (the second seeding at start-up), sets the byte
// and the count and makes the sections; Finalize deletes the sections in reverse and empties
// the extension lists.
void Initialize();
void Finalize();
} // namespace dFileKinds
