#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "exchange/csv.h"

namespace skrivolt::exchange::test {

// Every record of a CSV text, and the error that ended the reading, if any.
struct TCsvRecords {
    std::vector<TCsvRecord> Records;
    std::optional<TCsvError> Error;
};

// Reads `text` as the importer does, keeping each record it is handed.
inline TCsvRecords ReadCsvRecords(std::string_view text) {
    TCsvRecords read;
    read.Error =
        ForEachCsvRecord(text, [&](const TCsvRecord& record) { read.Records.push_back(record); });
    return read;
}

}  // namespace skrivolt::exchange::test
