/*
 * Keeps blocks of bytes as named items, compressed or plain, that travel in form data and can be
 * written out as files. LoadFromStream takes content in and deflates it behind a four-byte size
 * unless the level is clNone; SaveToStream goes by the same level to undo this, so level and bytes
 * must change together. Form reading bypasses both: ReadData takes the bytes as stored, and the
 * setters ask StoreIsLoading. The collection keeps an index of names and default numbers, which
 * the items update when they are made, renamed and destroyed.
 */
#include "setup/kvStorage.h"

#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TargetFile.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* CompressionNameList[] = {"clNone", "clFastest", "clDefault", "clMax"};
constexpr TEnumNames<TCompressionLevel> CompressionNames(CompressionNameList);

// The stored size as a percentage of the original: 512 of 2048 bytes is 25 percent. An original
// size of 0 is answered first, as it cannot be divided by.
std::string RatioText(Integer size, Integer originalSize) {
    if (originalSize == 0)
        return "100%";
    return Format("%f", {double(size) / double(originalSize) * 100.0}) + "%";
}

// Inflated content goes out to the target in writes of this size: files take whole 64 KiB writes
// markedly faster than the 60 KiB pieces of the stream's own copy.
constexpr Integer WriteSize = 0x10000;

// Copies count inflated bytes to the target; content that ends early raises EReadError.
void CopyInflated(TDecompressionStream& inflater, TStream& target, Integer count) {
    // The buffer is no larger than the content needs: 100 bytes take a buffer of 100, while 150000
    // bytes go out as 65536, 65536 and 18928.
    std::vector<Byte> buffer(size_t(std::min(count, WriteSize)));
    while (count > 0) {
        const Integer n = std::min(count, WriteSize);
        inflater.ReadBuffer(buffer.data(), n);
        target.WriteBuffer(buffer.data(), n);
        count -= n;
    }
}

// Reads a signed 32-bit size that must not be negative.
Integer ReadSize(TStream& stream) {
    Integer size;
    stream.ReadBuffer(&size, sizeof size);
    if (size < 0)
        throw EReadError();
    return size;
}

} // namespace

// ---- TkvStoredItem

TkvStoredItem::TkvStoredItem(TkvStoredItems* collection)
    : TCollectionItem(collection), FData(std::make_unique<TMemoryStream>()) {
    // Even the empty first name is entered, because SetDisplayName and the destructor later remove
    // the current name and must find it in the index.
    collection->NameAdded(FItemName);
}

TkvStoredItem::~TkvStoredItem() {
    FData.reset();
    // The name has to leave the index before LeaveCollection, while the item can still reach its
    // collection. OnDestroy comes last, when the data is already freed, so its handler must not
    // ask for the size or content.
    if (TkvStoredItems* items = Items())
        items->NameRemoved(FItemName);
    LeaveCollection();
    if (OnDestroy)
        OnDestroy(this);
}

TkvStoredItems* TkvStoredItem::Items() const {
    // The item's class is given to no other collection.
    return static_cast<TkvStoredItems*>(Collection());
}

bool TkvStoredItem::StoreIsLoading() const {
    auto* store = Collection() ? dynamic_cast<TComponent*>(Collection()->GetOwner()) : nullptr;
    return store && store->IsLoading();
}

void TkvStoredItem::ChangeCompression(TCompressionLevel level) {
    // While the form is being read, the stored bytes already have the level that the form data
    // names, so only the level is noted.
    if (StoreIsLoading()) {
        FCompression = level;
        return;
    }
    if (level == FCompression)
        return;
    TMemoryStream content;
    // The content is taken out under the old level and put back under the new one, which is why
    // the assignment stands between the two calls. Both calls fire their load and save events here
    // too.
    SaveToStream(&content);
    FCompression = level;
    LoadFromStream(&content);
}

void TkvStoredItem::SetDisplayName(const std::string& name) {
    // The comparison ignores case, so renaming "data" to "DATA" changes nothing and the old
    // spelling stays.
    if (AnsiCompareText(name, FItemName) == 0)
        return;
    if (TkvStoredItems* items = Items()) {
        // This item's own name differs from the new one, so an equal name is another item's.
        if (items->NameInUse(name))
            throw Exception("Duplicated stored item name");
        items->NameAdded(name);
        items->NameRemoved(FItemName);
    }
    FItemName = name;
    TCollectionItem::SetDisplayName(name);
}

