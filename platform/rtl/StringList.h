// TStrings and TStringList: an ordered list of strings.
#pragma once

#include "platform/rtl/Persistent.h"

#include <string>
#include <vector>

class TStrings : public TPersistent {
public:
    virtual Integer Count() const = 0;
    // EListError "List index out of bounds (<index>)" outside 0 to Count - 1.
    virtual const std::string& Strings(Integer index) const = 0;
    virtual void Insert(Integer index, const std::string& s) = 0;
    virtual void Delete(Integer index) = 0;
    virtual void Clear() = 0;

    // Appends and answers the new entry's index.
    Integer Add(const std::string& s);
    // Takes the entries of another TStrings; the former entries go.
    void Assign(TPersistent* source) override;
};

class TStringList : public TStrings {
public:
    std::string ClassName() const override { return "TStringList"; }

    Integer Count() const override { return Integer(FItems.size()); }
    const std::string& Strings(Integer index) const override;
    void Insert(Integer index, const std::string& s) override;
    void Delete(Integer index) override;
    void Clear() override { FItems.clear(); }

private:
    void CheckIndex(Integer index, Integer limit) const;
    std::vector<std::string> FItems;
};
