#include "setup/setuptls.h"

#include "installer/exceptions_Zenquil.h"
#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// Sets TMP (which the system reads first) for the length of a test.
class TTempVariable {
public:
    explicit TTempVariable(const std::string& value) { SetEnvironmentVariableA("TMP", value.c_str()); }
    ~TTempVariable() { SetEnvironmentVariableA("TMP", FOld.empty() ? nullptr : FOld.c_str()); }

private:
    std::string FOld = [] {
        char value[1024] = {};
        GetEnvironmentVariableA("TMP", value, sizeof value);
        return std::string(value);
    }();
};

// A folder path of the given length, blanks included, without a trailing backslash.
std::string PathOfLength(size_t length) {
    std::string path = "C:\\temp folder with blanks\\";
    path += std::string(length - path.size(), 'd');
    return path;
}

TEST(GetTempFolder, AnswersTheSystemsPathWithItsTrailingBackslash) {
    TTempVariable tmp("C:\\temp folder with blanks");
    EXPECT_EQ(GetTempFolder(), "C:\\temp folder with blanks\\");
}

TEST(GetTempFolder, TakesALongPathThatFits) {
    TTempVariable tmp(PathOfLength(257));
    EXPECT_EQ(GetTempFolder(), PathOfLength(257) + "\\");
}

// Windows answers such a path with the size it needs and leaves the buffer unfilled; Wine
// refuses it outright. Either way the answer is the error.
TEST(GetTempFolder, RefusesAPathThatDoesNotFitInsteadOfReadingAnUnfilledBuffer) {
    for (size_t length : {260u, 300u}) {
        TTempVariable tmp(PathOfLength(length));
        EXPECT_EQ(MessageOf<EAPIRoutines>([&] { GetTempFolder(); }), "Cannot create a temporary file");
    }
}

} // namespace
