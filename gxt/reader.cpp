#include "gxt/reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "gxt/format.h"
#include "platform/bytefile.h"
#include "platform/checked.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/fingerprint.h"
#include "platform/largebuffer.h"

namespace skrivolt {

namespace {

using namespace gxtformat;

// Where each key's text starts in the file, sorted by position and then by
// entry number, so the lowest entry of a shared start comes first. The texts
// are read front to back, so one cursor walks the starts as the reading passes
// them.
class TTextStarts {
  public:
    using TStart = std::pair<int32_t, int32_t>;  // position, entry

    void Reserve(std::size_t count) { starts_.reserve(count); }
    void Add(int32_t position, int32_t entry) { starts_.emplace_back(position, entry); }
    // Most files hold their texts in key order, so the starts are sorted already.
    void Seal() {
        if (!std::is_sorted(starts_.begin(), starts_.end()))
            std::sort(starts_.begin(), starts_.end());
        next_ = 0;
    }

    // The position of the next start not yet taken, or -1 when none is left.
    int32_t Next() const { return next_ < starts_.size() ? starts_[next_].first : -1; }
    // Takes the entries that start at Next(), lowest first.
    std::span<const TStart> Take() {
        const std::size_t first = next_;
        const int32_t position = starts_[first].first;
        while (next_ < starts_.size() && starts_[next_].first == position) ++next_;
        return {starts_.data() + first, next_ - first};
    }

  private:
    std::vector<TStart> starts_;
    std::size_t next_ = 0;
};

// What a load found, kept apart from the caller's table until the whole file
// was read; texts are places in the load's one text buffer.
struct TStagedLoad {
    struct TEntry {
        TRawKey RawKey{};
        uint8_t KeyLength = 0;
        uint32_t TextAt = 0;
        uint32_t TextSize = 0;
        // Only where the units are stored otherwise than the writer would.
        TText StoredUnits;
    };
    uint8_t Language = 0;
    int32_t Count = 0;
    std::vector<TEntry> Entries;  // entry n at n - 1
    std::vector<int32_t> Order;   // element k at k - 1
    // The texts' characters one after another.
    std::shared_ptr<char> Texts;
    std::size_t TextBytes = 0;
};

// One load over the file's bytes in memory. `size` is the file's size when the
// load began; the bytes delivered may fall short of it when the file shrank.
class TGXTReader {
  public:
    TGXTReader(std::span<const uint8_t> bytes, int64_t size) : bytes_(bytes), size_(size) {}

    void Load(TStagedLoad& staged, TReadDetails& details);

  private:
    // Makes sure the bytes up to `end` are there; else fails as the end of the
    // file (when all of it came) or as a failed read (when it did not).
    void Need(int64_t end) const {
        if (end > static_cast<int64_t>(bytes_.size())) {
            throw Error(static_cast<int64_t>(bytes_.size()) >= size_ ? "Lesen über Dateiende!"
                                                                     : "Lesefehler!");
        }
    }
    uint8_t ReadByte();
    void ReadBytes(std::span<uint8_t> bytes);
    int32_t ReadLong();
    int32_t ReadKeyCount(int32_t& keySize);
    void ReadKeyTable(TStagedLoad& staged, int32_t keySize, TReadDetails& details);
    void ReadTexts(TStagedLoad& staged, TReadDetails& details);
    bool ReadTextRun(uint8_t& firstHighByte, int32_t stopAt);
    void AddUnit(uint8_t low, uint8_t high);
    std::string_view OpenText() const {
        return {textBegin_, static_cast<std::size_t>(textEnd_ - textBegin_)};
    }
    void KeepUnits(uint8_t firstHighByte);
    void CheckKeyOffsets(const TStagedLoad& staged, const TReadDetails& details, int32_t textStart,
                         int32_t fileSize) const;

