/*
 * Supplies small GXT files whose bytes and readable text are both written out, so that a test can
 * compare what it decodes with `Shown`. `FileBytes` encodes the `Stored` bytes into units, places
 * the texts in `Order` and leaves the file frame to `BuildGxt`. The samples differ in language,
 * file name, text order and letter codes.
 */
#include "tests/support/letterfiles.h"

#include "tests/support/gxtbytes.h"

namespace skrivolt::test {

Bytes TLetterFile::FileBytes() const {
    std::vector<int> sequence = Order;
    if (sequence.empty()) {
        for (std::size_t i = 0; i < Texts.size(); ++i) sequence.push_back(static_cast<int>(i));
    }
    std::vector<KeyRecord> records(Texts.size());
    Bytes section;
    for (int index : sequence) {
        const std::string& text = Texts[static_cast<std::size_t>(index)].Stored;
        records[static_cast<std::size_t>(index)].offset = static_cast<int32_t>(section.size());
        // "V!erhaftet" starts with one unit of the bytes 'V' and '!', followed by 'e' and 0: 10
        // characters make 9 units. A "!" anywhere else is a unit of its own.
        const bool markInFirstUnit = text.size() >= 2 && text[1] == '!';
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (i == 1 && markInFirstUnit) continue;
            section.push_back(static_cast<uint8_t>(text[i]));
            section.push_back(i == 0 && markInFirstUnit ? '!' : 0);
        }
        section.insert(section.end(), {0, 0});
    }
    for (std::size_t i = 0; i < Texts.size(); ++i) records[i].field = KeyField(Texts[i].Key);
    return BuildGxt(Language, records, section);
}

// The same letter has two codes here: á is 0x98 in "mas" but 0xE1 in "netui1". The order puts
// "bien" first, whose 10 units and closing zero take 22 bytes, so "accion" gets offset 22.
TLetterFile SpanishFile() {
    return {"Spanish",
            "s.gxt",
            'S',
            {
                {"accion", "acci\xA6n", "acción"},
                {"bien", "\xB0Muy bien!", "¡Muy bien!"},
                {"magnif",
                 "Magn\xA2"
                 "fico",
                 "Magnífico"},
                {"mas", "m\x98s", "más"},
                {"netui1", "Partida r\xE1pida", "Partida rápida"},
                {"netui2", "Configuraci\xF3n", "Configuración"},
                {"nino", "Ni\xAEo, \xAFqu\x9E pasa?", "Niño, ¿qué pasa?"},
                {"ya", "Ya est\x98", "Ya está"},
            },
            {1, 0, 3, 2, 7, 4, 6, 5}};
}

// The first two files share their texts, so only the text order and the offsets differ between
// them. In the community file a byte without a letter is shown as U+E000 plus the byte: 0xB4
// becomes U+E0B4. The Manager file uses Windows-1252 instead, where 0xCD is Í.
std::vector<TLetterFile> RealStyleFiles() {
    const std::vector<TLetterText> german = {
        {"ANYCITY", "Willkommen in Anywhere City", "Willkommen in Anywhere City"},
        {"BUSTED", "V!erhaftet", "V!erhaftet"},
        {"FRENZY",
         "T\xA8te 20 Gegner. Gro\x96"
         "artig!",
         "Töte 20 Gegner. Großartig!"},
        {"UBER",
         "\x95"
         "berlass \x83rger den Stra\x96"
         "en",
         "Überlass Ärger den Straßen"},
        {"ZAIB",
         "Gl\xAC"
         "ck, \x9A"
         "rger und \x91l",
         "Glück, ärger und Öl"},
    };
    TLetterFile spanish = SpanishFile();
    return {
        {"GermanInKeyOrder", "g.gxt", 'G', german, {}},
        {"GermanOutOfKeyOrder", "g.gxt", 'G', german, {3, 0, 4, 2, 1}},
        spanish,
        {"Manager",
         "bob_s.gxt",
         'S',
         {
             {"help", "\xCDndice de la ayuda", "Índice de la ayuda"},
             {"opt",
              "Opci\xF3n \x80 \x93"
              "bien\x94",
              "Opción € “bien”"},
             {"quit", "Salir", "Salir"},
         },
         {2, 0, 1}},
        {"CommunityWithByteWithoutLetter",
         "e.gxt",
         'E',
         {
             {"intro", "We\xB4re back", "We\uE0B4re back"},
             {"outro", "\xC4 and \xFF", "\uE0C4 and \uE0FF"},
             {"plain", "Ok", "Ok"},
         },
         {}},
    };
}

}  // namespace skrivolt::test
