// The whole rule check of a 3000-key table, which the editor runs after every
// change, beside its floor: one visit of every entry.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/ratioreporter.h"
#include "bench/samples.h"
#include "gxt/reader.h"
#include "gxt/rules.h"
#include "gxt/writer.h"

using namespace skrivolt;
using namespace skrivolt::bench;

namespace {

// The language file the samples are: their language byte is 'G'.
constexpr const char* kPath = "data/g.gxt";

void Check(benchmark::State& state, const TSample& sample, const TReadDetails* read) {
    std::size_t findings = 0;
    for (auto _ : state) {
        std::vector<TFinding> found = FindProblems(*sample.table, kPath, read);
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
}

// The least any check of these rules does: visit every entry, look at its key,
// and find each "#" of its text (with memchr, which passes the other bytes fastest).
void VisitEveryEntry(benchmark::State& state, const TSample& sample) {
    for (auto _ : state) {
        std::size_t seen = 0;
        for (int32_t n = 1; n <= sample.table->Count; ++n) {
            const TGXTDataEntry& entry = sample.table->Data[n];
            seen += entry.Key.size();
            const std::string_view text = entry.Text.str();
            const char* end = text.data() + text.size();
            for (const char* at = text.data();
                 (at = static_cast<const char*>(
                      std::memchr(at, '#', static_cast<std::size_t>(end - at)))) != nullptr;
                 ++at) {
                ++seen;
            }
        }
        benchmark::DoNotOptimize(seen);
    }
}

// The realistic sample with its keys in random order: nearly every key is then
// out of order for the game's search, the most findings a table can have.
TSample Shuffled() {
    TSample sample = RealisticSample();
    std::vector<TKeyName> keys;
    for (int32_t n = 1; n <= sample.table->Count; ++n) keys.push_back(sample.table->Data[n].Key);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    for (int32_t n = 1; n <= sample.table->Count; ++n) {
        sample.table->Data[n].Key = keys[static_cast<std::size_t>(n - 1)];
    }
    return sample;
}

struct TCase {
    std::string name;
    TSample sample;
    TReadDetails read;
};

}  // namespace

int main(int argc, char** argv) {
    TBenchDir dir;
    std::vector<TCase> cases;
    cases.push_back({"realistic", RealisticSample(), {}});
    cases.push_back({"shuffled", Shuffled(), {}});
    cases.push_back({"3000x2000", LongTextSample(2000), {}});

    std::vector<TFloorPair> pairs;
    for (TCase& c : cases) {
        // What `check` has at hand: the table together with what the reader saw.
        const std::string file = dir.File(c.name + ".gxt");
        TSample loaded;
        if (!WriteGXTFile(file, *c.sample.table, *c.sample.order) ||
            !ReadGXTFile(file, *loaded.table, *loaded.order, &c.read)) {
            return 1;
        }
        const auto name = [&](const char* what) { return std::string(what) + "/" + c.name; };
        benchmark::RegisterBenchmark(name("FindProblems").c_str(), Check, std::cref(c.sample),
                                     nullptr);
        benchmark::RegisterBenchmark(name("FindProblems+file").c_str(), Check, std::cref(c.sample),
                                     &c.read);
        benchmark::RegisterBenchmark(name("visit every entry").c_str(), VisitEveryEntry,
                                     std::cref(c.sample));
        pairs.push_back({name("FindProblems"), name("visit every entry")});
        pairs.push_back({name("FindProblems+file"), name("visit every entry")});
    }
    return RunWithRatios(argc, argv, pairs);
}
