/*
 * Tests the installer's path specifiers: components that enter global lists when they are made and
 * leave them when they are freed. Initialize creates the lists and registers the specifier
 * classes, and Finalize takes the lists away; the fixture puts this pair around each test. The
 * tests then create specifiers directly, through class references or under an owner, and compare
 * the lists with the objects alive at that moment. Others cover lookup by class, list errors,
 * expansion through a handler and the fixed texts of every class.
 */
#include "installer/cmp_TPathSpecifier.h"
#include "installer/routines_ExpandPaths.h"

#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A minimal component, used as an owner or as the object handed to a specifier. Not being a
// specifier, it does not appear in the lists under test.
class TPlain : public TComponent {
public:
    using TComponent::TComponent;
    std::string ClassName() const override { return "TPlain"; }
};

// A specifier of the caller's own, outside the standard ones.
class TOwnSpecifier : public TCustomPathSpecifier {
public:
    using TCustomPathSpecifier::TCustomPathSpecifier;
};

// Copies a list's pointers into a vector, so that content and order can be compared in one
// expectation. The objects stay with their owners.
template <class T>
std::vector<T*> ItemsOf(const TList<T>& list) {
    std::vector<T*> items;
    for (Integer i = 0; i < list.Count(); ++i)
        items.push_back(list.Items(i));
    return items;
}

// The lists are global, so every test gets fresh ones. A test that calls Finalize itself must call
// Initialize again before it ends, to leave TearDown its partner.
class PathSpecifierTest : public testing::Test {
protected:
    void SetUp() override { cmp_TPathSpecifier::Initialize(); }
    void TearDown() override { cmp_TPathSpecifier::Finalize(); }
};

} // namespace