    std::span<const uint8_t> bytes_;
    int64_t size_;
    int32_t StreamPos = 0;
    TTextStarts starts_;
    // The text buffer: the open text runs from textBegin_ to textEnd_.
    TLargeBuffer texts_;
    char* textBegin_ = nullptr;
    char* textEnd_ = nullptr;
    // The units of the text being read as they are stored, terminator included,
    // once one of them is in a form the writer would not make.
    std::string units_;
    bool keepingUnits_ = false;
};

// Whether `units` (a text's units with their terminator) read as a text that the
// writer would store otherwise: a high byte anywhere but a "!" in the first
// unit, a terminator with a high byte, or a "!" of its own right after the first
// letter, which the writer would move into the first unit's high byte.
bool StoredOtherwise(std::string_view units) {
    const std::size_t count = units.size() / 2;
    if (units.size() % 2 != 0) return true;
    for (std::size_t i = 0; i < count; ++i) {
        const auto high = static_cast<uint8_t>(units[2 * i + 1]);
        if (high == 0) continue;
        if (i != 0 || high != kHighByteMark || units[0] == 0) return true;
    }
    return count >= 2 && units[1] == 0 && units[0] != 0 &&
           static_cast<uint8_t>(units[2]) == kHighByteMark && units[3] == 0;
}

uint8_t TGXTReader::ReadByte() {
    Need(int64_t{StreamPos} + 1);
    const uint8_t byte = bytes_[static_cast<std::size_t>(StreamPos)];
    StreamPos = CheckedAdd(StreamPos, 1);
    return byte;
}

void TGXTReader::ReadBytes(std::span<uint8_t> bytes) {
    for (uint8_t& byte : bytes) byte = ReadByte();
}

int32_t TGXTReader::ReadLong() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= uint32_t{ReadByte()} << shift;
    return static_cast<int32_t>(value);
}

int32_t TGXTReader::ReadKeyCount(int32_t& keySize) {
    keySize = ReadLong();
    if (keySize % kKeyRecordSize != 0) {
        throw Error("Falsches Dateiformat: Größe des Schlüsselteils nicht durch 12 teilbar!");
    }
    int32_t count = keySize / kKeyRecordSize;
    if (count > kMaxEntries) {
        throw Error(TooManyEntriesMessage());
    }
    return count;
}

void TGXTReader::ReadKeyTable(TStagedLoad& staged, int32_t keySize, TReadDetails& details) {
    // The count is at most a full table's here, so reserving it costs little
    // even when the file holds fewer keys than its header announces.
    const auto count = static_cast<std::size_t>(std::max(staged.Count, 0));
    details.TextOffsets.reserve(count);
    staged.Entries.reserve(count);
    starts_.Reserve(count);
    for (int32_t i = 1; i <= staged.Count; ++i) {
        Need(int64_t{StreamPos} + kKeyRecordSize);
        const uint8_t* record = bytes_.data() + StreamPos;
        const auto offset =
            static_cast<int32_t>(uint32_t{record[0]} | uint32_t{record[1]} << 8 |
                                 uint32_t{record[2]} << 16 | uint32_t{record[3]} << 24);
        StreamPos = CheckedAdd(StreamPos, kKeyRecordSize);
        details.TextOffsets.push_back(offset);
        starts_.Add(CheckedAdd(CheckedAdd(offset, kHeaderSize), keySize), i);
        TStagedLoad::TEntry& entry = staged.Entries.emplace_back();
        std::memcpy(entry.RawKey.data(), record + 4, entry.RawKey.size());
        entry.KeyLength = static_cast<uint8_t>(
            std::find(entry.RawKey.begin(), entry.RawKey.end(), uint8_t{0}) - entry.RawKey.begin());
    }
    starts_.Seal();
}

// The units of `chars` as the writer stores them, high bytes 0 but a "!" in the
// first unit's when `firstHighByte` says so, with a terminator when `terminated`.
std::string UnitsOf(std::string_view chars, uint8_t firstHighByte, bool terminated) {
    std::string units;
    units.reserve(2 * chars.size() + 2);
    std::size_t at = 0;
    if (firstHighByte == kHighByteMark && chars.size() >= 2) {
        units += chars.substr(0, 2);
        at = 2;
    }
    for (; at < chars.size(); ++at) {
        units.push_back(chars[at]);
        units.push_back(0);
    }
    if (terminated) units.append(2, '\0');
    return units;
}

// From here on the text's units are kept as stored: the ones before, which
// were in the writer's form, are made from the characters read so far.
void TGXTReader::KeepUnits(uint8_t firstHighByte) {
    if (keepingUnits_) return;
    keepingUnits_ = true;
    units_ = UnitsOf(OpenText(), firstHighByte, false);
}

// One unit that is not the text's first: its characters, and its bytes when
// the units are kept.
void TGXTReader::AddUnit(uint8_t low, uint8_t high) {
    if (keepingUnits_) {
        units_.push_back(static_cast<char>(low));
        units_.push_back(static_cast<char>(high));
    }
    if (low == 0) return;
    *textEnd_++ = static_cast<char>(low);
    if (high != 0) *textEnd_++ = static_cast<char>(high);
}

// Copies the low bytes of the units from `unit` on while each has a low byte
// and no high byte; returns the first unit that is not such, or `last`. Whole
// runs of units are tested and narrowed at once rather than unit by unit.
const uint8_t* NarrowPlainUnits(const uint8_t* unit, const uint8_t* last, char*& out) {
#ifdef __SSE2__
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i zero = _mm_setzero_si128();
    while (last - unit >= 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(unit));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(unit + 16));
        const __m128i lowA = _mm_and_si128(a, lowBytes);
        const __m128i lowB = _mm_and_si128(b, lowBytes);
        // A unit with a zero low byte ends the text; one with a high byte is kept.
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi16(lowA, zero), _mm_cmpeq_epi16(lowB, zero));
        const __m128i highs = _mm_andnot_si128(lowBytes, _mm_or_si128(a, b));
        const __m128i plainHighs = _mm_cmpeq_epi16(highs, zero);
        if (_mm_movemask_epi8(_mm_andnot_si128(ends, plainHighs)) != 0xFFFF) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lowA, lowB));
        out += 16;
        unit += 32;
    }
