// Texts, key names and paths at the boundary between bytes and QString, and
// the language files' paths.

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "tests/ui/qtprinters.h"
#include "ui/document/bytestrings.h"
#include "ui/window/languages.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// Pins down the conversions by round trips and by fixed pairs. A round trip turns bytes into a
// QString and back and expects the same bytes, so a text that is only read and stored again stays
// as it was. The fixed pairs tie single bytes to characters, which a round trip cannot do, since
// two opposite mistakes would cancel out. What cannot be converted must come back as an empty
// optional, not as a substitute.
TEST(TextConversionTest, EveryByteSurvivesTheTripThroughUnicode) {
    std::string bytes;
    // Zero is left out because a text with a NUL is refused, see the Nul case. The counter is an
    // int, as a char could not reach 256.
    for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    const QString text = TextFromCp1252(bytes);
    EXPECT_EQ(text.size(), 255);
    EXPECT_EQ(StoredFromText(text, TCharTable::Windows1252), bytes);
}

struct TextCase {
    const char* name;
    QString text;
    // Nothing: the text is refused, never stored as something else.
    std::optional<std::string> bytes;
};

class TextToBytesTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextToBytesTest, OneBytePerCharacter) {
    EXPECT_EQ(StoredFromText(GetParam().text, TCharTable::Windows1252), GetParam().bytes);
}

// The German bytes are split into two literals because a hex escape takes in the hex digits after
// it: \xDF followed by e would be read as \xDFe. Bytes 0x81 and 0x9D have no Windows-1252
// character and pair with the code points of the same value. Empty gives an empty string, which is
// not the same as nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToBytesTest,
    ::testing::Values(TextCase{"German", u"Grüße, Ärger"_s,
                               "Gr\xFC\xDF"
                               "e, \xC4rger"},
                      TextCase{"Euro", u"5 €"_s, "5 \x80"},
                      TextCase{"Unassigned", u"\u0081\u009D"_s, "\x81\x9D"},
                      TextCase{"Greek", u"Ωmega"_s, std::nullopt},
                      TextCase{"OutsideTheBmp", u"a\U0001F600b"_s, std::nullopt},
                      TextCase{"Nul", QString(QChar(u'\0')) + u"x"_s, std::nullopt},
                      TextCase{"Empty", u""_s, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TextConversionTest, BytesShowAsWindows1252) {
    EXPECT_EQ(TextFromCp1252("\x80\x9F\xE4"), u"€Ÿä"_s);
}

TEST(TextConversionTest, StoredBytesSurviveTheTripThroughEveryTable) {
    std::string bytes;
    for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    // Holds only if a table gives each of the 255 bytes a character of its own: two bytes drawn
    // alike could not both come back.
    for (TCharTable table : {TCharTable::Game, TCharTable::Windows1252, TCharTable::Legacy}) {
        const QString text = TextFromStored(bytes, table);
        EXPECT_EQ(text.size(), 255);
        EXPECT_EQ(StoredFromText(text, table), bytes);
    }
}

TEST(TextConversionTest, StoredBytesShowAsTheirTableDrawsThem) {
    // Byte 0xED shows as U+E0ED, in Unicode's private use area, so it stays distinct from real
    // letters.
    EXPECT_EQ(TextFromStored("acci\xA6n \xB0S\xED!", TCharTable::Game), u"acción ¡S\uE0ED!"_s);
    EXPECT_EQ(TextFromStored("r\xE1pida \x80", TCharTable::Windows1252), u"rápida €"_s);
    EXPECT_EQ(StoredFromText(u"¿Qué?"_s, TCharTable::Game),
              std::optional<std::string>("\xAFQu\x9E?"));
}

TEST(TextConversionTest, ATextWithACharacterItsTableLacksIsRefusedAndNamed) {
    const std::tuple<QString, TCharTable, char32_t> cases[] = {
        {u"cœur"_s, TCharTable::Game, U'œ'},
        {u"5 €"_s, TCharTable::Game, U'€'},
        {u"a\U0001F600"_s, TCharTable::Windows1252, U'\U0001F600'},
        {QString(QChar(u'\0')) + u"x"_s, TCharTable::Windows1252, U'\0'},
        {u"ƒ"_s, TCharTable::Legacy, U'ƒ'},
    };
    for (const auto& [text, table, character] : cases) {
        // Starts at 1, which no case expects. With 0 the NUL case would pass even if nothing had
        // been written.
        char32_t refused = 1;
        EXPECT_FALSE(StoredFromText(text, table, &refused).has_value()) << text.toStdString();
        EXPECT_EQ(refused, character) << text.toStdString();
    }
}

TEST(PathConversionTest, NativeBytesComeBackUnchanged) {
    const std::string path = "/home/j\xC3\xBCrgen/gta2/e.gxt";
    EXPECT_EQ(PathFromNative(path), u"/home/jürgen/gta2/e.gxt"_s);
    EXPECT_EQ(NativeFromPath(PathFromNative(path)), path);
}

struct LanguageFileCase {
    const char* name;
    QString directory;
    int index;
    std::optional<QString> expected;
};

class LanguageFileTest : public ::testing::TestWithParam<LanguageFileCase> {};

TEST_P(LanguageFileTest, DirectoryWithOneSeparatorThenTheFileName) {
    EXPECT_EQ(LanguageFilePath(GetParam().directory, GetParam().index), GetParam().expected);
}

// A slash is added only where the directory does not end in one; a backslash does not count, and
// blanks are kept. Indexes 0 to 4 pick e, g, f, s and i, while -1 and 5 give nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageFileTest,
    ::testing::Values(LanguageFileCase{"NoSeparator", u"/spiele/gta2"_s, 0,
                                       u"/spiele/gta2/e.gxt"_s},
                      LanguageFileCase{"Separator", u"/spiele/gta2/"_s, 1, u"/spiele/gta2/g.gxt"_s},
                      LanguageFileCase{"Empty", u""_s, 2, u"/f.gxt"_s},
                      LanguageFileCase{"Blanks", u" /x "_s, 3, u" /x /s.gxt"_s},
                      LanguageFileCase{"Italian", u"/d"_s, 4, u"/d/i.gxt"_s},
                      LanguageFileCase{"Backslash", u"C:\\GTA2\\"_s, 0, u"C:\\GTA2\\/e.gxt"_s},
                      LanguageFileCase{"NoneChosen", u"/d"_s, -1, std::nullopt},
                      LanguageFileCase{"PastTheEnd", u"/d"_s, 5, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LanguageFileTest, ItemsInOrder) {
    // The order must match the indexes in the cases above: item 1 is Deutsch, and index 1 gives
    // g.gxt.
    EXPECT_EQ(LanguageItems(), (QStringList{u"Englisch"_s, u"Deutsch"_s, u"Französisch"_s,
                                            u"Spanisch"_s, u"Italienisch"_s}));
}

}  // namespace
}  // namespace skrivolt::test
