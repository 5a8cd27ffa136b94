/*
 * Checks the start-up and shut-down of two installer units whose state lives in global variables.
 * Each test calls Initialize, looks at or replaces the globals, and calls Finalize, so that the
 * next test does not inherit live objects. The order of freeing is observed by putting recording
 * subclasses into the globals, whose destructors write to a shared list.
 */
#include "installer/cmp_TInstallContainer.h"
#include "installer/cmp_TNetInstallLocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Names in the order of destruction, shared by all recording objects; a test has to clear it
// before the step it wants to observe.
std::vector<std::string> Freed;

// Each records its own freeing under its name.
template <class Base>
class TRecordedList : public Base {
public:
    explicit TRecordedList(std::string name) : FName(std::move(name)) {}
    // Runs when the global's pointer to the base class is destroyed, because the base destructor
    // is virtual.
    ~TRecordedList() override { Freed.push_back(FName); }

private:
    std::string FName;
};

// The archive needs its own class because its base takes an owner in the constructor, which the
// list template does not pass on.
class TRecordedArchive : public TZqilCompress {
public:
    TRecordedArchive() : TZqilCompress(nullptr) {}
    ~TRecordedArchive() override { Freed.push_back("InstallArchive"); }
};

} // namespace

TEST(cmp_TInstallContainer, StartUpMakesEmptyListsAnArchiveWithoutOwnerAndOneFlagSet) {
    // Every plain global first gets a value that differs from the expected one, so the checks
    // prove that Initialize sets it and not that it happened to be right already.
    InstallNumberA = InstallNumberB = 7;
    InstallFlagA = InstallFlagB = true;
    InstallFlagC = false;
    InstallByteTable.fill(0xAB);
    InstallText = "left over";
    cmp_TInstallContainer::Initialize();
    EXPECT_EQ(InstallNumberA, 0);
    EXPECT_EQ(InstallNumberB, 0);
    EXPECT_FALSE(InstallFlagA);
    EXPECT_FALSE(InstallFlagB);
    EXPECT_TRUE(InstallFlagC);
    EXPECT_TRUE(std::all_of(InstallByteTable.begin(), InstallByteTable.end(), [](Byte b) { return b == 0; }));
    EXPECT_EQ(InstallText, "");
    EXPECT_EQ(InstallFileListA->Count(), 0);
    EXPECT_EQ(InstallList->Count(), 0);
    EXPECT_EQ(InstallFileListB->Count(), 0);
    EXPECT_EQ(InstallContainers->Count(), 0);
    ASSERT_NE(InstallArchive, nullptr);
    EXPECT_EQ(InstallArchive->Owner(), nullptr);
    EXPECT_EQ(InstallArchive->Overwrite(), owAlways);
    EXPECT_EQ(InstallArchive->CompressedFile(), "");
    EXPECT_EQ(InstallInterface, nullptr);
    EXPECT_STREQ(RootDirCaptions[0], "FTP Root directory");
    EXPECT_STREQ(RootDirCaptions[1], "HTTP Root directory");
    cmp_TInstallContainer::Finalize();
}

TEST(cmp_TInstallContainer, ShutDownFreesTheObjectsInTheOrderTheyWereMade) {
    cmp_TInstallContainer::Initialize();
    // Assigning to each pointer frees the object that Initialize made and puts a recording one in
    // its place.
    InstallFileListA = std::make_unique<TRecordedList<TCustomInstallFileList>>("InstallFileListA");
    InstallList = std::make_unique<TRecordedList<TList<>>>("InstallList");
    InstallFileListB = std::make_unique<TRecordedList<TCustomInstallFileList>>("InstallFileListB");
    InstallArchive = std::make_unique<TRecordedArchive>();
    InstallContainers = std::make_unique<TRecordedList<TInstallContainerList>>("InstallContainers");
    InstallText = "text";
    // Anything recorded up to here is dropped, so the list holds only what Finalize frees.
    Freed.clear();
    cmp_TInstallContainer::Finalize();
    EXPECT_EQ(Freed, (std::vector<std::string>{"InstallFileListA", "InstallList", "InstallFileListB",
                                               "InstallArchive", "InstallContainers"}));
    EXPECT_EQ(InstallFileListA, nullptr);
    EXPECT_EQ(InstallList, nullptr);
    EXPECT_EQ(InstallFileListB, nullptr);
    EXPECT_EQ(InstallArchive, nullptr);
    EXPECT_EQ(InstallContainers, nullptr);
    EXPECT_EQ(InstallInterface, nullptr);
    EXPECT_EQ(InstallText, "");
}

TEST(cmp_TInstallContainer, ShutDownReleasesTheInterface) {
    cmp_TInstallContainer::Initialize();
    bool released = false;
    // A shared pointer runs its deleter even for a null pointer once the last reference goes. The
    // variable equals nullptr from the start, so the flag is what proves the release.
    InstallInterface = std::shared_ptr<void>(nullptr, [&](void*) { released = true; });
    cmp_TInstallContainer::Finalize();
    EXPECT_TRUE(released);
    EXPECT_EQ(InstallInterface, nullptr);
}

TEST(cmp_TNetInstallLocation, StartUpClearsTheFlagAndMakesAnEmptyList) {
    // Set to the opposite of the expected value, so that the check shows Initialize clearing it.
    NetInstallLocationFlag = true;
    cmp_TNetInstallLocation::Initialize();
    EXPECT_FALSE(NetInstallLocationFlag);
    ASSERT_NE(NetInstallLocations, nullptr);
    EXPECT_EQ(NetInstallLocations->Count(), 0);
    cmp_TNetInstallLocation::Finalize();
    EXPECT_EQ(NetInstallLocations, nullptr);
}
