#include "gxt/reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <utility>

#include "gxt/format.h"
#include "platform/bytefile.h"
#include "platform/checked.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/fingerprint.h"

namespace skrivolt {

namespace {

using namespace gxtformat;

// Where the reader takes its blocks from.
class TBlockSource {
  public:
    virtual ~TBlockSource() = default;
    // Bytes in the whole source; asked once.
    virtual int64_t Size() = 0;
    // Up to `count` bytes; 0 only at the end or when the source fails to deliver.
    virtual std::size_t ReadBlock(uint8_t* buffer, std::size_t count) = 0;
};

class TFileSource : public TBlockSource {
  public:
    explicit TFileSource(ByteFile& file) : file_(file) {}
    int64_t Size() override { return file_.Size(); }
    std::size_t ReadBlock(uint8_t* buffer, std::size_t count) override {
        return file_.BlockRead(buffer, count);
    }

  private:
    ByteFile& file_;
};

class TMemorySource : public TBlockSource {
  public:
    explicit TMemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }
    std::size_t ReadBlock(uint8_t* buffer, std::size_t count) override {
        const std::size_t n = std::min(count, bytes_.size() - taken_);
        if (n > 0) std::memcpy(buffer, bytes_.data() + taken_, n);
        taken_ += n;
        return n;
    }

  private:
    std::span<const uint8_t> bytes_;
    std::size_t taken_ = 0;
};

// Where each key's text starts in the file, sorted by position and then by
// entry number, so the lowest entry of a shared start comes first.
class TTextStarts {
  public:
    using TStart = std::pair<int32_t, int32_t>;  // position, entry

    void Add(int32_t position, int32_t entry) { starts_.emplace_back(position, entry); }
    // Most files hold their texts in key order, so the starts are sorted already.
    void Seal() {
        if (!std::is_sorted(starts_.begin(), starts_.end()))
            std::sort(starts_.begin(), starts_.end());
    }

    // The entries whose text starts at `position`, lowest first.
    std::span<const TStart> At(int32_t position) const {
        auto first = std::lower_bound(starts_.begin(), starts_.end(),
                                      TStart(position, std::numeric_limits<int32_t>::min()));
        auto last = first;
        while (last != starts_.end() && last->first == position) ++last;
        return {first, last};
    }

    // The lowest position above `position`, or -1 when there is none.
    int32_t NextAfter(int32_t position) const {
        auto next = std::upper_bound(starts_.begin(), starts_.end(),
                                     TStart(position, std::numeric_limits<int32_t>::max()));
        return next == starts_.end() ? -1 : next->first;
    }
    const std::vector<TStart>& All() const { return starts_; }

  private:
    std::vector<TStart> starts_;
};

// The text being read: characters are written straight into room made ahead,
// and the finished text leaves as a string of its exact size while the room
// stays for the next one.
class TTextBuffer {
  public:
    // Room for `count` more characters; write them, then hand the end to Grow.
    char* Room(std::size_t count) {
        if (room_.size() - used_ < count) room_.resize(std::max(used_ + count, 2 * room_.size()));
        return room_.data() + used_;
    }
    void Grow(const char* end) { used_ = static_cast<std::size_t>(end - room_.data()); }
    bool Empty() const { return used_ == 0; }
    std::size_t Size() const { return used_; }
    const char* Data() const { return room_.data(); }
    std::string Take() {
        std::string text(room_.data(), used_);
        used_ = 0;
        return text;
    }

  private:
    std::vector<char> room_;
    std::size_t used_ = 0;
};

// One load: the block buffer and the running count of bytes consumed, which is
// all the reader knows of where it stands.
class TGXTReader {
  public:
    explicit TGXTReader(TBlockSource& source) : source_(source) {}

    void Load(TGXTFile& table, TTextOrder& order, TReadDetails& details);
    // Every block read so far, hashed on the way.
    const TFnvHasher& BlocksRead() const { return blocksRead_; }

  private:
    void FillBuffer();
    uint8_t ReadByte();
    void ReadBytes(std::span<uint8_t> bytes);
    int32_t ReadLong();
    TKeyName ReadKeyName(TRawKey& raw);
    int32_t FindKeyByOffset(const TTextStarts& starts) const;

    int32_t ReadKeyCount(int32_t& keySize);
    TTextStarts ReadKeyTable(TGXTFile& table, int32_t keySize, TReadDetails& details);
    void ReadTexts(TGXTFile& table, TTextOrder& order, const TTextStarts& starts,
                   TReadDetails& details);
    bool ReadTextRun(TTextBuffer& text, uint8_t& firstHighByte, int32_t stopAt);
    void KeepUnits(const TTextBuffer& text, uint8_t firstHighByte);
    void CheckKeyOffsets(const TGXTFile& table, const TReadDetails& details, int32_t textStart,
                         int32_t fileSize) const;

