#include "gxt/reader.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "gxt/charcodes.h"
#include "gxt/failure.h"
#include "gxt/iobuffer.h"
#include "platform/checked.h"
#include "platform/errors.h"

namespace skrivolt {

namespace {

constexpr int32_t kHeaderSize = 22;

// Where each key's text starts in the file, sorted by position and then by
// entry number, so the lowest entry of a shared start comes first.
class TTextStarts {
  public:
    void Add(int32_t position, int32_t entry) { starts_.emplace_back(position, entry); }
    void Seal() { std::sort(starts_.begin(), starts_.end()); }

    // The entries whose text starts at `position`, lowest first.
    std::pair<const std::pair<int32_t, int32_t>*, const std::pair<int32_t, int32_t>*> At(
        int32_t position) const {
        auto first = std::lower_bound(starts_.begin(), starts_.end(),
                                      std::pair(position, std::numeric_limits<int32_t>::min()));
        auto last = first;
        while (last != starts_.end() && last->first == position) ++last;
        return {std::to_address(first), std::to_address(last)};
    }

  private:
    std::vector<std::pair<int32_t, int32_t>> starts_;
};

// The lowest entry whose text starts at StreamPos.
int32_t FindKeyByOffset(const TTextStarts& starts) {
    auto [first, last] = starts.At(StreamPos);
    if (first == last) {
        throw Error(
            "Falsches Dateiformat: Text kann nicht Schlüssel zugeordnet werden, weil kein Index "
            "auf ihn zeigt!");
    }
    return first->second;
}

// Every key whose text starts at `position` gets the text.
void AssignText(TGXTFile& table, const TTextStarts& starts, int32_t position,
                const std::string& text) {
    auto [first, last] = starts.At(position);
    const TText shared(text);
    for (auto it = first; it != last; ++it) table.Data[it->second].Text = shared;
}

int32_t ReadKeyCount(ByteFile& file, int32_t& keySize) {
    keySize = ReadLong(file);
    if (keySize % 12 != 0) {
        throw Error("Falsches Dateiformat: Größe des Schlüsselteils nicht durch 12 teilbar!");
    }
    int32_t count = keySize / 12;
    if (count > kMaxEntries) {
        throw Error("Zu viele Texte in der Datei (mehr als " + std::to_string(kMaxEntries) + ") !");
    }
    return count;
}

TTextStarts ReadKeyTable(ByteFile& file, TGXTFile& table, int32_t keySize, TReadDetails& details) {
    TTextStarts starts;
    for (int32_t i = 1; i <= table.Count; ++i) {
        int32_t offset = ReadLong(file);
        details.TextOffsets.push_back(offset);
        starts.Add(CheckedAdd(CheckedAdd(offset, kHeaderSize), keySize), i);
        TGXTDataEntry& entry = table.Data[i];
        entry.Key = ReadKeyName(file, entry.RawKey);
    }
    starts.Seal();
    return starts;
}

// One text unit, low byte first; the same as two ReadByte calls, without the
// per-byte calls while both bytes lie in the current block.
std::pair<uint8_t, uint8_t> ReadUnit(ByteFile& file) {
    if (BufCount - BufPos < 2) {
        uint8_t low = ReadByte(file);
        return {low, ReadByte(file)};
    }
    const auto at = static_cast<std::size_t>(BufPos);
    BufPos += 2;
    StreamPos = CheckedAdd(StreamPos, 2);
    return {IOBuffer[at], IOBuffer[at + 1]};
}

void ReadTexts(ByteFile& file, TGXTFile& table, TTextOrder& order, const TTextStarts& starts,
               TReadDetails& details) {
    int64_t size = file.Size();
    if (size > std::numeric_limits<int32_t>::max()) throw OverflowError();
    const auto fileSize = static_cast<int32_t>(size);

    std::string text;
    int32_t textStart = StreamPos;
    int32_t orderCount = 1;
    order[orderCount] = FindKeyByOffset(starts);
    bool textOpen = true;
    do {
        auto [low, high] = ReadUnit(file);
        if (low == 0) {
            AssignText(table, starts, textStart, text);
            text.clear();
            textOpen = false;
            if (StreamPos < fileSize) {
                textStart = StreamPos;
                order[++orderCount] = FindKeyByOffset(starts);
                textOpen = true;
            }
        } else {
            text.push_back(static_cast<char>(GTAToAnsi(low)));
            if (high != 0) text.push_back(static_cast<char>(high));
        }
    } while (StreamPos < fileSize);
    // A last text cut off before its terminator keeps what was read of it.
    if (textOpen) AssignText(table, starts, textStart, text);
    details.TextCount = orderCount;
}

void LoadFile(ByteFile& file, const std::string& path, TGXTFile& table, TTextOrder& order,
              TReadDetails& details) {
    file.OpenRead(path);
    FillBuffer(file);
    SkipBytes(file, 3);
    table.Language = ReadByte(file);
    SkipBytes(file, 6);
    int32_t keySize = 0;
    table.Count = ReadKeyCount(file, keySize);
    TTextStarts starts = ReadKeyTable(file, table, keySize, details);
    SkipBytes(file, 4);
    details.StoredTextSize = ReadLong(file);
    ReadTexts(file, table, order, starts, details);
}

}  // namespace

void FillBuffer(ByteFile& file) {
    if (file.Eof()) throw Error("Lesen über Dateiende!");
    BufCount = static_cast<int32_t>(file.BlockRead(IOBuffer.data(), IOBuffer.size()));
    if (BufCount == 0) throw Error("Lesefehler!");
    BufPos = 0;
}

uint8_t ReadByte(ByteFile& file) {
    if (BufPos >= BufCount) FillBuffer(file);
    uint8_t byte = IOBuffer[static_cast<std::size_t>(BufPos)];
    ++BufPos;
    StreamPos = CheckedAdd(StreamPos, 1);
    return byte;
}

void SkipBytes(ByteFile& file, int32_t count) {
    BufPos += count;
    StreamPos = CheckedAdd(StreamPos, count);
    if (BufPos >= BufCount) {
        int32_t excess = BufPos - BufCount;
        FillBuffer(file);
        BufPos = excess;
    }
}

int32_t ReadLong(ByteFile& file) {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= uint32_t{ReadByte(file)} << shift;
    return static_cast<int32_t>(value);
}

TKeyName ReadKeyName(ByteFile& file, TRawKey& raw) {
    for (uint8_t& byte : raw) byte = ReadByte(file);
    auto end = std::find(raw.begin(), raw.end(), uint8_t{0});
    return TKeyName(std::string(raw.begin(), end));
}

bool ReadGXTFile(const std::string& path, TGXTFile& table, TTextOrder& order,
                 TReadDetails* details) {
    StreamPos = 0;
    // A fresh table and order, so that a failed load leaves the caller's as they were.
    std::unique_ptr<TGXTFile> freshTable;
    std::unique_ptr<TTextOrder> freshOrder;
    TReadDetails freshDetails;
    ByteFile file;
    try {
        freshTable = std::make_unique<TGXTFile>();
        freshOrder = std::make_unique<TTextOrder>();
        LoadFile(file, path, *freshTable, *freshOrder, freshDetails);
        file.Close();
    } catch (const std::exception& error) {
        file.CloseQuietly();
        ReportFileError(error);
        return false;
    }
    table = std::move(*freshTable);
    order = *freshOrder;
    if (details) *details = std::move(freshDetails);
    return true;
}

bool ReadGXTFile(const std::string& path, TGXTFile& table) {
    return ReadGXTFile(path, table, TextOrder);
}

}  // namespace skrivolt
