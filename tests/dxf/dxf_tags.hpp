// Splits the text of a DXF file into its (group code, value) pairs, for tests that look
// at single groups. Expects CR LF line ends; anything else shows up as a malformed code.
#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace dxf_test {

struct tag {
    int code = -1; // -1: the code line was not a number
    std::string value;
};

inline std::vector<std::string> lines_of(std::string_view file) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < file.size();) {
        const auto end = file.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(file.substr(start));
            break;
        }
        lines.emplace_back(file.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline std::vector<tag> tags_of(std::string_view file) {
    const auto lines = lines_of(file);
    std::vector<tag> tags;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        std::string_view code = lines[i];
        code.remove_prefix(std::min(code.find_first_not_of(' '), code.size()));
        tag t;
        const auto result = std::from_chars(code.data(), code.data() + code.size(), t.code);
        if (result.ec != std::errc{} || result.ptr != code.data() + code.size()) {
            t.code = -1;
        }
        t.value = lines[i + 1];
        tags.push_back(std::move(t));
    }
    return tags;
}

// The values of every `code` group that follows a `0 type` group, in file order.
inline std::vector<std::string> values_in(const std::vector<tag>& tags, std::string_view type,
                                          int code) {
    std::vector<std::string> values;
    bool inside = false;
    for (const auto& t : tags) {
        if (t.code == 0) {
            inside = t.value == type;
        } else if (inside && t.code == code) {
            values.push_back(t.value);
        }
    }
    return values;
}

} // namespace dxf_test
