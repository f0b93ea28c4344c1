/*
 * Wraps a PROJ context and one operation created in it. The constructor sets up the log callback
 * and search paths before it creates the operation, so that a failure there can be explained from
 * the collected log. forward then reuses that operation for each point and reports failures by
 * PROJ's error number. Both share the message list in `state`.
 */
#include "pointshift/coordinate_transformation.hpp"

#include "common/core/number_format.hpp"

#include <proj.h>

#include <algorithm>

namespace pointshift {
namespace {

struct context_deleter {
    void operator()(PJ_CONTEXT* context) const { proj_context_destroy(context); }
};
struct operation_deleter {
    void operator()(PJ* operation) const { proj_destroy(operation); }
};
using context_handle = std::unique_ptr<PJ_CONTEXT, context_deleter>;
using operation_handle = std::unique_ptr<PJ, operation_deleter>;

// PROJ reports the reason of a failure (such as "Cannot find proj.db") through its log and
// often leaves only a bare error number behind; the log is kept here instead of on stderr.
void keep_message(void* messages, int level, const char* message) {
    // Trace messages, whose level is above PJ_LOG_DEBUG, are dropped.
    if (level <= PJ_LOG_DEBUG && message != nullptr) {
        static_cast<std::vector<std::string>*>(messages)->emplace_back(message);
    }
}

} // namespace

// Members are destroyed in reverse order: the operation goes before the context it was created in,
// and the message list outlives both, as the callback may still write to it.
struct coordinate_transformation::state {
    std::vector<std::string> messages; // PROJ's log, kept at a fixed address for the callback
    context_handle context;
    operation_handle operation;

    std::string error_text(int error_number) const {
        // The logged messages are joined with "; ", oldest first; the text for the bare number is
        // used only when nothing was logged.
        if (!messages.empty()) {
            std::string text = messages.front();
            for (std::size_t i = 1; i < messages.size(); ++i) {
                text += "; " + messages[i];
            }
            return text;
        }
        return proj_context_errno_string(context.get(), error_number);
    }
};

coordinate_transformation::coordinate_transformation(const std::vector<std::string>& search_paths)
    : state_(std::make_unique<state>()) {
    state_->context.reset(proj_context_create());
    if (!state_->context) {
        throw transformation_error("PROJ could not create a context");
    }
    PJ_CONTEXT* context = state_->context.get();
    proj_log_func(context, &state_->messages, keep_message);
    if (!search_paths.empty()) {
        // These pointers borrow the strings of `search_paths`, which stay alive throughout the
        // call.
        std::vector<const char*> paths(search_paths.size());
        std::transform(search_paths.begin(), search_paths.end(), paths.begin(),
                       [](const std::string& path) { return path.c_str(); });
        proj_context_set_search_paths(context, static_cast<int>(paths.size()), paths.data());
    }
    const operation_handle as_defined(
        proj_create_crs_to_crs(context, source_crs, target_crs, nullptr));
    // Normalising returns a new object, so `as_defined` is freed at the end of the constructor.
    // Without this step the axes would keep the order the two systems define.
    if (as_defined) {
        state_->operation.reset(proj_normalize_for_visualization(context, as_defined.get()));
    }
    if (!state_->operation) {
        throw transformation_error(state_->error_text(proj_context_errno(context)));
    }
    // Messages from a successful creation are of no use later.
    state_->messages.clear();
}

coordinate_transformation::~coordinate_transformation() = default;
// Moving hands over the pointer only; `state` stays where it is on the heap, so the address given
// to proj_log_func remains valid. A moved-from object has no state and must not be used for
// forward.
coordinate_transformation::coordinate_transformation(coordinate_transformation&&) noexcept =
    default;
coordinate_transformation&
coordinate_transformation::operator=(coordinate_transformation&&) noexcept = default;

grid_point coordinate_transformation::forward(double longitude, double latitude) const {
    PJ* operation = state_->operation.get();
    // Although forward is const, it changes the shared state, so one object must not be used by
    // two threads at once.
    state_->messages.clear();
    // The error number stays set on the operation until it is reset; an earlier bad point would
    // otherwise make this one fail.
    proj_errno_reset(operation);
    const PJ_COORD out = proj_trans(operation, PJ_FWD, proj_coord(longitude, latitude, 0, 0));
    if (const int error_number = proj_errno(operation); error_number != 0) {
        throw transformation_error(proj_context_errno_string(state_->context.get(), error_number) +
                                   std::string(" at longitude ") + suite::number_text(longitude) +
                                   ", latitude " + suite::number_text(latitude));
    }
    return {out.xy.x, out.xy.y};
}

} // namespace pointshift
