/*
 * Keeps the registries of path specifiers and supplies their default behaviour. Each specifier
 * enters the global lists in its constructor and leaves them in its destructor, so FindByClass can
 * search the live ones. Initialize has to run before the first specifier is made, since one made
 * earlier is not added later. A separate list holds classes instead of instances.
 */
#include "installer/cmp_TPathSpecifier.h"

#include "installer/routines_ExpandPaths.h"

std::unique_ptr<TPathSpecifierList> PathSpecifiers;
std::unique_ptr<TStandardPathSpecList> StandardPathSpecifiers;
std::unique_ptr<TPathSpecifierClassList> PathSpecifierClasses;

TCustomPathSpecifier::TCustomPathSpecifier(TComponent* AOwner) : TComponent(AOwner) {
    if (PathSpecifiers)
        PathSpecifiers->Add(this);
}

// The list is nil after Finalize, so a specifier that outlives it is destroyed without touching
// the list.
TCustomPathSpecifier::~TCustomPathSpecifier() {
    if (PathSpecifiers)
        PathSpecifiers->Remove(this);
}

void TCustomPathSpecifier::Validate(TComponent*) const {}

std::string TCustomPathSpecifier::GetDescription() const {
    return "Unspecified";
}

std::string TCustomPathSpecifier::GetDescriptionFor(TComponent*) const {
    return GetDescription();
}

// The path starts empty and is returned that way when no handler is assigned.
std::string TCustomPathSpecifier::Expand(TComponent* Obj) const {
    std::string path;
    if (OnExpand)
        OnExpand(Obj, path);
    return path;
}

std::string TCustomPathSpecifier::GetDisplayName() const {
    return GetDescription();
}

std::string TCustomPathSpecifier::GetDisplayNameFor(TComponent* Obj) const {
    return GetDescriptionFor(Obj);
}

// The base constructor has already added the object to PathSpecifiers, so a standard specifier is
// in both lists.
TStandardPathSpecifier::TStandardPathSpecifier(TComponent* AOwner) : TCustomPathSpecifier(AOwner) {
    if (StandardPathSpecifiers)
        StandardPathSpecifiers->Add(this);
}

TStandardPathSpecifier::~TStandardPathSpecifier() {
    if (StandardPathSpecifiers)
        StandardPathSpecifiers->Remove(this);
}

void TPathSpecifierList::Add(TCustomPathSpecifier* Item) {
    if (!Item)
        throw IEPathSpecifierList("Tried to add a nil object to the path specifier list");
    // The qualified name reaches the base class; a plain Add here would call this method again
    // without end.
    TList::Add(Item);
}

// Returns the first match in list order and never nil: a nil class skips the search and ends in
// the same exception as a class without an instance.
TCustomPathSpecifier* TPathSpecifierList::FindByClass(TPathSpecifierClass AClass) const {
    if (AClass)
        for (Integer i = 0; i < Count(); ++i) {
            TCustomPathSpecifier* item = GetItem(i);
            if (item && AClass->IsInstance(item))
                return item;
        }
    throw IEPathSpecifier("Could not find the path specifier");
}

void TPathSpecifierClassList::Add(TPathSpecifierClass AClass) {
    if (!AClass)
        throw IEPathSpecifierClassList("Tried to add a nil object to the path specifier list");
    TList::Add(AClass);
}

namespace cmp_TPathSpecifier {

void Initialize() {
    PathSpecifiers = std::make_unique<TPathSpecifierList>();
    StandardPathSpecifiers = std::make_unique<TStandardPathSpecList>();
    PathSpecifierClasses = std::make_unique<TPathSpecifierClassList>();
    // Fills the class list only. PathSpecifiers gets its entries from the constructors, so
    // FindByClass throws for a class listed here until a specifier matching it exists.
    for (TPathSpecifierClass standard :
         {PathSpecifierClass<TpsBDEDLL>(), PathSpecifierClass<TpsCommonFiles>(),
          PathSpecifierClass<TpsContainerArchiveFile>(), PathSpecifierClass<TpsContainerDestDir>(),
          PathSpecifierClass<TpsDesktopMenu>(), PathSpecifierClass<TpsInstallSource>(),
          PathSpecifierClass<TpsMainInstall>(), PathSpecifierClass<TpsProgramFiles>(),
          PathSpecifierClass<TpsProgramMenu>(), PathSpecifierClass<TpsStartMenu>(),
          PathSpecifierClass<TpsStartupMenu>(), PathSpecifierClass<TpsSystem>(),
          PathSpecifierClass<TpsMainArchiveFile>(), PathSpecifierClass<TpsWindow>(),
          PathSpecifierClass<TpsBorlandLib>()})
        PathSpecifierClasses->Add(standard);
}

void Finalize() {
    PathSpecifiers.reset();
    StandardPathSpecifiers.reset();
    PathSpecifierClasses.reset();
}

} // namespace cmp_TPathSpecifier
