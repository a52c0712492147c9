#pragma once

#include <exception>
#include <string>

#include "platform/errorbox.h"

namespace skrivolt {

// How the reader and the writer report the error that ended their work.
inline void ReportFileError(const std::exception& error) {
    ShowErrorBox(std::string("Fehler: ") + error.what());
}

}  // namespace skrivolt
