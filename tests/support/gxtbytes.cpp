#include "tests/support/gxtbytes.h"

#include <stdexcept>

namespace skrivolt::test {

Bytes KeyField(const std::string& name) {
    Bytes field(name.begin(), name.end());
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
