/*
 * Follows the unit through its life: the extension lists exist before start-up, Initialize
 * provides the numbers and locks, and Finalize empties the lists and removes the locks.
 */
#include "setup/dFileKinds.h"

#include <gtest/gtest.h>

TEST(FileKinds, ListsFromLoadTimeValuesFromStartUpAllGoneAtShutDown) {
    EXPECT_EQ(TextExtensions, ".TXT.BDY.BAT.INI.NOT.RPL.ASC.DAT.OEM.TLX.");
    EXPECT_EQ(TextExtensions.size(), 41u);
    EXPECT_EQ(ExecutableExtensions, ".EXE.COM.SYS.BIN.DLL.DRV.VBX.OCX.LNK");
    EXPECT_EQ(ExecutableExtensions.size(), 36u);

    dFileKinds::Initialize();
    EXPECT_EQ(FileKindsFlagByte, 254);
    EXPECT_EQ(FileKindsCount, 16);
    for (auto& section : FileKindsLocks) {
        ASSERT_TRUE(section);
        // Released at the end of each pass, before Finalize destroys the section.
        TCriticalSectionLock hold(*section);
    }

    dFileKinds::Finalize();
    for (const auto& section : FileKindsLocks)
        EXPECT_FALSE(section);
    EXPECT_EQ(TextExtensions, "");
    EXPECT_EQ(ExecutableExtensions, "");
}
