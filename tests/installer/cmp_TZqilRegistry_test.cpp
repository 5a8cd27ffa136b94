/*
 * Runs the registry wrapper and its helper routines against real keys of the current user. The
 * fixture makes a key named after the process id, fills its subkey with values of different types
 * and lengths, and removes the tree after the test. The tests open keys through TzqilRegistry and
 * compare its current key and path with what plain Windows calls report, including the access
 * rights recorded for a handle. The same values then serve for reading by root index with a
 * default, up to a key whose access list permits reading but not writing.
 */
#include "installer/cmp_TZqilRegistry.h"
#include "installer/routines_Registry.h"
#include "tests/support/MessageOf.h"

#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Removes a key with everything below it (RegDeleteTree is not there before Vista).
void DeleteTree(HKEY parent, const std::string& path) {
    HKEY key;
    if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS)
        return;
    char name[256];
    // Index 0 is asked for on each pass, because the recursive call removes that subkey and the
    // next one moves up into its place. Counting the index up would skip every second subkey.
    for (;;) {
        // RegEnumKeyExA takes the buffer size here and writes the name's length back, so it has to
        // be set anew for each subkey. A key name has at most 255 characters, which with the
        // terminating zero fills the 256.
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        DeleteTree(key, name);
    }
    RegCloseKey(key);
    // RegDeleteKeyA refuses a key that still has subkeys, so this comes after the loop has emptied
    // it.
    RegDeleteKeyA(parent, path.c_str());
}

// Asks Windows directly and not through TzqilRegistry, so that the class under test does not
// confirm its own work. A key that exists but may not be read counts as missing here.
bool KeyExists(const std::string& path) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The access a handle was opened with, as the system records it.
ACCESS_MASK GrantedAccess(THandle handle) {
    // Matches the layout NtQueryObject fills for information class 0. Two fields and ten more of
    // four bytes make 48, so CreateTime follows without padding and the whole takes 56 bytes.
    struct BasicInformation {
        ULONG Attributes;
        ACCESS_MASK GrantedAccess;
        ULONG Counts[4], Reserved[3], Lengths[3];
        LARGE_INTEGER CreateTime;
    } info{};
    using TNtQueryObject = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    const auto query =
        reinterpret_cast<TNtQueryObject>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
    // A failure is recorded but does not end the test. Since info starts zeroed, the caller then
    // gets an access of 0, which equals none of the masks expected below.
    if (!query || query(handle, 0, &info, sizeof info, nullptr) != 0)
        ADD_FAILURE() << "no granted access for the handle";
    return info.GrantedAccess;
}

// Base carries the process id, so two runs at the same time do not touch each other's keys. Tests
// may add keys below Base freely, as TearDown deletes everything from there down.
class RegistryTest : public testing::Test {
protected:
    // A key of our own below HKEY_CURRENT_USER, with a subkey "Sub" holding test values.
    const std::string Base = "Software\\PdxTests\\floor1_" + std::to_string(GetCurrentProcessId());
    const std::string Sub = Base + "\\Sub";

    void SetUp() override {
        HKEY key;
        // Creating Sub also creates Base and the other missing keys above it in the one call.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, Sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        // The sizes are in bytes and count the terminating zero: five letters and the zero make 6.
        SetValue(key, "Text", REG_SZ, "hello", 6);
        SetValue(key, "Empty", REG_SZ, "", 1);
        // Unlike "Empty", this text is stored with no bytes at all, not even the terminating zero,
        // so a reader can't rely on finding one.
        SetValue(key, "NoData", REG_SZ, "", 0);
        SetValue(key, "Expand", REG_EXPAND_SZ, "%WINDIR%\\x", 11);
        // The six bytes are a, b, zero, c, d, zero. ReadRegistryString is expected to stop at the
        // first zero and give "ab".
        SetValue(key, "Cut", REG_SZ, "ab\0cd", 6);
        const DWORD number = 42;
        SetValue(key, "Number", REG_DWORD, &number, sizeof number);
        RegCloseKey(key);
    }
    void TearDown() override { DeleteTree(HKEY_CURRENT_USER, Base); }

