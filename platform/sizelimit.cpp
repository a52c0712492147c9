/*
 * Compares a byte count with a limit and, only when it is greater, throws an Error whose German
 * text names both; a count equal to the limit passes.
 */
#include "platform/sizelimit.h"

#include <string>

#include "platform/errors.h"

namespace skrivolt {

namespace {

// 1073741824 as "1.073.741.824".
std::string GroupedDigits(int64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in where a multiple of three digits remains: 1234567 gets one at i = 1 and i
        // = 4, giving 1.234.567.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
        grouped += digits[i];
    }
    return grouped;
}

[[noreturn]] void Refuse(const std::string& shownSize, const TSizeLimit& limit) {
    constexpr int64_t kMegabyte = int64_t{1} << 20;
    // Whole megabytes, rounded down: 1572864 bytes show as 1 MB, and smaller limits omit the
    // bracket rather than show 0 MB.
    const std::string megabytes =
        limit.Bytes >= kMegabyte ? " (" + std::to_string(limit.Bytes / kMegabyte) + " MB)" : "";
    throw Error("die Datei ist mit " + shownSize + " Bytes zu groß; " + std::string(limit.Kind) +
                " braucht höchstens " + GroupedDigits(limit.Bytes) + " Bytes" + megabytes);
}

}  // namespace

void CheckSize(int64_t size, const TSizeLimit& limit) {
    if (size > limit.Bytes) Refuse(GroupedDigits(size), limit);
}

void CheckSizeSoFar(int64_t read, const TSizeLimit& limit) {
    if (read > limit.Bytes) Refuse("mehr als " + GroupedDigits(limit.Bytes), limit);
}

}  // namespace skrivolt