#endif
    for (; unit != last && unit[0] != 0 && unit[1] == 0; unit += 2)
        *out++ = static_cast<char>(*unit);
    return unit;
}

// Takes the units of the current text up to `stopAt`, up to and including a
// terminator; returns whether the text ended. Every run takes at least one
// unit, so a text that is still empty starts with this run's first unit, whose
// high byte goes to `firstHighByte`.
bool TGXTReader::ReadTextRun(uint8_t& firstHighByte, int32_t stopAt) {
    const int64_t limit = std::min<int64_t>(stopAt, static_cast<int64_t>(bytes_.size()));
    const int64_t span = std::max<int64_t>(limit - StreamPos, 0) & ~int64_t{1};
    if (span < 2) {
        // Half a unit at most is left: reading it fails at the end of what came.
        Need(int64_t{StreamPos} + 2);
    }
    const uint8_t* const first = bytes_.data() + StreamPos;
    const uint8_t* const last = first + span;
    const bool textWasEmpty = textEnd_ == textBegin_;
    if (textWasEmpty && first[0] != 0) firstHighByte = first[1];
    char* out = textEnd_;
    const uint8_t* keptFrom = keepingUnits_ ? first : nullptr;
    const uint8_t* unit = first;
    if (!keptFrom) {
        // A text's first unit may carry a "!" in its high byte, as the writer puts it.
        if (textWasEmpty && unit[0] != 0 && unit[1] == kHighByteMark) {
            *out++ = static_cast<char>(unit[0]);
            *out++ = static_cast<char>(unit[1]);
            unit += 2;
        }
        unit = NarrowPlainUnits(unit, last, out);
    }
    for (; unit != last && unit[0] != 0; unit += 2) {
        *out++ = static_cast<char>(unit[0]);
        if (unit[1] == 0) continue;
        if (!keptFrom && !(unit == first && textWasEmpty && unit[1] == kHighByteMark)) {
            textEnd_ = out - 1;
            KeepUnits(firstHighByte);
            keptFrom = unit;
        }
        *out++ = static_cast<char>(unit[1]);
    }
    textEnd_ = out;
    const bool ended = unit != last;
    if (ended) {
        if (unit[1] != 0 && !keptFrom) {
            KeepUnits(firstHighByte);
            keptFrom = unit;
        }
        unit += 2;
    }
    if (keptFrom) {
        units_.append(reinterpret_cast<const char*>(keptFrom),
                      static_cast<std::size_t>(unit - keptFrom));
    }
    StreamPos = CheckedAdd(StreamPos, static_cast<int32_t>(unit - first));
    return ended;
}