void TkvStoredItem::SetStoredFileName(const std::string& fileName) {
    // Outside form reading the call is ignored without an error; the file name is settable from
    // form data only.
    if (StoreIsLoading())
        FFileName = fileName;
}

void TkvStoredItem::SetStoredFileSize(Integer fileSize) {
    if (StoreIsLoading())
        FFileSize = fileSize;
}

Integer TkvStoredItem::Size() const {
    return Integer(FData->Size());
}

std::string TkvStoredItem::Ratio() const {
    return RatioText(Size(), FFileSize);
}

void TkvStoredItem::SaveToStream(TStream* target) {
    if (!target)
        return;
    FData->SetPosition(0);
    if (OnBeforeSave)
        OnBeforeSave(this, *target);
    // Empty data has no compressed stream and not even a size to read, so it takes the plain
    // branch whatever the level.
    if (FCompression != TCompressionLevel::clNone && FData->Size() > 0) {
        TDecompressionStream inflater(FData->Memory(), Size());
        const Integer size = ReadSize(inflater);
        CopyInflated(inflater, *target, size);
        // Only the stream's end may follow: damage there would otherwise pass unseen.
        inflater.Finish();
    } else {
        FData->SaveToStream(*target);
    }
    if (OnAfterSave)
        OnAfterSave(this);
}

void TkvStoredItem::LoadFromStream(TStream* source) {
    FData->Clear();
    // A null or empty source leaves the item empty, and neither load event fires.
    if (!source || source->Size() == 0)
        return;
    source->SetPosition(0);
    if (OnBeforeLoad)
        OnBeforeLoad(this, *source);
    if (FCompression != TCompressionLevel::clNone) {
        TCompressionStream deflater(FCompression, *FData);
        const Integer size = Integer(source->Size());
        // The size goes through the deflater as well, so 1000 bytes of content make 1004 bytes of
        // input. SaveToStream reads it back first to know how much to inflate.
        deflater.WriteBuffer(&size, sizeof size);
        deflater.CopyFrom(*source, size);
        deflater.Finish();
        FFileSize = size;
    } else {
        FData->CopyFrom(*source, 0);
    }
    if (OnAfterLoad)
        OnAfterLoad(this);
}

void TkvStoredItem::SaveToFile(const std::string& fileName) {
    // A part-written file under the item's name would pass for the real one.
    WriteWholeFile(fileName, [this](TStream& file) { SaveToStream(&file); });
}

// Writes a four-byte length and then the bytes as stored, still compressed if they were. ReadData
// expects this same layout.
void TkvStoredItem::WriteData(TStream& stream) {
    FData->SetPosition(0);
    const Integer length = Size();
    stream.WriteBuffer(&length, sizeof length);
    FData->SaveToStream(stream);
}

void TkvStoredItem::ReadData(TStream& stream) {
    FData->Clear();
    const Integer length = ReadSize(stream);
    // A length beyond what the payload holds fails before anything is allocated for it.
    if (length > stream.Size() - stream.Position())
        throw EReadError();
    FData->SetSize(length);
    stream.ReadBuffer(FData->Memory(), length);
}

void TkvStoredItem::DefineProperties(TFiler& filer) {
    TCollectionItem::DefineProperties(filer);
    // Only the notify events can be bound by method name from form data.
    filer.DefineEvent("OnDestroy", OnDestroy);
    filer.DefineEvent("OnAfterLoad", OnAfterLoad);
    filer.DefineEvent("OnAfterSave", OnAfterSave);
    filer.DefineEnumeration("Compression", CompressionNames, FCompression, this, &TkvStoredItem::ChangeCompression,
                            FCompression != TCompressionLevel::clDefault);
    filer.DefineValue("Tag", FTag, true);
    // Reading goes through SetDisplayName, so names from form data enter the index and a duplicate
    // raises there too.
    filer.DefineValue("Name", FItemName, this, &TkvStoredItem::SetDisplayName, !FItemName.empty());
    filer.DefineValue("FileName", FFileName, this, &TkvStoredItem::SetStoredFileName, !FFileName.empty());
    filer.DefineValue("FileSize", FFileSize, this, &TkvStoredItem::SetStoredFileSize, true);
    // Read-only: the values in form data are ignored.
    filer.DefineReadOnly("Size", this, &TkvStoredItem::Size);
    filer.DefineReadOnly("Ratio", this, &TkvStoredItem::Ratio);
    filer.DefineBinary("StoredItem", this, &TkvStoredItem::ReadData, &TkvStoredItem::WriteData, FData->Size() > 0);
}

