#pragma once

#include <exception>

#include "platform/errorbox.h"
#include "platform/errors.h"

namespace skrivolt {

// How the reader and the writer report the error that ended their work.
inline void ReportFileError(const std::exception& error) {
    ShowErrorBox("Fehler: " + ErrorMessage(error));
}

}  // namespace skrivolt
