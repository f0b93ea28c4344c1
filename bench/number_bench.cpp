// read_number on field texts the programs meet, and number_text on values they write.
#include "common/core/number_format.hpp"
#include "common/shell/read_number.hpp"

#include <QString>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The loop over the state needs it non-const.
// cppcheck-suppress constParameterCallback
void read_number_text(benchmark::State& state, const char16_t* text) {
    const QString field = QString::fromUtf16(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(suite::read_number(field));
    }
}

// cppcheck-suppress constParameterCallback
void number_text_value(benchmark::State& state, double value) {
    for (auto _ : state) {
        std::string text = suite::number_text(value);
        benchmark::DoNotOptimize(text.data());
    }
}

BENCHMARK_CAPTURE(read_number_text, default_x, u"5260000");
BENCHMARK_CAPTURE(read_number_text, padded_decimal, u" 12.5 ");
BENCHMARK_CAPTURE(read_number_text, latitude, u"38.20");
BENCHMARK_CAPTURE(read_number_text, exponent, u"-1.5e+06");
BENCHMARK_CAPTURE(read_number_text, underscores, u"5_281_410");
BENCHMARK_CAPTURE(read_number_text, full_width_digits, u"\uFF11\uFF17");

BENCHMARK_CAPTURE(number_text_value, whole, 90.0);
BENCHMARK_CAPTURE(number_text_value, corner, 5281410.5);
BENCHMARK_CAPTURE(number_text_value, long_digits, 0.1 + 0.2);
BENCHMARK_CAPTURE(number_text_value, exponent_form, 1e-05);

} // namespace