// Refuses a key whose text the game would look for outside the text section or
// half-way through a unit.
void TGXTReader::CheckKeyOffsets(const TStagedLoad& staged, const TReadDetails& details,
                                 int32_t textStart, int32_t fileSize) const {
    for (int32_t n = 1; n <= staged.Count; ++n) {
        const int32_t offset = details.TextOffsets[static_cast<std::size_t>(n - 1)];
        if (offset >= 0 && offset < fileSize - textStart && offset % 2 == 0) continue;
        const TStagedLoad::TEntry& entry = staged.Entries[static_cast<std::size_t>(n - 1)];
        const std::string key =
            "„" +
            Cp1252ToUtf8(
                std::string(reinterpret_cast<const char*>(entry.RawKey.data()), entry.KeyLength)) +
            "“";
        if (offset < 0 || offset >= fileSize - textStart) {
            throw Error("Falsches Dateiformat: der Text zum Schlüssel " + key + " (Eintrag " +
                        std::to_string(n) + ") läge außerhalb des Textteils!");
        }
        throw Error("Falsches Dateiformat: der Text zum Schlüssel " + key + " (Eintrag " +
                    std::to_string(n) + ") begänne mitten in einem Zeichen!");
    }
}

void TGXTReader::ReadTexts(TStagedLoad& staged, TReadDetails& details) {
    if (size_ > std::numeric_limits<int32_t>::max()) throw OverflowError();
    const auto fileSize = static_cast<int32_t>(size_);

    // A negative key section size leaves no keys, and the first text no owner.
    details.FirstHighBytes.assign(static_cast<std::size_t>(std::max(staged.Count, 0)), 0);
    int32_t textStart = StreamPos;
    details.TextSectionSize = fileSize - textStart;
    CheckKeyOffsets(staged, details, textStart, fileSize);
    details.TextCount = 0;
    // No keys and no texts: an empty table, as the writer stores one.
    if (staged.Count <= 0 && StreamPos >= fileSize) return;

    // A unit holds at most two characters, so the text section's size is room
    // for every text; what is left over goes back at the end.
    const auto room = static_cast<std::size_t>(std::max(details.TextSectionSize, 2));
    texts_ = TLargeBuffer(room);
    textBegin_ = textEnd_ = texts_.data();

    // Keys that start inside the open text: where in it (in characters), the
    // high byte of the unit they start with, and the entries that start there.
    struct TInner {
        int32_t Position;
        std::size_t Chars;
        uint8_t FirstHighByte;
        std::span<const TTextStarts::TStart> Entries;
    };
    std::vector<TInner> inner;
    auto entryOf = [&](int32_t entry) -> TStagedLoad::TEntry& {
        return staged.Entries[static_cast<std::size_t>(entry - 1)];
    };
    // Every key whose text starts where the text did gets it; a key that starts
    // inside it gets its rest.
    std::span<const TTextStarts::TStart> owners;
    int32_t host = 0;
    auto assign = [&](int32_t position, uint8_t firstHighByte, bool ended) {
        const std::string_view whole = OpenText();
        const auto at = static_cast<uint32_t>(textBegin_ - texts_.data());
        for (const TInner& in : inner) {
            const std::size_t skipped = std::min(in.Chars, whole.size());
            const std::string_view restChars = whole.substr(skipped);
            std::string restUnits =
                keepingUnits_
                    ? units_.substr(
                          std::min(units_.size(), static_cast<std::size_t>(in.Position - position)))
                    : UnitsOf(restChars, 0, ended);
            const TText stored(StoredOtherwise(restUnits) ? std::move(restUnits) : std::string());
            for (const auto& [start, entry] : in.Entries) {
                TStagedLoad::TEntry& target = entryOf(entry);
                target.StoredUnits = stored;
                target.TextAt = at + static_cast<uint32_t>(skipped);
                target.TextSize = static_cast<uint32_t>(restChars.size());
                details.FirstHighBytes[static_cast<std::size_t>(entry - 1)] = in.FirstHighByte;
                details.InnerStarts.emplace_back(entry, host);
            }
        }
        inner.clear();
        TText stored;
        if (keepingUnits_) {
            stored = TText(std::move(units_));
        } else if (firstHighByte != kHighByteMark && whole.size() >= 2 &&
                   static_cast<uint8_t>(whole[1]) == kHighByteMark) {
            // A "!" of its own after the first letter: no portrait by the file's rule.
            stored = TText(UnitsOf(whole, 0, ended));
        }
        units_.clear();
        keepingUnits_ = false;
        for (const auto& [start, entry] : owners) {
            TStagedLoad::TEntry& target = entryOf(entry);
            target.StoredUnits = stored;
            target.TextAt = at;
            target.TextSize = static_cast<uint32_t>(whole.size());
            details.FirstHighBytes[static_cast<std::size_t>(entry - 1)] = firstHighByte;
        }
        textBegin_ = textEnd_;
    };
    // The lowest entry whose text starts at StreamPos, and every other there.
    auto openText = [&] {
        if (starts_.Next() != StreamPos) {
            throw Error(
                "Falsches Dateiformat: Text kann nicht Schlüssel zugeordnet werden, weil kein "
                "Index auf ihn zeigt!");
        }
        owners = starts_.Take();
        host = owners.front().second;
        staged.Order.push_back(host);
    };

    uint8_t firstHighByte = 0;
    staged.Order.reserve(static_cast<std::size_t>(std::max(staged.Count, 0)));
    openText();
    bool textOpen = true;
    do {
        if (StreamPos == starts_.Next()) {
            // A key points here, inside the open text.
            const uint8_t low = ReadByte();
            const uint8_t high = ReadByte();
            const std::size_t chars = OpenText().size();
            inner.push_back({StreamPos - 2, chars, low == 0 ? uint8_t{0} : high, starts_.Take()});
            // Never a text's first unit: any high byte is one the writer would not make.
            if (high != 0) KeepUnits(firstHighByte);
            AddUnit(low, high);
            if (low != 0) continue;
        } else {
            const int32_t next = starts_.Next();
            if (!ReadTextRun(firstHighByte, next < 0 ? fileSize : next)) continue;
        }
        assign(textStart, firstHighByte, true);
        firstHighByte = 0;
        textOpen = false;
        if (StreamPos < fileSize) {
            textStart = StreamPos;
            openText();
            textOpen = true;
        }
    } while (StreamPos < fileSize);
    // A last text cut off before its terminator keeps what was read of it.
    if (textOpen) assign(textStart, firstHighByte, false);
    std::sort(details.InnerStarts.begin(), details.InnerStarts.end());
    details.LastTextTerminated = !textOpen;
    details.TextCount = static_cast<int32_t>(staged.Order.size());

    // Hand back the room the texts did not take.
    staged.TextBytes = static_cast<std::size_t>(textEnd_ - texts_.data());
    texts_.Shrink(staged.TextBytes);
    const auto owner = std::make_shared<TLargeBuffer>(std::move(texts_));
    staged.Texts = std::shared_ptr<char>(owner, owner->data());
}

