// For every input the reader accepts: write the table, read it back, and require
// the same table and text order; writing that again must give the same bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "gxt/reader.h"
#include "gxt/writer.h"

using namespace skrivolt;

namespace {

// Kept across inputs: a table is large, and a load replaces all of it.
struct Loaded {
    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();
    std::unique_ptr<TTextOrder> order = std::make_unique<TTextOrder>();
    TReadDetails details;
};

bool Load(std::span<const uint8_t> bytes, Loaded& loaded) {
    const TFileResult result = ReadGXTBytes(bytes, *loaded.table, *loaded.order, &loaded.details);
    fuzz::CheckReadOutcome(result, *loaded.table, *loaded.order, loaded.details.TextCount);
    return result.Ok;
}

void Save(const std::string& path, const Loaded& loaded) {
    const TFileResult result = WriteGXTFile(path, *loaded.table, *loaded.order);
    fuzz::Require(result.Ok, "the writer refused a table the reader built: " + result.Message);
}

bool SameTable(const TGXTFile& before, const TGXTFile& after) {
    if (after.Language != before.Language || after.Count != before.Count) return false;
    for (int32_t n = 1; n <= kMaxEntries; ++n) {
        const TGXTDataEntry& was = before.Data[n];
        const TGXTDataEntry& is = after.Data[n];
        // Texts hold the stored bytes, so every byte comes back as it was.
        if (is.Key != was.Key || is.RawKey != was.RawKey || is.Text != was.Text) {
            return false;
        }
    }
    return true;
}

// The order read back is the writer's order in elements 1..Count, then zeros.
bool SameOrder(const TGXTFile& table, const TTextOrder& before, const TTextOrder& after) {
    const std::vector<int32_t> written = TextWriteOrder(table, before);
    for (int32_t k = 1; k <= kMaxEntries; ++k) {
        const std::size_t index = static_cast<std::size_t>(k) - 1;
        if (after[k] != (index < written.size() ? written[index] : 0)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::string first = fuzz::ScratchPath("first.gxt");
    static const std::string second = fuzz::ScratchPath("second.gxt");

    static Loaded original;
    static Loaded reread;
    if (!Load({data, size}, original)) return 0;
    Save(first, original);

    const std::vector<uint8_t> firstBytes = fuzz::ReadFile(first);
    fuzz::Require(Load(firstBytes, reread), "the reader refused what the writer wrote");
    fuzz::Require(SameTable(*original.table, *reread.table), "the table changed on a round trip");
    fuzz::Require(SameOrder(*original.table, *original.order, *reread.order),
                  "the text order changed on a round trip");

    Save(second, reread);
    fuzz::Require(fuzz::ReadFile(second) == firstBytes, "writing a re-read file changed its bytes");
    return 0;
}
