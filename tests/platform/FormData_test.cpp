/*
 * Tests the binary form format by writing components to memory and reading them back, and by
 * giving the reader forms that were built by hand or altered byte by byte. One DefineProperties
 * method serves both directions: the writer takes values from the getters declared there, and the
 * reader looks up each stored name and passes the value to its setter. Write and Read wrap the two
 * directions for a whole form, while HandForm and NestedForm drive the writer directly to produce
 * forms without a source component. Widgets note what happens to them in a shared log, which the
 * fixture empties before each test.
 */
#include "platform/rtl/Collection.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/vcl/FormData.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/FormWriter.h"
#include "tests/support/FormDataSweep.h"
#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Filled by widget setters, Loaded and the click handler in the order in which they run. It
// outlives the single test, so tests that compare it whole rely on the fixture having cleared it.
std::vector<std::string> Log;

class TEntry : public TCollectionItem {
public:
    explicit TEntry(TCollection* collection) : TCollectionItem(collection) {}
    std::string ClassName() const override { return "TEntry"; }
    void DefineProperties(TFiler& filer) override {
        filer.DefineProperty(
            "Value", [this](const TPropertyValue& v) { Value = v.AsInteger(); },
            [this] { return TPropertyValue::Int(Value); }, true);
    }
    Integer Value = 0;
};

class TEntries : public TCollection {
public:
    // The collection makes its items through this factory, both for Add and when a form is read,
    // so each item is a TEntry and the unchecked cast in Entry holds.
    TEntries() : TCollection([](TCollection* c) { return new TEntry(c); }) {}
    TEntry* Entry(Integer index) const { return static_cast<TEntry*>(Items(index)); }
};

// A component with one property of every kind the format carries.
class TWidget : public TComponent {
public:
    using TComponent::TComponent;
    std::string ClassName() const override { return "TWidget"; }

    void DefineProperties(TFiler& filer) override {
        TComponent::DefineProperties(filer);
        filer.DefineProperty(
            "Count", [this](const TPropertyValue& v) { Record("Count"); Count = v.AsInteger(); },
            [this] { return TPropertyValue::Int(Count); }, true);
        filer.DefineProperty(
            "Caption", [this](const TPropertyValue& v) { Record("Caption"); Caption = v.AsString(); },
            [this] { return TPropertyValue::String(Caption); }, !Caption.empty());
        filer.DefineProperty(
            "Color", [this](const TPropertyValue& v) { Color = v.AsIdent(); },
            [this] { return TPropertyValue::Ident(Color); }, true);
        filer.DefineProperty(
            "Enabled", [this](const TPropertyValue& v) { Enabled = v.AsBoolean(); },
            [this] { return TPropertyValue::Boolean(Enabled); }, true);
        filer.DefineProperty(
            "Style", [this](const TPropertyValue& v) { Style = v.AsSet(); },
            [this] { return TPropertyValue::Set(Style); }, true);
        filer.DefineCollection("Entries", Entries);
        filer.DefineEvent("OnClick", OnClick);
        filer.DefineBinaryProperty(
            "Blob",
            [this](TStream& s) {
                Record("Blob");
                BlobSize = s.Size();
                // A negative ReadFirst takes the whole payload; otherwise only that many bytes are
                // read and the form reader has to skip the rest. The size is that of this
                // property's payload alone, not of the form around it.
                const Integer count = ReadFirst < 0 ? Integer(s.Size()) : ReadFirst;
                Blob.resize(size_t(count));
                s.ReadBuffer(Blob.data(), count);
            },
            [this](TStream& s) { s.WriteBuffer(Blob.data(), Integer(Blob.size())); }, !Blob.empty());
    }

    void Loaded() override {
        // Logged before the inherited Loaded runs, so the entry shows the state in which the call
        // arrives.
        Log.push_back("Loaded " + Name() + (IsLoading() ? " loading" : ""));
        TComponent::Loaded();
    }

