#pragma once

#include <string>

#include "core/gxtdata.h"

namespace skrivolt {

// One loaded file: its table, the order of its texts, the path "Speichern"
// writes to and whether it holds edits not yet saved. The window owns one;
// nothing here is process-wide, so several documents can live side by side.
struct TGXTDocument {
    TGXTFile GXTFile;
    // Empty until the first load.
    std::string GXTFileName;
    TTextOrder TextOrder;
    bool Modified = false;
};

}  // namespace skrivolt
