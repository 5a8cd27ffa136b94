// Path specifiers: components that each stand for one source of a folder or file path and
// expand it for a given object; the lists that track every specifier and the registered classes.
#pragma once

#include "installer/cmp_TTranslator.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/List.h"

#include <functional>
#include <memory>
#include <string>

class IEPathSpecifier : public IException {
public:
    using IException::IException;
};

class IEPathSpecifierList : public IException {
public:
    using IException::IException;
};

class IEPathSpecifierClassList : public IException {
public:
    using IException::IException;
};

// Obj is the object the path is expanded for; Path arrives empty and what the handler leaves
// in it is the result.
using TExpandPathEvent = std::function<void(TComponent* Obj, std::string& Path)>;

class TCustomPathSpecifier : public TComponent {
public:
    // Enters PathSpecifiers while that list exists.
    explicit TCustomPathSpecifier(TComponent* AOwner);
    // Leaves PathSpecifiers while that list exists.
    ~TCustomPathSpecifier() override;
    std::string ClassName() const override { return "TCustomPathSpecifier"; }

    // Raises when the specifier cannot serve Obj; the base accepts every object, nil too.
    virtual void Validate(TComponent* Obj) const;
    // Which path the specifier stands for: "Unspecified" in the base.
    virtual std::string GetDescription() const;
    // The base answers GetDescription.
    virtual std::string GetDescriptionFor(TComponent* Obj) const;
    // The base answers what OnExpand leaves in an empty path, "" without a handler; it does not validate.
    virtual std::string Expand(TComponent* Obj) const;
    // A short name for lists; the base answers GetDescription.
    virtual std::string GetDisplayName() const;
    // The base answers GetDescriptionFor, not GetDisplayName.
    virtual std::string GetDisplayNameFor(TComponent* Obj) const;

    // The identifier of the specifier's kind ("psWindow"); "" in the two base classes.
    const std::string& SpecifierName() const { return FSpecifierName; }
    // The number of the kind; 0 where the class sets none.
    Integer SpecifierCode() const { return FSpecifierCode; }

    TExpandPathEvent OnExpand;

protected:
    std::string FSpecifierName;
    Integer FSpecifierCode = 0;
};

// The base of the standard specifiers.
class TStandardPathSpecifier : public TCustomPathSpecifier {
public:
    // Enters StandardPathSpecifiers too while that list exists.
    explicit TStandardPathSpecifier(TComponent* AOwner);
    // Leaves StandardPathSpecifiers first, then PathSpecifiers.
    ~TStandardPathSpecifier() override;
    std::string ClassName() const override { return "TStandardPathSpecifier"; }
};

// What a class reference to a specifier class does: make an instance of the class with an
// owner (nil: the caller frees it), and tell its instances and those of its descendants.
class TPathSpecifierMetaclass {
public:
    virtual TCustomPathSpecifier* Create(TComponent* AOwner) const = 0;
    virtual bool IsInstance(const TCustomPathSpecifier* Item) const = 0;

protected:
    ~TPathSpecifierMetaclass() = default;
};

// A class reference; nullptr names no class.
using TPathSpecifierClass = const TPathSpecifierMetaclass*;

template <class T>
class TPathSpecifierClassOf final : public TPathSpecifierMetaclass {
public:
    TCustomPathSpecifier* Create(TComponent* AOwner) const override { return new T(AOwner); }
    bool IsInstance(const TCustomPathSpecifier* Item) const override { return dynamic_cast<const T*>(Item); }
};

// The one class reference of T.
template <class T>
TPathSpecifierClass PathSpecifierClass() {
    static constexpr TPathSpecifierClassOf<T> Class;
    return &Class;
}

// The specifiers it refers to are not owned by it.
class TPathSpecifierList : public TList<TCustomPathSpecifier> {
public:
    // EListError outside 0 to Count - 1.
    TCustomPathSpecifier* GetItem(Integer Index) const { return Items(Index); }
    // IEPathSpecifierList "Tried to add a nil object to the path specifier list" for nil;
    // an item already in the list is appended again.
    void Add(TCustomPathSpecifier* Item);
    // The first item that is an instance of AClass or of a descendant; IEPathSpecifier
    // "Could not find the path specifier" when there is none (always for nil).
    virtual TCustomPathSpecifier* FindByClass(TPathSpecifierClass AClass) const;
};

class TStandardPathSpecList : public TPathSpecifierList {};

class TPathSpecifierClassList : public TList<const TPathSpecifierMetaclass> {
public:
    // IEPathSpecifierClassList "Tried to add a nil object to the path specifier list" for nil;
    // a class already in the list is appended again.
    void Add(TPathSpecifierClass AClass);
};

// Nil before the unit's start-up and after its shut-down.
// Every existing specifier made while the list exists, in creation order.
extern std::unique_ptr<TPathSpecifierList> PathSpecifiers;
// Likewise every existing standard specifier.
extern std::unique_ptr<TStandardPathSpecList> StandardPathSpecifiers;
// The registered classes, in registration order.
extern std::unique_ptr<TPathSpecifierClassList> PathSpecifierClasses;

namespace cmp_TPathSpecifier {
// Makes the three lists, then registers the fifteen standard classes; no specifier is made.
void Initialize();
// Frees the three lists in the order they were made; the specifiers are their owners' to free.
void Finalize();
} // namespace cmp_TPathSpecifier
