// Runs the independent reader (ezdxf, strict load and audit) on a DXF file.
#pragma once

#include <string>
#include <vector>

namespace test_support {

struct readback {
    bool clean = false;             // strict load succeeded, audit found nothing to fix
    std::vector<std::string> lines; // "version AC1009", then one line per model space entity
};

readback dxf_readback(const std::string& path);

// The lines of `r` that start with `prefix` (e.g. "POLYLINE").
std::vector<std::string> lines_starting(const readback& r, const std::string& prefix);

} // namespace test_support
