// The save layer's algorithms, written once over the OS layer (os.hpp); every message of the
// layer is made here.
#include "common/files/files.hpp"

#include "common/core/failures.hpp"
#include "common/core/path_rules.hpp"
#include "common/files/os.hpp"

#include <random>
#include <utility>

namespace suite::files {
namespace {

// Temporary files are named ".sheet-tools-<12 letters or digits>.partial", a name nothing but
// this layer makes, so that one a crash has left behind can be told from the user's files.
constexpr std::string_view temporary_prefix = ".sheet-tools-";
constexpr std::string_view temporary_suffix = ".partial";
constexpr std::size_t temporary_random_length = 12;
// A temporary file untouched this long belongs to no save still running.
constexpr double stale_after_seconds = 60 * 60;

// A folder that can't be synced after its new entry leaves that entry at risk from a power loss.
constexpr std::string_view file_not_safe_yet =
    " (the new bytes are in place but not yet safe on disk)";
constexpr std::string_view line_not_safe_yet = " (the line is in the log but not yet safe on disk)";
// An in-place write whose old bytes could not be put back.
constexpr std::string_view now_incomplete = " (written in place; the file is now incomplete)";

[[noreturn]] void fail(const std::string& description, const std::string& path) {
    throw file_error(description + ": '" + path + "'");
}

[[noreturn]] void fail_unsynced(os::error code, std::string_view note, const std::string& path);

std::string describe(os::error code) {
    if (code == os::wrong_type) {
        return "Not a regular file";
    }
    if (code == os::link_not_followed) {
        return "A link that another user made in a shared folder is not followed";
    }
    if (code == os::read_only) {
        return "The file is read-only";
    }
    return os::error_text(code);
}

// Where the link at `path` leads, or the refusal to follow it.
std::string followed(const std::string& path) {
    const os::result<std::string> resolved = os::resolve_link(path);
    if (resolved.code != 0) {
        fail(describe(resolved.code), path);
    }
    return resolved.value;
}

// Refuses an existing target that is not a regular file, before anything is opened; what the
// target is, links followed.
os::file_facts usable_target(const std::string& target, const std::string& shown) {
    const os::result<os::file_facts> examined = os::examine(target);
    if (examined.code != 0) {
        fail(describe(examined.code), shown);
    }
    const os::file_facts& facts = examined.value;
    if (facts.exists && facts.folder) {
        fail("Is a folder", shown);
    }
    if (facts.exists && !facts.regular) {
        fail(describe(os::wrong_type), shown);
    }
    return facts;
}

void check_nameable(const std::string& path) {
    if (const std::string refusal = path_refusal(path); !refusal.empty()) {
        fail(refusal, path);
    }
}

std::string temporary_name() {
    static std::mt19937 generator{std::random_device{}()};
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
    std::string name(temporary_prefix);
    for (std::size_t i = 0; i < temporary_random_length; ++i) {
        name += alphabet[pick(generator)];
    }
    return name += temporary_suffix;
}

bool is_temporary_name(std::string_view name) {
    const std::size_t length =
        temporary_prefix.size() + temporary_random_length + temporary_suffix.size();
    return name.size() == length && name.substr(0, temporary_prefix.size()) == temporary_prefix &&
           name.substr(length - temporary_suffix.size()) == temporary_suffix;
}

// Removes what crashed saves into `folder` have left behind.
void remove_stale_temporaries(const std::string& folder) {
    for (const std::string& name : os::list_folder(folder)) {
        const std::string path = join_path(folder, name);
        if (is_temporary_name(name) && os::age_seconds(path) > stale_after_seconds) {
            os::remove(path);
        }
    }
}

// The new content in a file of its own beside the target, complete and synced, still without
// a name where the platform allows that.
struct temporary_file {
    os::file_handle file;
    std::string folder;
    std::string path; // empty while the file has no name
};

// Calls `make` with fresh temporary names in `folder` until one is not taken (or a hundred
// were), and gives back the last name with make's result.
template <class make_type>
std::pair<std::string, os::error> fresh_name(const std::string& folder, make_type make) {
    for (int attempt = 0;; ++attempt) {
        std::string path = join_path(folder, temporary_name());
        const os::error code = make(path);
        if (!os::is_taken(code) || attempt == 100) {
            return {std::move(path), code};
        }
    }
}

// Opens the temporary file; a failure is the platform's code, for the caller to judge.
os::result<temporary_file> open_temporary(const std::string& folder) {
    os::result<os::file_handle> unnamed = os::create_unnamed(folder);
    if (unnamed.code == 0) {
        return {{std::move(unnamed.value), folder, {}}, 0};
    }
    if (unnamed.code != os::no_unnamed_files) {
        return {{}, unnamed.code};
    }
    os::file_handle file;
    auto [path, code] = fresh_name(folder, [&](const std::string& candidate) {
        os::result<os::file_handle> named = os::create_new(candidate);
        file = std::move(named.value);
        return named.code;
    });
    return {{std::move(file), folder, std::move(path)}, code};
}

// Gives an unnamed temporary file a name, so that it can be renamed over the target.
os::error name_temporary(temporary_file& temporary) {
    if (!temporary.path.empty()) {
        return 0;
    }
    auto [path, code] = fresh_name(temporary.folder, [&](const std::string& candidate) {
        return os::name_unnamed(temporary.file, candidate);
    });
    if (code == 0) {
        temporary.path = std::move(path);
    }
    return code;
}

// Removes a temporary file that won't be used; whether it is gone.
bool discard(temporary_file& temporary) {
    temporary.file.close();
    return temporary.path.empty() || os::remove(temporary.path) == 0;
}

// Writes, syncs and renames the temporary file over the target; false, with the temporary
// file gone, when the folder refuses the rename over an existing target (a sticky folder and
// someone else's file), which the caller then writes in place. Throws on any other failure,
// with the temporary file gone (or the box saying it could not be removed).
bool commit_temporary(temporary_file temporary, const std::string& target, std::string_view bytes,
                      bool replaces, const std::string& shown) {
    os::error code = os::write_at(temporary.file, 0, bytes);
    if (code == 0) {
        code = os::sync(temporary.file);
    }
    if (code == 0) {
        code = name_temporary(temporary);
    }
    // The bytes are durable once synced: what the close says no longer matters.
    temporary.file.close();
    if (code == 0) {
        code = os::rename_over(temporary.path, target);
        if (code != 0 && replaces && os::is_refused_entry(code) && discard(temporary)) {
            return false;
        }
    }
    if (code != 0) {
        // A replace that failed after the old file was gone (Windows' ReplaceFileW can end
        // so) leaves the new bytes in the temporary file, the only copy left.
        if (replaces && !temporary.path.empty() && !os::examine(target).value.exists) {
            fail(describe(code) + " (the old file is gone; the new bytes are in '" +
                     temporary.path + "')",
                 shown);
        }
        const bool left = !discard(temporary);
        fail(describe(code) +
                 (left ? " (and the temporary file beside it could not be removed)" : ""),
             shown);
    }
    if (const os::error synced = os::sync_folder(temporary.folder)) {
        fail_unsynced(synced, file_not_safe_yet, shown);
    }
    return true;
}

// The file's old bytes put back after a failed overwrite; whether that worked.
bool restore(const os::file_handle& file, const std::string& old_bytes) {
    return os::write_at(file, 0, old_bytes) == 0 && os::set_size(file, old_bytes.size()) == 0 &&
           os::sync(file) == 0;
}

// The existing file written in place; see replace in files.hpp. All old bytes are read
// first, so that a failure at any later step can put every one of them back.
void write_in_place(const std::string& target, std::string_view bytes, const std::string& shown) {
    os::result<os::file_handle> opened = os::open_existing(target, true);
    const bool can_restore = opened.code == 0;
    if (opened.code != 0 && !os::is_missing(opened.code) && opened.code != os::wrong_type) {
        opened = os::open_existing(target, false);
    }
    if (opened.code != 0) {
        fail(describe(opened.code), shown);
    }
    const os::file_handle& file = opened.value;
    // The same lock as the log's: two saves in place at once would interleave their bytes.
    os::error code = os::lock_exclusive(file);
    if (code != 0) {
        fail(describe(code), shown);
    }
    const os::result<std::uint64_t> old_size = os::end_offset(file);
    std::string old_bytes(can_restore ? old_size.value : 0, '\0');
    code = old_size.code;
    if (code == 0 && can_restore) {
        code = os::read_at(file, 0, old_bytes);
    }
    if (code != 0) {
        fail(describe(code), shown);
    }
    // 1. Grow to the new length first; this is where space runs out, and it can be undone.
    if (bytes.size() > old_size.value) {
        code = os::write_at(file, old_size.value, bytes.substr(old_size.value));
        if (code == 0) {
            code = os::sync(file);
        }
        if (code != 0) {
            const bool cut = os::set_size(file, old_size.value) == 0 && os::sync(file) == 0;
            fail(describe(code) + std::string(cut ? "" : now_incomplete), shown);
        }
    }
    // 2. Overwrite, cut to the new length, sync.
    code = os::write_at(file, 0, bytes);
    if (code == 0) {
        code = os::set_size(file, bytes.size());
    }
    if (code == 0) {
        code = os::sync(file);
    }
    if (code != 0) {
        const bool restored = can_restore && restore(file, old_bytes);
        fail(describe(code) + std::string(restored ? "" : now_incomplete), shown);
    }
}

[[noreturn]] void fail_unsynced(os::error code, std::string_view note, const std::string& path) {
    throw not_yet_safe(describe(code) + std::string(note) + ": '" + path + "'");
}

// The offset just past the log's last line end (0 when it has none), reading back from its
// end; the log is `size` bytes long.
os::result<std::uint64_t> last_line_end(const os::file_handle& log, std::uint64_t size) {
    constexpr std::uint64_t chunk = 64 * 1024;
    std::uint64_t end = size;
    while (end > 0) {
        const std::uint64_t begin = end > chunk ? end - chunk : 0;
        std::string bytes(end - begin, '\0');
        if (const os::error code = os::read_at(log, begin, bytes)) {
            return {0, code};
        }
        if (const std::size_t at = bytes.rfind('\n'); at != std::string::npos) {
            return {begin + at + 1, 0};
        }
        end = begin;
    }
    return {0, 0};
}

// A log whose last line a crash broke off is cut back to the line end before it: a log that
// does not end in a line end holds the start of a line, and one whose last line holds NUL
// bytes (log lines are text) lost pages of it that the file's size already covered. That
// line was never reported saved; cutting it off makes the next line one of its own. Where
// the log can't be cut (an append-only file), a line end is put in front of the new line
// instead. A log this process may not read is taken as it is. Gives the log's end after
// that, where the line begins.
std::uint64_t make_whole(const os::file_handle& log, std::uint64_t size, bool readable,
                         std::string& line) {
    if (size == 0 || !readable) {
        return size;
    }
    const os::result<std::uint64_t> whole = last_line_end(log, size);
    if (whole.code != 0) {
        return size;
    }
    std::uint64_t keep = whole.value;
    if (keep == size) {
        const os::result<std::uint64_t> previous = last_line_end(log, size - 1);
        std::string last(size - previous.value, '\0');
        if (previous.code != 0 || os::read_at(log, previous.value, last) != 0 ||
            last.find('\0') == std::string::npos) {
            return size;
        }
        keep = previous.value;
    }
    if (os::set_size(log, keep) == 0) {
        return keep;
    }
    if (whole.value != size) {
        const bool crlf = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0;
        line.insert(0, crlf ? "\r\n" : "\n");
    }
    return size;
}

} // namespace

void replace(const std::string& path, std::string_view bytes) {
    check_nameable(path);
    const std::string target = followed(path);
    const os::file_facts facts = usable_target(target, path);
    if (facts.exists && facts.denied != 0) {
        fail(describe(facts.denied), path);
    }
    // A rename would leave the file's other names with the old bytes.
    if (facts.exists && facts.links > 1) {
        write_in_place(target, bytes, path);
        return;
    }
    const std::string folder = folder_part(target);
    remove_stale_temporaries(folder);

    os::result<temporary_file> temporary = open_temporary(folder);
    if (temporary.code != 0) {
        if (facts.exists && os::is_refused_entry(temporary.code)) {
            write_in_place(target, bytes, path);
            return;
        }
        fail(describe(temporary.code), path);
    }
    if (facts.exists) {
        // A new file that can't be given the old one's owner, group and mode would take the
        // file away from its owner (a colleague's save in a group folder).
        const os::result<bool> kept = os::copy_metadata(temporary.value.file, target);
        if (kept.code != 0) {
            const bool left = !discard(temporary.value);
            fail(describe(kept.code) +
                     (left ? " (and the temporary file beside it could not be removed)" : ""),
                 path);
        }
        if (!kept.value) {
            discard(temporary.value); // one left behind is removed by a later save, once stale
            write_in_place(target, bytes, path);
            return;
        }
    }
    if (!commit_temporary(std::move(temporary.value), target, bytes, facts.exists, path)) {
        write_in_place(target, bytes, path);
    }
}

// Under the lock no other save appends, so the log's end before the write is where this line
// begins, and cutting back to it removes this line and nothing else.
void append_line(const std::string& path, std::string_view given_line) {
    check_nameable(path);
    const std::string target = followed(path);
    const os::file_facts facts = usable_target(target, path);
    os::result<os::file_handle> opened = os::open_for_appending(path, true);
    const bool readable = opened.code == 0;
    if (os::is_refused_entry(opened.code)) { // a log this user may write but not read
        opened = os::open_for_appending(path, false);
    }
    if (opened.code != 0) {
        fail(describe(opened.code), path);
    }
    const os::file_handle& log = opened.value;
    os::error code = os::lock_exclusive(log);
    const os::result<std::uint64_t> end = os::end_offset(log);
    if (code == 0) {
        code = end.code;
    }
    if (code != 0) {
        fail(describe(code), path);
    }
    std::string line(given_line);
    const std::uint64_t start = make_whole(log, end.value, readable, line);
    code = os::write_at(log, start, line);
    if (code == 0) {
        code = os::sync(log);
    }
    if (code != 0) {
        // Only bytes of the line that are really there need cutting off again.
        const os::result<std::uint64_t> reached = os::end_offset(log);
        const bool nothing_written = reached.code == 0 && reached.value <= start;
        const bool cut = nothing_written || (os::set_size(log, start) == 0 && os::sync(log) == 0);
        fail(describe(code) +
                 (cut ? "" : " (and the incomplete line could not be removed from the log)"),
             path);
    }
    opened.value.close(); // the line is durable; the close can't take that back
    if (!facts.exists) {
        // The new entry is in the folder of the file the path leads to.
        if (const os::error synced = os::sync_folder(folder_part(target))) {
            fail_unsynced(synced, line_not_safe_yet, path);
        }
    }
}

bool exists(const std::string& path) {
    if (!path_refusal(path).empty()) {
        return false;
    }
    const os::result<os::file_facts> examined = os::examine(path);
    return examined.code == 0 && examined.value.exists;
}

void output_set::replace(const std::string& path, std::string_view bytes) {
    try {
        files::replace(path, bytes);
    } catch (const not_yet_safe& unsynced) {
        if (!unsynced_) {
            unsynced_ = unsynced;
        }
    }
}

void output_set::finish() {
    if (unsynced_) {
        throw *unsynced_;
    }
}

} // namespace suite::files