void TGXTReader::Load(TStagedLoad& staged, TReadDetails& details) {
    // The load itself does not rely on the signature, the version and the tags;
    // the game's rules do.
    ReadBytes(details.Signature);
    staged.Language = ReadByte();
    const uint8_t versionLow = ReadByte();
    details.Version = static_cast<uint16_t>(versionLow | ReadByte() << 8);
    ReadBytes(details.KeyTag);
    int32_t keySize = 0;
    staged.Count = ReadKeyCount(keySize);
    ReadKeyTable(staged, keySize, details);
    ReadBytes(details.TextTag);
    details.StoredTextSize = ReadLong();
    ReadTexts(staged, details);
}

// Puts a whole load into the caller's table and order, reusing their storage:
// nothing here can fail, so a load either changes both completely or not at all.
void Commit(TStagedLoad& staged, TGXTFile& table, TTextOrder& order) {
    table.Language = staged.Language;
    const int32_t count = std::max(staged.Count, 0);
    for (int32_t n = 1; n <= count; ++n) {
        TStagedLoad::TEntry& from = staged.Entries[static_cast<std::size_t>(n - 1)];
        TGXTDataEntry& entry = table.Data[n];
        entry.Key = TKeyName(
            std::string_view(reinterpret_cast<const char*>(from.RawKey.data()), from.KeyLength));
        entry.RawKey = from.RawKey;
        entry.Text = TText(staged.Texts, staged.Texts.get() + from.TextAt, from.TextSize);
        entry.StoredUnits = std::move(from.StoredUnits);
    }
    // Entries past the new count are empty, as in a table made fresh.
    for (int32_t n = count + 1; n <= kMaxEntries; ++n) {
        TGXTDataEntry& entry = table.Data[n];
        if (entry.Key.size() != 0 || !entry.Text.empty() || !entry.StoredUnits.empty() ||
            entry.RawKey != TRawKey{}) {
            entry = TGXTDataEntry();
        }
    }
    table.Count = count;
    const auto texts = static_cast<int32_t>(staged.Order.size());
    for (int32_t k = 1; k <= kMaxEntries; ++k) {
        order[k] = k <= texts ? staged.Order[static_cast<std::size_t>(k - 1)] : 0;
    }
}

