/*
 * Creates the global transformer and turns an exception from that into a message and a false
 * result.
 */
#include "pointshift/startup.hpp"

#include "pointshift/coordinate_transformation.hpp"
#include "pointshift/pointshift_window.hpp"

#include "common/shell/message_boxes.hpp"

#include <ostream>

namespace pointshift {

bool create_transformer(std::ostream& diagnostics, const std::vector<std::string>& search_paths) {
    try {
        // The assignment happens only once the constructor has succeeded, so a failure leaves
        // `transformer` as it was.
        transformer = std::make_unique<coordinate_transformation>(search_paths);
        return true;
    } catch (const std::exception& failure) {
        const std::string text = std::string("Cannot create the coordinate transformation from ") +
                                 source_crs + " to " + target_crs + ": " + failure.what();
        // Flushed so that the text is out before the box appears.
        diagnostics << "pointshift: " << text << '\n' << std::flush;
        // The box has no parent, as no window exists yet.
        suite::show_error(nullptr, QStringLiteral("Error"), QString::fromStdString(text));
        return false;
    }
}

} // namespace pointshift
