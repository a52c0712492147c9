#pragma once

#include "platform/sizelimit.h"

namespace skrivolt::exchange {

// The largest files the exchange reads, refused before they are read whole.
// Each holds at most 3000 texts; the longest real ones (the credits) have about
// 10,000 characters, 30 million for a file whose every text were that long.

// A CSV table or PO file: at most 3 bytes of UTF-8 a character, and a PO file
// carries the source text beside the translation, 180 MB for those 30 million;
// with room for quoting, comments and the lines in between.
inline constexpr TSizeLimit kLargestTableFile{int64_t{512} << 20, "eine CSV-Tabelle oder PO-Datei"};

// A state file: for each key the source text (UTF-8, 90 MB for those 30
// million characters), a comment and the findings seen, with room.
inline constexpr TSizeLimit kLargestStateFile{int64_t{256} << 20, "eine Zustandsdatei"};

}  // namespace skrivolt::exchange
