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

} // namespace

bool is_nameable_path(std::string_view path, path_style style) {
    if (path.find('\0') != std::string_view::npos) {
        return false;
    }
    if (style == path_style::posix) {
        return true;
    }
    // The long form "\\?\" may stand at the start; the drive prefix follows it.
    constexpr std::string_view long_prefix = "\\\\?\\";
    if (path.substr(0, long_prefix.size()) == long_prefix) {
        path.remove_prefix(long_prefix.size());
    }
    path.remove_prefix(drive_length(path, style));
    constexpr std::string_view reserved = "<>:\"|?*";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || reserved.find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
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
