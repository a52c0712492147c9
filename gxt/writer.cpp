#include "gxt/writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "gxt/format.h"
#include "platform/bytefile.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "platform/largebuffer.h"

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
    const std::string& name = entry.Key.str();
    const std::size_t size = std::min(name.size(), raw.size());
    // The raw bytes up to their first zero are the name: the name's bytes,
    // none of them zero, then a zero or the field's end.
    const bool unchanged = size == name.size() && std::memcmp(raw.data(), name.data(), size) == 0 &&
                           (size == raw.size() || raw[size] == 0) &&
                           std::memchr(name.data(), 0, size) == nullptr;
    if (unchanged) return raw;
    TRawKey field{};
    std::memcpy(field.data(), name.data(), size);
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

// Copies `count` characters into units with a high byte of 0.
void WidenChars(const char* chars, std::size_t count, uint8_t* out) {
    std::size_t at = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; count - at >= 16; at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * at), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * at + 16), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; at < count; ++at) {
        out[2 * at] = static_cast<uint8_t>(chars[at]);
        out[2 * at + 1] = 0;
    }
}

// Bytes gathered before they go to the file: a whole file at once up to this
// size, larger ones in pieces of it, so a save costs few system calls and no
// second copy of a huge file in memory.
constexpr std::size_t kLargestBuffer = std::size_t{4} << 20;

// One save: the output buffer and the count of bytes handed to it.
class TGXTWriter {
  public:
    TGXTWriter(ByteFile& file, const TGXTFile& table) : file_(file), table_(table) {}

    void Write(const std::vector<int32_t>& textOrder);

  private:
    void FlushBuffer();
    uint8_t* Buffer() const { return reinterpret_cast<uint8_t*>(buffer_.data()); }
    // Room for `count` bytes (at most the buffer's size) at the buffer's end.
    uint8_t* Room(std::size_t count);
    void Put(const void* bytes, std::size_t count);
    void PutInt32(int32_t value);
    int32_t WriteText(std::string_view text);
    // The units exactly as given, with a terminator of zeros if they have none.
    int32_t WriteUnits(std::string_view units);
    // `count` bytes straight to the file at its current position.
    void WriteDirect(const uint8_t* bytes, std::size_t count);

    void WriteFirstPass(const std::vector<int32_t>& textOrder);
    void WriteSecondPass();

    ByteFile& file_;
    const TGXTFile& table_;
    TLargeBuffer buffer_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    int32_t StreamPos = 0;
    int32_t keySize_ = 0;
    int32_t textSize_ = 0;
    std::vector<int32_t> textOffsets_;
};

void TGXTWriter::FlushBuffer() {
    if (used_ == 0) return;
    if (file_.BlockWrite(Buffer(), used_) != used_) throw Error("Schreibfehler!");
    used_ = 0;
}

uint8_t* TGXTWriter::Room(std::size_t count) {
    if (capacity_ - used_ < count) FlushBuffer();
    return Buffer() + used_;
}

void TGXTWriter::Put(const void* bytes, std::size_t count) {
    auto* from = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        if (used_ == capacity_) FlushBuffer();
        const std::size_t piece = std::min(count, capacity_ - used_);
        std::memcpy(Buffer() + used_, from, piece);
        used_ += piece;
        from += piece;
        count -= piece;
        StreamPos = CheckedAdd(StreamPos, static_cast<int32_t>(piece));
    }
}

void TGXTWriter::PutInt32(int32_t value) {
    uint8_t bytes[4];
    PutLong(bytes, value);
    Put(bytes, sizeof bytes);
}

// Encodes one text with its terminator; returns the bytes written. The first
// unit may carry a "!" in its high byte; every other character becomes a unit
// of its own, widened a buffer's worth at a time.
int32_t TGXTWriter::WriteText(std::string_view text) {
    const bool markInHighByte = text.size() >= 2 && static_cast<uint8_t>(text[1]) == kHighByteMark;
    const std::size_t units = text.size() - (markInHighByte ? 1 : 0) + 1;
    if (units > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 2)) {
        throw OverflowError();
    }
    const auto bytes = static_cast<int32_t>(units * 2);
    StreamPos = CheckedAdd(StreamPos, bytes);
    if (!text.empty()) {
        uint8_t* first = Room(2);
        first[0] = static_cast<uint8_t>(text[0]);
        first[1] = markInHighByte ? kHighByteMark : 0;
        used_ += 2;
        text.remove_prefix(markInHighByte ? 2 : 1);
    }
    while (!text.empty()) {
        if (capacity_ - used_ < 2) FlushBuffer();
        const std::size_t count = std::min(text.size(), (capacity_ - used_) / 2);
        WidenChars(text.data(), count, Buffer() + used_);
        used_ += 2 * count;
        text.remove_prefix(count);
    }
    uint8_t* end = Room(2);
    end[0] = 0;
    end[1] = 0;
    used_ += 2;
    return bytes;
}

int32_t TGXTWriter::WriteUnits(std::string_view units) {
    const bool terminated =
        units.size() >= 2 && units.size() % 2 == 0 && units[units.size() - 2] == 0;
    Put(units.data(), units.size());
    int64_t bytes = static_cast<int64_t>(units.size());
    if (!terminated) {
        static constexpr uint8_t kZeros[3] = {0, 0, 0};
        const std::size_t padding = units.size() % 2 != 0 ? 3 : 2;
        Put(kZeros, padding);
        bytes += static_cast<int64_t>(padding);
    }
    if (bytes > std::numeric_limits<int32_t>::max()) throw OverflowError();
    return static_cast<int32_t>(bytes);
}

void TGXTWriter::WriteDirect(const uint8_t* bytes, std::size_t count) {
    if (file_.BlockWrite(bytes, count) != count) throw Error("Schreibfehler beim 2. Durchgang!");
}

// Everything, with zeros where the offsets and the size go.
void TGXTWriter::WriteFirstPass(const std::vector<int32_t>& textOrder) {
    keySize_ = CheckedMul(table_.Count, kKeyRecordSize);
    // A buffer for the whole file where it is not too large: at most two bytes
    // a character and a terminator per text, besides the key table.
    std::size_t estimate = kHeaderSize + static_cast<std::size_t>(keySize_);
    for (int32_t n : textOrder) {
        const TGXTDataEntry& entry = table_.Data[n];
        estimate += 2 * std::max(entry.Text.size(), entry.StoredUnits.size()) + 4;
    }
    capacity_ = std::clamp<std::size_t>(estimate, 4096, kLargestBuffer);
    buffer_ = TLargeBuffer(capacity_);

    Put(kSignature.data(), kSignature.size());
    const uint8_t languageAndVersion[3] = {table_.Language, static_cast<uint8_t>(kVersion & 0xFF),
                                           static_cast<uint8_t>(kVersion >> 8)};
    Put(languageAndVersion, sizeof languageAndVersion);
    Put(kKeyTag.data(), kKeyTag.size());
    PutInt32(keySize_);
    for (int32_t n = 1; n <= table_.Count; ++n) {
        uint8_t record[kKeyRecordSize] = {};
        const TRawKey field = KeyField(table_.Data[n]);
        std::copy(field.begin(), field.end(), record + 4);
        Put(record, sizeof record);
    }
    Put(kTextTag.data(), kTextTag.size());
    PutInt32(0);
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
    FlushBuffer();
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
