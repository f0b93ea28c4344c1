// Replacing a file whole: the algorithm over the OS layer (os.hpp).
#include "common/files/files.hpp"

#include "common/files/os.hpp"

#include <algorithm>
#include <random>

namespace suite {
namespace {

using namespace platform;

// A short random name part for temporary files.
std::string random_suffix() {
    static std::mt19937 generator{std::random_device{}()};
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<int> pick(0, sizeof alphabet - 2);
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += alphabet[pick(generator)];
    }
    return suffix;
}

// The existing file written in place; see replace_file.
void write_in_place(const std::string& target, std::string_view bytes, const std::string& shown) {
    handle file = no_handle;
    file_guard guard(file);
    bool can_read_back = true;
    error_code code = open_existing(target, true, file);
    if (code != 0 && !is_missing(code)) {
        can_read_back = false;
        code = open_existing(target, false, file);
    }
    if (code != 0) {
        fail(error_text(code), shown);
    }
    file_facts facts;
    if (const error_code examined = examine(target, facts)) {
        fail(error_text(examined), shown);
    }
    const std::uint64_t old_size = facts.size;
    const std::uint64_t new_size = bytes.size();

    // 1. Grow to the new length first; this is where space runs out, and it can be undone.
    if (new_size > old_size) {
        code = write_at(file, old_size, bytes.substr(old_size));
        if (code == 0) {
            code = sync(file);
        }
        if (code != 0) {
            set_size(file, old_size);
            sync(file);
            fail(error_text(code), shown);
        }
    }
    // 2. Overwrite the old bytes, keeping them in memory to write back should this fail.
    const std::size_t overlap = static_cast<std::size_t>(std::min(old_size, new_size));
    std::string old_bytes(overlap, '\0');
    if (can_read_back && read_at(file, 0, old_bytes) != 0) {
        can_read_back = false;
    }
    code = write_at(file, 0, bytes.substr(0, overlap));
    if (code == 0 && new_size < old_size) {
        code = set_size(file, new_size);
    }
    if (code == 0) {
        code = sync(file);
    }
    if (code != 0) {
        const bool restored = can_read_back && write_at(file, 0, old_bytes) == 0 &&
                              set_size(file, old_size) == 0 && sync(file) == 0;
        fail(restored ? error_text(code)
                      : error_text(code) + " (written in place; the file is now incomplete)",
             shown);
    }
    if (const error_code closed = close_file(file)) {
        fail(error_text(closed), shown);
    }
}

} // namespace

void files::replace(const std::string& path, std::string_view bytes) {
    check_nameable(path);
    const std::string target = resolve_link(path);
    const file_facts facts = usable_target(target, path);
    if (facts.exists && facts.denied != 0) {
        fail(error_text(facts.denied), path);
    }

    // The temporary file, beside the target so that the rename stays on one file system.
    handle file = no_handle;
    std::string temporary;
    error_code code = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + "." + random_suffix() + ".tmp";
        code = create_new(temporary, facts, file);
        if (!is_taken(code)) {
            break;
        }
    }
    if (code != 0) {
        if (facts.exists && is_refused_entry(code)) {
            write_in_place(target, bytes, path);
            return;
        }
        fail(error_text(code), path);
    }
    code = write_at(file, 0, bytes);
    if (code == 0) {
        code = sync(file);
    }
    const error_code closed = close_file(file);
    if (code == 0) {
        code = closed;
    }
    if (code == 0) {
        code = rename_over(temporary, target);
    }
    if (code != 0) {
        remove_file(temporary);
        fail(error_text(code), path);
    }
    sync_folder(folder_part(target));
}

} // namespace suite
