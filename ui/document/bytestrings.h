#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "gxt/charset.h"

namespace skrivolt {

// The one place where the byte strings of the lower layers meet QString.

// Windows-1252 bytes of a key name -> Unicode, one character per byte.
QString TextFromCp1252(std::string_view bytes);

// A text's stored bytes -> Unicode through `table`, one character per byte.
QString TextFromStored(std::string_view bytes, TCharTable table);

// Unicode -> a text's stored bytes through `table`; nothing when a character
// has no byte there or is U+0000, which ends a text in the file. `refused`
// then names the first such character.
std::optional<std::string> StoredFromText(const QString& text, TCharTable table,
                                          char32_t* refused = nullptr);

// A path as the file layer takes it (the file-name encoding of the system,
// UTF-8 on Windows) -> QString, and back.
QString PathFromNative(const std::string& path);
std::string NativeFromPath(const QString& path);

// A message of the lower layers (UTF-8) -> QString, and back.
QString MessageFromUtf8(std::string_view message);
std::string Utf8FromMessage(const QString& message);

}  // namespace skrivolt
