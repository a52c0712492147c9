#include "gxt/charset.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/cp1252.h"

namespace skrivolt {

namespace {

using TByteChars = std::array<char32_t, 256>;

// The game's letters from 0x80 on. Taken from the game's own conversion table
// from Windows-1252 to its codes (in the executable) and checked against the
// letter pictures of its fonts (fstyle.sty holds one picture per code from 0x21
// to 0xB0) and the game's Spanish texts. Each lower-case letter is its capital
// plus 0x17; ß has none. Bytes from 0xB1 on have no picture: the game draws the
// font's first letter, "!", for them.
constexpr std::u32string_view kGameLetters =
    U"ÀÁÂÄÆÇÈÉÊËÌÍÎÏÒÓÔÖÙÚÛÜß"  // 0x80..0x96
    U"àáâäæçèéêëìíîïòóôöùúûü"   // 0x97..0xAC
    U"Ññ¿¡";                    // 0xAD..0xB0
constexpr uint8_t kFirstGameLetter = 0x80;
static_assert(kGameLetters.size() == kFirstGameByteWithoutLetter - kFirstGameLetter);

// Ä Ö Ü ß ä ö ü under the game's codes, which files of every language share.
constexpr std::array<std::pair<uint8_t, char32_t>, 7> kGermanLetters = {{
    {0x83, U'Ä'},
    {0x91, U'Ö'},
    {0x95, U'Ü'},
    {0x96, U'ß'},
    {0x9A, U'ä'},
    {0xA8, U'ö'},
    {0xAC, U'ü'},
}};

constexpr char32_t NoLetter(int byte) {
    return kNoLetterBase + static_cast<char32_t>(byte);
}

constexpr TByteChars GameChars() {
    TByteChars chars{};
    for (int byte = 0; byte < 256; ++byte) {
        chars[static_cast<std::size_t>(byte)] =
            byte < kFirstGameLetter ? static_cast<char32_t>(byte)
            : byte < kFirstGameLetter + static_cast<int>(kGameLetters.size())
                ? kGameLetters[static_cast<std::size_t>(byte - kFirstGameLetter)]
                : NoLetter(byte);
    }
    return chars;
}

TByteChars Windows1252Chars() {
    TByteChars chars{};
    for (int byte = 0; byte < 256; ++byte) {
        chars[static_cast<std::size_t>(byte)] = Cp1252ToUnicode(static_cast<uint8_t>(byte));
    }
    return chars;
}

// Windows-1252 with the seven letters at the game's codes. The Windows-1252
// bytes of those letters would show as the same letters, so they show as
// their stand-ins instead and keep their bytes.
TByteChars LegacyChars() {
    TByteChars chars = Windows1252Chars();
    for (auto [code, letter] : kGermanLetters) {
        const auto windowsByte = static_cast<std::size_t>(letter);
        chars[windowsByte] = NoLetter(static_cast<int>(windowsByte));
        chars[code] = letter;
    }
    return chars;
}

// A table both ways: by byte, and by character for the way back.
struct TTwoWayTable {
    explicit TTwoWayTable(const TByteChars& chars) : ByByte(chars) {
        for (std::size_t byte = 0; byte < chars.size(); ++byte) {
            ByChar[byte] = {chars[byte], static_cast<uint8_t>(byte)};
            std::string utf8;
            AppendUtf8(utf8, chars[byte]);
            std::copy(utf8.begin(), utf8.end(), Utf8[byte].begin());
            Utf8Length[byte] = static_cast<uint8_t>(utf8.size());
        }
        std::sort(ByChar.begin(), ByChar.end());
        // The first pair of a character has its lowest byte, as Find gives.
        TwoByteChar.fill(-1);
        for (auto at = ByChar.rbegin(); at != ByChar.rend(); ++at) {
            if (at->first < TwoByteChar.size()) TwoByteChar[at->first] = at->second;
        }
    }

    std::optional<uint8_t> Find(char32_t ch) const {
        auto found = std::lower_bound(ByChar.begin(), ByChar.end(), std::pair(ch, uint8_t{0}));
        if (found == ByChar.end() || found->first != ch) return std::nullopt;
        return found->second;
    }