    // Gives everyone the rights of the descriptor text on the key.
    static void SetKeyAccess(const std::string& path, const char* descriptor) {
        HKEY key;
        // Asks just for the rights needed to replace the access list. An owner may still change
        // the list when it grants no more than reading, which lets a later call undo an earlier
        // one.
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, READ_CONTROL | WRITE_DAC, &key), ERROR_SUCCESS);
        PSECURITY_DESCRIPTOR security = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(descriptor, SDDL_REVISION_1, &security,
                                                                         nullptr));
        EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, security), ERROR_SUCCESS);
        // The descriptor was allocated by the conversion call and has to be released with
        // LocalFree. The key has its own copy by now.
        LocalFree(security);
        RegCloseKey(key);
    }

    static void SetValue(HKEY key, const char* name, DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS) << name;
    }
};

} // namespace

TEST(cmp_TZqilRegistry, KeysWithALeadingBackslashAreAbsolute) {
    EXPECT_TRUE(IsRelativeKey(""));
    EXPECT_TRUE(IsRelativeKey("Software"));
    EXPECT_TRUE(IsRelativeKey("Software\\"));
    EXPECT_FALSE(IsRelativeKey("\\"));
    EXPECT_FALSE(IsRelativeKey("\\Software"));
}

TEST_F(RegistryTest, GetReadKeyOpensForReadingOnlyAndLeavesTheCurrentKey) {
    TzqilRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadWrite("\\" + Base, false));
    const THandle current = registry.CurrentKey();

    // Both spellings lead to the same key: the first from the root, the second from the current
    // key Base.
    for (const std::string& key : {"\\" + Sub, std::string("Sub")}) {
        const TRegKey owned = registry.GetReadKey(key);
        const HKEY handle = static_cast<HKEY>(owned.Get());
        ASSERT_NE(handle, nullptr) << key;
        EXPECT_EQ(GrantedAccess(handle), ACCESS_MASK(KEY_READ)) << key;
        DWORD type, size;
        EXPECT_EQ(RegQueryValueExA(handle, "Text", nullptr, &type, nullptr, &size), ERROR_SUCCESS) << key;
        // The test created this key with full access, so the refusal comes from the handle's
        // rights and not from those of the account.
        EXPECT_EQ(RegSetValueExA(handle, "New", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(registry.CurrentKey(), current);
    EXPECT_EQ(registry.CurrentPath(), Base);

    EXPECT_FALSE(registry.GetReadKey("Missing"));
    EXPECT_TRUE(registry.ReadableKeyExists("Sub"));
    EXPECT_TRUE(registry.ReadableKeyExists("\\" + Sub));
    // The leading backslash makes this absolute, so it is looked for directly below the root key
    // and not below Base, where "Sub" was found.
    EXPECT_FALSE(registry.ReadableKeyExists("\\Sub"));
    EXPECT_FALSE(registry.ReadableKeyExists("Missing"));
}

TEST_F(RegistryTest, OpenKeyReadWriteBuildsTheCurrentPath) {
    TzqilRegistry registry;
    // No current key: a relative key is taken from the root key as well.
    ASSERT_TRUE(registry.OpenKeyReadWrite(Base, false));
    EXPECT_EQ(registry.CurrentPath(), Base);
    EXPECT_EQ(GrantedAccess(registry.CurrentKey()), ACCESS_MASK(KEY_READ | KEY_WRITE));

    ASSERT_TRUE(registry.OpenKeyReadWrite("Sub", false));
    EXPECT_EQ(registry.CurrentPath(), Sub);
    // "Text" is stored in Sub and not in Base. Finding it here and missing it after the next open
    // shows that the key handle moves along with the path.
    EXPECT_TRUE(registry.ValueExists("Text"));

    ASSERT_TRUE(registry.OpenKeyReadWrite("\\" + Base, false));
    EXPECT_EQ(registry.CurrentPath(), Base);
    EXPECT_FALSE(registry.ValueExists("Text"));

    // A refused open changes nothing.
    const THandle current = registry.CurrentKey();
    EXPECT_FALSE(registry.OpenKeyReadWrite("Missing", false));
    EXPECT_FALSE(registry.OpenKeyReadWrite("\\" + Base + "\\Missing", false));
    EXPECT_EQ(registry.CurrentKey(), current);
    EXPECT_EQ(registry.CurrentPath(), Base);
    EXPECT_FALSE(KeyExists(Base + "\\Missing"));

    // The empty relative key opens the current key again, even when it may create.
    ASSERT_TRUE(registry.OpenKeyReadWrite("", true));
    // The path is joined as the current path, a backslash and the key, so an empty key leaves the
    // backslash at the end.
    EXPECT_EQ(registry.CurrentPath(), Base + "\\");
    EXPECT_NE(registry.CurrentKey(), nullptr);
    EXPECT_EQ(GrantedAccess(registry.CurrentKey()), ACCESS_MASK(KEY_READ | KEY_WRITE));
    EXPECT_TRUE(registry.ReadableKeyExists("Sub"));
}

TEST_F(RegistryTest, OpenKeyReadWriteCreatesOnlyMissingKeys) {
    TzqilRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadWrite("\\" + Base, false));
    // Neither level exists yet, and one call creates both. The new key is held with all access,
    // where a key that was merely opened has read and write.
    ASSERT_TRUE(registry.OpenKeyReadWrite("New\\Deeper", true));
    EXPECT_EQ(registry.CurrentPath(), Base + "\\New\\Deeper");
    EXPECT_EQ(GrantedAccess(registry.CurrentKey()), ACCESS_MASK(KEY_ALL_ACCESS));
    EXPECT_TRUE(KeyExists(Base + "\\New\\Deeper"));

    // An existing key is opened, not created, so it never gets all access.
    ASSERT_TRUE(registry.OpenKeyReadWrite("\\" + Sub, true));
    EXPECT_EQ(registry.CurrentPath(), Sub);
    EXPECT_EQ(GrantedAccess(registry.CurrentKey()), ACCESS_MASK(KEY_READ | KEY_WRITE));

    // With a current key open, an absolute key to create is looked for and made below the root.
    ASSERT_TRUE(registry.OpenKeyReadWrite("\\" + Base + "\\Absolute", true));
    EXPECT_EQ(registry.CurrentPath(), Base + "\\Absolute");
    EXPECT_TRUE(KeyExists(Base + "\\Absolute"));
    // Had the absolute key been taken as relative to the current key Sub, it would have been made
    // here.
    EXPECT_FALSE(KeyExists(Sub + "\\" + Base + "\\Absolute"));
}

TEST_F(RegistryTest, ALoneBackslashIsTheRootKeyItself) {
    TzqilRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadWrite("\\" + Sub, false));
    // The current key is Sub before this call. The empty path and the lookup of Sub by its full
    // path show that the current key is now the root.
    ASSERT_TRUE(registry.OpenKeyReadWrite("\\", false));
    EXPECT_EQ(registry.CurrentPath(), "");
    EXPECT_TRUE(registry.ReadableKeyExists(Sub));
}