    // Notes whether this component and the first widget read are loading while a value is taken.
    void Record(const std::string& property) {
        Log.push_back(Name() + "." + property + (IsLoading() ? " loading" : ""));
    }

    Integer Count = 0;
    std::string Caption;
    std::string Color = "clBtnFace";
    bool Enabled = false;
    std::vector<std::string> Style;
    TEntries Entries;
    TNotifyEvent OnClick;
    std::string Blob;
    Integer ReadFirst = -1; // how much of the payload the reader takes (-1: all); the rest is skipped
    // Stays -1 until a payload has been read, which tells an empty payload from none at all.
    Int64 BlobSize = -1;
};

class TRoot : public TWidget {
public:
    TRoot() : TWidget(nullptr) {}
    std::string ClassName() const override { return "TRoot"; }
    // The reader asks the root for an object by the class name stored in the form, and a null
    // answer makes the read fail with the class not found. New widgets are owned by the root
    // however deeply the form nests them, so they are all found through its Components.
    TComponent* CreateStreamedComponent(const std::string& className) override {
        return className == "TWidget" ? new TWidget(this) : nullptr;
    }
    // A form stores an event as the name of a method, which the reader resolves here. An empty
    // result makes it fail with the method not found.
    TNotifyEvent MethodAddress(const std::string& name) override {
        if (name == "ButtonClick")
            return [](TObject*) { Log.push_back("clicked"); };
        return {};
    }
    // The cast is unchecked. It holds because these tests and CreateStreamedComponent put nothing
    // but widgets under a root.
    TWidget& Child(Integer index) { return *static_cast<TWidget*>(Components(index)); }
};

enum class TMode : Byte { mdOff, mdOn, mdAuto };
// The position of a name stands for the value of its enumerator, so both lists must keep the same
// order and length.
constexpr const char* ModeNameList[] = {"mdOff", "mdOn", "mdAuto"};
constexpr TEnumNames<TMode> ModeNames(ModeNameList);

// A component that declares each kind of property through the filer's typed declarations.
class TTyped : public TComponent {
public:
    TTyped() : TComponent(nullptr) {}
    std::string ClassName() const override { return "TTyped"; }

    void DefineProperties(TFiler& filer) override {
        TComponent::DefineProperties(filer);
        filer.DefineValue("Number", Number, true);
        // Written straight from FText but read through SetText, so a value that has been read
        // carries the setter's mark.
        filer.DefineValue("Text", FText, this, &TTyped::SetText, !FText.empty());
        filer.DefineValue("Flag", Flag, true);
        filer.DefineValue("Names", Names, !Names.empty());
        filer.DefineEnumeration("Mode", ModeNames, Mode, true);
        // There is no setter: the value is written, and on reading its type is checked but the
        // value itself is dropped.
        filer.DefineReadOnly("Length", this, &TTyped::Length);
        filer.DefineBinary("Data", this, &TTyped::ReadData, &TTyped::WriteData, !Data.empty());
    }

    const std::string& Text() const { return FText; }
    // The prefix shows how often a text has passed the setter: abc is stored as set abc, and once
    // written and read back it is set set abc.
    void SetText(const std::string& text) { FText = "set " + text; }
    Integer Length() const { return Integer(FText.size()); }
    void ReadData(TStream& s) {
        Data.resize(size_t(s.Size()));
        s.ReadBuffer(Data.data(), Integer(Data.size()));
    }
    void WriteData(TStream& s) { s.WriteBuffer(Data.data(), Integer(Data.size())); }

    Integer Number = 0;
    bool Flag = false;
    std::vector<std::string> Names;
    TMode Mode = TMode::mdOff;
    std::string Data;

private:
    std::string FText;
};

std::string StringOf(TMemoryStream& stream) {
    // The length comes from the stream because form data contains zero bytes, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
}

std::string Write(TComponent& root) {
    TMemoryStream stream;
    TFormWriter writer(stream);
    // Must come first: the reader refuses data that does not begin with the signature.
    writer.WriteSignature();
    writer.WriteComponent(root);
    return StringOf(stream);
}

