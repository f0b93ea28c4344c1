// Group-code writer: the lines of an ASCII DXF file, a code line then a value line,
// each ended by CR LF. Reals are the shortest text that reads back to the same double.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dxf {

// A finite double as the shortest round-trip text, always with a '.' (90 -> "90.0",
// 1e+17 -> "1.0e+17"). Throws unwritable_drawing for infinity or NaN.
std::string real_text(double value);

class tag_writer {
  public:
    // `value` must not contain CR or LF (that would end the value line early).
    void text(int code, std::string_view value);
    void integer(int code, long long value);
    void real(int code, double value);
    void handle(int code, std::uint32_t value); // upper-case hexadecimal, no leading zeros
    // x under `code`, y under `code` + 10 (and z, 0, under `code` + 20 for `xyz`).
    void xy(int code, double x, double y);
    void xyz(int code, double x, double y, double z = 0);

    void section(std::string_view name); // 0 SECTION, 2 name
    void end_section() { text(0, "ENDSEC"); }

    void append(const tag_writer& other) { out_ += other.out_; }
    const std::string& str() const { return out_; }

  private:
    void code(int code);
    void value(std::string_view value);

    std::string out_;
};

} // namespace dxf