    TByteChars ByByte;
    std::array<std::pair<char32_t, uint8_t>, 256> ByChar{};
    // Each byte's character in UTF-8, so that a text converts without encoding
    // each character again.
    std::array<std::array<char, 4>, 256> Utf8{};
    std::array<uint8_t, 256> Utf8Length{};
    // The byte of each character below U+0800 (two bytes of UTF-8), -1 for none.
    std::array<int16_t, 0x800> TwoByteChar{};
};

// Every table shows the bytes below 0x80 as the same ASCII characters, and
// UTF-8 stores those as themselves: such runs are copied eight bytes at a time.
constexpr uint64_t kHighBits = 0x8080808080808080ull;

uint64_t Load8(const char* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

const TTwoWayTable& Table(TCharTable table) {
    static const TTwoWayTable game(GameChars());
    static const TTwoWayTable windows(Windows1252Chars());
    static const TTwoWayTable legacy(LegacyChars());
    switch (table) {
        case TCharTable::Game:
            return game;
        case TCharTable::Windows1252:
            return windows;
        case TCharTable::Legacy:
            return legacy;
    }
    return game;
}

bool IsLetterOf(char ch, char lower) {
    return ch == lower || ch == lower - 'a' + 'A';
}

std::string CodePoint(char32_t ch) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
    return code;
}

}  // namespace

char32_t StoredToChar(uint8_t byte, TCharTable table) {
    return Table(table).ByByte[byte];
}

std::span<const char32_t, 256> StoredChars(TCharTable table) {
    return Table(table).ByByte;
}

std::optional<uint8_t> CharToStored(char32_t ch, TCharTable table) {
    // Every table keeps ASCII as it is.
    if (ch < 0x80) return static_cast<uint8_t>(ch);
    return Table(table).Find(ch);
}

bool HasLetter(uint8_t byte, TCharTable table) {
    return StoredToChar(byte, table) != NoLetter(byte);
}

std::string StoredToUtf8(std::string_view stored, TCharTable table) {
    std::string utf8;
    AppendStoredAsUtf8(utf8, stored, table);
    return utf8;
}

void AppendStoredAsUtf8(std::string& out, std::string_view stored, TCharTable table) {
    const TTwoWayTable& chars = Table(table);
    const char* const begin = stored.data();
    const char* const end = begin + stored.size();
    // The exact size first, so that the text is written once into its place.
    std::size_t size = 0;
    for (const char* in = begin; in != end;) {
        if (end - in >= 8 && (Load8(in) & kHighBits) == 0) {
            in += 8;
            size += 8;
            continue;
        }
        size += chars.Utf8Length[static_cast<uint8_t>(*in++)];
    }
    const std::size_t start = out.size();
    out.resize(start + size);
    char* to = out.data() + start;
    for (const char* in = begin; in != end;) {
        if (end - in >= 8 && (Load8(in) & kHighBits) == 0) {
            std::memcpy(to, in, 8);
            in += 8;
            to += 8;
            continue;
        }
        const auto byte = static_cast<uint8_t>(*in++);
        const std::size_t length = chars.Utf8Length[byte];
        std::memcpy(to, chars.Utf8[byte].data(), length);
        to += length;
    }
}

std::optional<std::string> Utf8ToStored(std::string_view utf8, TCharTable table,
                                        std::size_t* badOffset) {
    const TTwoWayTable& chars = Table(table);
    // One byte a character at most, so the UTF-8's size is room for all.
    std::string stored(utf8.size(), '\0');
    char* out = stored.data();
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (utf8.size() - pos >= 8 && (Load8(utf8.data() + pos) & kHighBits) == 0) {
            std::memcpy(out, utf8.data() + pos, 8);
            pos += 8;
            out += 8;
            continue;
        }
        if (static_cast<uint8_t>(utf8[pos]) < 0x80) {
            *out++ = utf8[pos++];
            continue;
        }
        // The letters of the tables are two bytes of UTF-8: looked up at once.
        const auto lead = static_cast<uint8_t>(utf8[pos]);
        if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < utf8.size() &&
            (static_cast<uint8_t>(utf8[pos + 1]) & 0xC0) == 0x80) {
            const int16_t found = chars.TwoByteChar[((lead & 0x1Fu) << 6) |
                                                    (static_cast<uint8_t>(utf8[pos + 1]) & 0x3Fu)];
            if (found >= 0) {
                *out++ = static_cast<char>(found);
                pos += 2;
                continue;
            }
        }
        const std::size_t start = pos;
        const std::optional<char32_t> ch = DecodeUtf8(utf8, pos);
        const std::optional<uint8_t> byte = ch ? CharToStored(*ch, table) : std::nullopt;
        if (!byte) {
            if (badOffset) *badOffset = start;
            return std::nullopt;
        }
        *out++ = static_cast<char>(*byte);
    }
    stored.resize(static_cast<std::size_t>(out - stored.data()));
    return stored;
}

