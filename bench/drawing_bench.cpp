// Each sheet program's generated_files on the worked example: from the five sheet numbers to
// the complete bytes of every file a press writes, in memory (framewright's drawing with its
// corner report, Splitmask's two drawings, rectwright's one).
#include "bench/worked_example.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

template <suite::named_outputs (*files_of)()> void generated_files(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const suite::named_outputs files = files_of();
        for (const suite::named_output& file : files) {
            bytes += file.bytes.size();
        }
        benchmark::DoNotOptimize(files.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

BENCHMARK(generated_files<bench::framewright_files>)->Name("drawing/framewright");
BENCHMARK(generated_files<bench::splitmask_files>)->Name("drawing/Splitmask");
BENCHMARK(generated_files<bench::rectwright_files>)->Name("drawing/rectwright");

} // namespace