TEST_F(RegistryTest, SetRootKeyByIndexTakesTheNumberedOrder) {
    // The position in this table is the index passed in: 0 gives HKEY_CLASSES_ROOT, 2 gives
    // HKEY_CURRENT_USER and 5 gives HKEY_USERS.
    const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, HKEY_CURRENT_USER,
                          HKEY_DYN_DATA,     HKEY_LOCAL_MACHINE,  HKEY_USERS};
    for (int i = 0; i < 6; ++i) {
        TzqilRegistry registry;
        SetRootKeyByIndex(registry, TRegistryRoot(i));
        EXPECT_EQ(registry.RootKey(), roots[i]) << i;
    }
    TzqilRegistry registry;
    EXPECT_EQ(registry.RootKey(), HKEY_CURRENT_USER);
    // Index 6 is one past the last root. It raises nothing, and the root is still the one a new
    // registry object starts with.
    SetRootKeyByIndex(registry, TRegistryRoot(6));
    EXPECT_EQ(registry.RootKey(), HKEY_CURRENT_USER);

    // A new root closes the current key; the same root keeps it.
    ASSERT_TRUE(registry.OpenKeyReadWrite(Sub, false));
    SetRootKeyByIndex(registry, rrCurrentUser);
    EXPECT_NE(registry.CurrentKey(), nullptr);
    SetRootKeyByIndex(registry, rrLocalMachine);
    EXPECT_EQ(registry.CurrentKey(), nullptr);
    EXPECT_EQ(registry.CurrentPath(), "");
}

