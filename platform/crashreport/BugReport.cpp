/*
 * Builds the text of a crash report. StructuredFault turns a Windows exception into a TFault, and
 * Make turns a TFault into lines on the program, the error, the system, the call stack and the
 * loaded modules. Make takes one module snapshot and uses it to name addresses, to filter stack
 * values and to print the module list. The call stack comes from scanning raw memory between
 * StackTop and StackBase, so the two must bound the faulting thread's stack, which must stay
 * readable meanwhile.
 */
#include "platform/crashreport/BugReport.h"

#include "platform/rtl/FileVersionInfo.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/ProgramPath.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace BugReport {

namespace {

// A report stays readable, however deep the stack.
constexpr int MaxStackLines = 100;

struct TModule {
    uintptr_t Base;
    uintptr_t Size;
    std::string Name;
    std::string Path;
};

// The digits are a minimum width padded with zeros: 0x1234 gives "00001234" by default and "1234"
// with digits 1, as used for offsets.
std::string Hex(uintptr_t value, int digits = 8) {
    char text[20];
    std::snprintf(text, sizeof text, "%0*lX", digits, static_cast<unsigned long>(value));
    return text;
}

std::vector<TModule> LoadedModules() {
    std::vector<TModule> modules;
    // Process id 0 means the current process. Without a snapshot the list is empty, and since
    // stack values must lie in a module, the call stack then shows at most the fault address.
    const TFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0));
    if (!snapshot)
        return modules;
    MODULEENTRY32 entry{};
    // Module32First fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32First(snapshot.Get(), &entry); more; more = Module32Next(snapshot.Get(), &entry))
        modules.push_back({reinterpret_cast<uintptr_t>(entry.modBaseAddr), entry.modBaseSize, entry.szModule,
                           entry.szExePath});
    return modules;
}

const TModule* ModuleOf(const std::vector<TModule>& modules, uintptr_t address) {
    // One unsigned comparison checks both ends: with Base 400000 and Size 10000 (hex), 401234
    // gives 1234 and matches, while 3FFFFF wraps round to a huge number and does not.
    for (const TModule& module : modules)
        if (address - module.Base < module.Size)
            return &module;
    return nullptr;
}

// "00401234 PdxSetup.exe + 1234"; an address outside every module stands alone.
std::string Located(const std::vector<TModule>& modules, uintptr_t address) {
    const TModule* module = ModuleOf(modules, address);
    return module ? Hex(address) + " " + module->Name + " + " + Hex(address - module->Base, 1) : Hex(address);
}

bool IsCode(uintptr_t address) {
    MEMORY_BASIC_INFORMATION info;
    if (!VirtualQuery(reinterpret_cast<const void*>(address), &info, sizeof info) || info.State != MEM_COMMIT)
        return false;
    // Plain PAGE_EXECUTE is left out because the caller reads the bytes, and touching a guard page
    // would raise an exception.
    return (info.Protect & (PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) &&
           !(info.Protect & PAGE_GUARD);
}

// The length of the indirect call (FF /2) at the bytes: the ModR/M byte, a SIB byte, a displacement.
int IndirectCallLength(const Byte* call) {
    // FF 15 with a 32-bit address has mod 0 and rm 5, so 2 + 4 = 6 bytes; FF 54 24 08 has mod 1
    // and rm 4, so 2 + 1 + 1 = 4.
    const int mod = call[1] >> 6;
    const int rm = call[1] & 7;
    int length = 2;
    if (mod != 3 && rm == 4) {
        ++length;
        if (mod == 0 && (call[2] & 7) == 5)
            length += 4;
    }
    if (mod == 1)
        length += 1;
    else if (mod == 2 || (mod == 0 && rm == 5))
        length += 4;
    return length;
}

// A value on the stack is a return address when it points into code just behind a call.
bool FollowsCall(uintptr_t address) {
    // The longest call tried is seven bytes, and its first and last byte may lie on different
    // pages with different protection.
    if (!IsCode(address - 7) || !IsCode(address - 1))
        return false;
    const Byte* code = reinterpret_cast<const Byte*>(address);
    // E8 is the direct call: one opcode byte and a four-byte offset.
    if (code[-5] == 0xE8)
        return true;
    // These are the lengths an indirect call can have; five does not occur. The computed length
    // must equal the one tried, or the FF byte belongs to something else.
    for (int length : {2, 3, 4, 6, 7}) {
        const Byte* call = code - length;
        if (call[0] == 0xFF && ((call[1] >> 3) & 7) == 2 && IndirectCallLength(call) == length)
            return true;
    }
    return false;
}

// The stack holds no frame chain this compiler keeps: every value that is a return address
// counts, which may list a stale one among them.
std::vector<uintptr_t> ReturnAddresses(const TFault& fault, const std::vector<TModule>& modules) {
    std::vector<uintptr_t> addresses;
    const auto* slot = static_cast<const uintptr_t*>(fault.StackTop);
    const auto* base = static_cast<const uintptr_t*>(fault.StackBase);
    // The module test comes first, so FollowsCall reads no code bytes for values outside the
    // loaded modules.
    for (; slot < base && int(addresses.size()) < MaxStackLines; ++slot)
        if (ModuleOf(modules, *slot) && FollowsCall(*slot))
            addresses.push_back(*slot);
    return addresses;
}

// The file version of the program's own version resource, read without the version DLL.
std::string ProgramVersion() {
    const HMODULE program = GetModuleHandleA(nullptr);
    const HRSRC resource = FindResourceA(program, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16)); // RT_VERSION
    const HGLOBAL loaded = resource ? LoadResource(program, resource) : nullptr;
    const auto* data = loaded ? static_cast<const Byte*>(LockResource(loaded)) : nullptr;
    const DWORD size = resource ? SizeofResource(program, resource) : 0;
    // The fixed block lies on a four-byte boundary behind a header and a key text, so the scan
    // moves in steps of four until the signature matches. A missing resource leaves data null and
    // ends in "none".
    for (DWORD at = 0; data && at + sizeof(VS_FIXEDFILEINFO) <= size; at += 4) {
        VS_FIXEDFILEINFO info;
        std::memcpy(&info, data + at, sizeof info);
        if (info.dwSignature == VS_FFI_SIGNATURE)
            return FileVersionInfo::DottedVersion(info.dwFileVersionMS, info.dwFileVersionLS);
    }
    return "none";
}

