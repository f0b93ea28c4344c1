// The save layer's algorithms, written once over the OS layer (os.hpp); every message of the
// layer is made here.
#include "common/files/files.hpp"

#include "common/core/failures.hpp"
#include "common/core/line_end.hpp"
#include "common/core/path_rules.hpp"
#include "common/files/os.hpp"

#include <algorithm>
#include <random>
#include <utility>

namespace suite::files {
namespace {

// Temporary files are named ".sheet-tools-<12 letters or digits>.partial", a name nothing but
// this layer makes, so that one a crash has left behind can be told from the user's files.
// The 12 are the writer's: 5 for this boot of this machine (and its process namespace), 5 for
// the process, 2 at random.
constexpr std::string_view temporary_prefix = ".sheet-tools-";
constexpr std::string_view temporary_suffix = ".partial";
constexpr std::size_t temporary_random_length = 12;
constexpr std::size_t boot_length = 5;
constexpr std::size_t process_length = 5;
// An old file moved aside while its replacement takes its name: "<its name>.sheet-tools-<12>.old".
constexpr std::string_view aside_suffix = ".old";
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

constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::uint64_t radix = sizeof alphabet - 1;

// `value` in `length` letters and digits; all 'z' when it is too large for them.
std::string encoded(std::uint64_t value, std::size_t length) {
    std::string text(length, 'z');
    for (std::size_t i = length; i > 0; --i, value /= radix) {
        text[i - 1] = alphabet[value % radix];
    }
    return value == 0 ? text : std::string(length, 'z');
}

// What names this process as a writer: its boot and its process id.
const std::string& writer_tag() {
    static const std::string tag = [] {
        std::uint64_t boots = 1; // the values boot_length letters can write, less all 'z'
        for (std::size_t i = 0; i < boot_length; ++i) {
            boots *= radix;
        }
        const std::uint64_t boot = os::boot_identity();
        return (boot == 0 ? std::string(boot_length, 'z')
                          : encoded(boot % (boots - 1), boot_length)) +
               encoded(os::process_id(), process_length);
    }();
    return tag;
}

std::string temporary_name() {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, radix - 1);
    std::string name = std::string(temporary_prefix) + writer_tag();
    while (name.size() < temporary_prefix.size() + temporary_random_length) {
        name += alphabet[pick(generator)];
    }
    return name += temporary_suffix;
}

// The writer's part of a temporary name ending `name`, or empty when it is not one.
std::string_view writer_part(std::string_view name, std::string_view suffix) {
    const std::size_t length = temporary_prefix.size() + temporary_random_length + suffix.size();
    if (name.size() < length || name.substr(name.size() - suffix.size()) != suffix) {
        return {};
    }
    const std::string_view tail = name.substr(name.size() - length);
    if (tail.substr(0, temporary_prefix.size()) != temporary_prefix) {
        return {};
    }
    return tail.substr(temporary_prefix.size(), boot_length + process_length);
}

// Whether the writer named by `tag` is known to be gone: it ran on this boot of this machine,
// and in this process namespace (a writer on another machine, a network share's other
// client, has another boot), and its process has ended.
bool writer_gone(std::string_view tag) {
    const std::string& self = writer_tag();
    if (tag.substr(0, boot_length) != self.substr(0, boot_length) ||
        self.substr(0, boot_length) == std::string(boot_length, 'z') || tag == self) {
        return false;
    }
    const std::string_view digits = tag.substr(boot_length);
    if (digits == std::string(process_length, 'z')) {
        return false; // an id too large to write
    }
    std::uint64_t process = 0;
    for (const char letter : digits) {
        const std::size_t digit = std::string_view(alphabet).find(letter);
        if (digit == std::string_view::npos) {
            return false;
        }
        process = process * radix + digit;
    }
    return os::process_gone(process);
}

// Removes what crashed saves into `folder` have left behind: a temporary file whose writer is
// gone or that is an hour old, and an old file moved aside whose writer is gone, which gets
// its name back when the writer died before its replacement took that name. A save still
// running is left alone: its writer is alive and its temporary file has just changed.
void remove_leftovers(const std::string& folder) {
    for (const std::string& name : os::list_folder(folder)) {
        const std::string path = join_path(folder, name);
        const std::string_view temporary = writer_part(name, temporary_suffix);
        const std::string_view aside = writer_part(name, aside_suffix);
        const std::string_view tag = !temporary.empty() ? temporary : aside;
        if (tag.empty() || (!temporary.empty() && name.size() != temporary_prefix.size() +
                                                                     temporary_random_length +
                                                                     temporary_suffix.size())) {
            continue;
        }
        // An old file moved aside keeps its old time, which tells nothing of its writer.
        if (!writer_gone(tag) && (!aside.empty() || os::age_seconds(path) <= stale_after_seconds)) {
            continue;
        }
        const std::size_t own_length =
            temporary_prefix.size() + temporary_random_length + aside_suffix.size();
        if (aside.empty()) {
            os::remove(path);
        } else if (name.size() > own_length) {
            // The old bytes' only copy when their writer died between its two renames: they
            // get their name back.
            const std::string replaced = path.substr(0, path.size() - own_length);
            if (os::examine(replaced).value.exists) {
                os::remove(path);
            } else {
                os::rename_over(path, replaced);
            }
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
    if (code == 0) {
        os::set_hidden(file, true); // where a crash leaves it, users needn't see it
    }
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

// Where the old file waits while a new one takes its name: beside it, named after it, so that
// a user who finds it after a crash knows what it is.
std::string aside_name(const std::string& target) {
    std::string name = temporary_name();
    name.replace(name.size() - temporary_suffix.size(), temporary_suffix.size(), aside_suffix);
    return target + name;
}

// Puts the temporary file in place of a target that a rename can't replace but can move: the
// old file is moved aside, the new one renamed in, the old one removed, so that the old bytes
// are whole at every moment (under their own name, or under the one beside it for the moment
// between the two renames) and the new ones too. Where even that fails, the old file keeps
// its place and its bytes. The code of what failed, or 0.
os::error replace_by_moving_aside(const std::string& from, const std::string& target) {
    const std::string aside = aside_name(target);
    if (const os::error moved = os::rename_over(target, aside)) {
        return moved;
    }
    if (const os::error renamed = os::rename_over(from, target)) {
        os::rename_over(aside, target);
        return renamed;
    }
    // The new entry is durable before the old file's last copy goes.
    os::sync_folder(folder_part(target));
    os::remove(aside);
    return 0;
}

enum class commit_outcome { renamed, in_place };

// Writes, syncs and renames the temporary file over the target. Where the kernel's rule for
// sticky folders refuses the rename over someone else's file, gives in_place with the
// temporary file kept, complete and synced, for the caller to write the target in place and
// discard it only then. A rename refused for any other reason (a network file system that
// renames only onto a free name) is made by moving the old file aside. Throws on any other
// failure, with the temporary file gone (or the box saying it could not be removed).
commit_outcome commit_temporary(temporary_file& temporary, const std::string& target,
                                std::string_view bytes, bool replaces, const std::string& shown) {
    os::error code = os::write_at(temporary.file, 0, bytes);
    if (code == 0) {
        code = os::sync(temporary.file);
    }
    // A named temporary file was hidden while it was written; it takes the target's mark.
    if (code == 0 && !temporary.path.empty() && os::show_as(temporary.file, target)) {
        code = os::sync(temporary.file);
    }
    if (code == 0) {
        code = name_temporary(temporary);
    }
    // The bytes are durable once synced: what the close says no longer matters.
    temporary.file.close();
    if (code == 0) {
        code = os::rename_over(temporary.path, target);
        if (code != 0 && replaces && os::is_refused_entry(code)) {
            if (os::sticky_protected(target)) {
                return commit_outcome::in_place;
            }
            code = replace_by_moving_aside(temporary.path, target) == 0 ? 0 : code;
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
    return commit_outcome::renamed;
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

// Whether the log's last line, `last`, which begins at `begin`, is a write of this layer's
// own whose pages a crash lost: every run of NUL bytes in it (log lines are text) ends at the
// end of the log or at a boundary of a disk block, as the zeros of a lost page do. Text that
// the user added never looks like that, so only such a line is ever cut off.
bool lost_pages(std::string_view last, std::uint64_t begin) {
    constexpr std::uint64_t block = 512; // every page and block size is a multiple of this
    bool any = false;
    for (std::size_t at = last.find('\0'); at != std::string_view::npos; at = last.find('\0', at)) {
        const std::size_t run_end = std::min(last.find_first_not_of('\0', at), last.size());
        if (run_end != last.size() && (begin + run_end) % block != 0) {
            return false;
        }
        any = true;
        at = run_end;
    }
    return any;
}

// Makes the log ready for a line of its own. Where the last line's pages were lost (see
// lost_pages), the layer's write that a crash broke off is cut off from its first NUL byte
// on: that write began after every byte before it, and what follows a lost page is its own.
// A last line without a line end after that (a line the user typed and saved without a final
// line end, the surviving start of the broken-off write, or a line that a kill broke off) is
// kept, and the platform's line end goes in front of the new line; so it does where the log
// can't be cut (an append-only file). A log this process may not read is taken as it is.
// Gives the log's end after that, where the line begins.
std::uint64_t make_whole(const os::file_handle& log, std::uint64_t size, bool readable,
                         std::string& line) {
    if (size == 0 || !readable) {
        return size;
    }
    const os::result<std::uint64_t> whole = last_line_end(log, size);
    // The last line, with its line end when it has one.
    const os::result<std::uint64_t> begin =
        whole.value == size ? last_line_end(log, size - 1) : whole;
    std::string last(size - begin.value, '\0');
    if (whole.code != 0 || begin.code != 0 || os::read_at(log, begin.value, last) != 0) {
        return size;
    }
    std::uint64_t end = size;
    if (lost_pages(last, begin.value)) {
        const std::size_t torn = last.find('\0');
        if (os::set_size(log, begin.value + torn) == 0) {
            end = begin.value + torn;
            last.resize(torn);
        }
    }
    if (!last.empty() && last.back() != '\n') {
        // A lone CR is the first half of a CR LF.
        line.insert(0, last.back() == '\r' ? std::string_view("\n") : native_line_end);
    }
    return end;
}

} // namespace

void replace(const std::string& path, std::string_view bytes) {
    check_nameable(path);
    const std::string target = followed(path);
    const os::file_facts facts = usable_target(target, path);
    if (facts.exists && facts.denied != 0) {
        fail(describe(facts.denied), path);
    }
    const std::string folder = folder_part(target);
    remove_leftovers(folder);
    // A rename would leave the file's other names with the old bytes.
    if (facts.exists && facts.links > 1) {
        write_in_place(target, bytes, path);
        return;
    }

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
    temporary_file& made = temporary.value;
    if (commit_temporary(made, target, bytes, facts.exists, path) == commit_outcome::in_place) {
        // The complete new bytes stay in the temporary file until the overwrite is synced.
        try {
            write_in_place(target, bytes, path);
        } catch (const file_error&) {
            discard(made);
            throw;
        }
        discard(made);
    }
}

// Under the lock no other save appends, so the log's end before the write is where this line
// begins, and cutting back to it removes this line and nothing else.
// The log is opened by the name given, so that the kernel follows its links by its own rules;
// `target`, the file they lead to, is what is examined first and whose folder is synced.
void append_line(const std::string& path, std::string_view given_line) {
    check_nameable(path);
    const std::string target = followed(path);
    const os::file_facts facts = usable_target(target, path);
    remove_leftovers(folder_part(target));
    os::result<os::file_handle> opened = os::open_for_appending(path, true);
    const bool readable = opened.code == 0;
    if (os::is_denied(opened.code)) { // a log this user may write but not read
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

bool is_folder(const std::string& path) {
    if (!path_refusal(path).empty()) {
        return false;
    }
    const os::result<os::file_facts> examined = os::examine(path);
    return examined.code == 0 && examined.value.folder;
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