TEST_F(RegistryTest, ReadStringRefusesOtherTypes) {
    TzqilRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadWrite(Sub, false));
    // An expandable text is accepted as a string, but its variable is returned as stored and not
    // replaced.
    EXPECT_EQ(registry.ReadString("Expand"), "%WINDIR%\\x");
    EXPECT_EQ(MessageOf<ERegistryException>([&] { registry.ReadString("Number"); }), "Invalid data type for 'Number'");
    EXPECT_THROW(registry.ReadString("Missing"), ERegistryException);
}

TEST_F(RegistryTest, ReadRegistryStringFallsBackToTheDefault) {
    struct Case {
        std::string key, value, expected;
    };
    // A stored text wins even when it is empty, so "Empty" and "NoData" give "" and not the
    // default. A value of another type gives the default here, while ReadString raises for it.
    const Case cases[] = {
        {Sub, "Text", "hello"},
        {"\\" + Sub, "Text", "hello"},
        {Sub, "Empty", ""},
        {Sub, "NoData", ""},
        {Sub, "Expand", "%WINDIR%\\x"},
        {Sub, "Cut", "ab"},
        {Sub, "Number", "default"},
        {Sub, "Missing", "default"},
        {Base + "\\Missing", "Text", "default"},
        {"", "Text", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadRegistryString(rrCurrentUser, c.key, c.value, "default"), c.expected) << c.key << " " << c.value;
    EXPECT_EQ(ReadRegistryString(rrLocalMachine, Sub, "Text", "default"), "default");
    // Index 9 selects no root, so the reader stays at HKEY_CURRENT_USER and still finds the value.
    EXPECT_EQ(ReadRegistryString(TRegistryRoot(9), Sub, "Text", "default"), "hello");
    EXPECT_FALSE(KeyExists(Base + "\\Missing"));
}

TEST_F(RegistryTest, ReadRegistryStringNeedsWriteAccess) {
    // The text stands for a protected list, which inherits nothing, with one entry that grants
    // everyone key read access. KA in the later call grants full key access.
    SetKeyAccess(Sub, "D:P(A;;KR;;;WD)");
    TzqilRegistry registry;
    EXPECT_TRUE(registry.ReadableKeyExists(Sub));
    EXPECT_FALSE(registry.OpenKeyReadWrite(Sub, false));
    // The value could be read with these rights, yet the default comes back, because the routine
    // opens the key for reading and writing.
    EXPECT_EQ(ReadRegistryString(rrCurrentUser, Sub, "Text", "default"), "default");
    // The full rights are also needed by TearDown, whose DeleteTree opens Sub for writing before
    // it can remove it.
    SetKeyAccess(Sub, "D:P(A;;KA;;;WD)");
    EXPECT_EQ(ReadRegistryString(rrCurrentUser, Sub, "Text", "default"), "hello");
}