namespace {

bool HasManagerName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Windows does not tell BOB_E.GXT from bob_e.gxt.
    return name.size() >= 8 && IsLetterOf(name[0], 'b') && IsLetterOf(name[1], 'o') &&
           IsLetterOf(name[2], 'b') && name[3] == '_' && name[name.size() - 4] == '.' &&
           IsLetterOf(name[name.size() - 3], 'g') && IsLetterOf(name[name.size() - 2], 'x') &&
           IsLetterOf(name[name.size() - 1], 't');
}

// Keys of the Manager's option texts, in every language of it and in no file
// of the game. Three of them make a file the Manager's, so that a game file
// with one such key of a mod's stays the game's.
bool HoldsManagerKeys(const TGXTFile& table) {
    static constexpr std::string_view kManagerKeys[] = {
        "3dtxt", "baud1", "condata", "contcur", "contdef", "dispmod", "domovie", "expltxt",
    };
    constexpr int kEnough = 3;
    int found = 0;
    // Most keys are passed over by their length or first letter; the rules ask on
    // every keystroke.
    static constexpr auto kFirstLetters = [] {
        std::array<bool, 256> first{};
        for (std::string_view known : kManagerKeys) first[static_cast<uint8_t>(known[0])] = true;
        return first;
    }();
    for (int32_t n = 1; n <= table.Count; ++n) {
        const std::string& key = table.Data[n].Key.str();
        if (key.size() < 5 || key.size() > 7 || !kFirstLetters[static_cast<uint8_t>(key[0])]) {
            continue;
        }
        for (std::string_view known : kManagerKeys) {
            if (key == known && ++found == kEnough) return true;
        }
    }
    return false;
}

}  // namespace

TCharTable TableForFile(std::string_view path, const TGXTFile& table) {
    if (HasManagerName(path) || HoldsManagerKeys(table)) return TCharTable::Windows1252;
    const char letter = static_cast<char>(table.Language);
    if (IsLetterOf(letter, 'r') || IsLetterOf(letter, 'j')) return TCharTable::Legacy;
    return TCharTable::Game;
}

TCharTable TableForKey(TCharTable fileTable, std::string_view key) {
    if (fileTable == TCharTable::Game && key.starts_with("netui")) return TCharTable::Windows1252;
    return fileTable;
}

std::string_view TableName(TCharTable table) {
    switch (table) {
        case TCharTable::Game:
            return "wie im Spiel";
        case TCharTable::Windows1252:
            return "Windows-1252";
        case TCharTable::Legacy:
            return "Spiel-Umlaute, sonst 1252";
    }
    return {};
}

std::string UnstorableReason(char32_t ch, TCharTable table, std::string_view quoted) {
    const std::string character = "das Zeichen " + std::string(quoted) + " (" + CodePoint(ch) + ")";
    if (table == TCharTable::Game) {
        return "das Spiel kann " + std::string(quoted) + " nicht darstellen (" + CodePoint(ch) +
               ")";
    }
    if (table == TCharTable::Legacy) {
        // A Windows-1252 character missing here has one of the game's codes as its byte.
        if (const std::optional<uint8_t> byte = UnicodeToCp1252(ch)) {
            std::string shownAs;
            AppendUtf8(shownAs, StoredToChar(*byte, TCharTable::Legacy));
            return character + " geht hier nicht: das Spiel zeigt sein Byte als „" + shownAs + "“";
        }
    }
    return character + " gibt es in Windows-1252 nicht";
}

std::optional<std::string> StoredForTable(std::string_view stored, TCharTable from, TCharTable to) {
    if (from == to) return std::string(stored);
    return Utf8ToStored(StoredToUtf8(stored, from), to);
}

}  // namespace skrivolt
