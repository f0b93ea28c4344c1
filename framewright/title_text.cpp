/*
 * Joins the pieces without checking for empty ones: with an empty `site` the text starts with a
 * space.
 */
#include "framewright/title_text.hpp"

#include "common/core/number_format.hpp"

namespace framewright {

std::string label_text(std::string_view site, std::string_view date, double scale) {
    std::string text(site);
    text += ' ';
    text += date;
    text += " SCALE 1\"=";
    text += suite::general_text(scale);
    text += '\'';
    return text;
}

} // namespace framewright
