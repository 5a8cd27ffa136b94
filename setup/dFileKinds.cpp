/*
 * Holds the extension lists and the file-kind globals: Initialize seeds the generator, sets both
 * numbers and makes the six locks, and Finalize deletes the locks and empties the lists.
 */
#include "setup/dFileKinds.h"

#include "setup/CriticalSections.h"

#include "platform/rtl/Random.h"

std::string_view TextExtensions = ".TXT.BDY.BAT.INI.NOT.RPL.ASC.DAT.OEM.TLX.";
std::string_view ExecutableExtensions = ".EXE.COM.SYS.BIN.DLL.DRV.VBX.OCX.LNK";
Byte FileKindsFlagByte;
Integer FileKindsCount;
std::array<std::optional<TCriticalSection>, 6> FileKindsLocks;

namespace dFileKinds {

void Initialize() {
    Randomize();
    FileKindsFlagByte = 254;
    FileKindsCount = 16;
    MakeCriticalSections(FileKindsLocks);
}

void Finalize() {
    DeleteCriticalSections(FileKindsLocks);
    // The views refer to string literals, so emptying them frees no memory.
    ExecutableExtensions = {};
    TextExtensions = {};
}

} // namespace dFileKinds
