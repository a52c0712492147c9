#include "gxt/writer.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "gxt/charcodes.h"
#include "gxt/failure.h"
#include "gxt/iobuffer.h"
#include "platform/checked.h"
#include "platform/errors.h"

namespace skrivolt {

namespace {

constexpr int32_t kHeaderSize = 22;
constexpr int32_t kFirstOffsetField = 14;
constexpr int32_t kKeyNameSize = 8;
constexpr int32_t kTagSize = 4;

void WriteTag(ByteFile& file, std::string_view tag) {
    for (char ch : tag) WriteByte(file, static_cast<uint8_t>(ch));
}

// Encodes one text with its terminator; returns the bytes written.
int32_t WriteText(ByteFile& file, const std::string& text) {
    const bool markInHighByte = text.size() >= 2 && static_cast<uint8_t>(text[1]) == kHighByteMark;
    int32_t written = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (pos == 1 && markInHighByte) continue;
        WriteByte(file, AnsiToGTA(static_cast<uint8_t>(text[pos])));
        WriteByte(file, pos == 0 && markInHighByte ? kHighByteMark : 0);
        written = CheckedAdd(written, 2);
    }
    WriteByte(file, 0);
    WriteByte(file, 0);
    return CheckedAdd(written, 2);
}

void WriteFile(ByteFile& file, const TGXTFile& table, const std::vector<int32_t>& textOrder) {
    // First pass: everything, with zeros where the offsets and the size go.
    StreamPos = 0;
    BufPos = 0;
    WriteTag(file, "GBL");
    WriteByte(file, table.Language);
    WriteByte(file, 0x64);
    WriteByte(file, 0x00);
    WriteTag(file, "TKEY");
    const int32_t keySize = CheckedMul(table.Count, 12);
    WriteLong(file, keySize);
    for (int32_t n = 1; n <= table.Count; ++n) {
        WriteLong(file, 0);
        WriteKeyName(file, table.Data[n]);
    }
    WriteTag(file, "TDAT");
    WriteLong(file, 0);
    auto textOffsets = std::make_unique<CheckedArray<int32_t, kMaxEntries>>();
    int32_t textSize = 0;
    for (int32_t n : textOrder) {
        (*textOffsets)[n] = CheckedSub(CheckedSub(StreamPos, kHeaderSize), keySize);
        textSize = CheckedAdd(textSize, WriteText(file, table.Data[n].Text));
    }
    if (BufPos > 0) FlushBuffer(file);

    // Second pass: patch the offsets and the text-data size.
    file.Seek(kFirstOffsetField);
    for (int32_t n = 1; n <= table.Count; ++n) {
        WriteLongDirect(file, (*textOffsets)[n]);
        file.Seek(file.Position() + kKeyNameSize);
    }
    file.Seek(file.Position() + kTagSize);
    WriteLongDirect(file, textSize);
}

}  // namespace

std::vector<int32_t> TextWriteOrder(const TGXTFile& table, const TTextOrder& order) {
    const int32_t count = std::clamp(table.Count, 0, kMaxEntries);
    std::vector<bool> named(static_cast<std::size_t>(count) + 1, false);
    std::vector<int32_t> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int32_t k = 1; k <= count; ++k) {
        int32_t n = order[k];
        if (n >= 1 && n <= count && !named[n]) {
            named[n] = true;
            result.push_back(n);
        }
    }
    for (int32_t n = 1; n <= count; ++n) {
        if (!named[n]) result.push_back(n);
    }
    return result;
}

void FlushBuffer(ByteFile& file) {
    std::size_t written = file.BlockWrite(IOBuffer.data(), static_cast<std::size_t>(BufPos));
    if (written != static_cast<std::size_t>(BufPos)) throw Error("Schreibfehler!");
    BufPos = 0;
}

void WriteByte(ByteFile& file, uint8_t byte) {
    IOBuffer[static_cast<std::size_t>(BufPos)] = byte;
    ++BufPos;
    StreamPos = CheckedAdd(StreamPos, 1);
    if (BufPos == kIOBlockSize) FlushBuffer(file);
}

void WriteLong(ByteFile& file, int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(file, static_cast<uint8_t>(bits >> shift));
}

void WriteKeyName(ByteFile& file, const TGXTDataEntry& entry) {
    const TRawKey& raw = entry.RawKey;
    auto rawEnd = std::find(raw.begin(), raw.end(), uint8_t{0});
    if (std::string(raw.begin(), rawEnd) == entry.Key.str()) {
        for (uint8_t byte : raw) WriteByte(file, byte);
        return;
    }
    const std::string& name = entry.Key.str();
    for (std::size_t i = 0; i < TKeyName::kMaxLength; ++i) {
        WriteByte(file, i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    }
}

void WriteLongDirect(ByteFile& file, int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    if (file.BlockWrite(bytes, sizeof bytes) != sizeof bytes) {
        throw Error("Schreibfehler beim 2. Durchgang!");
    }
}

bool WriteGXTFile(const std::string& path, TGXTFile table, const TTextOrder& order) {
    try {
        if (table.Count < 0 || table.Count > kMaxEntries) throw RangeError();
        const std::vector<int32_t> textOrder = TextWriteOrder(table, order);
        ReplacementFile output(path);
        WriteFile(output.File(), table, textOrder);
        output.Commit();
        return true;
    } catch (const std::exception& error) {
        ReportFileError(error);
        return false;
    }
}

bool WriteGXTFile(const std::string& path, TGXTFile table) {
    return WriteGXTFile(path, std::move(table), TextOrder);
}

}  // namespace skrivolt
