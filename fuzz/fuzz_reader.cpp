// Feeds arbitrary bytes to the reader: it must either load them or refuse them
// with one of its messages, never crash, and leave a consistent text order; the
// game's rules must then check what it loaded.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fuzzsupport.h"
#include "gxt/reader.h"
#include "gxt/rules.h"

using namespace skrivolt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Kept across inputs: a table is large, and a load replaces all of it.
    static const auto table = std::make_unique<TGXTFile>();
    static const auto order = std::make_unique<TTextOrder>();
    TReadDetails details;
    const TFileResult result = ReadGXTBytes({data, size}, *table, *order, &details);
    fuzz::CheckReadOutcome(result, *table, *order, details.TextCount);
    if (result) {
        // The game's rules take whatever the reader accepts, and word every finding.
        for (const TFinding& finding : FindProblems(*table, "e.gxt", &details)) {
            fuzz::Require(finding.Entry >= 0 && finding.Entry <= table->Count,
                          "finding outside the table");
            fuzz::Require(!DescribeFinding(finding).empty(), "finding without words");
        }
    }
    return 0;
}
