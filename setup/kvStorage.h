// The embedded file store: whole files carried zlib-compressed inside form data and written
// back out into a folder on request.
//
// Stored-item format, the payload of the binary property "StoredItem":
//   Integer L (signed, little-endian) = Size, then L bytes of the item's data.
// With clNone the data is the file itself; otherwise it is one zlib stream that inflates to
//   Integer N (signed, little-endian) = FileSize, then the N bytes of the file.
#pragma once

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/ZStreams.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

class TkvStorage;
class TkvStoredItems;

using TkvStreamEvent = std::function<void(TObject* sender, TStream& stream)>;
using TkvExtractError = std::function<void(TObject* sender, std::string path, std::string fileName)>;
using TkvBeforeExtract =
    std::function<void(TObject* sender, std::string& path, std::string& fileName, bool& canExtract)>;
using TkvAfterExtract = std::function<void(TObject* sender, std::string path, std::string fileName)>;

// One stored file. Made only through its collection (TCollection::Add), which names it.
class TkvStoredItem : public TCollectionItem {
public:
    explicit TkvStoredItem(TkvStoredItems* collection);
    // Frees the data, leaves the collection, then fires OnDestroy.
    ~TkvStoredItem() override;

    std::string ClassName() const override { return "TkvStoredItem"; }

    TNotifyEvent OnDestroy;
    TkvStreamEvent OnBeforeLoad;
    TkvStreamEvent OnBeforeSave;
    TNotifyEvent OnAfterLoad;
    TNotifyEvent OnAfterSave;

    TCompressionLevel Compression() const { return FCompression; }
    // While the store is loading only stores the level; otherwise recompresses the content.
    void ChangeCompression(TCompressionLevel level);

    Integer Tag() const { return FTag; }
    void SetTag(Integer tag) { FTag = tag; }

    std::string Name() const { return GetDisplayName(); }
    std::string GetDisplayName() const override { return FItemName; }
    // Unique within the collection, ignoring case by the locale; raises
    // Exception "Duplicated stored item name". A change of letter case alone is not applied.
    void SetDisplayName(const std::string& name) override;

    // FileName and FileSize take a value only while the owning store is loading.
    const std::string& FileName() const { return FFileName; }
    void SetStoredFileName(const std::string& fileName);
    Integer FileSize() const { return FFileSize; }
    void SetStoredFileSize(Integer fileSize);

    // The byte length of the kept data; read-only.
    Integer Size() const;
    // Size / FileSize as "%f%%", "100%" for a FileSize of 0; read-only.
    std::string Ratio() const;

    // Writes the file's bytes at the target's position, inflating piece by piece.
    // Damaged zlib data raises EZlibError; content that ends early (or a negative size) EReadError.
    void SaveToStream(TStream* target);
    // Takes the whole source as the new content, compressed at the item's level.
    void LoadFromStream(TStream* source);
    // Creates (replaces) the file and writes the item into it, whole or not at all: a failed
    // write leaves no file of its own and an older file of that name as it was.
    void SaveToFile(const std::string& fileName);

    // The stored-item payload: the data length, then the kept bytes unchanged.
    void WriteData(TStream& stream);
    // Takes a payload's bytes as they are; nothing is inflated. A payload shorter than its
    // length says, or a negative length, raises EReadError.
    void ReadData(TStream& stream);

    void DefineProperties(TFiler& filer) override;

protected:
    // Another item gets this item's Tag and kept bytes; anything else is refused.
    void AssignTo(TPersistent* dest) override;

private:
    bool StoreIsLoading() const;
    // The collection, while the item is in it.
    TkvStoredItems* Items() const;

    Integer FTag = 0;
    std::string FItemName;
    std::string FFileName;
    Integer FFileSize = 0;
    std::unique_ptr<TMemoryStream> FData;
    TCompressionLevel FCompression = TCompressionLevel::clDefault;
};

// The store's items; its owner is the store, through which an item finds the loading state.
class TkvStoredItems : public TCollection {
public:
    TkvStoredItems(TkvStorage* owner, TItemFactory itemClass);
    // Frees the items, from the last to the first, while their names are still kept.
    ~TkvStoredItems() override;

    std::string ClassName() const override { return "TkvStoredItems"; }
    TPersistent* GetOwner() const override;
    // The collection's index check applies.
    TkvStoredItem* GetStoredItem(Integer index) const;

    // The design-time editor's columns: one, "Name", showing each item's display name.
    Integer GetAttrCount() const { return 1; }
    std::string GetAttr(Integer index) const;
    std::string GetItemAttr(Integer index, Integer itemIndex) const;

protected:
    // Gives the inserted item the first free name "kvStoredItem<N>" from N = 1.
    void SetItemName(TCollectionItem* item) override;
    void Update(TCollectionItem*) override {}

private:
    friend class TkvStoredItem;

    // The items' names are kept as items enter, are renamed and leave, so that naming stays
    // fast for many items: by the locale's comparison ignoring case, and the N of every name
    // that reads "kvStoredItem<N>" in any letter case.
    void NameAdded(const std::string& name);
    void NameRemoved(const std::string& name);
    bool NameInUse(const std::string& name) const;

    struct TAnsiTextLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    TkvStorage* FOwnerStorage;
    std::multiset<std::string, TAnsiTextLess> FNames;
    std::multiset<Integer> FDefaultNumbers;
    Integer FFirstFreeNumber = 1; // the smallest N that no default name holds
};

class TkvStorage : public TComponent {
public:
    explicit TkvStorage(TComponent* owner);
    ~TkvStorage() override;

    std::string ClassName() const override { return "TkvStorage"; }

    // Read-only published values: written into form data, ignored when read from it.
    Integer OriginalSize() const;
    Integer Size() const;
    std::string Ratio() const;
    std::string Version() const;

    TkvStoredItems& StoredItems() const { return *FStoredItems; }
    // Empties the items, then adds one assigned from each of the given collection's.
    void SetItems(TkvStoredItems* items);

    TkvExtractError OnExtractError;
    TkvBeforeExtract OnBeforeExtract;
    TkvAfterExtract OnAfterExtract;

    // Writes every item as a file into the folder, made with its parents when missing.
    // False when writing at least one item failed; that error reaches only OnExtractError.
    bool ExtractToFolder(const std::string& folder);
    // The item at the index; nullptr from Count on; a negative index raises EListError.
    TkvStoredItem* StoredItemAt(Integer index) const;

    void DefineProperties(TFiler& filer) override;

private:
    Integer FVersionNumber = 0x0102;
    std::unique_ptr<TkvStoredItems> FStoredItems;
};
