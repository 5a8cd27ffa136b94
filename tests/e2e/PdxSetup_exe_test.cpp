// The shipped PdxSetup.exe as a file: its kind, its imports, its version resource and its
// form data.
#include "platform/vcl/ResourceStream.h"
#include "setup/dversion.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ProgramPath.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Builds the path from the test's own folder, so it does not depend on the current directory.
// ProgramFolder ends in a backslash, so three cuts are needed for two levels: "C:\b\tests\e2e\"
// becomes "C:\b\tests\e2e", then "C:\b\tests", then "C:\b".
std::string ShippedExe() {
    // tests\e2e\ below the build folder; the program is in setup\PdxSetup\.
    std::string folder = ProgramFolder();
    for (int i = 0; i < 3; ++i)
        folder = folder.substr(0, folder.find_last_of('\\'));
    return folder + "\\setup\\PdxSetup\\PdxSetup.exe";
}


// Copies a T out of the bytes at any offset; memcpy is used because the offset need not be aligned
// for T. A read that would pass the end gives a zeroed T instead of failing, and the import loop
// and the form lister both rely on that zero to stop.
template <class T>
T At(const std::string& bytes, size_t offset) {
    T value{};
    if (offset + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST(PdxSetupExe, IsA32BitGuiProgramImportingOnlyDllsAlwaysTakenFromTheSystemFolder) {
    const std::string image = ReadBytes(ShippedExe());
    ASSERT_GT(image.size(), 1024u) << ShippedExe();
    // The DOS header at offset 0 holds the offset of the NT headers; the section table and the
    // import directory are then found from those headers.
    const auto nt = At<LONG>(image, offsetof(IMAGE_DOS_HEADER, e_lfanew));
    const auto headers = At<IMAGE_NT_HEADERS32>(image, size_t(nt));
    EXPECT_EQ(headers.Signature, DWORD(IMAGE_NT_SIGNATURE));
    EXPECT_EQ(headers.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    // The magic confirms the 32-bit layout, which matters because every later field is read
    // through the 32-bit header structure.
    EXPECT_EQ(headers.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    EXPECT_EQ(headers.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);

    // The import table's names, found through the section that holds them.
    const size_t sections = size_t(nt) + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                            headers.FileHeader.SizeOfOptionalHeader;
    // Turns an address in the loaded image into an offset in the file. For a section at address
    // 0x2000 with its raw data at 0x800, address 0x2010 gives 0x2010 - 0x2000 + 0x800 = 0x810.
    auto fileOffset = [&](DWORD rva) -> size_t {
        for (WORD i = 0; i < headers.FileHeader.NumberOfSections; ++i) {
            const auto s = At<IMAGE_SECTION_HEADER>(image, sections + i * sizeof(IMAGE_SECTION_HEADER));
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.Misc.VirtualSize)
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        // The file size stands for "in no section". A read there gives a zeroed value, and the
        // name check below refuses it.
        return image.size();
    };
    const DWORD importRva = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    std::vector<std::string> imports;
    // The import table has no count; a descriptor whose Name is zero ends it. If the directory
    // lies in no section, the first read is already zero and the list stays empty.
    for (size_t entry = fileOffset(importRva);; entry += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto descriptor = At<IMAGE_IMPORT_DESCRIPTOR>(image, entry);
        if (descriptor.Name == 0)
            break;
        const size_t name = fileOffset(descriptor.Name);
        ASSERT_LT(name, image.size());
        // The temporary string copies the name up to its terminating zero, CharLowerA changes that
        // copy in place and returns its address, and push_back takes its own copy before the
        // temporary dies. Lower case is needed because the list below is compared by exact text.
        imports.push_back(CharLowerA(std::string(image.c_str() + name).data()));
    }
    // Without this check an unreadable import table would pass, since the loop over the names
    // would have nothing to test.
    EXPECT_FALSE(imports.empty());
    // The DLLs that Windows always takes from its system folder: any other one would be looked
    // for beside the program first, before any code of ours can say otherwise.
    const std::vector<std::string> alwaysFromSystem = {
        "kernel32.dll", "user32.dll",   "gdi32.dll", "advapi32.dll", "ole32.dll", "oleaut32.dll",
        "shell32.dll",  "msvcrt.dll",   "comdlg32.dll", "shlwapi.dll", "imagehlp.dll", "psapi.dll",
        "setupapi.dll", "rpcrt4.dll",   "ws2_32.dll", "imm32.dll"};
    for (const std::string& dll : imports)
        EXPECT_NE(std::find(alwaysFromSystem.begin(), alwaysFromSystem.end(), dll), alwaysFromSystem.end())
            << dll << " is not always loaded from the system folder: a copy beside the program would be taken";
}

// Reads one text from the string table for language 0x0813 and code page 0x04E4, which is 1252,
// the same pair the Translation entry is checked for. The answer points into info, so it is copied
// before returning.
std::string VersionString(const std::vector<char>& info, const std::string& name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string path = "\\StringFileInfo\\081304E4\\" + name;
    // A marker instead of an empty string keeps an absent entry apart from one that is present
    // with no text.
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        return "<missing>";
    // The reported length can include the terminating zero; going through c_str() cuts the text
    // there, so it compares equal to a plain literal.
    return std::string(value, length).c_str();
}

// What the program's start-up makes its OwnVersionText of: version 1.0.0.8, a build of 8.
TEST(PdxSetupExe, OwnVersionTextIsTheTwoPartFormOfABeta) {
    EXPECT_EQ(GetFileVersionText(ShippedExe(), "Undefined"), "1.00");
    EXPECT_FALSE(VersionIsAlpha);
    EXPECT_TRUE(VersionIsBeta);
}

TEST(PdxSetupExe, CarriesItsVersionResource) {
    const std::string exe = ShippedExe();
    DWORD ignored = 0;
    // A size of zero means that no version information could be found, so the assertion stops the
    // test before anything reads the empty buffer.
    std::vector<char> info(GetFileVersionInfoSizeA(exe.c_str(), &ignored));
    ASSERT_FALSE(info.empty()) << exe;
    ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, DWORD(info.size()), info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // Each half packs two 16-bit numbers: 0x00010000 is 1 and 0, and 0x00000008 is 0 and 8,
    // together 1.0.0.8.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000008u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000008u);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
    // No flag is set, so the resource itself does not mark the file as a debug or prerelease
    // build.
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, 4u);
    EXPECT_EQ(fixed->dwFileType, 1u);
    EXPECT_EQ(fixed->dwFileSubtype, 0u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    // One language and code page pair takes two 16-bit words, so four bytes mean exactly one
    // translation.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0813);
    EXPECT_EQ(translation[1], 1252);

    // The rows with an empty value still require the entry to exist, because VersionString answers
    // "<missing>" for an absent one.
    const std::pair<const char*, const char*> strings[] = {
        {"FileDescription", "Pondix update for 2011-3 and above"},
        {"FileVersion", "1.0.0.8"},
        {"InternalName", "Setup"},
        {"ProductVersion", "1.0.0.0"},
        {"CompanyName", ""},
        {"LegalCopyright", ""},
        {"LegalTrademarks", ""},
        {"OriginalFilename", ""},
        {"ProductName", ""},
        {"Comments", ""},
    };
    for (const auto& [name, value] : strings)
        EXPECT_EQ(VersionString(info, name), value) << name;
}

// Lists form data as "path=value" lines, independently of the class library's reader.
class TFormLister {
public:
    explicit TFormLister(std::string data) : FData(std::move(data)) {}

    // Checks the signature, then walks the root component, which takes in all the others by
    // recursion. FLines is not cleared first, so a lister is meant for one call.
    std::vector<std::string> List() {
        if (FData.compare(0, 4, "PXF1") != 0)
            throw std::runtime_error("no form-data signature");
        FAt = 4;
        Component("");
        return FLines;
    }

private:
    // Reads a class name, a component name, the properties and then the child components. The
    // header line carries the parent's prefix, as in "Form1.Timer1: TTimer", but the properties
    // carry only the component's own name, as in "Timer1.Interval=250".
    void Component(const std::string& parent) {
        const std::string className = String();
        const std::string name = String();
        FLines.push_back(parent + name + ": " + className);
        Properties(name + ".");
        // The next four bytes are either the length of a child's class name or the zero that ends
        // the children. Peek leaves them unread, so that Component can read the name or the String
        // call below can consume the zero.
        while (Peek() != 0)
            Component(name + ".");
        String(); // end of the components
    }
    // An empty name ends the list. Value runs before the line is added, so the lines of nested
    // items come ahead of the line of the property that holds them.
    void Properties(const std::string& path) {
        for (std::string name = String(); !name.empty(); name = String())
            FLines.push_back(path + name + "=" + Value(path + name));
    }
    // A type byte in front of each value selects its form. Texts are shown in quotes and
    // identifiers bare, so 'Form1' and clBtnFace stay distinguishable. An unknown type has to
    // throw, since its length cannot be known and the rest could not be read in step.
    std::string Value(const std::string& path) {
        switch (Byte()) {
        case 1: return std::to_string(Integer());
        case 2: return "'" + String() + "'";
        case 3: return String();
        case 4: return "False";
        case 5: return "True";
        case 6: {
            std::string set = "[";
            // Counting down tells when the last name is reached: only a name with others after it
            // gets a comma, and an empty set gives "[]".
            for (int n = Integer(); n > 0; --n)
                set += String() + (n > 1 ? "," : "");
            return set + "]";
        }
        case 7: {
            const int count = Integer();
            // The bytes are skipped and only their number is shown, which keeps large payloads out
            // of the listing and puts FAt at the next property.
            FAt += size_t(count);
            return "<" + std::to_string(count) + " bytes>";
        }
        case 8: {
            const int count = Integer();
            // An item has no class or name of its own, just a property list with its own end mark.
            // The index goes into the path, giving "kvStorage1.StoredItems[0].Tag".
            for (int i = 0; i < count; ++i)
                Properties(path + "[" + std::to_string(i) + "].");
            return "<" + std::to_string(count) + " items>";
        }
        default: throw std::runtime_error("unknown value type at " + path);
        }
    }
    // Past the end of the data this gives 0 but still moves FAt on by four, which the range check
    // in String then notices.
    int Integer() {
        const int value = At<int>(FData, FAt);
        FAt += 4;
        return value;
    }
    std::string String() {
        const int length = Integer();
        // Refuses a negative length before it is converted to an unsigned size. At the end of
        // truncated data the length reads as 0, but FAt is then beyond the data, so even that
        // empty string throws and the walk cannot go on for ever.
        if (length < 0 || FAt + size_t(length) > FData.size())
            throw std::runtime_error("string beyond the data");
        std::string text = FData.substr(FAt, size_t(length));
        FAt += size_t(length);
        return text;
    }
    // The checked at() throws when the data is used up, unlike the integer reads, which give zero.
    unsigned char Byte() { return static_cast<unsigned char>(FData.at(FAt++)); }
    int Peek() const { return At<int>(FData, FAt); }

    std::string FData;
    // Offset of the next unread byte. All the readers share and advance it, so each has to consume
    // exactly its own part of the data.
    size_t FAt = 0;
    std::vector<std::string> FLines;
};

// The program loaded as data, for its resources.
class TModule {
public:
    // Loading as a data file maps the program without running its code or loading its imports. A
    // failed load leaves a null handle.
    explicit TModule(const std::string& fileName)
        : FHandle(LoadLibraryExA(fileName.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~TModule() {
        if (FHandle)
            FreeLibrary(FHandle);
    }
    // A copy would free the same handle a second time.
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;
    HMODULE Handle() const { return FHandle; }

private:
    HMODULE FHandle;
};

// Copies the form data out with plain Windows calls, as a reference for the stream class. The copy
// is needed because the locked resource lies inside the module, which is released on return. The
// result is empty when the resource is not found.
std::string FormResource(const std::string& exe) {
    TModule module(exe);
    std::string data;
    if (const HRSRC info = FindResourceA(module.Handle(), "TFORM1", MAKEINTRESOURCEA(10)))
        data.assign(static_cast<const char*>(LockResource(LoadResource(module.Handle(), info))),
                    SizeofResource(module.Handle(), info));
    return data;
}

// Compares the class's stream with the bytes fetched directly from Windows: first the size, then
// the whole content, then the behaviour at the end and on writing.
TEST(PdxSetupExe, ResourceStreamReadsTheFormDataInPlaceAndRefusesWrites) {
    TModule module(ShippedExe());
    ASSERT_NE(module.Handle(), nullptr);
    TResourceStream stream(module.Handle(), "TFORM1");
    const std::string expected = FormResource(ShippedExe());
    ASSERT_EQ(stream.Size(), Int64(expected.size()));
    std::string read(expected.size(), '\0');
    stream.ReadBuffer(read.data(), Integer(read.size()));
    EXPECT_EQ(read, expected);
    // The read before this one consumed the whole stream, so a further byte must give a count of 0
    // and not an exception.
    EXPECT_EQ(stream.Read(read.data(), 1), 0) << "read beyond the end";

    EXPECT_THROW(stream.WriteBuffer("x", 1), EStreamError);
    EXPECT_EQ(MessageOf<EResNotFound>([&] { TResourceStream missing(module.Handle(), "TFORM2"); }),
              "Resource TFORM2 not found");
}

// Picks out the store's values that change with the payload. The dot in each ending makes it match
// a whole property name: ".Size" does not cover "FileSize", so both are listed, and
// "kvStorage1.StoredItems" does not match ".StoredItem".
bool IsComputed(const std::string& key) {
    if (key.rfind("kvStorage1.", 0) != 0)
        return false;
    // The size is compared first because the subtraction would wrap round for a key shorter than
    // the ending.
    for (const std::string suffix : {".OriginalSize", ".Ratio", ".Size", ".FileSize", ".StoredItem"})
        if (key.size() >= suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    return false;
}

TEST(PdxSetupExe, FormDataHoldsTheFormItsComponentsAndTheThreeItems) {
    const std::string data = FormResource(ShippedExe());
    ASSERT_FALSE(data.empty()) << "no RCDATA TFORM1 in " << ShippedExe();
    std::vector<std::string> lines = TFormLister(data).List();

    // The store's sizes and ratios follow from the payload; their presence is what counts here.
    std::vector<std::string> shown;
    for (const std::string& line : lines) {
        // A component's header line has no equals sign; find then gives npos and the whole line
        // becomes the key, which is kept unchanged.
        const std::string key = line.substr(0, line.find('='));
        shown.push_back(IsComputed(key) ? key + "=*" : line);
    }

    // The lines stand in the order in which the data is read, so the items' properties come before
    // "StoredItems=<3 items>".
    const std::vector<std::string> expected = {
        "Form1: TForm1",
        "Form1.Left=542",
        "Form1.Top=245",
        "Form1.Width=338",
        "Form1.Height=298",
        "Form1.Caption='Form1'",
        "Form1.Color=clBtnFace",
        "Form1.Font.Charset=DEFAULT_CHARSET",
        "Form1.Font.Color=clWindowText",
        "Form1.Font.Height=-11",
        "Form1.Font.Name='MS Sans Serif'",
        "Form1.Font.Style=[]",
        "Form1.OldCreateOrder=False",
        "Form1.OnCreate=FormCreate",
        "Form1.PixelsPerInch=96",
        "Form1.TextHeight=13",
        "Form1.kvStorage1: TkvStorage",
        "kvStorage1.OriginalSize=*",
        "kvStorage1.Ratio=*",
        "kvStorage1.Size=*",
        "kvStorage1.StoredItems[0].Tag=0",
        "kvStorage1.StoredItems[0].Name='KvsItm_Files_1'",
        "kvStorage1.StoredItems[0].FileName='files.1'",
        "kvStorage1.StoredItems[0].FileSize=*",
        "kvStorage1.StoredItems[0].Size=*",
        "kvStorage1.StoredItems[0].Ratio=*",
        "kvStorage1.StoredItems[0].StoredItem=*",
        "kvStorage1.StoredItems[1].Tag=0",
        "kvStorage1.StoredItems[1].Name='KvsItem_Updater'",
        "kvStorage1.StoredItems[1].FileName='PdxUpdater.exe'",
        "kvStorage1.StoredItems[1].FileSize=*",
        "kvStorage1.StoredItems[1].Size=*",
        "kvStorage1.StoredItems[1].Ratio=*",
        "kvStorage1.StoredItems[1].StoredItem=*",
        "kvStorage1.StoredItems[2].Tag=0",
        "kvStorage1.StoredItems[2].Name='KvsItm_UpdateQRT'",
        "kvStorage1.StoredItems[2].FileName='PdxUpdater.QRT'",
        "kvStorage1.StoredItems[2].FileSize=*",
        "kvStorage1.StoredItems[2].Size=*",
        "kvStorage1.StoredItems[2].Ratio=*",
        "kvStorage1.StoredItems[2].StoredItem=*",
        "kvStorage1.StoredItems=<3 items>",
        "kvStorage1.Version='1.2'",
        "kvStorage1.Left=32",
        "kvStorage1.Top=72",
        "Form1.Timer1: TTimer",
        "Timer1.Interval=250",
        "Timer1.OnTimer=Timer1Timer",
        "Timer1.Left=40",
        "Timer1.Top=8",
        "Form1.kvOneInstance1: TkvOneInstance",
        "kvOneInstance1.SwitchToPrevious=True",
        "kvOneInstance1.Terminate=True",
        "kvOneInstance1.Version='1.2'",
        "kvOneInstance1.Left=184",
        "kvOneInstance1.Top=72",
    };
    // Comparing the whole lists means that an added, missing or moved property fails the test, not
    // just a changed value.
    EXPECT_EQ(shown, expected);
}

} // namespace
