/*
 * Checks the trailing-backslash helpers and the field splitter against tables of inputs and
 * expected results, printing the failing row's input.
 */
#include "installer/routines_Strings.h"

#include <gtest/gtest.h>

TEST(routines_Strings, BackslashesAddAndRemoveAtMostOne) {
    struct Case {
        std::string s, included, excluded;
    };
    const Case cases[] = {
        {"", "", ""},
        {"C:\\dir", "C:\\dir\\", "C:\\dir"},
        {"C:\\dir\\", "C:\\dir\\", "C:\\dir"},
        {"C:\\dir\\\\", "C:\\dir\\\\", "C:\\dir\\"},
        {"\\", "\\", ""},
    };
    for (const Case& c : cases) {
        // Each function changes one backslash at most, so the input ending in two keeps both here
        // and still has one left after the exclusion.
        EXPECT_EQ(IncludeBackslash(c.s), c.included) << c.s;
        EXPECT_EQ(ExcludeBackslash(c.s), c.excluded) << c.s;
    }
}

TEST(routines_Strings, GetFieldCountsFromOneAndKeepsEmptyFields) {
    struct Case {
        std::string s;
        Integer n;
        std::string sep, field;
    };
    // A number below 1 answers the first field. An empty field and a missing one look alike:
    // "a;b;" gives "" for 3, the field after the last separator, and for 4, past the end.
    const Case cases[] = {
        {"a;;b", 1, ";", "a"},
        {"a;;b", 2, ";", ""},
        {"a;;b", 3, ";", "b"},
        {"a;;b", 4, ";", ""},
        {"whole", 1, ";", "whole"},
        {"whole", 2, ";", ""},
        {"a;b", 0, ";", "a"},
        {"a;b", -1, ";", "a"},
        {"a;b;", 3, ";", ""},
        {"a;b;", 4, ";", ""},
        {"", 1, ";", ""},
        {"1.2.3", 3, ".", "3"},
        {"a;b", 1, "", "a;b"},
        {"a;b", 2, "", ""},
        // A longer separator is removed whole.
        {"a<>b<>c", 2, "<>", "b"},
        {"a<>b<>c", 3, "<>", "c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetField(c.s, c.n, c.sep), c.field) << c.s << " field " << c.n << " sep " << c.sep;
}
