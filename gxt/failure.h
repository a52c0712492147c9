#pragma once

#include <exception>
#include <new>
#include <string>

#include "platform/errorbox.h"

namespace skrivolt {

// How the reader and the writer report the error that ended their work.
inline void ReportFileError(const std::exception& error) {
    // The standard library's own texts are English; this one reaches users.
    const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
    ShowErrorBox(std::string("Fehler: ") +
                 (outOfMemory ? "Zu wenig Arbeitsspeicher" : error.what()));
}

}  // namespace skrivolt
