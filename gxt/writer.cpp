#include "gxt/writer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string_view>

#include "gxt/format.h"
#include "platform/bytefile.h"
#include "platform/checked.h"
#include "platform/errors.h"

namespace skrivolt {

namespace {

using namespace gxtformat;

void PutLong(uint8_t* at, int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// The key field: the bytes as read while the key is unchanged, else the name
// followed by zero bytes.
TRawKey KeyField(const TGXTDataEntry& entry) {
    const TRawKey& raw = entry.RawKey;
    auto rawEnd = std::find(raw.begin(), raw.end(), uint8_t{0});
    const std::string& name = entry.Key.str();
    const std::string_view rawName(reinterpret_cast<const char*>(raw.data()),
                                   static_cast<std::size_t>(rawEnd - raw.begin()));
    if (rawName == name) return raw;
    TRawKey field{};
    std::copy(name.begin(), name.end(), field.begin());
    return field;
}

// Whether units stored by the reader still read as `text`, the reader's way:
// each unit's low byte, then its high byte unless that is 0, up to a unit whose
// low byte is 0.
bool ReadsAs(std::string_view units, std::string_view text) {
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        if (units[i] == 0) return at == text.size();
        for (std::size_t b = i; b < i + 2; ++b) {
            if (b == i + 1 && units[b] == 0) break;
            if (at >= text.size() || text[at] != units[b]) return false;
            ++at;
        }
    }
    return at == text.size();
}

// One save: the output buffer and the count of bytes handed to it.
class TGXTWriter {
  public:
    TGXTWriter(ByteFile& file, const TGXTFile& table) : file_(file), table_(table) {}

    void Write(const std::vector<int32_t>& textOrder);

  private:
    void FlushBuffer();
    void WriteByte(uint8_t byte);
    void WriteLong(int32_t value);
    void WriteTag(std::string_view tag);
    void WriteKeyName(const TGXTDataEntry& entry);
    int32_t WriteText(std::string_view text);
    // The units exactly as given, with a terminator of zeros if they have none.
    int32_t WriteUnits(std::string_view units);
    // `count` bytes straight to the file at its current position.
    void WriteDirect(const uint8_t* bytes, std::size_t count);

    void WriteFirstPass(const std::vector<int32_t>& textOrder);
    void WriteSecondPass();

    ByteFile& file_;
    const TGXTFile& table_;
    std::array<uint8_t, kIOBlockSize> IOBuffer{};
    int32_t BufPos = 0;
    int32_t StreamPos = 0;
    int32_t keySize_ = 0;
    int32_t textSize_ = 0;
    std::vector<int32_t> textOffsets_;
};

void TGXTWriter::FlushBuffer() {
    std::size_t written = file_.BlockWrite(IOBuffer.data(), static_cast<std::size_t>(BufPos));
    if (written != static_cast<std::size_t>(BufPos)) throw Error("Schreibfehler!");
    BufPos = 0;
}

void TGXTWriter::WriteByte(uint8_t byte) {
    IOBuffer[static_cast<std::size_t>(BufPos)] = byte;
    ++BufPos;
    StreamPos = CheckedAdd(StreamPos, 1);
    if (BufPos == kIOBlockSize) FlushBuffer();
}

void TGXTWriter::WriteLong(int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) WriteByte(static_cast<uint8_t>(bits >> shift));
}

void TGXTWriter::WriteTag(std::string_view tag) {
    for (char ch : tag) WriteByte(static_cast<uint8_t>(ch));
}

void TGXTWriter::WriteKeyName(const TGXTDataEntry& entry) {
    for (uint8_t byte : KeyField(entry)) WriteByte(byte);
}

// Encodes one text with its terminator; returns the bytes written. The units go
// into the buffer a block at a time rather than byte by byte.
int32_t TGXTWriter::WriteText(std::string_view text) {
    const bool markInHighByte = text.size() >= 2 && static_cast<uint8_t>(text[1]) == kHighByteMark;
    const std::size_t units = text.size() - (markInHighByte ? 1 : 0) + 1;
    if (units > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 2)) {
        throw OverflowError();
    }
    const auto bytes = static_cast<int32_t>(units * 2);
    StreamPos = CheckedAdd(StreamPos, bytes);
    std::size_t pos = 0;
    while (pos <= text.size()) {
        if (BufPos == kIOBlockSize) FlushBuffer();
        uint8_t* out = IOBuffer.data() + BufPos;
        uint8_t* const end = IOBuffer.data() + kIOBlockSize;
        for (; out != end && pos <= text.size(); ++pos) {
            if (pos == text.size()) {
                out[0] = 0;
                out[1] = 0;
            } else if (pos == 1 && markInHighByte) {
                continue;
            } else {
                out[0] = static_cast<uint8_t>(text[pos]);
                out[1] = pos == 0 && markInHighByte ? kHighByteMark : 0;
            }
            out += 2;
        }
        BufPos = static_cast<int32_t>(out - IOBuffer.data());
    }
    if (BufPos == kIOBlockSize) FlushBuffer();
    return bytes;
}

