#pragma once

#include <string>
#include <utility>

namespace skrivolt {

// The outcome of a load or a save: whether it worked and, when not, the
// message of the error that ended it (without the "Fehler: " a box puts before it).
struct TFileResult {
    bool Ok = true;
    std::string Message;

    static TFileResult Failed(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return Ok; }
};

}  // namespace skrivolt
