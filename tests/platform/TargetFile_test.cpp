/*
 * Checks that a file is replaced as a whole or not at all. TTargetFile takes the new content into
 * a file of its own beside the target, and WriteWholeFile runs a writer on such a stream and puts
 * the result in the target's place. After each outcome the tests read the target and list the
 * folder, so lost content or a leftover file would show.
 */
#include "platform/rtl/TargetFile.h"

#include "platform/rtl/FileRoutines.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {



} // namespace

TEST(TargetFile, TakesTheTargetsPlaceOnlyOnceMovedAndLeavesNothingOfItsOwn) {
    const TScratchFolder scratch("TargetFile");
    const std::string target = scratch / "target.bin";
    WriteBytes(target, "older");
    {
        // Goes out of scope without a move, so the older content stays and the new file is
        // removed.
        TTargetFile file(target);
        file.Stream().WriteBuffer("new", 3);
        // The new file stands beside the target, which is held until the move.
        EXPECT_EQ(Entries(scratch.Path()).size(), 2u);
    }
    EXPECT_EQ(ReadBytes(target), "older");
    EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"target.bin"});

    WriteWholeFile(target, [](TStream& file) { file.WriteBuffer("newer", 5); });
    EXPECT_EQ(ReadBytes(target), "newer");
    WriteWholeFile(scratch / "fresh.bin", [](TStream& file) { file.WriteBuffer("x", 1); });
    EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"fresh.bin", "target.bin"}));
}

TEST(TargetFile, ATargetThatCannotBeReplacedIsFoundBeforeAnythingIsWritten) {
    const TScratchFolder scratch("TargetFile");
    const std::string target = scratch / "held.bin";
    WriteBytes(target, "older");
    // Shares reading only, so while this handle is open nobody can write, replace or delete the
    // target.
    const HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    bool written = false;
    try {
        WriteWholeFile(target, [&](TStream&) { written = true; });
        ADD_FAILURE() << "the held target was replaced";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + target + "\". " + SysErrorMessage(ERROR_SHARING_VIOLATION));
        EXPECT_EQ(e.ErrorCode, Cardinal(ERROR_SHARING_VIOLATION));
    }
    CloseHandle(held);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(target), "older");
    EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"held.bin"});

    // A missing folder: nothing can be made there.
    const std::string inMissing = scratch / "missing\\file.bin";
    // rfind with position 0 can match only at the very start, so this compares the beginning and
    // leaves the system's own text open.
    EXPECT_EQ(MessageOf<EFCreateError>([&] { TTargetFile file(inMissing); }).rfind("Cannot create file \"" + inMissing + "\". ", 0),
              0u);
}
