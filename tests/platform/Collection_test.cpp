/*
 * Drives TCollection through a small item class and a small collection class that write namings,
 * updates and frees to a shared log. The tests compare that log with the expected sequence, so
 * they check the order of the calls as well as the resulting items. The fixture empties the log
 * before each test, and some tests empty it again once their items are prepared.
 */
#include "platform/rtl/Collection.h"
#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Outlives the collections, so what a collection's destructor frees can still be read after its
// scope has ended.
std::vector<std::string> Log;

class TNote : public TCollectionItem {
public:
    explicit TNote(TCollection* collection) : TCollectionItem(collection) {}
    ~TNote() override {
        // Leaves first, so the collection no longer counts this item when it is reported.
        LeaveCollection();
        Log.push_back("free " + Text);
    }
    std::string ClassName() const override { return "TNote"; }
    std::string GetDisplayName() const override { return Text; }
    void SetDisplayName(const std::string& name) override {
        // Set before the base is called: the base reports the change, and the collection's Update
        // then reads this text for the log.
        Text = name;
        TCollectionItem::SetDisplayName(name);
    }
    std::string Text;
    int Value = 0;

protected:
    // Copies the value and leaves the text alone, since names are given by the collection. A
    // destination of another type goes to the base, which raises EConvertError.
    void AssignTo(TPersistent* dest) override {
        if (auto* note = dynamic_cast<TNote*>(dest)) {
            note->Value = Value;
            return;
        }
        TCollectionItem::AssignTo(dest);
    }
};

class TNotes : public TCollection {
public:
    // Items added by the collection come from this function, so the casts to TNote in Note and in
    // the tests hold.
    TNotes() : TCollection([](TCollection* c) { return new TNote(c); }) {}
    std::string ClassName() const override { return "TNotes"; }
    TNote* Note(Integer index) const { return static_cast<TNote*>(Items(index)); }

protected:
    void SetItemName(TCollectionItem* item) override {
        // The item is already in the collection when it is named.
        Log.push_back("name " + std::to_string(item->Index()) + "/" + std::to_string(Count()));
        // The count already includes the new item, so the first one becomes "note1".
        item->SetDisplayName("note" + std::to_string(Count()));
    }
    void Update(TCollectionItem* item) override {
        // A null item stands for a change to the collection as a whole.
        Log.push_back(item ? "update " + item->GetDisplayName() : "update all");
    }
};

class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override { Log.clear(); }
};

} // namespace

TEST_F(CollectionTest, AddMakesNamesAndUpdates) {
    TNotes notes;
    TNote* first = static_cast<TNote*>(notes.Add());
    EXPECT_EQ(first->Collection(), &notes);
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(first->Text, "note1");
    // Naming the item reports that item, and the end of Add then reports the whole collection.
    EXPECT_EQ(Log, (std::vector<std::string>{"name 0/1", "update note1", "update all"}));

    Log.clear();
    // Updates are held back until EndUpdate, while the naming goes on for each added item.
    notes.BeginUpdate();
    notes.Add();
    notes.Add();
    EXPECT_EQ(Log, (std::vector<std::string>{"name 1/2", "name 2/3"}));
    notes.EndUpdate();
    EXPECT_EQ(Log.back(), "update all");
    EXPECT_EQ(notes.Note(2)->Text, "note3");
}

TEST_F(CollectionTest, IndexErrorNamesTheIndex) {
    TNotes notes;
    notes.Add();
    // With one item only index 0 is valid: these lie just below, just past and well past it.
    for (Integer index : {-1, 1, 5}) {
        EXPECT_EQ(MessageOf<EListError>([&] { notes.Items(index); }),
                  "List index out of bounds (" + std::to_string(index) + ")") << index;
    }
    EXPECT_THROW(notes.Delete(1), EListError);
}

TEST_F(CollectionTest, AssignmentRemakesEveryItemThroughTheCollection) {
    TNotes source;
    for (int i = 0; i < 3; ++i)
        static_cast<TNote*>(source.Add())->Value = 10 + i;
    // The two items already here show that assignment replaces the contents and does not add to
    // them. Since the target is emptied first, numbering starts again at "note1".
    TNotes target;
    target.Add();
    target.Add();
    Log.clear();
    target.Assign(&source);
    ASSERT_EQ(target.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(target.Note(i)->Value, 10 + i);
        EXPECT_EQ(target.Note(i)->Text, "note" + std::to_string(i + 1));
    }
    // The old items go last to first, every new item is named, one update at the end.
    EXPECT_EQ(Log, (std::vector<std::string>{"free note2", "free note1", "name 0/1", "name 1/2", "name 2/3",
                                             "update all"}));

    TNote* item = target.Note(0);
    // An item and a collection cannot be assigned to each other, whichever is the target.
    EXPECT_THROW(target.Assign(item), EConvertError);
    EXPECT_THROW(item->Assign(&source), EConvertError);
}

TEST_F(CollectionTest, ItemsAreFreedLastToFirstAndLeaveTheirCollection) {
    {
        TNotes notes;
        for (int i = 0; i < 3; ++i)
            notes.Add();
        // Removing the first item moves the others down without renaming them, so "note2" is now
        // at index 0.
        notes.Delete(0);
        EXPECT_EQ(notes.Count(), 2);
        EXPECT_EQ(notes.Note(0)->Text, "note2");
        Log.clear();
    }
    // No update is logged: the items go in the base class's destructor, where virtual calls no
    // longer reach TNotes.
    EXPECT_EQ(Log, (std::vector<std::string>{"free note3", "free note2"}));

    TNotes notes;
    TNote* a = static_cast<TNote*>(notes.Add());
    notes.Add();
    // An item deleted directly takes itself out of the collection, so Clear does not free it a
    // second time and the remaining item moves to index 0.
    delete a;
    EXPECT_EQ(notes.Count(), 1);
    EXPECT_EQ(notes.Note(0)->Index(), 0);
    notes.Clear();
    EXPECT_EQ(notes.Count(), 0);
}
