// The translator's records read and written, by their number: both should grow
// in proportion to the records (the benchmark fits the complexity).

#include <benchmark/benchmark.h>

#include <string>

#include "exchange/entrystate.h"

namespace skrivolt::bench {
namespace {

// The keys run from K0 to K(count - 1), and every tenth record has a comment: 1000 records give
// 100 comments, at K0, K10 and so on to K990.
exchange::TEntryStates Records(int64_t count) {
    exchange::TEntryStates states;
    for (int64_t n = 0; n < count; ++n) {
        states["K" + std::to_string(n)] = {.Source = "Source text number " + std::to_string(n),
                                           .Comment = n % 10 == 0 ? "a comment" : ""};
    }
    return states;
}

void ReadStateFile(benchmark::State& state) {
    // The bytes are made once, outside the timed loop, so only the parsing is measured.
    const std::string bytes = exchange::StateFileBytes(Records(state.range(0)));
    for (auto _ : state) {
        const exchange::TStateRead read = exchange::ParseStateFile(bytes);
        if (!read.Ok()) state.SkipWithError(read.Problem.c_str());
        benchmark::DoNotOptimize(read.States.size());
    }
    // The complexity is fitted over the number of records, not over the bytes.
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void WriteStateFile(benchmark::State& state) {
    const exchange::TEntryStates records = Records(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(exchange::StateFileBytes(records).size());
    state.SetComplexityN(state.range(0));
}

// Runs with 1000, 10000 and 100000 records; Complexity() without an argument lets the library
// choose the curve that fits best.
BENCHMARK(ReadStateFile)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK(WriteStateFile)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

}  // namespace
}  // namespace skrivolt::bench

BENCHMARK_MAIN();
