/*
 * Runs a reader on a file and returns its status and output. On Linux that is one shell command.
 * On Windows, run_reader turns the path into a Unix name, reads the service's port from a file,
 * connects over loopback, sends one request line and collects the answer until the connection
 * ends. A step that fails returns early, with the status still -1 and the output saying what
 * failed.
 */
#include "tests/support/linux_readers.hpp"

#ifdef _WIN32
// winsock2.h before windows.h, which would otherwise bring the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "common/platform/wide_text.hpp"

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#endif

namespace test_support {

#ifndef _WIN32

// The readers' command lines are those of the service's table.
command_result run_reader(const std::string& reader, const std::string& path) {
    return run_command(std::string("/usr/bin/python3 '") + LINUX_READERS_SCRIPT + "' run '" +
                       reader + "' '" + path + "'");
}

#else

namespace {

using suite::platform::wide;

// Wine's own exports translate between its drive letters and the Unix file system; they
// exist only under wine, which is where these tests run.
template <typename function> function wine_export(const char* name) {
    // Null when the export doesn't exist, which both callers check before they use it.
    return reinterpret_cast<function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

// Wine allocates the names it returns on the process heap, so they must go back through HeapFree,
// not delete or free.
struct heap_deleter {
    void operator()(void* p) const { HeapFree(GetProcessHeap(), 0, p); }
};

bool unix_name(const std::string& path, std::string& unix_path) {
    using to_unix = char*(CDECL*)(const WCHAR*);
    const auto convert = wine_export<to_unix>("wine_get_unix_file_name");
    if (convert == nullptr) {
        return false;
    }
    const std::unique_ptr<char, heap_deleter> name(convert(wide(path).c_str()));
    if (!name) {
        return false;
    }
    unix_path = name.get();
    return true;
}

// The port file lies at a Unix path, so it needs a DOS name before this process can open it. False
// also when the file is absent or doesn't start with a number.
bool service_port(int& port) {
    using to_dos = WCHAR*(CDECL*)(const char*);
    const auto convert = wine_export<to_dos>("wine_get_dos_file_name");
    if (convert == nullptr) {
        return false;
    }
    const std::unique_ptr<WCHAR, heap_deleter> name(convert(LINUX_READERS_STATE "/port"));
    if (!name) {
        return false;
    }
    std::ifstream in(name.get());
    return static_cast<bool>(in >> port);
}

// Closes the socket on every return path of run_reader.
struct socket_closer {
    SOCKET s;
    ~socket_closer() { closesocket(s); }
};

} // namespace

command_result run_reader(const std::string& reader, const std::string& path) {
    command_result result;
    std::string unix_path;
    int port = 0;
    if (!unix_name(path, unix_path)) {
        result.output = "no Unix name for " + path + " (not running under wine?)";
        return result;
    }
    if (!service_port(port)) {
        result.output = "the reader service is not running (CTest fixture linux_readers)";
        return result;
    }
    // A static, so Winsock is started once per process and later calls reuse the first result,
    // failure included.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) {
        result.output = "WSAStartup failed";
        return result;
    }
    const socket_closer connection{socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connection.s == INVALID_SOCKET ||
        connect(connection.s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        result.output = "cannot reach the reader service";
        return result;
    }
    // One line with a tab between the fields, such as "ogrinfo", a tab, then "/tmp/a.dxf".
    const std::string request = reader + "\t" + unix_path + "\n";
    if (send(connection.s, request.data(), static_cast<int>(request.size()), 0) !=
        static_cast<int>(request.size())) {
        result.output = "cannot send to the reader service";
        return result;
    }
    std::string answer;
    std::array<char, 4096> buffer{};
    // The answer may arrive in pieces of any size; recv gives 0 when the service closes the
    // connection, and a negative value on an error also ends the loop.
    for (int n; (n = recv(connection.s, buffer.data(), static_cast<int>(buffer.size()), 0)) > 0;) {
        answer.append(buffer.data(), static_cast<std::size_t>(n));
    }
    // The first line is the exit status and the rest is the output: "0\nversion AC1009\n" gives 0
    // and "version AC1009\n".
    const auto end_of_status = answer.find('\n');
    if (end_of_status == std::string::npos) {
        result.output = "no answer from the reader service";
        return result;
    }
    result.status = std::atoi(answer.substr(0, end_of_status).c_str());
    result.output = answer.substr(end_of_status + 1);
    return result;
}

#endif

} // namespace test_support