void TkvStoredItem::AssignTo(TPersistent* dest) {
    auto* item = dynamic_cast<TkvStoredItem*>(dest);
    if (!item) {
        TCollectionItem::AssignTo(dest);
        return;
    }
    // Without this test, clearing the target's data would wipe the source before the copy.
    if (item == this)
        return;
    item->FTag = FTag;
    item->FData->Clear();
    item->FData->CopyFrom(*FData, 0);
}

// ---- TkvStoredItems

TkvStoredItems::TkvStoredItems(TkvStorage* owner, TItemFactory itemClass)
    : TCollection(std::move(itemClass)), FOwnerStorage(owner) {}

TkvStoredItems::~TkvStoredItems() {
    // The items' destructors call NameRemoved, so they have to go while the index still exists.
    Clear();
}

bool TkvStoredItems::TAnsiTextLess::operator()(const std::string& a, const std::string& b) const {
    // Names that differ only in case count as equal here, in line with the comparison in
    // SetDisplayName.
    return AnsiCompareText(a, b) < 0;
}

namespace {

constexpr char DefaultNamePrefix[] = "kvStoredItem";

// N for a name that reads "kvStoredItem<N>" (N as Format's %d writes it) when the prefix's
// ASCII letters are folded, as CompareText does; else 0.
Integer DefaultNumber(const std::string& name) {
    constexpr size_t prefix = sizeof DefaultNamePrefix - 1;
    // At most ten digits may follow, the length of 2147483647, and no leading zero:
    // "kvStoredItem12" gives 12, "kvStoredItem07" gives 0.
    if (name.size() <= prefix || name.size() > prefix + 10 || name[prefix] == '0' ||
        CompareText(name.substr(0, prefix), DefaultNamePrefix) != 0)
        return 0;
    Int64 number = 0;
    for (size_t i = prefix; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        number = number * 10 + (name[i] - '0');
    }
    // Ten digits can exceed the 32-bit range, hence the Int64 sum: 9999999999 is no default number
    // and gives 0.
    return number <= 0x7FFFFFFF ? Integer(number) : 0;
}

} // namespace

void TkvStoredItems::NameAdded(const std::string& name) {
    FNames.insert(name);
    if (const Integer number = DefaultNumber(name)) {
        FDefaultNumbers.insert(number);
        // Keeps FFirstFreeNumber the smallest number not in use: with 1, 2 and 4 taken it is 3,
        // and adding 3 moves it on to 5.
        while (FDefaultNumbers.count(FFirstFreeNumber))
            ++FFirstFreeNumber;
    }
}

void TkvStoredItems::NameRemoved(const std::string& name) {
    // Erases one entry, not every equal one, since several items may still have the empty name.
    // The name must be in the index, as erasing a failed find is undefined.
    FNames.erase(FNames.find(name));
    if (const Integer number = DefaultNumber(name)) {
        FDefaultNumbers.erase(FDefaultNumbers.find(number));
        // A freed number below the mark pulls it back: with the mark at 5, removing 2 sets it to
        // 2.
        if (!FDefaultNumbers.count(number))
            FFirstFreeNumber = std::min(FFirstFreeNumber, number);
    }
}

bool TkvStoredItems::NameInUse(const std::string& name) const {
    return FNames.count(name) > 0;
}

TPersistent* TkvStoredItems::GetOwner() const {
    return FOwnerStorage;
}

TkvStoredItem* TkvStoredItems::GetStoredItem(Integer index) const {
    return static_cast<TkvStoredItem*>(Items(index));
}

std::string TkvStoredItems::GetAttr(Integer index) const {
    return index == 0 ? "Name" : "";
}

