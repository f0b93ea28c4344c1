// Building and serialising each program's drawing in memory, from the five sheet numbers to
// the bytes of the file.
#include "bench/program_drawings.hpp"

#include "common/dxf/serialise.hpp"

#include <benchmark/benchmark.h>

namespace {

template <dxf::drawing (*build)(const suite::sheet_params&)>
void build_and_serialise(benchmark::State& state) {
    const suite::sheet_params params = bench::worked_example();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = dxf::serialise(build(params));
        bytes += file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

BENCHMARK(build_and_serialise<bench::framewright_drawing>)->Name("drawing/framewright");
BENCHMARK(build_and_serialise<bench::splitmask_left_drawing>)->Name("drawing/Splitmask_left");
BENCHMARK(build_and_serialise<bench::splitmask_right_drawing>)->Name("drawing/Splitmask_right");
BENCHMARK(build_and_serialise<bench::rectwright_drawing>)->Name("drawing/rectwright");

} // namespace
