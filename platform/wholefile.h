#pragma once

#include <string>
#include <string_view>

namespace skrivolt {

// Reads the whole file at `path`. Throws the byte file's errors, each with its
// German message.
std::string ReadWholeFile(const std::string& path);

// Replaces `path` with `content` through a temporary file beside it (see
// ReplacementFile), so a failure leaves an existing file as it was. Throws the
// byte file's errors; a block the system takes only in part is "Schreibfehler!".
void WriteWholeFile(const std::string& path, std::string_view content);

}  // namespace skrivolt
