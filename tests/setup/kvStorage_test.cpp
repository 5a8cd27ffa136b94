/*
 * Tests TkvStorage and its items from the bytes of one payload up to extraction into real folders.
 * FillStore builds a store in the loading state, WriteForm and ReadForm pass it through form data
 * in memory, and DataOf and ContentOf give an item's kept bytes and its restored content. A
 * payload is a 4-byte length L and L data bytes; compressed data is one zlib stream holding a
 * 4-byte file size and the content. The damage tests patch these fields at computed offsets. The
 * extraction tests check which files remain and which events fired.
 */
#include "setup/kvStorage.h"

#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TargetFile.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/FormWriter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Content.h"
#include "tests/support/FaultyStream.h"
#include "tests/support/FormDataSweep.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>


namespace {

// Takes numbers, so that zero bytes and values above 127 can be given; a plain literal would end
// at its first zero.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += char(b);
    return s;
}

// Copies the integer as it lies in memory, lowest byte first on Windows: Le32(3) gives 03 00 00
// 00.
std::string Le32(Integer value) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &value, 4);
    return s;
}

// Does not check the range: the caller makes sure that four bytes follow at.
Integer ReadLe32(const std::string& s, size_t at) {
    Integer value;
    std::memcpy(&value, s.data() + at, 4);
    return value;
}

std::unique_ptr<TMemoryStream> StreamOf(const std::string& bytes) {
    auto stream = std::make_unique<TMemoryStream>();
    stream->WriteBuffer(bytes.data(), Integer(bytes.size()));
    // Writing moved the position to the end, and a reader would find nothing there.
    stream->SetPosition(0);
    return stream;
}

std::string StringOf(TMemoryStream& stream) {
    // Takes the whole stream whatever its position.
    return std::string(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
}

// The kept bytes of an item, taken from its stored-item payload.
std::string DataOf(TkvStoredItem& item) {
    TMemoryStream payload;
    item.WriteData(payload);
    const std::string bytes = StringOf(payload);
    // The length field must count exactly the bytes that follow it.
    EXPECT_EQ(ReadLe32(bytes, 0), Integer(bytes.size() - 4));
    return bytes.substr(4);
}

std::string Inflate(const std::string& zlibBytes) {
    auto source = StreamOf(zlibBytes);
    TDecompressionStream inflater(*source);
    std::string out;
    char buffer[4096];
    // Inflates in pieces of up to 4096 bytes until Read gives 0, the end of the zlib stream.
    for (Integer n; (n = inflater.Read(buffer, sizeof buffer)) > 0;)
        out.append(buffer, size_t(n));
    return out;
}

std::string Deflate(const std::string& content, TCompressionLevel level = TCompressionLevel::clDefault) {
    TMemoryStream target;
    {
        TCompressionStream deflater(level, target);
        deflater.WriteBuffer(content.data(), Integer(content.size()));
        // Writes what is still buffered and the checksum. The block then ends the deflater before
        // the target's bytes are taken.
        deflater.Finish();
    }
    return StringOf(target);
}

std::string ContentOf(TkvStoredItem& item) {
    TMemoryStream target;
    // Goes through the public save, so the item's save events fire on each call.
    item.SaveToStream(&target);
    return StringOf(target);
}

// The form the store sits on, as the setup's main form owns it.
class TTestForm : public TComponent {
public:
    TTestForm() : TComponent(nullptr) {}
    std::string ClassName() const override { return "TTestForm"; }
    TComponent* CreateStreamedComponent(const std::string& className) override {
        return className == "TkvStorage" ? new TkvStorage(this) : nullptr;
    }
    // The cast is unchecked: the form must already hold a component, and its first one must be the
    // store.
    TkvStorage& Store() { return *static_cast<TkvStorage*>(Components(0)); }
};

struct ItemSpec {
    std::string FileName;
    std::string Content;
    TCompressionLevel Level = TCompressionLevel::clDefault;
};

// Fills a store the way the build tool does: in the loading state, file names set, content loaded.
TkvStorage& FillStore(TTestForm& form, const std::vector<ItemSpec>& items) {
    // The form is the owner and frees the store, so nobody deletes it here.
    auto* store = new TkvStorage(&form);
    store->SetName("kvStorage1");
    store->BeginLoading();
    for (const ItemSpec& spec : items) {
        auto* item = static_cast<TkvStoredItem*>(store->StoredItems().Add());
        item->SetStoredFileName(spec.FileName);
        // The level has to be set before the content: loading compresses with the level it finds,
        // and during the loading state a change of level leaves existing bytes alone.
        item->ChangeCompression(spec.Level);
        auto content = StreamOf(spec.Content);
        item->LoadFromStream(content.get());
    }
    // Ends the loading state; from here on the item ignores stored file names and sizes.
    store->Loaded();
    return *store;
}

TkvStoredItem* AddItem(TkvStorage& store) {
    return static_cast<TkvStoredItem*>(store.StoredItems().Add());
}

std::string WriteForm(TTestForm& form) {
    TMemoryStream stream;
    TFormWriter writer(stream);
    writer.WriteSignature();
    writer.WriteComponent(form);
    return StringOf(stream);
}

// The form should be empty beforehand, because Store() answers its first component.
void ReadForm(const std::string& bytes, TTestForm& form) {
    auto stream = StreamOf(bytes);
    TFormReader(*stream).ReadRootComponent(form);
}

// Records what an object declares for writing, in declared order.
class TRecordingFiler : public TFiler {
public:
    std::vector<std::string> Written;
    void DefineProperty(const std::string& name, TValueReader, TValueWriter, bool hasData) override {
        // hasData is false for a value that need not be stored, so Written lists just what would
        // reach the form data.
        if (hasData)
            Written.push_back(name);
    }
    void DefineBinaryProperty(const std::string& name, TStreamProc, TStreamProc, bool hasData) override {
        if (hasData)
            Written.push_back(name);
    }
    // Notes the name alone and does not descend into the items.
    void DefineCollection(const std::string& name, TCollection&) override { Written.push_back(name); }
    void DefineEvent(const std::string& name, TNotifyEvent& handler) override {
        if (handler)
            Written.push_back(name);
    }
};

// Where "StoredItem" of the index-th item starts in written form data: its vaBinary tag.
size_t StoredItemAt(const std::string& form, int index) {
    // A name is stored behind its length, here 10 letters. The length keeps the search from
    // stopping at "StoredItems", which has 11.
    const std::string key = Le32(10) + "StoredItem";
    size_t at = 0;
    for (int i = 0; i <= index; ++i) {
        at = form.find(key, at);
        if (at == std::string::npos)
            return at;
        at += key.size();
    }
    // Points just past the name. From here the type tag is at +0, the writer's byte count at +1,
    // the data length L at +5 and the data at +9. With too few items the answer is npos.
    return at;
}

} // namespace

// ---- the stored-item format

struct LevelCase {
    // Header1 and Header2 are the first two bytes expected of the zlib stream; the second one
    // differs by level.
    TCompressionLevel Level;
    int Header1, Header2;
};

class StoredItemFormat : public ::testing::TestWithParam<LevelCase> {};

