#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/checked.h"

namespace skrivolt {

// Most keys one GXT file may have.
inline constexpr int kMaxEntries = 3000;

// A key name of at most 8 characters; constructing one from a longer name keeps its first 8.
class TKeyName {
  public:
    static constexpr std::size_t kMaxLength = 8;

    TKeyName() = default;
    // Explicit, so that a cut to 8 characters is always visible where it happens.
    explicit TKeyName(std::string_view name)
        : name_(name.substr(0, kMaxLength)), code_(Packed(name_)) {}

    const std::string& str() const { return name_; }
    std::size_t size() const { return name_.size(); }
    // The name's bytes as one number, the first most significant and zeros
    // after the last, so that numbers compare as the names' bytes do. Kept with
    // the name: sorting and pairing thousands of keys compare these.
    uint64_t code() const { return code_; }

    // The number code() gives for the first 8 bytes of `name`.
    static uint64_t Packed(std::string_view name) {
        static_assert(kMaxLength == sizeof(uint64_t));
        const std::size_t length = name.size() < kMaxLength ? name.size() : kMaxLength;
        uint64_t bytes = 0;
        for (std::size_t i = 0; i < length; ++i) {
            bytes |= uint64_t{static_cast<uint8_t>(name[i])} << (56 - 8 * i);
        }
        return bytes;
    }

    bool operator==(const TKeyName&) const = default;

  private:
    std::string name_;
    uint64_t code_ = 0;
};

// A text of stored bytes. Copies share one buffer, so keys that share a
// text in a file cost its memory once; a loaded file's texts all lie in one
// buffer of that file, which lives as long as any of them.
class TText {
  public:
    TText() = default;
    TText(std::string text) {
        if (text.empty()) return;
        auto owned = std::make_shared<const std::string>(std::move(text));
        data_ = owned->data();
        size_ = owned->size();
        owner_ = std::move(owned);
    }
    TText(std::string_view text) : TText(std::string(text)) {}
    TText(const char* text) : TText(std::string(text)) {}
    // `size` bytes at `data`, which `owner` keeps alive.
    TText(std::shared_ptr<const void> owner, const char* data, std::size_t size)
        : owner_(size == 0 ? nullptr : std::move(owner)),
          data_(size == 0 ? "" : data),
          size_(size) {}

    std::string_view str() const { return {data_, size_}; }
    operator std::string_view() const { return str(); }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // What keeps the bytes alive (shared by all texts of one loaded file); null when empty.
    const std::shared_ptr<const void>& Owner() const { return owner_; }

    friend bool operator==(const TText& a, const TText& b) { return a.str() == b.str(); }
    friend bool operator==(const TText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const TText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const TText& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const TText& text) {
        return out << text.str();
    }

  private:
    std::shared_ptr<const void> owner_;
    // Never null, as a std::string's data is not: code hands it to memchr and the like.
    const char* data_ = "";
    std::size_t size_ = 0;
};

// The 8 bytes of a key field exactly as a file held them.
using TRawKey = std::array<uint8_t, TKeyName::kMaxLength>;

// One key with its text.
struct TGXTDataEntry {
    TKeyName Key;
    // The low bytes of its units as the file stores them; gxt/charset.h says
    // which letters they stand for.
    TText Text;
    // The key field as read, so that bytes after its zero survive a save as long
    // as the key is not renamed.
    TRawKey RawKey{};
    // The text's units with their terminator exactly as the file held them, kept
    // only where Text alone would be stored otherwise (a high byte the table
    // cannot show, a "!" in a unit of its own after the first letter). A save
    // writes them as long as they still read as Text.
    TText StoredUnits;

    bool operator==(const TGXTDataEntry&) const = default;
};

using TGXTData = CheckedArray<TGXTDataEntry, kMaxEntries>;

// One whole file: language byte, entries 1..Count in key-table order.
struct TGXTFile {
    uint8_t Language = 0;
    TGXTData Data;
    int32_t Count = 0;

    bool operator==(const TGXTFile&) const = default;
};

// Entry numbers in the order in which their texts lie in the file.
using TTextOrder = CheckedArray<int32_t, kMaxEntries>;

}  // namespace skrivolt