void Read(const std::string& bytes, TComponent& root) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), Integer(bytes.size()));
    // Writing leaves the position at the end, where the reader would find nothing.
    stream.SetPosition(0);
    TFormReader(stream).ReadRootComponent(root);
}

// Gives the four bytes of the value as they lie in memory, which on Windows is lowest byte first,
// the order the format uses for lengths, counts and integers. Le32(10) is 0A 00 00 00.
std::string Le32(Integer value) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &value, 4);
    return s;
}

// A form written by hand: the root with the given own properties and one child widget.
std::string HandForm(void (*rootProperties)(TFormWriter&), void (*childProperties)(TFormWriter&)) {
    TMemoryStream stream;
    TFormWriter w(stream);
    w.WriteSignature();
    // The order of calls is fixed: a component's properties, EndProperties, its nested components,
    // EndComponent. The callbacks run in the property part and must leave closing it to this
    // function.
    w.BeginComponent("TRoot", "Root");
    rootProperties(w);
    w.EndProperties();
    w.BeginComponent("TWidget", "Child");
    childProperties(w);
    w.EndProperties();
    w.EndComponent();
    w.EndComponent();
    return StringOf(stream);
}

class FormData : public ::testing::Test {
protected:
    void SetUp() override { Log.clear(); }
};

} // namespace

TEST_F(FormData, RoundTripOfEveryKindOfValue) {
    TRoot source;
    source.SetName("Root");
    source.SetTag(5);
    source.Count = -7;
    source.Caption = "Pondix update";
    source.Color = "clWindowText";
    source.Enabled = true;
    source.Style = {"fsBold", "fsItalic"};
    auto* child = new TWidget(&source);
    child->SetName("Child");
    // The length is given because the first byte is zero and would end a C string: two control
    // bytes, six letters and 0xFF make 9.
    child->Blob = std::string("\0\1binary\xFF", 9);
    // The values are out of order, so finding 3 first and 2 last after the read shows that the
    // items keep their sequence.
    for (Integer v : {3, 1, 2})
        static_cast<TEntry*>(child->Entries.Add())->Value = v;
    child->OnClick = [](TObject*) {};
    const std::string bytes = Write(source);

    TRoot read;
    Read(bytes, read);
    EXPECT_EQ(read.Name(), "Root");
    EXPECT_EQ(read.Tag(), 5);
    EXPECT_EQ(read.Count, -7);
    EXPECT_EQ(read.Caption, "Pondix update");
    EXPECT_EQ(read.Color, "clWindowText");
    EXPECT_TRUE(read.Enabled);
    EXPECT_EQ(read.Style, (std::vector<std::string>{"fsBold", "fsItalic"}));
    ASSERT_EQ(read.ComponentCount(), 1);
    TWidget& readChild = read.Child(0);
    EXPECT_EQ(readChild.Name(), "Child");
    EXPECT_EQ(readChild.Owner(), &read);
    EXPECT_EQ(readChild.Tag(), 0);
    ASSERT_EQ(readChild.Entries.Count(), 3);
    EXPECT_EQ(readChild.Entries.Entry(0)->Value, 3);
    EXPECT_EQ(readChild.Entries.Entry(2)->Value, 2);
    EXPECT_FALSE(readChild.OnClick) << "the writer leaves events out";
    EXPECT_EQ(readChild.BlobSize, 9);
    EXPECT_EQ(readChild.Blob, child->Blob);
    // Writing what was read must give the same bytes again, which also covers values that the
    // checks above do not name.
    EXPECT_EQ(Write(read), bytes);
}

