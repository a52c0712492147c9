/*
 * Writes GXT files byte by byte and fills text tables directly, for tests that need known
 * contents. `BuildGxt` takes records and text as they are, so it can also make files whose offsets
 * are wrong; `SimpleGxt` works out matching offsets and calls it. `FillTable` and
 * `FillGameLikeTable` skip the file form and write to the table and its text order, both counted
 * from 1.
 */
#include "tests/support/gxtbytes.h"

#include <algorithm>
#include <stdexcept>

namespace skrivolt::test {

Bytes KeyField(const std::string& name) {
    Bytes field(name.begin(), name.end());
    // Pads short names with zeros and cuts long ones at 8 bytes; a name of exactly 8 has no
    // closing zero.
    field.resize(8, 0);
    return field;
}

void AppendLong(Bytes& out, int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

static void AppendText(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

Bytes BuildGxt(uint8_t language, const std::vector<KeyRecord>& keys, const Bytes& textSection) {
    Bytes out = {'G', 'B', 'L', language, 0x64, 0x00};
    AppendText(out, "TKEY");
    // A record is a 4-byte offset and an 8-byte key field.
    AppendLong(out, static_cast<int32_t>(keys.size() * 12));
    for (const KeyRecord& key : keys) {
        if (key.field.size() != 8) throw std::logic_error("key field must have 8 bytes");
        AppendLong(out, key.offset);
        out.insert(out.end(), key.field.begin(), key.field.end());
    }
    AppendText(out, "TDAT");
    AppendLong(out, static_cast<int32_t>(textSection.size()));
    out.insert(out.end(), textSection.begin(), textSection.end());
    return out;
}

// The records stay in key order while the texts are laid out in `order`, so only the offsets show
// the difference. For texts "ab" and "c" with order {1, 0}, "c" lies at 0 and takes 4 bytes with
// its zero unit, so "ab" gets offset 4. An index missing from `order` writes no text and keeps
// offset 0.
Bytes SimpleGxt(const std::vector<std::string>& keys, const std::vector<std::string>& texts,
                const std::vector<int>& order, uint8_t language) {
    std::vector<int> sequence = order;
    if (sequence.empty()) {
        for (std::size_t i = 0; i < keys.size(); ++i) sequence.push_back(static_cast<int>(i));
    }
    std::vector<KeyRecord> records(keys.size());
    Bytes section;
    for (int index : sequence) {
        records[static_cast<std::size_t>(index)].offset = static_cast<int32_t>(section.size());
        for (char ch : texts[static_cast<std::size_t>(index)]) {
            section.push_back(static_cast<uint8_t>(ch));
            section.push_back(0);
        }
        section.push_back(0);
        section.push_back(0);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) records[i].field = KeyField(keys[i]);
    return BuildGxt(language, records, section);
}

// Entries past the new `Count` and the table's language are left as they were.
void FillTable(TGXTFile& table, TTextOrder& order, const std::vector<std::string>& keys,
               const std::vector<std::string>& texts) {
    table.Count = static_cast<int32_t>(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto n = static_cast<int32_t>(i + 1);
        table.Data[n].Key = TKeyName(keys[i]);
        table.Data[n].Text = texts[i];
        order[n] = n;
    }
}

}  // namespace skrivolt::test

namespace skrivolt::test {

namespace {

// Key names in the game's style: numbered messages, mission texts and area names.
std::vector<std::string> GameLikeKeys(int count) {
    // The prefixes take turns, so key 7 is "bk1001". Names stay within 7 characters while the
    // number has four digits, which holds up to 54000 keys.
    const char* const prefixes[] = {"", "bk", "car", "mis", "ar_", "z"};
    std::vector<std::string> keys;
    for (int n = 0; static_cast<int>(keys.size()) < count; ++n) {
        const std::string prefix = prefixes[n % 6];
        keys.push_back(prefix + std::to_string(1000 + n / 6));
    }
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); });
    });
    return keys;
}

// Some literals are split after an escape because the next letter is a hex digit and would be read
// as part of it, as the "b" after \x95 would.
std::string GameLikeText(int n) {
    // As stored, in the game's codes: Ä 0x83, Ö 0x91, Ü 0x95, ß 0x96, ä 0x9A, ö 0xA8, ü 0xAC.
    const std::string phrases[] = {
        "Bring den #Wagen# zur Werkstatt",
        "\x83rger mit der Polizei: #Fahndungsstufe 2#",
        "\x91lkanister gefunden",
        "\x95"
        "berfall auf die Bank! Stra\x96"
        "e gesperrt",
        "Das war's f\xACr heute, K\xA8nig der Br\xAC"
        "cke",
        "#Bonus#: $1000 - #Zeit# abgelaufen",
        "Respekt der Gang: #+10#",
    };
    const char portraits[] = "lyzrskmnp";
    std::string text = phrases[n % 7];
    // Text 10 becomes "y!" followed by phrase 3. The three remainders run independently, yet texts
    // repeat often: 3 and 17 are both the plain phrase 3.
    if (n % 5 == 0) text = std::string(1, portraits[n % 9]) + "!" + text;
    if (n % 11 == 0) text += " \x9A\xA8\xAC";
    return text;
}

}  // namespace

// Needs a count of at least 3, since texts 1 and 2 are replaced by the longest ones.
void FillGameLikeTable(TGXTFile& table, TTextOrder& order, int count) {
    const std::vector<std::string> keys = GameLikeKeys(count);
    std::vector<std::string> texts;
    for (int n = 0; n < count; ++n) texts.push_back(GameLikeText(n));
    // The longest texts the game holds: 639 units, one of them a face with its "!".
    texts[1] = std::string(639, 'a');
    // 640 characters but 639 units, because the "!" shares the unit of the "m".
    texts[2] = "m!" + std::string(638, 'b');
    FillTable(table, order, keys, texts);
    table.Language = 'E';
}

}  // namespace skrivolt::test