std::string TkvStoredItems::GetItemAttr(Integer index, Integer itemIndex) const {
    return index == 0 ? Items(itemIndex)->GetDisplayName() : "";
}

// Naming through SetDisplayName also claims the number: with 1 and 3 in use, the next two items
// get 2 and 4.
void TkvStoredItems::SetItemName(TCollectionItem* item) {
    // The inserted item has no name yet, so the smallest free N is the first no other item has.
    item->SetDisplayName(Format(std::string(DefaultNamePrefix) + "%d", {FFirstFreeNumber}));
}

// ---- TkvStorage

TkvStorage::TkvStorage(TComponent* owner)
    : TComponent(owner),
      FStoredItems(std::make_unique<TkvStoredItems>(this, [](TCollection* c) { return new TkvStoredItem(static_cast<TkvStoredItems*>(c)); })) {}

TkvStorage::~TkvStorage() {
    // Destroys the items, and so runs their OnDestroy handlers, before any other member of the
    // storage goes.
    FStoredItems.reset();
}

Integer TkvStorage::OriginalSize() const {
    // A 32-bit sum that wraps as the original's Integer arithmetic does.
    Cardinal sum = 0;
    for (Integer i = 0; i < FStoredItems->Count(); ++i)
        sum += Cardinal(FStoredItems->GetStoredItem(i)->FileSize());
    return Integer(sum);
}

Integer TkvStorage::Size() const {
    // Unsigned, because a signed overflow would be undefined: 0x7FFFFFFF plus 1 comes back as
    // -2147483648.
    Cardinal sum = 0;
    for (Integer i = 0; i < FStoredItems->Count(); ++i)
        sum += Cardinal(FStoredItems->GetStoredItem(i)->Size());
    return Integer(sum);
}

std::string TkvStorage::Ratio() const {
    return RatioText(Size(), OriginalSize());
}

std::string TkvStorage::Version() const {
    // High byte, then low byte: 0x0203 would read 2.3.
    return Format("%d.%d", {(FVersionNumber >> 8) & 0xFF, FVersionNumber & 0xFF});
}

void TkvStorage::SetItems(TkvStoredItems* items) {
    FStoredItems->Assign(items);
}

// One item that cannot be written does not stop the rest; it only turns the answer to false. An
// item declined by the handler is passed over and leaves the answer as it was.
bool TkvStorage::ExtractToFolder(const std::string& folder) {
    bool result = true;
    // The count is taken once, so handlers must not remove items during the run.
    const Integer count = FStoredItems->Count();
    for (Integer i = 0; i < count; ++i) {
        TkvStoredItem* item = FStoredItems->GetStoredItem(i);
        std::string path = IncludeTrailingBackslash(folder);
        std::string fileName = item->FileName();
        bool canExtract = true;
        // The handler may change path, name and consent; all three are set afresh for each item,
        // so a change holds for this one only.
        if (OnBeforeExtract)
            OnBeforeExtract(this, path, fileName, canExtract);
        if (!canExtract || !ForceDirectories(folder))
            continue;
        bool written = true;
        // Any exception from the write becomes a flag. The handlers are called outside the try, so
        // an exception of their own leaves the method and ends the run.
        try {
            item->SaveToFile(path + fileName);
        } catch (...) {
            written = false;
        }
        if (!written) {
            result = false;
            if (OnExtractError)
                OnExtractError(this, folder, item->FileName());
        } else if (OnAfterExtract) {
            OnAfterExtract(this, path, fileName);
        }
    }
    return result;
}

TkvStoredItem* TkvStorage::StoredItemAt(Integer index) const {
    if (index >= FStoredItems->Count())
        return nullptr;
    return FStoredItems->GetStoredItem(index);
}

void TkvStorage::DefineProperties(TFiler& filer) {
    TComponent::DefineProperties(filer);
    // Read-only but for the items: the values in form data are ignored.
    filer.DefineReadOnly("OriginalSize", this, &TkvStorage::OriginalSize);
    filer.DefineReadOnly("Ratio", this, &TkvStorage::Ratio);
    filer.DefineReadOnly("Size", this, &TkvStorage::Size);
    filer.DefineCollection("StoredItems", *FStoredItems);
    filer.DefineReadOnly("Version", this, &TkvStorage::Version);
}