TEST_F(FormData, BinaryPropertyHasItsByteCountBeforeThePayloadAndUnreadBytesAreSkipped) {
    TRoot source;
    source.SetName("Root");
    source.Blob = "0123456789";
    source.Caption = "after";
    auto* child = new TWidget(&source);
    child->SetName("Child");
    const std::string bytes = Write(source);
    const size_t at = bytes.find(Le32(4) + "Blob");
    ASSERT_NE(at, std::string::npos);
    // A property is stored as the length of its name, the name, a type byte and the value. Adding
    // 8 skips the length and the four letters of Blob, which leaves the type byte, four bytes of
    // count and ten of payload.
    EXPECT_EQ(bytes.substr(at + 8, 1 + 4 + 10), char(TValueType::vaBinary) + Le32(10) + "0123456789");

    TRoot read;
    read.ReadFirst = 3;
    Read(bytes, read);
    EXPECT_EQ(read.Blob, "012");
    EXPECT_EQ(read.BlobSize, 10);
    // The child follows the root's properties, so it is found only if the reader has skipped the
    // unread 3456789. Otherwise it would take those bytes for the next piece of the form.
    EXPECT_EQ(read.Child(0).Name(), "Child");
}

TEST_F(FormData, ComponentsAreLoadingWhileReadAndLoadedComesAfterTheWholeForm) {
    const std::string form = HandForm(
        [](TFormWriter& w) { w.WriteProperty("Count", TPropertyValue::Int(1)); },
        [](TFormWriter& w) { w.WriteProperty("Caption", TPropertyValue::String("x")); });
    TRoot read;
    Read(form, read);
    // Setters run as the data arrives, while Loaded waits until the last component is complete and
    // then goes from the root to the child. Both components still count as loading at that point
    // and stop doing so before Read returns.
    EXPECT_EQ(Log, (std::vector<std::string>{"Root.Count loading", "Child.Caption loading", "Loaded Root loading",
                                             "Loaded Child loading"}));
    EXPECT_FALSE(read.IsLoading());
    EXPECT_FALSE(read.Child(0).IsLoading());
}

TEST_F(FormData, EventsAreBoundByMethodName) {
    const std::string form = HandForm([](TFormWriter&) {},
                                      [](TFormWriter& w) { w.WriteProperty("OnClick", TPropertyValue::Ident("ButtonClick")); });
    TRoot read;
    Read(form, read);
    ASSERT_TRUE(read.Child(0).OnClick);
    read.Child(0).OnClick(&read);
    EXPECT_EQ(Log.back(), "clicked");
}

// A property written on the child that the reader must refuse, with the full message expected. The
// message starts with the path to the property, so the user of a damaged form can find the place.
struct BadForm {
    const char* Name;
    // A plain function pointer, so only a lambda without captures fits.
    void (*Child)(TFormWriter&);
    const char* Message;
};

class FormDataErrors : public FormData, public ::testing::WithParamInterface<BadForm> {};