    TBlockSource& source_;
    std::array<uint8_t, kIOBlockSize> IOBuffer{};
    int32_t BufPos = 0;
    int32_t BufCount = 0;
    int32_t StreamPos = 0;
    // The source's size, and how much of it the blocks have taken so far.
    int64_t size_ = -1;
    int64_t taken_ = 0;
    TFnvHasher blocksRead_;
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

void TGXTReader::FillBuffer() {
    if (size_ < 0) size_ = source_.Size();
    if (taken_ >= size_) throw Error("Lesen über Dateiende!");
    BufCount = static_cast<int32_t>(source_.ReadBlock(IOBuffer.data(), IOBuffer.size()));
    if (BufCount == 0) throw Error("Lesefehler!");
    taken_ += BufCount;
    blocksRead_.Add(IOBuffer.data(), static_cast<std::size_t>(BufCount));
    BufPos = 0;
}

uint8_t TGXTReader::ReadByte() {
    if (BufPos >= BufCount) FillBuffer();
    uint8_t byte = IOBuffer[static_cast<std::size_t>(BufPos)];
    ++BufPos;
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

TKeyName TGXTReader::ReadKeyName(TRawKey& raw) {
    for (uint8_t& byte : raw) byte = ReadByte();
    auto end = std::find(raw.begin(), raw.end(), uint8_t{0});
    return TKeyName(std::string_view(reinterpret_cast<const char*>(raw.data()),
                                     static_cast<std::size_t>(end - raw.begin())));
}

// The lowest entry whose text starts at StreamPos.
int32_t TGXTReader::FindKeyByOffset(const TTextStarts& starts) const {
    std::span<const TTextStarts::TStart> found = starts.At(StreamPos);
    if (found.empty()) {
        throw Error(
            "Falsches Dateiformat: Text kann nicht Schlüssel zugeordnet werden, weil kein Index "
            "auf ihn zeigt!");
    }
    return found.front().second;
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

TTextStarts TGXTReader::ReadKeyTable(TGXTFile& table, int32_t keySize, TReadDetails& details) {
    TTextStarts starts;
    // Nothing reserved up front: a header may announce keys the file does not hold.
    for (int32_t i = 1; i <= table.Count; ++i) {
        int32_t offset = ReadLong();
        details.TextOffsets.push_back(offset);
        starts.Add(CheckedAdd(CheckedAdd(offset, kHeaderSize), keySize), i);
        TGXTDataEntry& entry = table.Data[i];
        entry.Key = ReadKeyName(entry.RawKey);
    }
    starts.Seal();
    return starts;
}

// Takes the units of the current text that lie whole in the block, up to and
// including a terminator; returns whether the text ended. A unit split over two
// blocks is read byte by byte. Every run takes at least one unit, so a text that
// is still empty starts with this run's first unit, whose high byte goes to
// `firstHighByte`.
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
void TGXTReader::KeepUnits(const TTextBuffer& text, uint8_t firstHighByte) {
    if (keepingUnits_) return;
    keepingUnits_ = true;
    units_ = UnitsOf(std::string_view(text.Data(), text.Size()), firstHighByte, false);
}

bool TGXTReader::ReadTextRun(TTextBuffer& text, uint8_t& firstHighByte, int32_t stopAt) {
    if (BufCount - BufPos < 2 || size_ - StreamPos < 2) {
        const uint8_t low = ReadByte();
        const uint8_t high = ReadByte();
        // Any high byte but a "!" in a text's first unit, the terminator's too.
        if (high != 0 && (low == 0 || !text.Empty() || high != kHighByteMark)) {
            KeepUnits(text, firstHighByte);
        }
        if (keepingUnits_) {
            units_.push_back(static_cast<char>(low));
            units_.push_back(static_cast<char>(high));
        }
        if (low == 0) return true;
        if (text.Empty()) firstHighByte = high;
        char* out = text.Room(2);
        *out++ = static_cast<char>(low);
        if (high != 0) *out++ = static_cast<char>(high);
        text.Grow(out);
        return false;
    }
    const uint8_t* const first = IOBuffer.data() + BufPos;
    // Bytes past the size taken at the start are not the file's (it grew meanwhile).
    int64_t inFile = std::min<int64_t>(BufCount - BufPos, size_ - StreamPos);
    // A key that starts inside this text needs to know where the run stands there.
    if (stopAt > StreamPos) inFile = std::min<int64_t>(inFile, stopAt - StreamPos);
    const uint8_t* const last = first + (std::max<int64_t>(inFile, 0) & ~int64_t{1});
    const bool textWasEmpty = text.Empty();
    if (textWasEmpty && first[0] != 0) firstHighByte = first[1];
    // At most two characters a unit, so one reservation covers the run.
    char* out = text.Room(static_cast<std::size_t>(last - first));
    const uint8_t* keptFrom = keepingUnits_ ? first : nullptr;
    const uint8_t* unit = first;
    for (; unit != last && unit[0] != 0; unit += 2) {
        *out++ = static_cast<char>(unit[0]);
        if (unit[1] == 0) continue;
        if (!keptFrom && !(unit == first && textWasEmpty && unit[1] == kHighByteMark)) {
            text.Grow(out - 1);
            KeepUnits(text, firstHighByte);
            keptFrom = unit;
        }
        *out++ = static_cast<char>(unit[1]);
    }
    text.Grow(out);
    const bool ended = unit != last;
    if (ended) {
        if (unit[1] != 0 && !keptFrom) {
            KeepUnits(text, firstHighByte);
            keptFrom = unit;
        }
        unit += 2;
    }
    if (keptFrom) {
        units_.append(reinterpret_cast<const char*>(keptFrom),
                      static_cast<std::size_t>(unit - keptFrom));
    }
    const auto consumed = static_cast<int32_t>(unit - first);
    BufPos += consumed;
    StreamPos = CheckedAdd(StreamPos, consumed);
    return ended;
}

// Refuses a key whose text the game would look for outside the text section or
// half-way through a unit.
void TGXTReader::CheckKeyOffsets(const TGXTFile& table, const TReadDetails& details,
                                 int32_t textStart, int32_t fileSize) const {
    for (int32_t n = 1; n <= table.Count; ++n) {
        const int32_t offset = details.TextOffsets[static_cast<std::size_t>(n - 1)];
        const std::string key = "„" + Cp1252ToUtf8(table.Data[n].Key.str()) + "“";
        if (offset < 0 || offset >= fileSize - textStart) {
            throw Error("Falsches Dateiformat: der Text zum Schlüssel " + key + " (Eintrag " +
                        std::to_string(n) + ") läge außerhalb des Textteils!");
        }
        if (offset % 2 != 0) {
            throw Error("Falsches Dateiformat: der Text zum Schlüssel " + key + " (Eintrag " +
                        std::to_string(n) + ") begänne mitten in einem Zeichen!");
        }
    }
}

void TGXTReader::ReadTexts(TGXTFile& table, TTextOrder& order, const TTextStarts& starts,
                           TReadDetails& details) {
    if (size_ > std::numeric_limits<int32_t>::max()) throw OverflowError();
    const auto fileSize = static_cast<int32_t>(size_);

    // A negative key section size leaves no keys, and the first text no owner.
    details.FirstHighBytes.assign(static_cast<std::size_t>(std::max(table.Count, 0)), 0);
    int32_t textStart = StreamPos;
    details.TextSectionSize = fileSize - textStart;
    CheckKeyOffsets(table, details, textStart, fileSize);
    details.TextCount = 0;
    // No keys and no texts: an empty table, as the writer stores one.
    if (table.Count <= 0 && StreamPos >= fileSize) return;

    // Keys that start inside the open text: where in it (in characters) and the
    // high byte of the unit they start with.
    struct TInner {
        int32_t Position;
        std::size_t Chars;
        uint8_t FirstHighByte;
    };
    std::vector<TInner> inner;
    // Every key whose text starts where the text did gets it; a key that starts
    // inside it gets its rest.
    int32_t host = 0;
    auto assign = [&](int32_t position, TTextBuffer& text, uint8_t firstHighByte, bool ended) {
        const std::string whole = text.Take();
        for (const TInner& in : inner) {
            const std::string_view restChars =
                std::string_view(whole).substr(std::min(in.Chars, whole.size()));
            std::string restUnits =
                keepingUnits_
                    ? units_.substr(
                          std::min(units_.size(), static_cast<std::size_t>(in.Position - position)))
                    : UnitsOf(restChars, 0, ended);
            const TText rest{std::string(restChars)};
            const TText stored(StoredOtherwise(restUnits) ? std::move(restUnits) : std::string());
            for (const auto& [at, entry] : starts.At(in.Position)) {
                table.Data[entry].StoredUnits = stored;
                table.Data[entry].Text = rest;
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
        const TText shared(whole);
        for (const auto& [at, entry] : starts.At(position)) {
            table.Data[entry].StoredUnits = stored;
            table.Data[entry].Text = shared;
            details.FirstHighBytes[static_cast<std::size_t>(entry - 1)] = firstHighByte;
        }
    };

    TTextBuffer text;
    uint8_t firstHighByte = 0;
    int32_t orderCount = 1;
    order[orderCount] = host = FindKeyByOffset(starts);
    int32_t nextStart = starts.NextAfter(StreamPos);
    bool textOpen = true;
    do {
        if (StreamPos == nextStart) {
            // A key points here, inside the open text.
            const uint8_t low = ReadByte();
            const uint8_t high = ReadByte();
            inner.push_back({nextStart, text.Size(), low == 0 ? uint8_t{0} : high});
            // Never a text's first unit: any high byte is one the writer would not make.
            if (high != 0) KeepUnits(text, firstHighByte);
            if (keepingUnits_) {
                units_.push_back(static_cast<char>(low));
                units_.push_back(static_cast<char>(high));
            }
            nextStart = starts.NextAfter(nextStart);
            if (low != 0) {
                char* out = text.Room(2);
                *out++ = static_cast<char>(low);
                if (high != 0) *out++ = static_cast<char>(high);
                text.Grow(out);
                continue;
            }
        } else if (!ReadTextRun(text, firstHighByte, nextStart < 0 ? fileSize : nextStart)) {
            continue;
        }
        assign(textStart, text, firstHighByte, true);
        firstHighByte = 0;
        textOpen = false;
        if (StreamPos < fileSize) {
            textStart = StreamPos;
            order[++orderCount] = host = FindKeyByOffset(starts);
            nextStart = starts.NextAfter(StreamPos);
            textOpen = true;
        }
    } while (StreamPos < fileSize);
    // A last text cut off before its terminator keeps what was read of it.
    if (textOpen) assign(textStart, text, firstHighByte, false);
    std::sort(details.InnerStarts.begin(), details.InnerStarts.end());
    details.LastTextTerminated = !textOpen;
    details.TextCount = orderCount;
}

void TGXTReader::Load(TGXTFile& table, TTextOrder& order, TReadDetails& details) {
    FillBuffer();
    // The load itself does not rely on the signature, the version and the tags;
    // the game's rules do.
    ReadBytes(details.Signature);
    table.Language = ReadByte();
    const uint8_t versionLow = ReadByte();
    details.Version = static_cast<uint16_t>(versionLow | ReadByte() << 8);
    ReadBytes(details.KeyTag);
    int32_t keySize = 0;
    table.Count = ReadKeyCount(keySize);
    TTextStarts starts = ReadKeyTable(table, keySize, details);
    ReadBytes(details.TextTag);
    details.StoredTextSize = ReadLong();
    ReadTexts(table, order, starts, details);
}

// Runs `load` on a fresh table and order, so that a failed load leaves the
// caller's as they were; every failure becomes the result's message.
template <typename Load>
TFileResult LoadFresh(TGXTFile& table, TTextOrder& order, TReadDetails* details, Load load) {
    std::unique_ptr<TGXTFile> freshTable;
    std::unique_ptr<TTextOrder> freshOrder;
    TReadDetails freshDetails;
    try {
        freshTable = std::make_unique<TGXTFile>();
        freshOrder = std::make_unique<TTextOrder>();
        load(*freshTable, *freshOrder, freshDetails);
    } catch (const std::exception& error) {
        return TFileResult::Failed(ErrorMessage(error));
    }
    table = std::move(*freshTable);
    order = *freshOrder;
    if (details) *details = std::move(freshDetails);
    return {};
}

}  // namespace

TFileResult ReadGXTFile(const std::string& path, TGXTFile& table, TTextOrder& order,
                        TReadDetails* details) {
    return LoadFresh(table, order, details,
                     [&path](TGXTFile& fresh, TTextOrder& freshOrder, TReadDetails& found) {
                         // Before the first byte: a change during the load shows as a newer time.
                         const int64_t modified = ModificationTimeNs(path);
                         ByteFile file;
                         try {
                             file.OpenRead(path);
                             TFileSource source(file);
                             TGXTReader reader(source);
                             reader.Load(fresh, freshOrder, found);
                             file.Close();
                             const TFnvHasher& read = reader.BlocksRead();
                             found.Fingerprint = {true, read.Count(), modified, read.Value()};
                         } catch (...) {
                             file.CloseQuietly();
                             throw;
                         }
                     });
}

TFileResult ReadGXTBytes(std::span<const uint8_t> bytes, TGXTFile& table, TTextOrder& order,
                         TReadDetails* details) {
    return LoadFresh(table, order, details,
                     [bytes](TGXTFile& fresh, TTextOrder& freshOrder, TReadDetails& found) {
                         TMemorySource source(bytes);
                         TGXTReader(source).Load(fresh, freshOrder, found);
                     });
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
