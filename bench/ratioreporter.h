#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace skrivolt::bench {

// A benchmark and the floor its time is measured against.
struct TFloorPair {
    std::string operation;
    std::string floor;
};

// The console table as usual, then each operation's time as a multiple of its
// floor's. With repetitions, the medians are compared.
class TRatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit TRatioReporter(std::vector<TFloorPair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    std::vector<TFloorPair> pairs_;
    // Seconds per iteration of each benchmark, one entry per repetition.
    std::map<std::string, std::vector<double>> seconds_;
};

// Runs the registered benchmarks with the command line's options and reports
// the ratios of `pairs`. Returns the process's exit code.
int RunWithRatios(int argc, char** argv, std::vector<TFloorPair> pairs);

}  // namespace skrivolt::bench