TEST_F(PathSpecifierTest, StartUpRegistersTheFifteenClassesInOrderAndMakesNoSpecifier) {
    EXPECT_EQ(PathSpecifiers->Count(), 0);
    EXPECT_EQ(StandardPathSpecifiers->Count(), 0);
    std::vector<std::string> names;
    // Each instance is freed at the end of its round, so fifteen creations leave the specifier
    // list empty, as the last check confirms.
    for (TPathSpecifierClass registered : ItemsOf(*PathSpecifierClasses)) {
        // Through its class reference, each class makes an instance of itself.
        const std::unique_ptr<TCustomPathSpecifier> made(registered->Create(nullptr));
        EXPECT_TRUE(registered->IsInstance(made.get()));
        names.push_back(made->ClassName());
    }
    const std::vector<std::string> expected = {
        "TpsBDEDLL",      "TpsCommonFiles", "TpsContainerArchiveFile", "TpsContainerDestDir", "TpsDesktopMenu",
        "TpsInstallSource", "TpsMainInstall", "TpsProgramFiles",       "TpsProgramMenu",      "TpsStartMenu",
        "TpsStartupMenu", "TpsSystem",      "TpsMainArchiveFile",      "TpsWindow",           "TpsBorlandLib"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(PathSpecifiers->Count(), 0);
}

TEST_F(PathSpecifierTest, AClassReferenceMakesAnInstanceThatItsOwnerFrees) {
    // Registration order fixes the index: 14 is the last of the fifteen classes.
    TPathSpecifierClass borlandLib = PathSpecifierClasses->Items(14);
    {
        // The inner block ends the owner's life before the final checks. The owner frees the
        // specifier, and that alone must take it out of both lists.
        TPlain owner(nullptr);
        TCustomPathSpecifier* made = borlandLib->Create(&owner);
        EXPECT_NE(dynamic_cast<TpsBorlandLib*>(made), nullptr);
        EXPECT_EQ(made->Owner(), &owner);
        EXPECT_EQ(ItemsOf(*PathSpecifiers), std::vector<TCustomPathSpecifier*>{made});
        EXPECT_EQ(ItemsOf(*StandardPathSpecifiers), std::vector<TCustomPathSpecifier*>{made});
    }
    EXPECT_EQ(PathSpecifiers->Count(), 0);
    EXPECT_EQ(StandardPathSpecifiers->Count(), 0);
}

// Every specifier enters the general list, but only those derived from the standard class enter
// the standard one, so the caller's own is missing there.
TEST_F(PathSpecifierTest, ListsHoldTheLivingSpecifiersInCreationOrderByKind) {
    TpsWindow window(nullptr);
    TOwnSpecifier own(nullptr);
    // Held by pointer so that it can be freed in the middle of the test, while the others live to
    // the end.
    auto system = std::make_unique<TpsSystem>(nullptr);
    TpsWindow secondWindow(nullptr);
    EXPECT_EQ(ItemsOf(*PathSpecifiers),
              (std::vector<TCustomPathSpecifier*>{&window, &own, system.get(), &secondWindow}));
    EXPECT_EQ(ItemsOf(*StandardPathSpecifiers),
              (std::vector<TCustomPathSpecifier*>{&window, system.get(), &secondWindow}));

    // Lookup also accepts derived classes: asking for a base class gives the first object in the
    // list that descends from it, here the window made first.
    EXPECT_EQ(StandardPathSpecifiers->FindByClass(PathSpecifierClass<TStandardPathSpecifier>()), &window);
    EXPECT_EQ(PathSpecifiers->FindByClass(PathSpecifierClass<TCustomPathSpecifier>()), &window);
    EXPECT_EQ(PathSpecifiers->FindByClass(PathSpecifierClass<TpsSystem>()), system.get());
    EXPECT_EQ(PathSpecifiers->FindByClass(PathSpecifierClass<TOwnSpecifier>()), &own);

    system.reset();
    EXPECT_EQ(ItemsOf(*PathSpecifiers), (std::vector<TCustomPathSpecifier*>{&window, &own, &secondWindow}));
    // After the only system specifier is freed, the lookup raises an exception instead of
    // answering null.
    EXPECT_EQ(MessageOf<IEPathSpecifier>([] { PathSpecifiers->FindByClass(PathSpecifierClass<TpsSystem>()); }),
              "Could not find the path specifier");
}

TEST_F(PathSpecifierTest, FindByClassAnswersTheFirstMadeUntilItIsFreed) {
    auto first = std::make_unique<TpsWindow>(nullptr);
    TpsWindow second(nullptr);
    EXPECT_EQ(StandardPathSpecifiers->FindByClass(PathSpecifierClass<TpsWindow>()), first.get());
    // Freeing the first one moves the second to the front, so the same question now gets the other
    // object.
    first.reset();
    EXPECT_EQ(StandardPathSpecifiers->FindByClass(PathSpecifierClass<TpsWindow>()), &second);
}

TEST_F(PathSpecifierTest, FindByClassRaisesOnAnEmptyListAndForNil) {
    EXPECT_EQ(
        MessageOf<IEPathSpecifier>([] { PathSpecifiers->FindByClass(PathSpecifierClass<TCustomPathSpecifier>()); }),
        "Could not find the path specifier");
    // With a specifier in the list, the failure below comes from the nil class and not from an
    // empty list.
    TpsWindow window(nullptr);
    EXPECT_EQ(MessageOf<IEPathSpecifier>([] { PathSpecifiers->FindByClass(nullptr); }),
              "Could not find the path specifier");
}

TEST_F(PathSpecifierTest, AddRefusesNilAndAppendsTwiceRemoveAnswersTheFormerIndex) {
    const std::string nilText = "Tried to add a nil object to the path specifier list";
    EXPECT_EQ(MessageOf<IEPathSpecifierList>([] { PathSpecifiers->Add(nullptr); }), nilText);
    EXPECT_EQ(MessageOf<IEPathSpecifierList>([] { StandardPathSpecifiers->Add(nullptr); }), nilText);
    EXPECT_EQ(MessageOf<IEPathSpecifierClassList>([] { PathSpecifierClasses->Add(nullptr); }), nilText);
    EXPECT_EQ(PathSpecifierClasses->Count(), 15);

    // A list made by hand holds only what is added to it; the two specifiers below enter the
    // global lists by themselves, not this one.
    TPathSpecifierList list;
    TOwnSpecifier a(nullptr), b(nullptr);
    list.Add(&a);
    list.Add(&b);
    list.Add(&a);
    EXPECT_EQ(ItemsOf(list), (std::vector<TCustomPathSpecifier*>{&a, &b, &a}));
    EXPECT_EQ(list.GetItem(1), &b);
    // With three entries the valid indexes are 0 to 2; both the one just past the end and a
    // negative one must raise.
    EXPECT_THROW(list.GetItem(3), EListError);
    EXPECT_THROW(list.GetItem(-1), EListError);
    // Remove takes out one occurrence at a time and answers where it was. From a, b, a the first
    // call gives 0 and leaves b, a; the second gives 1 and leaves b; the third finds nothing and
    // gives -1.
    EXPECT_EQ(list.Remove(&a), 0);
    EXPECT_EQ(list.Remove(&a), 1);
    EXPECT_EQ(list.Remove(&a), -1);
    EXPECT_EQ(ItemsOf(list), std::vector<TCustomPathSpecifier*>{&b});

    // Adding a class that is already registered is allowed: the new entry at 15 is the same
    // reference as the one at 13.
    PathSpecifierClasses->Add(PathSpecifierClass<TpsWindow>());
    EXPECT_EQ(PathSpecifierClasses->Count(), 16);
    EXPECT_EQ(PathSpecifierClasses->Items(15), PathSpecifierClasses->Items(13));
}

TEST_F(PathSpecifierTest, BaseExpandAnswersWhatTheHandlerLeavesInAnEmptyPath) {
    TOwnSpecifier specifier(nullptr);
    TPlain obj(nullptr);
    // Without a handler, validating a null object must pass without an exception, and expanding
    // gives an empty path.
    specifier.Validate(nullptr);
    EXPECT_EQ(specifier.Expand(nullptr), "");
    EXPECT_EQ(specifier.Expand(&obj), "");
    EXPECT_EQ(specifier.GetDescription(), "Unspecified");
    EXPECT_EQ(specifier.GetDisplayNameFor(&obj), "Unspecified");

    std::vector<TComponent*> seen;
    // The handler itself checks that its path is empty. On the second call this shows that the
    // earlier answer is not carried over.
    specifier.OnExpand = [&](TComponent* o, std::string& path) {
        EXPECT_EQ(path, "");
        seen.push_back(o);
        path = "C:\\Chosen\\";
    };
    EXPECT_EQ(specifier.Expand(&obj), "C:\\Chosen\\");
    EXPECT_EQ(specifier.Expand(nullptr), "C:\\Chosen\\");
    // The object reaches the handler unchanged, and a null one is passed on instead of suppressing
    // the call.
    EXPECT_EQ(seen, (std::vector<TComponent*>{&obj, nullptr}));
}

// The rows stand in registration order, because each is matched to its class by index. The codes
// are not unique: 2 occurs twice and 0 several times, so a code alone does not identify a class.
TEST_F(PathSpecifierTest, EachClassHasItsIdentifierNumberDescriptionAndDisplayName) {
    struct Row {
        const char* Name;
        Integer Code;
        const char* Description;
        const char* DisplayName;
    };
    const Row rows[] = {
        {"psBDEDLL", 145, "Borland Database Engine DLL Path", "BDE DLL"},
        {"psCommonFiles", 1, "Path of the common files directory under the program files directory", "Common files"},
        {"psContainerArchiveFile", 2, "Path to the archive file of the container", "Container archive file"},
        {"psContainerDestDir", 2, "Path of the group (container)", "Path of the group (container)"},
        {"psDesktopMenu", 3, "Path of the Desktop", "Desktop"},
        {"psInstallSource", 4, "Path from which the user ran the install", "Install source"},
        {"psMainInstall", 5, "Main installation directory", "Main install dir"},
        {"psProgramFiles", 0, "Path of the program files directory", "Program files"},
        {"psProgramMenu", 0, "Path of the Programs folder under the Start Menu", "Program menu"},
        {"psStartMenu", 0, "Path of Start Menu", "Start menu"},
        {"psStartupMenu", 0, "Path of the Startup folder in the Programs folder under the Start Menu", "Startup menu"},
        {"psSystem", 7, "Path of system directory", "System dir"},
        {"psMainArchiveFile", 6, "Archive containing most or all non-internet installation files", "Main archive"},
        {"psWindow", 0, "Path of the Windows directory", "Windows dir"},
        {"psBorlandLib", 0, "Package output folder of the chosen development environment", "User Library path"},
    };
    // This has to stop the test on a difference, since the loop runs over the registered classes
    // and would otherwise read past the last row.
    ASSERT_EQ(PathSpecifierClasses->Count(), Integer(std::size(rows)));
    TPlain obj(nullptr);
    for (Integer i = 0; i < PathSpecifierClasses->Count(); ++i) {
        const Row& row = rows[i];
        const std::unique_ptr<TCustomPathSpecifier> specifier(PathSpecifierClasses->Items(i)->Create(nullptr));
        EXPECT_EQ(specifier->SpecifierName(), row.Name);
        EXPECT_EQ(specifier->SpecifierCode(), row.Code) << row.Name;
        EXPECT_EQ(specifier->GetDescription(), row.Description) << row.Name;
        EXPECT_EQ(specifier->GetDisplayName(), row.DisplayName) << row.Name;
        // For an object, every class answers its description, not its display name.
        EXPECT_EQ(specifier->GetDescriptionFor(&obj), row.Description) << row.Name;
        EXPECT_EQ(specifier->GetDisplayNameFor(&obj), row.Description) << row.Name;
    }
}

// Covers both mismatched lifetimes: one specifier is made with the lists and freed after they are
// gone, the other is made before new lists exist and freed while they do. Neither may touch a
// missing list or fail because it is not in one.
TEST_F(PathSpecifierTest, OutsideTheListsLifeASpecifierEntersAndLeavesNoList) {
    auto kept = std::make_unique<TpsWindow>(nullptr);
    cmp_TPathSpecifier::Finalize();
    EXPECT_EQ(PathSpecifiers, nullptr);
    EXPECT_EQ(StandardPathSpecifiers, nullptr);
    EXPECT_EQ(PathSpecifierClasses, nullptr);
    kept.reset();
    auto early = std::make_unique<TpsSystem>(nullptr);
    // New lists do not pick up specifiers that already exist, so freeing the early one must leave
    // both of them empty. TearDown later finalizes this second set.
    cmp_TPathSpecifier::Initialize();
    early.reset();
    EXPECT_EQ(PathSpecifiers->Count(), 0);
    EXPECT_EQ(StandardPathSpecifiers->Count(), 0);
}
