#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/largebuffer.h"
#include "platform/sizelimit.h"

namespace skrivolt {

// Reads the whole file at `path`. Throws the byte file's errors, each with its
// German message.
std::string ReadWholeFile(const std::string& path);
// The same, refusing a file of more than `limit` before its bytes are read, and
// one that grows past it meanwhile (CheckSize, CheckSizeSoFar).
std::string ReadWholeFile(const std::string& path, const TSizeLimit& limit);

// A whole file's bytes, read in one buffer of their size (see TLargeBuffer), or
// a text given as it is.
class TFileContent {
  public:
    TFileContent() = default;
    explicit TFileContent(std::string text) : text_(std::move(text)) {}
    // Reads the file at `path` as ReadWholeFile does.
    static TFileContent Read(const std::string& path);
    // The same with a limit, as ReadWholeFile has.
    static TFileContent Read(const std::string& path, const TSizeLimit& limit);

    std::string_view View() const {
        return buffer_.data() ? std::string_view(buffer_.data(), size_) : std::string_view(text_);
    }

  private:
    TLargeBuffer buffer_;
    std::size_t size_ = 0;
    std::string text_;
};

// Replaces `path` with `content` through a temporary file beside it (see
// ReplacementFile), so a failure leaves an existing file as it was. Throws the
// byte file's errors; a block the system takes only in part is "Schreibfehler!".
void WriteWholeFile(const std::string& path, std::string_view content);

// Hands each piece of a content to the function it is given, in order.
using TPieceWriter = std::function<void(const std::function<void(std::string_view)>&)>;

// The same for a content that `write` hands over in pieces, each written as it comes.
void WriteWholeFile(const std::string& path, const TPieceWriter& write);

}  // namespace skrivolt