// Reads a whole file into memory: its size when opened, and the bytes that came.
struct TFileBytes {
    TLargeBuffer Bytes;
    std::size_t Delivered = 0;
    int64_t Size = 0;
};

TFileBytes ReadWholeFile(ByteFile& file) {
    TFileBytes whole;
    whole.Size = file.Size();
    CheckSize(whole.Size, kGxtFileLimit);
    if (whole.Size <= 0) return whole;
    const auto count = static_cast<std::size_t>(whole.Size);
    whole.Bytes = TLargeBuffer(count);
    while (whole.Delivered < count) {
        const std::size_t got =
            file.BlockRead(whole.Bytes.data() + whole.Delivered, count - whole.Delivered);
        if (got == 0) break;
        whole.Delivered += got;
    }
    return whole;
}

}  // namespace

TFileResult ReadGXTFile(const std::string& path, TGXTFile& table, TTextOrder& order,
                        TReadDetails* details) {
    TStagedLoad staged;
    TReadDetails found;
    try {
        // Before the first byte: a change during the load shows as a newer time.
        const int64_t modified = ModificationTimeNs(path);
        ByteFile file;
        try {
            file.OpenRead(path);
            const TFileBytes whole = ReadWholeFile(file);
            const std::span<const uint8_t> bytes(
                reinterpret_cast<const uint8_t*>(whole.Bytes.data()), whole.Delivered);
            TGXTReader(bytes, whole.Size).Load(staged, found);
            file.Close();
            TFnvHasher read;
            read.Add(bytes.data(), bytes.size());
            found.Fingerprint = {true, read.Count(), modified, read.Value()};
        } catch (...) {
            file.CloseQuietly();
            throw;
        }
    } catch (const std::exception& error) {
        return TFileResult::Failed(ErrorMessage(error));
    }
    Commit(staged, table, order);
    if (details) *details = std::move(found);
    return {};
}

TFileResult ReadGXTBytes(std::span<const uint8_t> bytes, TGXTFile& table, TTextOrder& order,
                         TReadDetails* details) {
    TStagedLoad staged;
    TReadDetails found;
    try {
        TGXTReader(bytes, static_cast<int64_t>(bytes.size())).Load(staged, found);
    } catch (const std::exception& error) {
        return TFileResult::Failed(ErrorMessage(error));
    }
    Commit(staged, table, order);
    if (details) *details = std::move(found);
    return {};
}

TFileResult LoadGXTDocument(TGXTDocument& document, const std::string& path,
                            TReadDetails* details) {
    TReadDetails ownDetails;
    TReadDetails& found = details ? *details : ownDetails;
    TFileResult result = ReadGXTFile(path, document.GXTFile, document.TextOrder, &found);
    if (result) {
        document.GXTFileName = path;
        document.Fingerprint = found.Fingerprint;
    }
    return result;
}

std::string TooManyEntriesMessage() {
    return "Zu viele Texte in der Datei (mehr als " + std::to_string(kMaxEntries) + ") !";
}

}  // namespace skrivolt
