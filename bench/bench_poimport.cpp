// A translator's PO file of 3000 keys taken back: into the file that has every
// key (what the import did before keys could be added), and with the reference
// into a file that lacks every tenth key, which the import adds.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ratioreporter.h"
#include "bench/samples.h"
#include "exchange/exchange.h"
#include "gxt/tableedits.h"

namespace skrivolt::bench {
namespace {

struct TPoCase {
    TSample full;       // the translation with every key
    TSample reference;  // the English file: the same keys, other texts
    TSample lacking;    // the translation without every tenth key
    std::string po;     // the full translation beside the reference
};

TSample Copy(const TSample& sample) {
    TSample copy;
    *copy.table = *sample.table;
    *copy.order = *sample.order;
    return copy;
}

void Import(benchmark::State& state, const TPoCase& c, bool withReference) {
    const TSample& target = withReference ? c.lacking : c.full;
    for (auto _ : state) {
        TSample table = Copy(target);
        const exchange::TImportResult result = exchange::ImportTable(
            exchange::TExchangeFormat::Po, c.po, {*table.table, TCharTable::Game},
            withReference ? c.reference.table.get() : nullptr);
        if (!result.Problems.empty()) state.SkipWithError(result.Problems.front().Message.c_str());
        exchange::ApplyImport(result, *table.table, *table.order);
        benchmark::DoNotOptimize(table.table->Count);
    }
}

}  // namespace
}  // namespace skrivolt::bench

int main(int argc, char** argv) {
    using namespace skrivolt;
    using namespace skrivolt::bench;
    static TPoCase c;
    c.full = RealisticSample();
    c.reference = RealisticSample();
    for (int32_t n = 1; n <= c.reference.table->Count; ++n) {
        c.reference.table->Data[n].Text =
            TText("en " + std::string(c.reference.table->Data[n].Text.str()));
    }
    c.lacking = Copy(c.full);
    for (int32_t n = c.full.table->Count; n >= 1; --n) {
        if (n % 10 == 0) RemoveEntries(*c.lacking.table, *c.lacking.order, n, 1);
    }
    const exchange::TShownTable reference{*c.reference.table, TCharTable::Game};
    const exchange::TExportResult exported = exchange::ExportTable(
        exchange::TExchangeFormat::Po, {*c.full.table, TCharTable::Game}, "g.gxt", &reference);
    if (!exported.Ok()) return 1;
    c.po = exported.Bytes;
    benchmark::RegisterBenchmark("ImportPo/3000", Import, std::cref(c), false);
    benchmark::RegisterBenchmark("ImportPo+reference/3000 (300 added)", Import, std::cref(c), true);
    return RunWithRatios(argc, argv, {{"ImportPo+reference/3000 (300 added)", "ImportPo/3000"}});
}
