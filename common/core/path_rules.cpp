#include "common/core/path_rules.hpp"

namespace suite {
namespace {

bool is_separator(char c, path_style style) {
    return c == '/' || (style == path_style::windows && c == '\\');
}

// "C:" at the start of a Windows path, or nothing.
std::size_t drive_length(std::string_view path, path_style style) {
    if (style != path_style::windows || path.size() < 2 || path[1] != ':') {
        return 0;
    }
    const char letter = path[0];
    const bool ascii_letter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return ascii_letter ? 2 : 0;
}

constexpr const char* invalid_character = "Invalid character in the path";

bool has_reserved_character(std::string_view path) {
    constexpr std::string_view reserved = "<>:\"|?*";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || reserved.find(c) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

std::string ascii_upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// The device a file or folder name opens on Windows, upper case, or empty. Windows looks at
// the name before its first dot, with spaces at its end ignored: "con.dxf", "Nul .txt".
std::string device_named(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') {
        base.remove_suffix(1);
    }
    const std::string upper = ascii_upper(base);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") {
        return upper;
    }
    const std::string_view port = std::string_view(upper).substr(0, 3);
    if (upper.size() < 4 || (port != "COM" && port != "LPT")) {
        return {};
    }
    // COM1 to COM9 and LPT1 to LPT9, and the superscript digits 1, 2 and 3 (UTF-8), which
    // Windows takes for the same ports.
    const std::string_view number = std::string_view(upper).substr(3);
    const bool digit = number.size() == 1 && number[0] >= '1' && number[0] <= '9';
    const bool superscript = number == "\xc2\xb9" || number == "\xc2\xb2" || number == "\xc2\xb3";
    return digit || superscript ? upper : std::string();
}

// Why Windows can't give a file or folder this name, or empty. "." and ".." are the folder
// itself and its parent; an empty name is what doubled or trailing separators leave.
std::string name_refusal(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return {};
    }
    if (const std::string device = device_named(name); !device.empty()) {
        return "The name " + device + " is reserved by Windows for a device";
    }
    if (name.back() == '.' || name.back() == ' ') {
        return "A file or folder name can't end in a dot or a space";
    }
    return {};
}

} // namespace

std::string path_refusal(std::string_view path, path_style style) {
    if (path.find('\0') != std::string_view::npos) {
        return invalid_character;
    }
    if (style == path_style::posix) {
        return {};
    }
    // The long form "\\?\" may stand at the start; the drive prefix follows it.
    constexpr std::string_view long_prefix = "\\\\?\\";
    if (path.substr(0, long_prefix.size()) == long_prefix) {
        path.remove_prefix(long_prefix.size());
    }
    path.remove_prefix(drive_length(path, style));
    if (has_reserved_character(path)) {
        return invalid_character;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !is_separator(path[end], style)) {
            ++end;
        }
        std::string refusal = name_refusal(path.substr(start, end - start));
        if (!refusal.empty()) {
            return refusal;
        }
        start = end + 1;
    }
    return {};
}

std::string folder_part(std::string_view path, path_style style) {
    const std::size_t drive = drive_length(path, style);
    const std::string_view rest = path.substr(drive);
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (is_separator(rest[i], style)) {
            last = i;
        }
    }
    if (last == std::string_view::npos) {
        return std::string(path.substr(0, drive));
    }
    std::size_t end = last;
    while (end > 0 && is_separator(rest[end - 1], style)) {
        --end;
    }
    // Only separators before the file name: the root folder, written with its first separator.
    const std::size_t kept = end == 0 ? 1 : end;
    return std::string(path.substr(0, drive + kept));
}

std::string join_path(std::string_view folder, std::string_view name, path_style style) {
    std::string joined(folder);
    const bool bare_drive = !folder.empty() && drive_length(folder, style) == folder.size();
    if (!folder.empty() && !is_separator(folder.back(), style) && !bare_drive) {
        joined += style == path_style::windows ? '\\' : '/';
    }
    joined += name;
    return joined;
}

} // namespace suite
