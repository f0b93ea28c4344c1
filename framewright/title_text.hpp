// The one line of title text in the scale strip: site, date and scale.
#pragma once

#include <string>
#include <string_view>

namespace framewright {

// site + ' ' + date + ` SCALE 1"=` + the scale to six significant digits + `'`,
// e.g. `maps.example.org 2026-12-20 SCALE 1"=10'`. `site` and `date` are UTF-8.
std::string label_text(std::string_view site, std::string_view date, double scale);

} // namespace framewright
