#include "tests/support/default_path_limit.hpp"

#include <cwchar>
#include <string_view>

namespace test_support {
namespace {

HMODULE system_module(const wchar_t* name) {
    return GetModuleHandleW(name);
}

// The real function, from kernel32 (which forwards many calls to kernelbase).
template <class function> function real(const char* name) {
    return reinterpret_cast<function>(
        reinterpret_cast<void*>(GetProcAddress(system_module(L"kernel32.dll"), name)));
}

// Whether a default Windows refuses `name`: not in the extended form, and 260 characters or
// more once made full (a relative name is measured with the current folder in front).
bool too_long(const wchar_t* name) {
    // A null name is let through because some arguments are optional, such as the backup name of
    // ReplaceFileW; the real call then judges it.
    if (name == nullptr || std::wstring_view(name).substr(0, 4) == L"\\\\?\\") {
        return false;
    }
    // With no buffer the call returns the size it needs. A full name of 259 characters gives 260,
    // so length is 259 and it passes; one of 260 gives 261 and is refused. On failure it returns
    // 0, and the name's own length is used.
    const DWORD full = GetFullPathNameW(name, 0, nullptr, nullptr); // with the NUL
    const std::size_t length = full > 0 ? full - 1 : std::wcslen(name);
    return length >= MAX_PATH;
}

// Each caller passes the failure value of its own function, since these differ:
// INVALID_HANDLE_VALUE, INVALID_FILE_ATTRIBUTES or FALSE.
template <class result> result refuse(result failed) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return failed;
}

HANDLE WINAPI limited_CreateFileW(LPCWSTR name, DWORD access, DWORD share,
                                  LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                  HANDLE model) {
    if (too_long(name)) {
        return refuse(INVALID_HANDLE_VALUE);
    }
    // Looked up once, at the first call that isn't refused, and kept for later ones.
    static const auto call = real<decltype(&CreateFileW)>("CreateFileW");
    return call(name, access, share, security, disposition, flags, model);
}

DWORD WINAPI limited_GetFileAttributesW(LPCWSTR name) {
    if (too_long(name)) {
        return refuse(INVALID_FILE_ATTRIBUTES);
    }
    static const auto call = real<decltype(&GetFileAttributesW)>("GetFileAttributesW");
    return call(name);
}

BOOL WINAPI limited_GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
    if (too_long(name)) {
        return refuse(FALSE);
    }
    static const auto call = real<decltype(&GetFileAttributesExW)>("GetFileAttributesExW");
    return call(name, level, info);
}

BOOL WINAPI limited_SetFileAttributesW(LPCWSTR name, DWORD attributes) {
    if (too_long(name)) {
        return refuse(FALSE);
    }
    static const auto call = real<decltype(&SetFileAttributesW)>("SetFileAttributesW");
    return call(name, attributes);
}

BOOL WINAPI limited_MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (too_long(from) || too_long(to)) {
        return refuse(FALSE);
    }
    static const auto call = real<decltype(&MoveFileExW)>("MoveFileExW");
    return call(from, to, flags);
}

BOOL WINAPI limited_ReplaceFileW(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                                 LPVOID exclude, LPVOID reserved) {
    if (too_long(replaced) || too_long(replacement) || too_long(backup)) {
        return refuse(FALSE);
    }
    static const auto call = real<decltype(&ReplaceFileW)>("ReplaceFileW");
    return call(replaced, replacement, backup, flags, exclude, reserved);
}

BOOL WINAPI limited_DeleteFileW(LPCWSTR name) {
    if (too_long(name)) {
        return refuse(FALSE);
    }
    static const auto call = real<decltype(&DeleteFileW)>("DeleteFileW");
    return call(name);
}

// The wildcard counts towards the length: a folder of 258 characters followed by \* makes 260 and
// is refused.
HANDLE WINAPI limited_FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW found) {
    if (too_long(pattern)) {
        return refuse(INVALID_HANDLE_VALUE);
    }
    static const auto call = real<decltype(&FindFirstFileW)>("FindFirstFileW");
    return call(pattern, found);
}