int32_t TGXTWriter::WriteUnits(std::string_view units) {
    const bool terminated =
        units.size() >= 2 && units.size() % 2 == 0 && units[units.size() - 2] == 0;
    for (char byte : units) WriteByte(static_cast<uint8_t>(byte));
    int64_t bytes = static_cast<int64_t>(units.size());
    if (!terminated) {
        if (units.size() % 2 != 0) WriteByte(0);
        WriteByte(0);
        WriteByte(0);
        bytes += units.size() % 2 != 0 ? 3 : 2;
    }
    if (bytes > std::numeric_limits<int32_t>::max()) throw OverflowError();
    return static_cast<int32_t>(bytes);
}

void TGXTWriter::WriteDirect(const uint8_t* bytes, std::size_t count) {
    if (file_.BlockWrite(bytes, count) != count) throw Error("Schreibfehler beim 2. Durchgang!");
}

// Everything, with zeros where the offsets and the size go.
void TGXTWriter::WriteFirstPass(const std::vector<int32_t>& textOrder) {
    WriteTag(kSignature);
    WriteByte(table_.Language);
    WriteByte(static_cast<uint8_t>(kVersion & 0xFF));
    WriteByte(static_cast<uint8_t>(kVersion >> 8));
    WriteTag(kKeyTag);
    keySize_ = CheckedMul(table_.Count, kKeyRecordSize);
    WriteLong(keySize_);
    for (int32_t n = 1; n <= table_.Count; ++n) {
        WriteLong(0);
        WriteKeyName(table_.Data[n]);
    }
    WriteTag(kTextTag);
    WriteLong(0);
    textOffsets_.assign(static_cast<std::size_t>(table_.Count) + 1, 0);
    for (int32_t n : textOrder) {
        textOffsets_[static_cast<std::size_t>(n)] =
            CheckedSub(CheckedSub(StreamPos, kHeaderSize), keySize_);
        const TGXTDataEntry& entry = table_.Data[n];
        // Units the table cannot show go back as they came while the text is unchanged.
        const bool asStored = !entry.StoredUnits.empty() && ReadsAs(entry.StoredUnits, entry.Text);
        textSize_ =
            CheckedAdd(textSize_, asStored ? WriteUnits(entry.StoredUnits) : WriteText(entry.Text));
    }
    if (BufPos > 0) FlushBuffer();
}

// The key table with its true offsets in one write, then the text-data size.
void TGXTWriter::WriteSecondPass() {
    std::vector<uint8_t> keyTable(static_cast<std::size_t>(keySize_));
    for (int32_t n = 1; n <= table_.Count; ++n) {
        uint8_t* record = keyTable.data() + static_cast<std::size_t>(n - 1) * kKeyRecordSize;
        PutLong(record, textOffsets_[static_cast<std::size_t>(n)]);
        const TRawKey field = KeyField(table_.Data[n]);
        std::copy(field.begin(), field.end(), record + 4);
    }
    file_.Seek(kFirstKeyRecord);
    if (!keyTable.empty()) WriteDirect(keyTable.data(), keyTable.size());
    file_.Seek(int64_t{kFirstKeyRecord} + keySize_ + kTagSize);
    uint8_t size[4];
    PutLong(size, textSize_);
    WriteDirect(size, sizeof size);
}

void TGXTWriter::Write(const std::vector<int32_t>& textOrder) {
    WriteFirstPass(textOrder);
    WriteSecondPass();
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

TFileResult WriteGXTFile(const std::string& path, const TGXTFile& table, const TTextOrder& order) {
    try {
        if (table.Count < 0 || table.Count > kMaxEntries) throw RangeError();
        const std::vector<int32_t> textOrder = TextWriteOrder(table, order);
        ReplacementFile output(path);
        TGXTWriter(output.File(), table).Write(textOrder);
        output.Commit();
        return {};
    } catch (const std::exception& error) {
        return TFileResult::Failed(ErrorMessage(error));
    }
}

TFileResult SaveGXTDocument(const TGXTDocument& document, const std::string& path) {
    return WriteGXTFile(path, document.GXTFile, document.TextOrder);
}

}  // namespace skrivolt
