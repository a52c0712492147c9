/*
 * Collects seconds per iteration while Google Benchmark runs, then prints a table that sets the
 * median of an operation against the median of its floor. RunWithRatios hands the reporter to the
 * library, which calls ReportRuns as results come in and Finalize at the end. The two meet in
 * seconds_, so Finalize has nothing to compare until ReportRuns has filled it.
 */
#include "bench/ratioreporter.h"

#include <algorithm>
#include <cstdio>

namespace skrivolt::bench {

namespace {

// Takes a copy because it sorts. The list must not be empty, which holds here since seconds_ gains
// a name only together with a time. Four times give the mean of values[1] and values[2], three
// give values[1].
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Readable(double seconds) {
    char text[32];
    if (seconds >= 1) {
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    } else if (seconds >= 1e-3) {
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    }
    return text;
}

}  // namespace

void TRatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        // The library counts in the run's own unit: 250 with the multiplier 1e9 for nanoseconds
        // becomes 2.5e-7 s, so benchmarks in different units can be compared.
        const double seconds =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (run.run_type == Run::RT_Iteration) {
            seconds_[run.run_name.function_name].push_back(seconds);
        } else if (run.aggregate_name == "median") {
            // Only the aggregates are reported: the median stands for all.
            seconds_[run.run_name.function_name] = {seconds};
        }
    }
}

void TRatioReporter::Finalize() {
    std::FILE* out = stdout;
    std::fprintf(out, "\n%-34s %10s   %-34s %10s %8s\n", "operation", "median", "floor", "median",
                 "ratio");
    for (const TFloorPair& pair : pairs_) {
        auto operation = seconds_.find(pair.operation);
        auto floor = seconds_.find(pair.floor);
        // A filter on the command line can leave out either side; such a pair gets no row.
        if (operation == seconds_.end() || floor == seconds_.end()) continue;
        const double operationTime = Median(operation->second);
        const double floorTime = Median(floor->second);
        std::fprintf(out, "%-34s %10s   %-34s %10s %7.2fx\n", pair.operation.c_str(),
                     Readable(operationTime).c_str(), pair.floor.c_str(),
                     Readable(floorTime).c_str(), operationTime / floorTime);
    }
    std::fflush(out);
    ConsoleReporter::Finalize();
}

int RunWithRatios(int argc, char** argv, std::vector<TFloorPair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace skrivolt::bench
