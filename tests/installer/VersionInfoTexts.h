// The fifteen texts of a version reader's values in property order, for comparing whole readings.
#pragma once

#include "installer/cmp_TVersion.h"

#include <string>
#include <vector>

inline std::vector<std::string> Texts(const TVersionInfo& i) {
    return {i.Comment,        i.CompanyName,     i.FileDescription,  i.FileVersion,  i.InternalName,
            i.LegalCopyright, i.LegalTradeMarks, i.OriginalFileName, i.PrivateBuild, i.ProductName,
            i.ProductVersion, i.SpecialBuild,    i.FileOS,           i.FileType,     i.FileSubType};
}

inline const std::vector<std::string> NoTexts(15);
