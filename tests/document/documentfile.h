#pragma once

#include <string>

#include "core/gxtdata.h"

namespace skrivolt {
class TEditorDocument;
}

namespace skrivolt::test {

// Writes `table` with its texts in `order` to `path` and loads that file into
// `document`, as the editor opens a file; fails the test when either fails.
void LoadTable(TEditorDocument& document, const std::string& path, const TGXTFile& table,
               const TTextOrder& order);

}  // namespace skrivolt::test