TEST_P(FormDataErrors, FailTheReadNamingTheProperty) {
    const std::string form = HandForm([](TFormWriter&) {}, GetParam().Child);
    TRoot read;
    EXPECT_EQ(MessageOf<EReadError>([&] { Read(form, read); }), GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormDataErrors,
    ::testing::Values(
        BadForm{"WrongType", [](TFormWriter& w) { w.WriteProperty("Count", TPropertyValue::String("1")); },
                "Error reading Child.Count: Invalid property value"},
        BadForm{"UnknownProperty", [](TFormWriter& w) { w.WriteProperty("Width", TPropertyValue::Int(1)); },
                "Error reading Child.Width: Property Width does not exist"},
        BadForm{"UnknownMethod",
                [](TFormWriter& w) { w.WriteProperty("OnClick", TPropertyValue::Ident("Missing")); },
                "Error reading Child.OnClick: Method Missing not found"},
        BadForm{"NotBinary", [](TFormWriter& w) { w.WriteProperty("Blob", TPropertyValue::Int(1)); },
                "Error reading Child.Blob: Invalid property value"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FormData, ErrorInsideACollectionItemNamesTheItem) {
    TRoot source;
    source.SetName("Root");
    auto* child = new TWidget(&source);
    child->SetName("Child");
    child->Entries.Add();
    child->Entries.Add();
    std::string bytes = Write(source);
    // The second entry's value becomes a string of the same size.
    const size_t at = bytes.rfind(Le32(5) + "Value");
    // Adding 9 skips the four length bytes and the five letters of Value, which leads to the type
    // byte. The integer's four bytes after it become a string length of 0, so nothing behind them
    // moves and the type is the only thing wrong. The search from the end hits the last entry,
    // hence index 1 in the message.
    bytes[at + 9] = char(TValueType::vaString);
    bytes.replace(at + 10, 4, Le32(0));
    TRoot read;
    EXPECT_EQ(MessageOf<EReadError>([&] { Read(bytes, read); }),
              "Error reading Child.Entries[1].Value: Invalid property value");
}

TEST_F(FormData, DataOfAnotherKindOrClassIsRefused) {
    TRoot read;
    // The first sample lacks the signature. The second has it but names a root class other than
    // that of the object being read into.
    for (const std::string& bytes :
         {std::string("XXXX"), std::string(FormSignature, 4) + Le32(5) + "TForm"}) {
        EXPECT_EQ(MessageOf<EReadError>([&] { Read(bytes, read); }), "Invalid stream format");
    }

    TMemoryStream stream;
    TFormWriter w(stream);
    w.WriteSignature();
    w.BeginComponent("TRoot", "Root");
    w.EndProperties();
    // The form breaks off here without its end marks. The class is looked up before anything
    // further is needed, so the error is the unknown class and not the missing rest.
    w.BeginComponent("TUnknown", "Thing");
    EXPECT_EQ(MessageOf<EReadError>([&] { Read(StringOf(stream), read); }), "Class TUnknown not found");
}

// A form whose components nest the given number of levels, the root being the first.
std::string NestedForm(Integer levels) {
    TMemoryStream stream;
    TFormWriter w(stream);
    w.WriteSignature();
    w.BeginComponent("TRoot", "Root");
    w.EndProperties();
    // Starts at 1 because the root is the first level: 256 levels are the root and 255 widgets.
    // The loop after it closes all of them, the root included.
    for (Integer i = 1; i < levels; ++i) {
        w.BeginComponent("TWidget", "W");
        w.EndProperties();
    }
    for (Integer i = 0; i < levels; ++i)
        w.EndComponent();
    return StringOf(stream);
}

TEST_F(FormData, NestingBeyond256LevelsIsRefusedAsDamagedData) {
    {
        TRoot read;
        Read(NestedForm(256), read);
        EXPECT_EQ(read.ComponentCount(), 255);
    }
    // Far deeper nesting used to run the reader out of stack.
    for (Integer levels : {257, 100000}) {
        TRoot read;
        EXPECT_EQ(MessageOf<EReadError>([&] { Read(NestedForm(levels), read); }), "Invalid stream format") << levels;
    }
}

// A property whose count claims far more than the form holds.
struct ForgedCount {
    const char* Property;
    TValueType Type;
    Integer Count;
};

class FormDataForgedCounts : public FormData, public ::testing::WithParamInterface<ForgedCount> {};

// A count near 2 GB in a small form is refused before anything is reserved for it.
TEST_P(FormDataForgedCounts, AreRefusedBeforeAnythingIsReserved) {
    const std::string property = GetParam().Property;
    // Put together by hand, because the writer takes its counts from real data. After the
    // signature come the root's class and name, the property's name, its type byte and the forged
    // count, and then only 64 zero bytes.
    const std::string form = std::string(FormSignature, 4) + Le32(5) + "TRoot" + Le32(4) + "Root" +
                             Le32(Integer(property.size())) + property + char(GetParam().Type) +
                             Le32(GetParam().Count) + std::string(64, '\0');
    // Taken before the read, so that what earlier tests used does not count against this one.
    const size_t peakBefore = PeakMemory();
    TRoot read;
    EXPECT_EQ(MessageOf<EReadError>([&] { Read(form, read); }), "Error reading Root." + property + ": Stream read error");
    // Allows a growth of 16 MB, while even the smallest forged count, 0x18000000, stands for some
    // 402 million elements. Comparing peaks also catches a large block that was released again
    // before the exception arrived.
    EXPECT_LE(PeakMemory() - peakBefore, 16u << 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormDataForgedCounts,
                         ::testing::Values(ForgedCount{"Blob", TValueType::vaBinary, 0x7FFFFFF0},
                                           ForgedCount{"Entries", TValueType::vaCollection, 0x7FFFFFFF},
                                           ForgedCount{"Style", TValueType::vaSet, 0x18000000},
                                           ForgedCount{"Caption", TValueType::vaString, 0x7FFFFFFF}),
                         [](const auto& info) { return std::string(info.param.Property); });

TEST_F(FormData, DamagedFormsEndInACleanReadOrAnErrorOfTheRunTime) {
    TRoot source;
    source.SetName("Root");
    source.Caption = "cap";
    source.Style = {"fsBold"};
    source.Blob = "blob";
    auto* child = new TWidget(&source);
    child->SetName("C");
    static_cast<TEntry*>(child->Entries.Add())->Value = 1;
    SweepDamage(Write(source), [](const std::string& bytes) {
        // A new root for each damaged form, so that components left by one read cannot influence
        // the next.
        TRoot read;
        Read(bytes, read);
    });
}

TEST_F(FormData, TypedDeclarationsRoundTripAndReadOnlyValuesAreWrittenButNotTaken) {
    TTyped source;
    source.SetName("Typed");
    source.Number = -3;
    source.SetText("abc");
    source.Flag = true;
    source.Names = {"one", "two"};
    source.Mode = TMode::mdAuto;
    source.Data = std::string("\0\1\2", 3);
    std::string bytes = Write(source);
    // The text is stored as set abc, which is 7 characters long.
    ASSERT_NE(bytes.find(Le32(6) + "Length" + char(TValueType::vaInt) + Le32(7)), std::string::npos);
    ASSERT_NE(bytes.find(Le32(4) + "Mode" + char(TValueType::vaIdent) + Le32(6) + "mdAuto"), std::string::npos);

    // Adding 11 skips the four length bytes, the six letters of Length and the type byte, so only
    // the value changes, from 7 to 99. The read must ignore it: Length afterwards gives 11,
    // counted from set set abc.
    bytes.replace(bytes.find(Le32(6) + "Length") + 11, 4, Le32(99));
    TTyped read;
    Read(bytes, read);
    EXPECT_EQ(read.Number, -3);
    EXPECT_EQ(read.Text(), "set set abc") << "read through the setter";
    EXPECT_TRUE(read.Flag);
    EXPECT_EQ(read.Names, source.Names);
    EXPECT_EQ(read.Mode, TMode::mdAuto);
    EXPECT_EQ(read.Length(), 11);
    EXPECT_EQ(read.Data, source.Data);
}

TEST_F(FormData, AnEnumerationValueOutsideItsNamesIsRefusedBothWays) {
    TTyped source;
    source.SetName("Typed");
    // The enumeration is based on Byte, so 3 is a value it can hold, but the name table covers
    // only 0 to 2. The writer has to raise, as it has no name to store.
    source.Mode = TMode(3);
    EXPECT_EQ(MessageOf<ERangeError>([&] { Write(source); }), "Range check error");

    source.Mode = TMode::mdOn;
    const std::string written = Write(source);
    // A name not in the table, and a read-only value of another type.
    const struct {
        // From and To are equally long in each pair, so the lengths stored in front of them stay
        // right and the reader gets as far as the damaged value. In the second pair only the type
        // byte differs.
        std::string From, To, Property;
    } damages[] = {{"mdOn", "mdUp", "Mode"},
                   {"Length" + std::string(1, char(TValueType::vaInt)), "Length" + std::string(1, char(TValueType::vaTrue)),
                    "Length"}};
    for (const auto& damage : damages) {
        std::string bytes = written;
        bytes.replace(bytes.find(damage.From), damage.From.size(), damage.To);
        TTyped read;
        EXPECT_EQ(MessageOf<EReadError>([&] { Read(bytes, read); }),
                  "Error reading Typed." + damage.Property + ": Invalid property value");
    }
}