TEST_P(StoredItemFormat, PayloadIsLengthThenOneZlibStreamOfSizeAndBytes) {
    TTestForm form;
    TkvStorage& store = FillStore(form, {{"abc.txt", "abc", GetParam().Level}});
    TkvStoredItem& item = *store.StoredItemAt(0);

    TMemoryStream payload;
    item.WriteData(payload);
    const std::string bytes = StringOf(payload);
    // Guards the reads of bytes 4 and 5 below, which follow the length field.
    ASSERT_GE(bytes.size(), 6u);
    // Size() counts the data without the length field, so the payload is 4 bytes longer.
    EXPECT_EQ(ReadLe32(bytes, 0), item.Size());
    EXPECT_EQ(bytes.size(), size_t(item.Size()) + 4);
    EXPECT_EQ(Byte(bytes[4]), GetParam().Header1);
    EXPECT_EQ(Byte(bytes[5]), GetParam().Header2);
    // The size 3 and the content "abc" are compressed together, 7 bytes in all. The file size can
    // thus be checked when the content is restored.
    EXPECT_EQ(Inflate(bytes.substr(4)), Bytes({3, 0, 0, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(item.FileSize(), 3);
    EXPECT_EQ(ContentOf(item), "abc");
}

INSTANTIATE_TEST_SUITE_P(Levels, StoredItemFormat,
                         ::testing::Values(LevelCase{TCompressionLevel::clFastest, 0x78, 0x01},
                                           LevelCase{TCompressionLevel::clDefault, 0x78, 0x9C},
                                           LevelCase{TCompressionLevel::clMax, 0x78, 0xDA}));

TEST(StoredItemFormat, NoneKeepsTheFileItselfAndLeavesFileSize) {
    TTestForm form;
    TkvStorage& store = FillStore(form, {{"raw.bin", "raw bytes", TCompressionLevel::clNone}});
    TkvStoredItem& item = *store.StoredItemAt(0);
    // Without compression there is neither a size in front nor a zlib stream, just the file's own
    // bytes.
    EXPECT_EQ(DataOf(item), "raw bytes");
    // Loading at this level does not set the file size, so it keeps its initial 0 and the ratio is
    // a fixed 100%.
    EXPECT_EQ(item.FileSize(), 0);
    EXPECT_EQ(item.Ratio(), "100%");
    EXPECT_EQ(ContentOf(item), "raw bytes");
}

TEST(StoredItemFormat, ItemWritesItsStoredPropertiesInOrderAndStoredItemLast) {
    TTestForm form;
    TkvStorage& store = FillStore(form, {{"a.txt", "content", TCompressionLevel::clMax}, {"", ""}});
    TRecordingFiler filer;
    store.StoredItemAt(0)->DefineProperties(filer);
    // StoredItem comes last, so on reading, the level and the file size are set before the data
    // arrives.
    EXPECT_EQ(filer.Written, (std::vector<std::string>{"Compression", "Tag", "Name", "FileName", "FileSize", "Size", "Ratio", "StoredItem"}));

    // Default level, no file name, no data: only what is always stored.
    TRecordingFiler empty;
    store.StoredItemAt(1)->DefineProperties(empty);
    EXPECT_EQ(empty.Written, (std::vector<std::string>{"Tag", "Name", "FileSize", "Size", "Ratio"}));

    TRecordingFiler storeFiler;
    store.SetTag(0);
    store.DefineProperties(storeFiler);
    EXPECT_EQ(storeFiler.Written, (std::vector<std::string>{"OriginalSize", "Ratio", "Size", "StoredItems", "Version"}));
}

// ---- form data

TEST(StoreFormData, RoundTripOfThreeItemsKeepsEveryByteAndInflatesNothing) {
    const std::vector<ItemSpec> specs = {{"files.1", Program(2'500'000, 1)},
                                         {"PdxUpdater.exe", Program(1'200'000, 2)},
                                         {"PdxUpdater.QRT", Text(3332, 3)}};
    TTestForm written;
    written.SetName("Form1");
    TkvStorage& source = FillStore(written, specs);
    const std::string form = WriteForm(written);

    // The writer's byte count is L + 4, and the payload is the item's own bytes.
    for (int i = 0; i < 3; ++i) {
        const size_t at = StoredItemAt(form, i);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(Byte(form[at]), Byte(TValueType::vaBinary));
        // The count covers the length field too: data of 2801 bytes gives L = 2801 and a count of
        // 2805.
        const Integer count = ReadLe32(form, at + 1);
        const Integer length = ReadLe32(form, at + 5);
        EXPECT_EQ(count, length + 4);
        EXPECT_EQ(length, source.StoredItemAt(i)->Size());
        EXPECT_EQ(form.substr(at + 9, size_t(length)), DataOf(*source.StoredItemAt(i)));
    }

    TTestForm read;
    ReadForm(form, read);
    TkvStorage& store = read.Store();
    EXPECT_EQ(store.Name(), "kvStorage1");
    EXPECT_FALSE(store.IsLoading());
    ASSERT_EQ(store.StoredItems().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        TkvStoredItem& item = *store.StoredItemAt(i);
        TkvStoredItem& original = *source.StoredItemAt(i);
        EXPECT_EQ(item.Name(), "kvStoredItem" + std::to_string(i + 1));
        EXPECT_EQ(item.FileName(), specs[size_t(i)].FileName);
        EXPECT_EQ(item.FileSize(), Integer(specs[size_t(i)].Content.size()));
        EXPECT_EQ(item.Compression(), TCompressionLevel::clDefault);
        EXPECT_EQ(DataOf(item), DataOf(original));
        EXPECT_EQ(item.Ratio(), original.Ratio());
    }
    EXPECT_EQ(store.OriginalSize(), source.OriginalSize());
    EXPECT_EQ(store.Size(), source.Size());
    // Writing the read form again must give the same bytes, which catches a value that was lost,
    // changed or moved.
    EXPECT_EQ(WriteForm(read), form);
    EXPECT_EQ(ContentOf(*store.StoredItemAt(1)), specs[1].Content);

    // Damaged zlib data reads without complaint: reading only copies the bytes.
    std::string damaged = form;
    // Skips the type tag (1), the count (4) and the length (4) to reach the first data byte.
    const size_t data = StoredItemAt(damaged, 0) + 9;
    // Flips 100 bytes inside the data and leaves both length fields intact, so the form's
    // structure still holds.
    for (size_t i = 100; i < 200; ++i)
        damaged[data + i] = char(~damaged[data + i]);
    TTestForm again;
    ReadForm(damaged, again);
    EXPECT_EQ(again.Store().StoredItemAt(0)->Size(), source.StoredItemAt(0)->Size());
    // The damage comes to light when the content is inflated.
    EXPECT_THROW(ContentOf(*again.Store().StoredItemAt(0)), EZlibError);
}

// Every damaged variant of a small store's form reads cleanly or fails with an error of the run
// time, and so does writing out each item of a form that was read.
TEST(StoreFormData, DamagedFormsEndInACleanResultOrAnErrorOfTheRunTime) {
    TTestForm written;
    written.SetName("Form1");
    FillStore(written, {{"a.txt", "abc"}, {"b.bin", Text(40, 5), TCompressionLevel::clNone}});
    const std::string form = WriteForm(written);
    std::vector<size_t> lengths; // each payload's own data length L
    for (int i = 0; i < 2; ++i)
        lengths.push_back(StoredItemAt(form, i) + 5);
    SweepDamage(
        form,
        [](const std::string& bytes) {
            // Each variant gets a form of its own, so nothing is left over from a read that failed
            // halfway.
            TTestForm read;
            ReadForm(bytes, read);
            TkvStorage& store = read.Store();
            for (Integer i = 0; i < store.StoredItems().Count(); ++i) {
                TMemoryStream content;
                store.StoredItemAt(i)->SaveToStream(&content);
            }
        },
        lengths);

    // Form data from a medium that fails at any of its reads.
    TFaultyStream clean(form, TFaultyStream::TCall::Read, 0);
    TTestForm cleanRead;
    TFormReader(clean).ReadRootComponent(cleanRead);
    for (Integer n = 1; n <= clean.Reads(); ++n) {
        TFaultyStream failing(form, TFaultyStream::TCall::Read, n);
        TTestForm read;
        const std::string message = MessageOf<EReadError>([&] { TFormReader(failing).ReadRootComponent(read); });
        // The front of the message depends on where the read failed, so only its last 17
        // characters, the length of "Stream read error", are compared.
        EXPECT_EQ(message.substr(message.size() - 17), "Stream read error") << "read " << n << ": " << message;
    }
}

TEST(StoreFormData, NonDefaultCompressionIsStoredAndTheBytesStayAsRead) {
    TTestForm written;
    FillStore(written, {{"a", Text(5000, 7), TCompressionLevel::clMax},
                        {"b", "plain file", TCompressionLevel::clNone}});
    TTestForm read;
    ReadForm(WriteForm(written), read);
    TkvStoredItem& a = *read.Store().StoredItemAt(0);
    TkvStoredItem& b = *read.Store().StoredItemAt(1);
    EXPECT_EQ(a.Compression(), TCompressionLevel::clMax);
    // The second zlib byte of the highest level shows that the data was kept as read and not
    // compressed again at the default level.
    EXPECT_EQ(Byte(DataOf(a)[1]), 0xDA);
    EXPECT_EQ(ContentOf(a), Text(5000, 7));
    EXPECT_EQ(b.Compression(), TCompressionLevel::clNone);
    EXPECT_EQ(DataOf(b), "plain file");
}

struct PayloadDamage {
    const char* Name;
    // Patches the form at the vaBinary tag of the first item's "StoredItem".
    void (*Patch)(std::string& form, size_t at);
};

class DamagedPayload : public ::testing::TestWithParam<PayloadDamage> {};

TEST_P(DamagedPayload, FailsTheFormReadNamingStoredItem) {
    TTestForm written;
    FillStore(written, {{"a", Text(1000, 1)}, {"b", Text(1000, 2)}});
    std::string form = WriteForm(written);
    // Patches the first item alone; its index 0 must then appear in the message.
    GetParam().Patch(form, StoredItemAt(form, 0));
    TTestForm read;
    EXPECT_EQ(MessageOf<EReadError>([&] { ReadForm(form, read); }),
              "Error reading kvStorage1.StoredItems[0].StoredItem: Stream read error");
}

// The writer's count is at at + 1 and the length L at at + 5. A count of 3 cannot even hold the 4
// length bytes. The other cases leave the count alone and make L one too large, negative, or the
// largest Integer. Each must end in the same read error, before a length that the payload cannot
// back is relied on.
INSTANTIATE_TEST_SUITE_P(
    Payloads, DamagedPayload,
    ::testing::Values(
        PayloadDamage{"ShorterThanItsLengthBytes",
                      [](std::string& f, size_t at) { std::memcpy(&f[at + 1], Le32(3).data(), 4); }},
        PayloadDamage{"FewerBytesThanItsLength",
                      [](std::string& f, size_t at) {
                          std::memcpy(&f[at + 5], Le32(ReadLe32(f, at + 5) + 1).data(), 4);
                      }},
        PayloadDamage{"NegativeLength",
                      [](std::string& f, size_t at) { std::memcpy(&f[at + 5], Le32(-1).data(), 4); }},
        PayloadDamage{"HugeLength",
                      [](std::string& f, size_t at) { std::memcpy(&f[at + 5], Le32(0x7FFFFFFF).data(), 4); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(StoreFormData, ZeroLengthPayloadGivesEmptyData) {
    TTestForm form;
    TkvStorage& store = FillStore(form, {{"a", "abc"}});
    // A payload of nothing but a length of 0, given to an item that already holds "abc": the old
    // data must go.
    auto payload = StreamOf(Le32(0));
    store.StoredItemAt(0)->ReadData(*payload);
    EXPECT_EQ(store.StoredItemAt(0)->Size(), 0);
    EXPECT_EQ(ContentOf(*store.StoredItemAt(0)), "");
}

TEST(StoreFormData, DuplicateNameFailsTheFormRead) {
    TTestForm written;
    TkvStorage& store = FillStore(written, {{"a", "1"}, {"b", "2"}});
    // Both names have five letters, so replacing the second one below leaves its stored length
    // right.
    store.StoredItemAt(0)->SetDisplayName("First");
    store.StoredItemAt(1)->SetDisplayName("Other");
    std::string form = WriteForm(written);
    // The second name becomes the first one in other letter case.
    form.replace(form.find("Other"), 5, "fIRST");
    TTestForm read;
    EXPECT_EQ(MessageOf<EReadError>([&] { ReadForm(form, read); }),
              "Error reading kvStorage1.StoredItems[1].Name: Duplicated stored item name");
}

TEST(StoreLoading, FileNameAndFileSizeAreTakenOnlyWhileLoading) {
    TTestForm form;
    TkvStorage& store = FillStore(form, {{"a.txt", "abc"}});
    TkvStoredItem& item = *store.StoredItemAt(0);
    // The store has left the loading state, so both setters are without effect.
    item.SetStoredFileName("other.txt");
    item.SetStoredFileSize(99);
    EXPECT_EQ(item.FileName(), "a.txt");
    EXPECT_EQ(item.FileSize(), 3);

    store.BeginLoading();
    item.SetStoredFileSize(99);
    const std::string before = DataOf(item);
    // While loading, only the level changes: the item now says clNone but keeps its zlib bytes.
    // Form data needs this, because the level arrives before the data it describes.
    item.ChangeCompression(TCompressionLevel::clNone);
    store.Loaded();
    EXPECT_EQ(item.FileSize(), 99);
    EXPECT_EQ(item.Compression(), TCompressionLevel::clNone);
    EXPECT_EQ(DataOf(item), before);
}

// ---- names

TEST(StoredItemNames, DefaultNamesFillGapsAndIgnoreCase) {
    TkvStorage store(nullptr);
    for (int i = 0; i < 3; ++i)
        AddItem(store);
    EXPECT_EQ(store.StoredItemAt(0)->Name(), "kvStoredItem1");
    EXPECT_EQ(store.StoredItemAt(1)->Name(), "kvStoredItem2");
    EXPECT_EQ(store.StoredItemAt(2)->Name(), "kvStoredItem3");

    // Frees number 2 in the middle; the next item takes the lowest free number, not 4.
    store.StoredItems().Delete(1);
    EXPECT_EQ(AddItem(store)->Name(), "kvStoredItem2");

    TkvStorage other(nullptr);
    TkvStoredItem* first = AddItem(other);
    // The detour over "x" is needed: a new name that differs from the item's present one in letter
    // case alone is ignored. The capital form must then still block number 1 for the next item.
    first->SetDisplayName("x");
    first->SetDisplayName("KVSTOREDITEM1");
    EXPECT_EQ(AddItem(other)->Name(), "kvStoredItem2");
}

// Naming stays fast for many items, whether they are added or read from form data with names
// or without (each used to retry every name from 1 upward against every item).
TEST(StoredItemNames, ManyItemsAreNamedQuickly) {
    constexpr Integer count = 3000;
    const DWORD start = GetTickCount();
    TTestForm written;
    TkvStorage& store = FillStore(written, {});
    for (Integer i = 0; i < count; ++i)
        AddItem(store);
    // Removes kvStoredItem11, so the item added next takes that name at the end of the list. From
    // index 10 on, the stored names run one ahead of the position, and the last two are
    // kvStoredItem3000 and kvStoredItem11.
    store.StoredItems().Delete(10);
    EXPECT_EQ(AddItem(store)->Name(), "kvStoredItem11");
    const std::string named = WriteForm(written);

    TTestForm read;
    ReadForm(named, read);
    ASSERT_EQ(read.Store().StoredItems().Count(), count);
    EXPECT_EQ(read.Store().StoredItemAt(count - 1)->Name(), "kvStoredItem11");
    EXPECT_EQ(read.Store().StoredItemAt(count - 2)->Name(), "kvStoredItem" + std::to_string(count));

    // Without stored names every item keeps the default it was given.
    TMemoryStream stream;
    TFormWriter w(stream);
    w.WriteSignature();
    w.BeginComponent("TTestForm", "");
    w.EndProperties();
    w.BeginComponent("TkvStorage", "kvStorage1");
    // Plain collection items have no Name to write, so the form data holds 3000 items without one.
    TCollection unnamed([](TCollection* c) { return new TCollectionItem(c); });
    for (Integer i = 0; i < count; ++i)
        unnamed.Add();
    w.DefineCollection("StoredItems", unnamed);
    w.EndProperties();
    w.EndComponent();
    w.EndComponent();
    TTestForm readUnnamed;
    ReadForm(StringOf(stream), readUnnamed);
    ASSERT_EQ(readUnnamed.Store().StoredItems().Count(), count);
    EXPECT_EQ(readUnnamed.Store().StoredItemAt(count - 1)->Name(), "kvStoredItem" + std::to_string(count));
    // The limit covers all three rounds together: adding, reading with names and reading without.
    EXPECT_LT(GetTickCount() - start, 5000u) << "naming " << count << " items took too long";
}

TEST(StoredItemNames, RenamingRules) {
    TkvStorage store(nullptr);
    TkvStoredItem* a = AddItem(store);
    TkvStoredItem* b = AddItem(store);
    a->SetDisplayName("Updater");

    // The item's own name in other letter case is no change: the old spelling stays.
    a->SetDisplayName("UPDATER");
    EXPECT_EQ(a->Name(), "Updater");

    // The comparison with other items ignores letter case, and a refused name leaves the item with
    // its old one.
    EXPECT_EQ(MessageOf<Exception>([&] { b->SetDisplayName("updater"); }), "Duplicated stored item name");
    EXPECT_EQ(b->Name(), "kvStoredItem2");

    a->SetDisplayName("");
    EXPECT_EQ(a->Name(), "");
    // An empty name is allowed but counts like any other: a already has it, so b cannot take it.
    EXPECT_THROW(b->SetDisplayName(""), Exception);

    EXPECT_EQ(store.StoredItems().GetAttrCount(), 1);
    EXPECT_EQ(store.StoredItems().GetAttr(0), "Name");
    EXPECT_EQ(store.StoredItems().GetAttr(1), "");
    // The attribute index comes first, then the item's: attribute 0 of item 1 is the name of b. An
    // attribute index past the single column gives an empty text.
    EXPECT_EQ(store.StoredItems().GetItemAttr(0, 1), "kvStoredItem2");
    EXPECT_EQ(store.StoredItems().GetItemAttr(1, 1), "");
}

// ---- sizes, ratios, read-only values

TEST(StoreValues, TheSetupsSizesGiveItsRatios) {
    // The ratio uses the system's decimal separator, so the expected texts are built with it.
    const std::string sep(1, DecimalSeparator());
    struct Row {
        const char* FileName;
        Integer FileSize, Size;
        std::string Ratio;
    };
    const Row rows[] = {{"files.1", 8545024, 8542391, "99" + sep + "97%"},
                        {"PdxUpdater.exe", 2755072, 1325711, "48" + sep + "12%"},
                        {"PdxUpdater.QRT", 3332, 2801, "84" + sep + "06%"}};
    TkvStorage store(nullptr);
    // File names and sizes are accepted in the loading state only.
    store.BeginLoading();
    for (const Row& row : rows) {
        TkvStoredItem* item = AddItem(store);
        item->SetStoredFileName(row.FileName);
        item->SetStoredFileSize(row.FileSize);
        // Noise is no zlib stream, but reading a payload merely copies it; here just its length
        // matters.
        auto payload = StreamOf(Le32(row.Size) + Noise(size_t(row.Size), 5));
        item->ReadData(*payload);
    }
    store.Loaded();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.StoredItemAt(i)->Size(), rows[i].Size);
        // Size * 100 / FileSize, rounded to two places: 2801 of 3332 bytes are 84.06%.
        EXPECT_EQ(store.StoredItemAt(i)->Ratio(), rows[i].Ratio);
    }
    EXPECT_EQ(store.OriginalSize(), 11303428);
    EXPECT_EQ(store.Size(), 9870903);
    // Computed from the sums, 9870903 of 11303428, and not as a mean of the items' ratios.
    EXPECT_EQ(store.Ratio(), "87" + sep + "33%");
}

TEST(StoreValues, ACompressionLevelOutsideItsNamesIsRefusedWhenWritten) {
    TTestForm form;
    // A level without a name is accepted when it is set and when content is loaded; it fails when
    // the form writer needs its name.
    TkvStorage& store = FillStore(form, {{"a", "content", TCompressionLevel(9)}});
    EXPECT_EQ(MessageOf<ERangeError>([&] { WriteForm(form); }), "Range check error");
    // A level of the table is written, and read back as itself.
    store.StoredItemAt(0)->ChangeCompression(TCompressionLevel::clFastest);
    TTestForm read;
    ReadForm(WriteForm(form), read);
    EXPECT_EQ(read.Store().StoredItemAt(0)->Compression(), TCompressionLevel::clFastest);
}

TEST(StoreValues, ReadOnlyValuesInFormDataAreIgnored) {
    TTestForm form;
    TkvStorage& store = FillStore(form, {{"a", Text(10000, 1)}});
    TkvStoredItem& item = *store.StoredItemAt(0);
    const Integer size = store.Size(), original = store.OriginalSize();
    const std::string ratio = store.Ratio(), itemRatio = item.Ratio();

    // Every read-only value in form data is taken as given and ignored, in the stored order:
    // the store's sizes and ratio, the item's, the store's version.
    std::string bytes = WriteForm(form);
    // Each search goes on behind the value replaced before. This is how the same names are told
    // apart: the first "Size" is the store's, the second the item's.
    size_t from = 0;
    // An Integer's bytes follow the type byte; a string's come after its length.
    const auto replace = [&](const std::string& name, const std::string& value, bool isString) {
        const size_t at = bytes.find(Le32(Integer(name.size())) + name, from);
        ASSERT_NE(at, std::string::npos) << name;
        // Skips the name's length, the name, the type byte and, for a string, the value's length.
        // For "Size" that is 4 + 4 + 1 = 9 bytes, for "Version" 4 + 7 + 1 + 4 = 16.
        const size_t valueAt = at + 4 + name.size() + 1 + (isString ? 4 : 0);
        // The new value has to be as long as the old one, or the data behind it would shift and
        // the string's length would be wrong.
        bytes.replace(valueAt, value.size(), value);
        from = valueAt;
    };
    replace("OriginalSize", Le32(1), false);
    replace("Ratio", std::string(ratio.size(), '1'), true);
    replace("Size", Le32(1), false);
    replace("Size", Le32(1), false);
    replace("Ratio", std::string(itemRatio.size(), '1'), true);
    replace("Version", "7.7", true);
    TTestForm read;
    ReadForm(bytes, read);
    EXPECT_EQ(read.Store().Version(), "1.2");
    EXPECT_EQ(read.Store().Size(), size);
    EXPECT_EQ(read.Store().OriginalSize(), original);
    EXPECT_EQ(read.Store().Ratio(), ratio);
    EXPECT_EQ(read.Store().StoredItemAt(0)->Size(), size);
    EXPECT_EQ(read.Store().StoredItemAt(0)->Ratio(), itemRatio);
}

TEST(StoreValues, EmptyStoreAndOddRatios) {
    TkvStorage empty(nullptr);
    EXPECT_EQ(empty.Size(), 0);
    EXPECT_EQ(empty.OriginalSize(), 0);
    // With no bytes at all the ratio is fixed at 100%, which avoids a division by zero.
    EXPECT_EQ(empty.Ratio(), "100%");
    EXPECT_EQ(empty.Version(), "1.2");
    bool fired = false;
    empty.OnBeforeExtract = [&](TObject*, std::string&, std::string&, bool&) { fired = true; };
    // With no items there is nothing to fail: the answer is true, and no event fires.
    EXPECT_TRUE(empty.ExtractToFolder("C:\\does\\not\\matter"));
    EXPECT_FALSE(fired);

    // Compressed data larger than the file: a ratio above 100.
    TTestForm form;
    // One byte of content against a zlib stream whose header and checksum alone take 6 bytes, so
    // the ratio is above 600%.
    TkvStorage& store = FillStore(form, {{"one", "x", TCompressionLevel::clMax}});
    const std::string ratio = store.StoredItemAt(0)->Ratio();
    // Compares just the whole part, as std::stod need not know the system's separator.
    EXPECT_GT(std::stod(ratio.substr(0, ratio.find(DecimalSeparator()))), 100.0) << ratio;
    EXPECT_EQ(ratio.back(), '%');
}

TEST(StoreValues, StoredItemAtAnswersNilFromCountAndFailsBelowZero) {
    TkvStorage store(nullptr);
    TkvStoredItem* first = AddItem(store);
    EXPECT_EQ(store.StoredItemAt(0), first);
    EXPECT_EQ(store.StoredItemAt(1), nullptr);
    EXPECT_EQ(store.StoredItemAt(7), nullptr);
    EXPECT_THROW(store.StoredItemAt(-1), EListError);
}

// ---- loading and saving content

struct EventLog {
    std::vector<std::string> Events;
    // The handlers hold a pointer to this log, so the item must not load or save after the log is
    // gone.
    void Attach(TkvStoredItem& item) {
        item.OnBeforeLoad = [this](TObject*, TStream& s) { Events.push_back("BeforeLoad@" + std::to_string(s.Position())); };
        item.OnAfterLoad = [this](TObject*) { Events.push_back("AfterLoad"); };
        item.OnBeforeSave = [this](TObject*, TStream&) { Events.push_back("BeforeSave"); };
        item.OnAfterSave = [this](TObject*) { Events.push_back("AfterSave"); };
    }
};

TEST(StoredItemContent, LoadAndSaveEdgeCases) {
    TkvStorage store(nullptr);
    TkvStoredItem& item = *AddItem(store);
    EventLog log;
    log.Attach(item);

    auto source = StreamOf("abc");
    // Loading has to rewind the source: the event reports position 0, and all 3 bytes are taken,
    // not just the last one.
    source->SetPosition(2);
    item.LoadFromStream(source.get());
    EXPECT_EQ(log.Events, (std::vector<std::string>{"BeforeLoad@0", "AfterLoad"}));
    EXPECT_EQ(item.FileSize(), 3);

    log.Events.clear();
    // A missing target does nothing at all, not even fire the events.
    item.SaveToStream(nullptr);
    EXPECT_TRUE(log.Events.empty());

    // A missing source empties the data without an event and leaves the file size of the earlier
    // load. An empty source does the same.
    item.LoadFromStream(nullptr);
    EXPECT_EQ(item.Size(), 0);
    EXPECT_EQ(item.FileSize(), 3);
    TMemoryStream empty;
    item.LoadFromStream(&empty);
    EXPECT_TRUE(log.Events.empty());
    TRecordingFiler filer;
    item.DefineProperties(filer);
    // An item without data declares no StoredItem, so the property is left out of the form data.
    EXPECT_EQ(std::count(filer.Written.begin(), filer.Written.end(), "StoredItem"), 0);

    EXPECT_EQ(ContentOf(item), "");
    // Saving an item without data still fires both events.
    EXPECT_EQ(log.Events, (std::vector<std::string>{"BeforeSave", "AfterSave"}));

    // Inflated content of just a zero size writes nothing.
    auto payload = StreamOf(Le32(Integer(Deflate(Le32(0)).size())) + Deflate(Le32(0)));
    item.ReadData(*payload);
    EXPECT_EQ(ContentOf(item), "");
}

TEST(StoredItemContent, SaveAppendsAtTheTargetsPosition) {
    TkvStorage store(nullptr);
    TkvStoredItem& item = *AddItem(store);
    auto source = StreamOf("abc");
    item.LoadFromStream(source.get());
    TMemoryStream target;
    target.WriteBuffer("12345", 5);
    target.SetPosition(2);
    item.SaveToStream(&target);
    // Saving starts at the position it finds: "12" stays, and "abc" takes the place of "345".
    EXPECT_EQ(StringOf(target), "12abc");
}

struct BadContent {
    const char* Name;
    std::string Inflated; // what the item's zlib stream inflates to; empty: not zlib at all
    // Tells which error is expected: EZlibError when true, EReadError when false.
    bool ZlibError;
    size_t AtLeastWritten; // the whole pieces inflated before the error stay in the target
    std::string (*Spoil)(std::string zlib) = nullptr; // damage done to the zlib stream itself
};

std::string WrongChecksum(std::string zlib) {
    // Flips the lowest bit of the last byte, which belongs to the checksum at the end of a zlib
    // stream.
    zlib.back() = char(zlib.back() ^ 1);
    return zlib;
}

std::string WithoutChecksum(std::string zlib) {
    // A zlib stream ends with a 4-byte checksum; everything before it stays.
    return zlib.substr(0, zlib.size() - 4);
}

class BadItemContent : public ::testing::TestWithParam<BadContent> {};

TEST_P(BadItemContent, SaveToStreamRaisesTheMatchingError) {
    const BadContent& c = GetParam();
    // The fallback has a valid zlib header followed by bytes that are no valid compressed block.
    std::string data = c.Inflated.empty() ? Bytes({0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF}) : Deflate(c.Inflated);
    if (c.Spoil)
        data = c.Spoil(data);
    TkvStorage store(nullptr);
    TkvStoredItem& item = *AddItem(store);
    auto payload = StreamOf(Le32(Integer(data.size())) + data);
    // Hands the data over as it is; LoadFromStream would compress it and make it valid again.
    item.ReadData(*payload);
    TMemoryStream target;
    try {
        item.SaveToStream(&target);
        FAIL() << "no error";
    } catch (const EZlibError& e) {
        EXPECT_TRUE(c.ZlibError);
        EXPECT_EQ(e.Message(), "Error");
    } catch (const EReadError& e) {
        EXPECT_FALSE(c.ZlibError);
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    const std::string written = StringOf(target);
    EXPECT_GE(written.size(), c.AtLeastWritten);
    // Whatever was written before the error must be the start of the true content, without the 4
    // size bytes. Shorter cases have no content, and substr(4) would throw on them.
    if (c.Inflated.size() > 4) {
        EXPECT_EQ(written, c.Inflated.substr(4, written.size()));
    }
}

// The declared size and the bytes that follow it disagree in a different way in each size case.
// With 300000 declared and 200000 present, whole pieces are written before the data runs out,
// which is a read error. With 3 declared and 6 present, the 3 bytes are written and the surplus is
// a zlib error.
INSTANTIATE_TEST_SUITE_P(
    Contents, BadItemContent,
    ::testing::Values(BadContent{"DamagedZlib", "", true, 0},
                      BadContent{"EndsBeforeTheSize", Bytes({3, 0}), false, 0},
                      BadContent{"EndsBeforeTheBytes", Le32(10) + "abcd", false, 0},
                      BadContent{"EndsAfterSomePieces", Le32(300000) + Text(200000, 4), false, 100000},
                      BadContent{"NegativeSize", Le32(-5) + "abcd", false, 0},
                      // Past the declared bytes only the stream's end may follow, checksum intact.
                      BadContent{"MoreThanItsSize", Le32(3) + "abcdef", true, 3},
                      // Stored blocks: inflation has all the bytes before it meets the checksum.
                      BadContent{"WrongChecksum", Le32(100000) + Noise(100000, 6), true, 0, WrongChecksum},
                      BadContent{"ChecksumCutOff", Le32(100000) + Noise(100000, 6), true, 100000, WithoutChecksum}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(StoredItemContent, ChangingCompressionRecompresses) {
    TkvStorage store(nullptr);
    TkvStoredItem& item = *AddItem(store);
    const std::string content = Text(20000, 9);
    auto source = StreamOf(content);
    item.LoadFromStream(source.get());
    EventLog log;
    log.Attach(item);

    // Outside the loading state a new level restores the content with the old level and loads it
    // again with the new one, hence a full save followed by a full load in the events.
    item.ChangeCompression(TCompressionLevel::clNone);
    EXPECT_EQ(log.Events, (std::vector<std::string>{"BeforeSave", "AfterSave", "BeforeLoad@0", "AfterLoad"}));
    EXPECT_EQ(item.Size(), item.FileSize());
    EXPECT_EQ(DataOf(item), content);

    log.Events.clear();
    // The level is already set, so nothing is restored or loaded.
    item.ChangeCompression(TCompressionLevel::clNone);
    EXPECT_TRUE(log.Events.empty());

    item.ChangeCompression(TCompressionLevel::clMax);
    EXPECT_EQ(Byte(DataOf(item)[1]), 0xDA);
    EXPECT_EQ(ContentOf(item), content);

    TkvStoredItem& empty = *AddItem(store);
    // With no data there is nothing to convert; only the level changes.
    empty.ChangeCompression(TCompressionLevel::clFastest);
    EXPECT_EQ(empty.Size(), 0);
}

// ---- assignment

TEST(StoredItemAssign, ItemTakesTagAndBytesOnly) {
    TTestForm form;
    TkvStorage& store = FillStore(form, {{"a", "first", TCompressionLevel::clMax}, {"b", "second content"}});
    TkvStoredItem& a = *store.StoredItemAt(0);
    TkvStoredItem& b = *store.StoredItemAt(1);
    a.SetTag(42);
    // Copies the kept bytes, not the content: b now holds data packed at clMax while its own level
    // stays clDefault. Inflating does not depend on the level, so the content still comes out. The
    // file size remains 14, the length of "second content".
    b.Assign(&a);
    EXPECT_EQ(b.Tag(), 42);
    EXPECT_EQ(DataOf(b), DataOf(a));
    EXPECT_EQ(b.Name(), "kvStoredItem2");
    EXPECT_EQ(b.FileName(), "b");
    EXPECT_EQ(b.FileSize(), 14);
    EXPECT_EQ(b.Compression(), TCompressionLevel::clDefault);
    EXPECT_EQ(ContentOf(b), "first");

    // Assigning an item to itself must not empty the data before copying it.
    a.Assign(&a);
    EXPECT_EQ(ContentOf(a), "first");

    const std::string before = DataOf(a);
    // A store does not take an item as its source; the refusal leaves the item unchanged.
    EXPECT_THROW(store.Assign(&a), EConvertError);
    EXPECT_EQ(DataOf(a), before);
}

TEST(StoredItemAssign, WholeCollectionAssignment) {
    TTestForm source;
    TkvStorage& from = FillStore(source, {{"x", "one"}, {"y", "two"}, {"z", "three"}});
    from.StoredItemAt(0)->SetDisplayName("Named");
    from.StoredItemAt(2)->SetTag(7);

    TTestForm target;
    TkvStorage& to = FillStore(target, {{"old", "old content"}});
    // The old item bears the name that the third new one is due to get. It must be gone before the
    // new items are named, or that name would not be free.
    to.StoredItemAt(0)->SetDisplayName("kvStoredItem3");
    to.SetItems(&from.StoredItems());
    ASSERT_EQ(to.StoredItems().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        TkvStoredItem& item = *to.StoredItemAt(i);
        // Names are given anew by position, so "Named" does not come along; only tag and data do.
        EXPECT_EQ(item.Name(), "kvStoredItem" + std::to_string(i + 1));
        EXPECT_EQ(item.FileName(), "");
        EXPECT_EQ(item.Tag(), from.StoredItemAt(i)->Tag());
        EXPECT_EQ(DataOf(item), DataOf(*from.StoredItemAt(i)));
    }
}

TEST(StoredItemLifetime, DestroyFiresOnDestroyAfterLeavingTheCollection) {
    std::vector<std::string> log;
    {
        TkvStorage store(nullptr);
        TkvStoredItems& items = store.StoredItems();
        for (int i = 0; i < 3; ++i) {
            TkvStoredItem* item = AddItem(store);
            // The handler reads the collection while the store is being destroyed, and log lives
            // outside the block to survive it.
            item->OnDestroy = [&log, &items, i](TObject* sender) {
                log.push_back(std::to_string(i) + ":" + std::to_string(items.Count()));
                EXPECT_EQ(static_cast<TkvStoredItem*>(sender)->Collection(), nullptr);
            };
        }
    }
    // Items go from last to first, and each has left the collection before its event: "2:2" is
    // item 2 with two items remaining.
    EXPECT_EQ(log, (std::vector<std::string>{"2:2", "1:1", "0:0"}));
}

// ---- extraction into real folders

class StoreExtraction : public ::testing::Test {
protected:
    // Gives the item data that inflates to the given content.
    static void SetZlibData(TkvStoredItem& item, const std::string& zlib) {
        auto payload = StreamOf(Le32(Integer(zlib.size())) + zlib);
        item.ReadData(*payload);
    }

    // The order of these members matters: FRoot is made from FScratch, and FForm, declared last,
    // is destroyed before the folder.
    TScratchFolder FScratch{"extract"};
    const std::string FRoot = FScratch.Path();
    TTestForm FForm;
};

TEST_F(StoreExtraction, WritesEveryItemWithEventsInOrder) {
    const std::vector<ItemSpec> specs = {{"files.1", Program(300000, 1)},
                                         {"PdxUpdater.exe", Noise(100000, 2), TCompressionLevel::clNone},
                                         {"PdxUpdater.QRT", Text(3332, 3), TCompressionLevel::clFastest}};
    TkvStorage& store = FillStore(FForm, specs);
    // An older file under the first item's name: extraction has to replace it.
    WriteBytes(FRoot + "\\files.1", "an older file, longer than nothing");
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        TkvStoredItem& item = *store.StoredItemAt(i);
        item.OnBeforeSave = [&log, i](TObject*, TStream&) { log.push_back("BeforeSave" + std::to_string(i)); };
        item.OnAfterSave = [&log, i](TObject*) { log.push_back("AfterSave" + std::to_string(i)); };
    }
    store.OnBeforeExtract = [&](TObject* sender, std::string& path, std::string& fileName, bool& canExtract) {
        EXPECT_EQ(sender, &store);
        EXPECT_TRUE(canExtract);
        // The path arrives with its trailing backslash, although the folder was given without one.
        log.push_back("Before " + path + fileName);
    };
    store.OnAfterExtract = [&](TObject*, std::string path, std::string fileName) {
        log.push_back("After " + path + fileName);
    };
    store.OnExtractError = [&](TObject*, std::string, std::string) { log.push_back("Error"); };

    EXPECT_TRUE(store.ExtractToFolder(FRoot));
    const std::string dir = FRoot + "\\";
    // The item's save events lie between the store's two events, and one item is finished before
    // the next begins.
    EXPECT_EQ(log, (std::vector<std::string>{"Before " + dir + "files.1", "BeforeSave0", "AfterSave0", "After " + dir + "files.1",
                                 "Before " + dir + "PdxUpdater.exe", "BeforeSave1", "AfterSave1",
                                 "After " + dir + "PdxUpdater.exe", "Before " + dir + "PdxUpdater.QRT",
                                 "BeforeSave2", "AfterSave2", "After " + dir + "PdxUpdater.QRT"}));
    for (const ItemSpec& spec : specs)
        EXPECT_EQ(ReadBytes(dir + spec.FileName), spec.Content) << spec.FileName;

    // Extraction leaves the store as it was: it can be done again, here with a trailing backslash.
    log.clear();
    EXPECT_TRUE(store.ExtractToFolder(dir));
    // A backslash that is already there is not doubled.
    EXPECT_EQ(log[0], "Before " + dir + "files.1");
}

TEST_F(StoreExtraction, HandlerCanSkipOrRedirectAnItem) {
    TkvStorage& store = FillStore(FForm, {{"skipped.txt", "1"}, {"lost.txt", "2"}, {"kept.txt", "3"}});
    std::vector<std::string> log;
    store.OnBeforeExtract = [&](TObject*, std::string& path, std::string& fileName, bool& canExtract) {
        if (fileName == "skipped.txt")
            canExtract = false;
        // Sends the item into a folder that does not exist; extraction makes the folder it was
        // given, not one that the handler names.
        if (fileName == "lost.txt") {
            path += "missing\\";
            fileName = "renamed.txt";
        }
    };
    store.OnAfterExtract = [&](TObject*, std::string, std::string fileName) { log.push_back("After " + fileName); };
    store.OnExtractError = [&](TObject*, std::string path, std::string fileName) {
        log.push_back("Error " + path + "|" + fileName);
    };

    EXPECT_FALSE(store.ExtractToFolder(FRoot));
    // The error event reports the folder and file name from before the handler changed them. The
    // skipped item fires neither event.
    EXPECT_EQ(log, (std::vector<std::string>{"Error " + FRoot + "|lost.txt", "After kept.txt"}));
    EXPECT_FALSE(FileExists(FRoot + "\\skipped.txt"));
    EXPECT_EQ(ReadBytes(FRoot + "\\kept.txt"), "3");

    log.clear();
    store.OnBeforeExtract = [](TObject*, std::string&, std::string& fileName, bool& canExtract) {
        canExtract = fileName != "lost.txt";
    };
    // A skipped item is no failure, so the answer is true.
    EXPECT_TRUE(store.ExtractToFolder(FRoot));
}

TEST_F(StoreExtraction, MakesANewNestedFolder) {
    TkvStorage& store = FillStore(FForm, {{"a.txt", "alpha"}, {"b.txt", "beta"}});
    const std::string folder = FRoot + "\\new\\deeper\\deepest";
    EXPECT_TRUE(store.ExtractToFolder(folder));
    EXPECT_EQ(ReadBytes(folder + "\\a.txt"), "alpha");
    EXPECT_EQ(ReadBytes(folder + "\\b.txt"), "beta");
}

TEST_F(StoreExtraction, FolderThatCannotBeMadeSkipsSilently) {
    TkvStorage& store = FillStore(FForm, {{"a.txt", "alpha"}});
    // A file stands where a parent folder would be needed, so "sub" cannot be made. The items are
    // then passed over, the answer stays true, and neither event fires.
    WriteBytes(FRoot + "\\file", "x");
    bool fired = false;
    store.OnExtractError = [&](TObject*, std::string, std::string) { fired = true; };
    store.OnAfterExtract = [&](TObject*, std::string, std::string) { fired = true; };
    EXPECT_TRUE(store.ExtractToFolder(FRoot + "\\file\\sub"));
    EXPECT_FALSE(fired);
}

TEST_F(StoreExtraction, EmptyFolderAndHandlerErrorsPassOut) {
    TkvStorage& store = FillStore(FForm, {{"a.txt", "alpha"}, {"b.txt", "beta"}});
    // An empty folder name raises an error instead of being passed over.
    EXPECT_EQ(MessageOf<EInOutError>([&] { store.ExtractToFolder(""); }), "Unable to create directory");

    int after = 0;
    store.OnAfterExtract = [&](TObject*, std::string, std::string) {
        ++after;
        // An error from this handler ends the extraction: a.txt is already written, and b.txt is
        // never begun.
        throw Exception("handler failed");
    };
    EXPECT_THROW(store.ExtractToFolder(FRoot), Exception);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(FileExists(FRoot + "\\a.txt"));
    EXPECT_FALSE(FileExists(FRoot + "\\b.txt"));
}

// A file that could not be written completely leaves nothing of itself; an older file of its
// name stays as it was.
TEST_F(StoreExtraction, FailedWriteKeepsTheOlderFileAndLeavesNoPartOfTheNewOne) {
    const std::string content = Program(400000, 4);
    TkvStorage& store = FillStore(
        FForm, {{"damaged.bin", ""}, {"short.bin", ""}, {"long.bin", ""}, {"new.bin", ""}, {"good.bin", content}});
    std::string damaged = Deflate(Le32(Integer(content.size())) + content);
    // Flips 64 bytes in the middle, so a good part of the content is inflated before the error
    // appears.
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i)
        damaged[i] = char(~damaged[i]);
    SetZlibData(*store.StoredItemAt(0), damaged);
    // Declares 1000000 bytes but holds 200000, so the content ends too early.
    SetZlibData(*store.StoredItemAt(1), Deflate(Le32(1000000) + content.substr(0, 200000)));
    // Sound up to its declared size, with more content after it.
    SetZlibData(*store.StoredItemAt(2), Deflate(Le32(200000) + content.substr(0, 200001)));
    SetZlibData(*store.StoredItemAt(3), damaged);
    for (const char* name : {"damaged.bin", "short.bin", "long.bin"})
        WriteBytes(FRoot + "\\" + name, "older");

    std::vector<std::string> errors;
    store.OnExtractError = [&](TObject*, std::string, std::string fileName) { errors.push_back(fileName); };
    EXPECT_FALSE(store.ExtractToFolder(FRoot));
    EXPECT_EQ(errors, (std::vector<std::string>{"damaged.bin", "short.bin", "long.bin", "new.bin"}));
    for (const char* name : {"damaged.bin", "short.bin", "long.bin"})
        EXPECT_EQ(ReadBytes(FRoot + "\\" + name), "older") << name;
    EXPECT_EQ(ReadBytes(FRoot + "\\good.bin"), content);
    // The full listing shows that new.bin was not created and that no temporary file stayed
    // behind.
    EXPECT_EQ(Entries(FRoot), (std::vector<std::string>{"damaged.bin", "good.bin", "long.bin", "short.bin"}));
}

// Passes writes on to a file until the N-th, which takes nothing, as on a full disk.
class TFailingFile : public TStream {
public:
    TFailingFile(TStream& file, Integer failAt) : FFile(file), FFailAt(failAt) {}
    Integer Read(void*, Integer) override { return 0; }
    Integer Write(const void* buffer, Integer count) override {
        // Counts before comparing, so failAt 1 fails the very first write; every later write fails
        // too. A result of 0 means that no byte was taken.
        return ++FWrites >= FFailAt ? 0 : FFile.Write(buffer, count);
    }
    Int64 Seek(Int64 offset, TSeekOrigin origin) override { return FFile.Seek(offset, origin); }
    void SetSize(Int64 size) override { FFile.SetSize(size); }

private:
    TStream& FFile;
    Integer FFailAt;
    Integer FWrites = 0;
};

// Whatever writing an item throws, of any kind, is reported and dropped; the next item follows.
TEST_F(StoreExtraction, AnyExceptionFromWritingAnItemIsReportedAndDropped) {
    TkvStorage& store = FillStore(FForm, {{"a.txt", "alpha"}, {"b.txt", "beta"}, {"c.txt", "gamma"}});
    // An int and a standard exception both lie outside the Exception family, so a handler for that
    // family alone would let them through.
    store.StoredItemAt(0)->OnBeforeSave = [](TObject*, TStream&) { throw 42; };
    store.StoredItemAt(1)->OnBeforeSave = [](TObject*, TStream&) { throw std::runtime_error("standard"); };
    std::vector<std::string> errors;
    store.OnExtractError = [&](TObject*, std::string, std::string fileName) { errors.push_back(fileName); };
    EXPECT_FALSE(store.ExtractToFolder(FRoot));
    EXPECT_EQ(errors, (std::vector<std::string>{"a.txt", "b.txt"}));
    // The two failed items leave no empty files behind.
    EXPECT_EQ(Entries(FRoot), std::vector<std::string>{"c.txt"});
}

// The item's write into a file, as SaveToFile does it, failing at each write in turn.
TEST_F(StoreExtraction, WriteFailingAtAnyPointEndsInTheWriteErrorAndKeepsTheOlderFile) {
    TkvStorage& store = FillStore(FForm, {{"item.bin", Program(1'000'000, 5)}});
    TkvStoredItem& item = *store.StoredItemAt(0);
    // With 0 as the failing call no write fails; the run counts the writes that the loop then
    // breaks one by one.
    TFaultyStream clean("", TFaultyStream::TCall::Write, 0);
    item.SaveToStream(&clean);
    // Makes sure that the content is written in several pieces, so that failures in the middle are
    // covered too.
    ASSERT_GT(clean.Writes(), 3);
    const std::string target = FRoot + "\\item.bin";
    for (Integer n = 1; n <= clean.Writes(); ++n) {
        WriteBytes(target, "older");
        EXPECT_EQ(MessageOf<EWriteError>([&] {
                      // The failing stream wraps the file that WriteWholeFile hands out, so the
                      // item meets the error while the new file is only partly written.
                      WriteWholeFile(target, [&](TStream& file) {
                          TFailingFile failing(file, n);
                          item.SaveToStream(&failing);
                      });
                  }),
                  "Stream write error")
            << "write " << n;
        EXPECT_EQ(ReadBytes(target), "older") << "write " << n;
        EXPECT_EQ(Entries(FRoot), std::vector<std::string>{"item.bin"}) << "write " << n;
    }
}

// An older tool that is still running holds its file open: the new one cannot take its place.
TEST_F(StoreExtraction, TargetHeldOpenIsNotReplacedAndNamedInTheError) {
    TkvStorage& store = FillStore(FForm, {{"PdxUpdater.exe", "new tool"}});
    const std::string target = FRoot + "\\PdxUpdater.exe";
    WriteBytes(target, "older tool");
    // Shares the file for reading alone, so as long as the handle is open nobody else can write,
    // delete or replace it.
    const HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string message = MessageOf<EFCreateError>([&] { store.StoredItemAt(0)->SaveToFile(target); });
    CloseHandle(held);
    // Only the start is compared; the system's own error text follows, and it depends on the
    // language of Windows.
    EXPECT_EQ(message.find("Cannot create file \"" + target + "\". "), 0u) << message;
    EXPECT_EQ(ReadBytes(target), "older tool");
    EXPECT_EQ(Entries(FRoot), std::vector<std::string>{"PdxUpdater.exe"});
}

TEST_F(StoreExtraction, FullDiskLeavesNoFile) {
    const TSmallDisk disk = SmallDisk();
    if (disk.Folder.empty())
        GTEST_SKIP() << disk.Missing;
    const std::string& dir = disk.Folder;

    // Noise does not compress, so the first item needs its full 200000 bytes, more than the disk
    // can take. The second must still fit, which also shows that the failed file gave its space
    // back.
    TkvStorage& store = FillStore(FForm, {{"big.bin", Noise(200000, 8)}, {"small.txt", "fits"}});
    std::vector<std::string> errors;
    store.OnExtractError = [&](TObject*, std::string, std::string fileName) { errors.push_back(fileName); };
    EXPECT_FALSE(store.ExtractToFolder(dir));
    EXPECT_EQ(errors, (std::vector<std::string>{"big.bin"}));
    EXPECT_FALSE(FileExists(dir + "\\big.bin"));
    EXPECT_EQ(ReadBytes(dir + "\\small.txt"), "fits");
    // This folder is not the fixture's scratch folder, so the file is removed by hand.
    RemoveFile(dir + "\\small.txt");
}

TEST_F(StoreExtraction, SaveToFileNamesTheFileItCannotCreate) {
    TkvStorage& store = FillStore(FForm, {{"a.txt", "alpha"}});
    // SaveToFile does not make missing folders, unlike ExtractToFolder, and its error has to quote
    // the full path.
    const std::string path = FRoot + "\\no such folder\\a.txt";
    try {
        store.StoredItemAt(0)->SaveToFile(path);
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_NE(e.Message().find("\"" + path + "\""), std::string::npos) << e.Message();
    }
}
