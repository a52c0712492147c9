#pragma once

#include <string>

#include "core/gxtdata.h"
#include "platform/fingerprint.h"

namespace skrivolt {

// One loaded file: its table, the order of its texts, the path "Speichern"
// writes to and what the file held. The editor document owns one;
// nothing here is process-wide, so several documents can live side by side.
struct TGXTDocument {
    TGXTFile GXTFile;
    // Empty until the first load.
    std::string GXTFileName;
    TTextOrder TextOrder;
    // What the file held when it was loaded or last saved, to tell whether
    // another program has changed it since.
    TFileFingerprint Fingerprint;
};

}  // namespace skrivolt