std::string SystemVersion() {
    OSVERSIONINFOEXA info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)))
        return "unknown";
    // The low word alone is the build number on Windows 9x, which keeps the version in the high
    // word.
    std::string text = (info.dwPlatformId == VER_PLATFORM_WIN32_NT ? "Windows NT " : "Windows ") +
                       std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) +
                       " build " + std::to_string(info.dwBuildNumber & 0xFFFF);
    if (info.szCSDVersion[0])
        text += std::string(" ") + info.szCSDVersion;
    return text;
}

std::string Now() {
    SYSTEMTIME time;
    GetLocalTime(&time);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", time.wYear, time.wMonth, time.wDay, time.wHour,
                  time.wMinute, time.wSecond);
    return text;
}

} // namespace

// ThreadId, MainThread and StackBase are not set here; Make uses all three, so the caller has to
// fill them in.
TFault StructuredFault(const _EXCEPTION_POINTERS& pointers) {
    const EXCEPTION_RECORD& record = *pointers.ExceptionRecord;
    TFault fault;
    fault.Address = record.ExceptionAddress;
    fault.StackTop = reinterpret_cast<const void*>(uintptr_t(pointers.ContextRecord->Esp));
    const std::string at = Hex(reinterpret_cast<uintptr_t>(record.ExceptionAddress));
    // A parameter the record does not carry counts as 0, which the access violation text shows as
    // a read of address 00000000.
    const auto information = [&record](DWORD index) {
        return index < record.NumberParameters ? record.ExceptionInformation[index] : 0;
    };
    switch (record.ExceptionCode) {
    case EXCEPTION_ACCESS_VIOLATION:
        fault.ClassName = "EAccessViolation";
        // Windows gives the kind of access first (0 read, 1 write, 8 execution) and the address
        // touched second.
        fault.Message = "Access violation at address " + at + ". " +
                        (information(0) == 1 ? "Write" : information(0) == 8 ? "Execution" : "Read") +
                        " of address " + Hex(information(1));
        break;
    case EXCEPTION_STACK_OVERFLOW:
        fault.ClassName = "EStackOverflow";
        fault.Message = "Stack overflow at address " + at;
        break;
    default:
        fault.ClassName = "EExternalException";
        fault.Message = "External exception " + Hex(record.ExceptionCode) + " at address " + at;
    }
    return fault;
}

std::string Make(const TFault& fault) {
    const std::vector<TModule> modules = LoadedModules();
    const uintptr_t address = reinterpret_cast<uintptr_t>(fault.Address);
    std::string report = FirstLineStart + Now() + "\r\n";
    report += "program           : " + ProgramPath() + "\r\n";
    report += "version           : " + ProgramVersion() + "\r\n";
    report += "exception class   : " + fault.ClassName + "\r\n";
    report += "exception message : " + fault.Message + "\r\n";
    report += "exception address : " + (address ? Located(modules, address) : std::string("unknown")) + "\r\n";
    report += "thread            : " + std::to_string(fault.ThreadId) + (fault.MainThread ? " (main thread)" : "") +
              "\r\n";
    report += "operating system  : " + SystemVersion() + "\r\n";
    report += "\r\ncall stack:\r\n";
    // The faulting instruction has no return address on the stack, so it gets its own line on top,
    // in addition to the MaxStackLines found by the scan. A zero address is left out.
    if (address)
        report += Located(modules, address) + "\r\n";
    for (uintptr_t returnAddress : ReturnAddresses(fault, modules))
        report += Located(modules, returnAddress) + "\r\n";
    report += "\r\nmodules:\r\n";
    for (const TModule& module : modules)
        report += Hex(module.Base) + " " + module.Path + "\r\n";
    return report;
}

} // namespace BugReport
