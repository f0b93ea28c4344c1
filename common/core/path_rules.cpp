/*
 * Applies path rules to text alone, without asking the file system; path_style chooses between the
 * Windows and POSIX rules. path_refusal explains why a path can't be used, and an empty answer
 * means it found no objection. folder_part and join_path take paths apart and put them together,
 * and resolved_in builds on join_path to place a relative path in a base folder. extended_form and
 * usual_form add and remove the Windows "\\?\" prefix.
 */
#include "common/core/path_rules.hpp"

#include <algorithm>

namespace suite {
namespace {

// Under the POSIX style a backslash is an ordinary character of a name.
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
        // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would count as
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || reserved.find(c) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Bytes outside a to z stay as they are, so UTF-8 sequences survive for the comparisons in
// device_named.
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
    // Shorter names leave here, which keeps the substr(3) below in range. "COM10" gets past this
    // test but has two characters after the port name, so it isn't a device.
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
    // The device test comes first, so "NUL." is reported as a device rather than for its final
    // dot.
    if (const std::string device = device_named(name); !device.empty()) {
        return "The name " + device + " is reserved by Windows for a device";
    }
    if (name.back() == '.' || name.back() == ' ') {
        return "A file or folder name can't end in a dot or a space";
    }
    return {};
}

constexpr std::string_view extended_prefix = "\\\\?\\";
constexpr std::string_view extended_share_prefix = "\\\\?\\UNC\\";
constexpr std::string_view device_prefix = "\\\\.\\";

bool starts_with(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// "\\server\share" of a share path, or empty.
std::string_view share_root(std::string_view path) {
    // A question mark or dot in third place belongs to an extended or device prefix, not to a
    // server name.
    if (path.size() < 3 || path[0] != '\\' || path[1] != '\\' || path[2] == '?' || path[2] == '.') {
        return {};
    }
    const std::size_t server_end = path.find('\\', 2);
    if (server_end == std::string_view::npos) {
        return path;
    }
    // "\\srv\data\a.dxf" gives "\\srv\data"; when no further backslash follows, the whole path is
    // the root.
    const std::size_t share_end = path.find('\\', server_end + 1);
    return path.substr(0, share_end);
}

// The drive ("C:") or share ("\\server\share") an absolute Windows path lies on, or empty.
std::string_view root_of(std::string_view path) {
    if (drive_length(path, path_style::windows) == 2) {
        return path.substr(0, 2);
    }
    return share_root(path);
}

bool same_drive_letter(char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
}

// With base "C:\work", "a.dxf" and "C:a.dxf" both become "C:\work\a.dxf", "\a.dxf" becomes
// "C:\a.dxf", and "D:a.dxf" stays as it is. The path must not be empty, because its first
// character is read; resolved_in returns before calling this for an empty one.
std::string windows_resolved_in(std::string_view path, std::string_view given_base) {
    // Without its extended prefix, the base shows its drive or share where drive_length and
    // root_of look for it.
    const std::string base = usual_form(given_base);
    const std::size_t drive = drive_length(path, path_style::windows);
    if (drive == 2) {
        const bool relative_to_drive =
            path.size() == 2 || !is_separator(path[2], path_style::windows);
        // The drive test on the base has to come before base[0] is read, since it also proves that
        // the base isn't empty.
        if (!relative_to_drive || drive_length(base, path_style::windows) != 2 ||
            !same_drive_letter(path[0], base[0])) {
            return std::string(path);
        }
        return path.size() == 2 ? base : join_path(base, path.substr(2), path_style::windows);
    }
    if (is_separator(path[0], path_style::windows)) {
        // One leading separator means the root of the base's drive or share; two begin a share or
        // prefixed path, which is already complete.
        const bool rooted_on_current_drive =
            path.size() == 1 || !is_separator(path[1], path_style::windows);
        return rooted_on_current_drive ? std::string(root_of(base)) + std::string(path)
                                       : std::string(path);
    }
    return join_path(base, path, path_style::windows);
}

} // namespace

std::string extended_form(std::string_view full_path) {
    // A path that already has a prefix is returned unchanged, so a second call adds nothing.
    if (starts_with(full_path, extended_prefix) || starts_with(full_path, device_prefix)) {
        return std::string(full_path);
    }
    // Windows does no slash conversion or relative lookup behind the prefix, so "C:a" and "C:/a"
    // don't receive it.
    if (drive_length(full_path, path_style::windows) == 2 && full_path.size() > 2 &&
        full_path[2] == '\\') {
        return std::string(extended_prefix) + std::string(full_path);
    }
    const std::string_view share = share_root(full_path);
    if (share.empty()) {
        return std::string(full_path);
    }
    // The two leading backslashes are replaced: "\\srv\data\a" becomes "\\?\UNC\srv\data\a".
    std::string extended = std::string(extended_share_prefix) + std::string(full_path.substr(2));
    // A path that ends at the share name gets a final backslash, so that it names the share's root
    // folder. "\\srv" alone has no share part and gets none.
    const bool bare_share = share.size() == full_path.size() && share.find('\\', 2) != share.npos;
    if (bare_share) {
        extended += '\\';
    }
    return extended;
}

std::string usual_form(std::string_view path) {
    if (starts_with(path, extended_share_prefix)) {
        return "\\\\" + std::string(path.substr(extended_share_prefix.size()));
    }
    // substr throws when its start lies beyond the end, so the start is limited for paths shorter
    // than the prefix.
    const std::string_view rest = path.substr(std::min(path.size(), extended_prefix.size()));
    // Anything but a drive after the prefix, such as a volume name, has no shorter form here and
    // keeps the prefix.
    if (starts_with(path, extended_prefix) && drive_length(rest, path_style::windows) == 2) {
        return std::string(rest);
    }
    return std::string(path);
}

std::string resolved_in(std::string_view path, std::string_view base, path_style style) {
    // An empty path stays empty instead of turning into the base folder, and path[0] can be read
    // below.
    if (path.empty()) {
        return {};
    }
    if (style == path_style::windows) {
        return windows_resolved_in(path, base);
    }
    return path[0] == '/' ? std::string(path) : join_path(base, path, style);
}

std::string path_refusal(std::string_view path, path_style style) {
    // Refused in both styles: system calls that take C strings would stop at the NUL and use a
    // shorter path.
    if (path.find('\0') != std::string_view::npos) {
        return invalid_character;
    }
    if (style == path_style::posix) {
        return {};
    }
    // The extended form "\\?\" may stand at the start; the drive prefix follows it.
    if (starts_with(path, extended_prefix)) {
        path.remove_prefix(extended_prefix.size());
    }
    // The prefix and the drive are cut off before the scan because their "?" and ":" are refused
    // anywhere else.
    path.remove_prefix(drive_length(path, style));
    if (has_reserved_character(path)) {
        return invalid_character;
    }
    std::size_t start = 0;
    // Equality is allowed so that a path ending in a separator yields one last empty name, which
    // name_refusal accepts. The first refused name from the left decides the answer.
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
    // "C:a.dxf" gives "C:" and "a.dxf" gives an empty folder.
    if (last == std::string_view::npos) {
        return std::string(path.substr(0, drive));
    }
    std::size_t end = last;
    // A run of separators is dropped as a whole: "C:\a\\b.dxf" gives "C:\a".
    while (end > 0 && is_separator(rest[end - 1], style)) {
        --end;
    }
    // Only separators before the file name: the root folder, written with its first separator.
    const std::size_t kept = end == 0 ? 1 : end;
    return std::string(path.substr(0, drive + kept));
}

std::string join_path(std::string_view folder, std::string_view name, path_style style) {
    std::string joined(folder);
    // A bare "C:" gets no separator, since "C:\a.dxf" would mean the drive's root while "C:a.dxf"
    // means its current folder. An empty folder also has drive length equal to its size, so it is
    // excluded explicitly.
    const bool bare_drive = !folder.empty() && drive_length(folder, style) == folder.size();
    if (!folder.empty() && !is_separator(folder.back(), style) && !bare_drive) {
        joined += style == path_style::windows ? '\\' : '/';
    }
    joined += name;
    return joined;
}

} // namespace suite