BOOL WINAPI limited_CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES security) {
    if (too_long(name)) {
        return refuse(FALSE);
    }
    static const auto call = real<decltype(&CreateDirectoryW)>("CreateDirectoryW");
    return call(name, security);
}

BOOL WINAPI limited_RemoveDirectoryW(LPCWSTR name) {
    if (too_long(name)) {
        return refuse(FALSE);
    }
    static const auto call = real<decltype(&RemoveDirectoryW)>("RemoveDirectoryW");
    return call(name);
}

struct replacement {
    const char* name;
    void* limited;
};

const replacement replacements[] = {
    {"CreateFileW", reinterpret_cast<void*>(&limited_CreateFileW)},
    {"GetFileAttributesW", reinterpret_cast<void*>(&limited_GetFileAttributesW)},
    {"GetFileAttributesExW", reinterpret_cast<void*>(&limited_GetFileAttributesExW)},
    {"SetFileAttributesW", reinterpret_cast<void*>(&limited_SetFileAttributesW)},
    {"MoveFileExW", reinterpret_cast<void*>(&limited_MoveFileExW)},
    {"ReplaceFileW", reinterpret_cast<void*>(&limited_ReplaceFileW)},
    {"DeleteFileW", reinterpret_cast<void*>(&limited_DeleteFileW)},
    {"FindFirstFileW", reinterpret_cast<void*>(&limited_FindFirstFileW)},
    {"CreateDirectoryW", reinterpret_cast<void*>(&limited_CreateDirectoryW)},
    {"RemoveDirectoryW", reinterpret_cast<void*>(&limited_RemoveDirectoryW)},
};

// The limited stand-in for an import table entry that holds `address`, or nullptr. A module
// may import a call from kernel32 or straight from kernelbase: both addresses count.
void* limited_for(const void* address) {
    // Matches by address, so the module's table of imported names needn't be read.
    for (const replacement& r : replacements) {
        for (const wchar_t* dll : {L"kernel32.dll", L"kernelbase.dll"}) {
            const HMODULE module = system_module(dll);
            if (module != nullptr &&
                reinterpret_cast<void*>(GetProcAddress(module, r.name)) == address) {
                return r.limited;
            }
        }
    }
    return nullptr;
}

void write_entry(void** entry, void* value) {
    DWORD old_protection = 0;
    // Import entries usually lie in read-only pages once the module is loaded, so writing without
    // this would fault.
    VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &old_protection);
    *entry = value;
    // The last argument can't be null or the call fails, so the same variable takes the value
    // nobody needs.
    VirtualProtect(entry, sizeof *entry, old_protection, &old_protection);
}

} // namespace

// An HMODULE is the address where the image is mapped, so the offsets in its headers are added to
// it directly.
default_path_limit::default_path_limit(const std::vector<HMODULE>& modules) {
    for (const HMODULE module : modules) {
        auto* base = reinterpret_cast<BYTE*>(module);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports =
            nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (imports.VirtualAddress == 0) {
            continue;
        }
        for (auto* descriptor =
                 reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             descriptor->Name != 0; ++descriptor) {
            // FirstThunk leads to the addresses the loader filled in, ending with a zero entry.
            for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
                 thunk->u1.Function != 0; ++thunk) {
                auto** entry = reinterpret_cast<void**>(&thunk->u1.Function);
                if (void* limited = limited_for(*entry)) {
                    slots_.push_back({entry, *entry});
                    write_entry(entry, limited);
                }
            }
        }
    }
}

// The saved entries point into the modules' own images, so those modules must stay loaded until
// this has run.
default_path_limit::~default_path_limit() {
    for (const slot& s : slots_) {
        write_entry(s.entry, s.original);
    }
}

} // namespace test_support
