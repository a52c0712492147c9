#include "game/gamerules.h"

#include <algorithm>

#include "game/places.h"
#include "game/textlayout.h"
#include "gxt/charset.h"

namespace skrivolt {

namespace {

constexpr uint8_t kLineBreak = 0x0A;
constexpr char kCreditsLineEnd = '*';
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kMessageWrapWidth = 580;

// The fonts by role: in a level's style, and the front end's menu item.
constexpr std::size_t kLevelMessageFont = 0;
constexpr std::size_t kLevelBriefFont = 1;
constexpr std::size_t kLevelCarFont = 2;
constexpr std::size_t kLevelZoneFont = 5;
constexpr std::size_t kMenuItemFont = 4;

int64_t PackKey(std::string_view key) {
    int64_t packed = 0;
    for (std::size_t i = 0; i < key.size() && i < 8; ++i) {
        packed |= int64_t{static_cast<uint8_t>(key[i])} << (8 * i);
    }
    return packed;
}

const TFont* FontOf(const std::optional<TStyleFonts>& style, std::size_t index) {
    if (!style || index >= style->Fonts.size()) return nullptr;
    return &style->Fonts[index];
}

// The font the game draws `place` with, where Skrivolt has it.
const TFont* PlaceFont(TTextPlace place, const TGameFolder& folder) {
    switch (place) {
        case TTextPlace::Brief:
        case TTextPlace::Pickup:
            return FontOf(folder.Level, kLevelBriefFont);
        case TTextPlace::Message:
            return FontOf(folder.Level, kLevelMessageFont);
        case TTextPlace::CarName:
            return FontOf(folder.Level, kLevelCarFont);
        case TTextPlace::Zone:
            return FontOf(folder.Level, kLevelZoneFont);
        case TTextPlace::Menu:
            return FontOf(folder.FrontEnd, kMenuItemFont);
        case TTextPlace::Credits:
            return nullptr;
    }
    return nullptr;
}

bool UpperCasedIn(TTextPlace place) {
    return place == TTextPlace::Message || place == TTextPlace::Zone ||
           place == TTextPlace::CarName;
}

// The text as the place draws it: without a portrait code, upper-cased where
// the place does so.
std::string ShownText(std::string_view text, bool marked, TTextPlace place, uint8_t language) {
    std::string shown(marked && text.size() >= 2 ? text.substr(2) : text);
    if (UpperCasedIn(place)) {
        for (char& ch : shown)
            ch = static_cast<char>(GameUpperCase(static_cast<uint8_t>(ch), language));
    }
    return shown;
}

void AddGlyphFinding(std::string_view shown, const TFont& font, int32_t n, TTextPlace place,
                     std::vector<TFinding>& found) {
    for (char ch : shown) {
        const auto code = static_cast<uint8_t>(ch);
        // Bytes past the game's letters are NoLetter's.
        if (code == ' ' || code == '#' || code == kLineBreak || code >= kFirstGameByteWithoutLetter)
            continue;
        if (!font.GlyphFor(code)) {
            found.push_back({n, TFindingKind::NoGlyph, 0, code, static_cast<int64_t>(place)});
            return;
        }
    }
}

void AddCreditsFindings(std::string_view text, int32_t n, std::vector<TFinding>& found) {
    int32_t lines = 0;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find(kCreditsLineEnd, begin);
        if (end == std::string::npos) end = text.size();
        const auto units = static_cast<int64_t>(end - begin);
        // An empty line is a gap in the scroll, not a line the game stores.
        if (units > 0) {
            ++lines;
            if (units > kCreditsLineUnits) {
                found.push_back({n, TFindingKind::CreditsLineTooLong, 0, lines, units});
            }
        }
        begin = end + 1;
    }
    if (lines > kCreditsLines) found.push_back({n, TFindingKind::CreditsTooManyLines, 0, lines});
}

void AddPlaceFindings(const TGXTFile& table, int32_t n, const TReadDetails* read,
                      const TGameFolder& folder, bool gameFont, std::vector<TFinding>& found) {
    const std::string& key = table.Data[n].Key.str();
    const std::string_view text = table.Data[n].Text.str();
    const bool marked = HasPortraitMark(text, n, read);
    const auto units = static_cast<int64_t>(text.size()) - (marked ? 1 : 0);
    for (const TTextPlace place : PlacesOfKey(key, &folder)) {
        const int32_t limit = PlaceLimit(place);
        if (place != TTextPlace::Brief && limit > 0 && units > limit) {
            found.push_back({n, TFindingKind::PlaceTooLong, 0, units, static_cast<int64_t>(place)});
        }
        if (place == TTextPlace::Credits) AddCreditsFindings(text, n, found);
        if (place == TTextPlace::Menu) {
            const auto lower = std::find_if(text.begin(), text.end(),
                                            [](char ch) { return ch >= 'a' && ch <= 'z'; });
            if (lower != text.end()) {
                found.push_back(
                    {n, TFindingKind::LowerCaseInMenu, 0, static_cast<uint8_t>(*lower)});
            }
        }
        if (place == TTextPlace::Message && marked && !text.empty()) {
            found.push_back({n, TFindingKind::PortraitInMessage, 0, static_cast<uint8_t>(text[0])});
        }
        if (!gameFont) continue;
        const TFont* font = PlaceFont(place, folder);
        if (!font) continue;
        // A big message shows its portrait code's letters; other places do not draw it.
        const std::string shown =
            ShownText(text, marked && place != TTextPlace::Message, place, table.Language);
        AddGlyphFinding(shown, *font, n, place, found);
        if (place == TTextPlace::Message) {
            const auto height =
                static_cast<int64_t>(WrapText(shown, *font, kMessageWrapWidth).size()) *
                LineHeight(*font);
            if (height > kScreenHeight) {
                found.push_back({n, TFindingKind::MessageTooTall, 0, height});
            }
        }
    }
}

// Whether the place-free rule `kind` still holds for a key shown in `places`.
bool StillHolds(TFindingKind kind, const std::vector<TTextPlace>& places) {
    const bool brief = std::find(places.begin(), places.end(), TTextPlace::Brief) != places.end();
    const bool credits =
        std::find(places.begin(), places.end(), TTextPlace::Credits) != places.end();
    // The general limit is the brief's; the places' own limits replace it.
    if (kind == TFindingKind::TooLong) return brief;
    // In the credits "#" picks a line's colour: one a line.
    if (kind == TFindingKind::OddHashes) return !credits;
    return true;
}

}  // namespace

std::string MissingKeyOf(const TFinding& finding) {
    std::string key;
    for (int i = 0; i < 8; ++i) {
        const auto byte = static_cast<char>(static_cast<uint64_t>(finding.Detail) >> (8 * i));
        if (byte == 0) break;
        key += byte;
    }
    return key;
}

std::vector<TFinding> FindGameProblems(const TGXTFile& table, std::string_view path,
                                       const TReadDetails* read, const TGameFolder& folder,
                                       std::optional<TCharTable> chars) {
    std::vector<TFinding> findings = FindProblems(table, path, read, chars);
    const TCharTable fileTable = chars.value_or(TableForFile(path, table));
    // The Manager's files are drawn by Windows, not by the game.
    if (fileTable == TCharTable::Windows1252) return findings;
    std::vector<TFinding> joined;
    joined.reserve(findings.size());
    for (const TFinding& finding : findings) {
        if (finding.Entry == 0 ||
            StillHolds(finding.Kind, PlacesOfKey(table.Data[finding.Entry].Key.str(), &folder))) {
            joined.push_back(finding);
        }
    }
    for (const auto& [key, uses] : folder.KeyUses) {
        if (GameLookup(table, key) == 0) {
            joined.push_back({0, TFindingKind::MissingKey, 0, PackKey(key), 0});
        }
    }
    for (int32_t n = 1; n <= table.Count; ++n) {
        // Only texts the game draws with its fonts are bound to their glyphs.
        const bool gameFont = TableForKey(fileTable, table.Data[n].Key.str()) == TCharTable::Game;
        if (TableForKey(fileTable, table.Data[n].Key.str()) == TCharTable::Windows1252) continue;
        AddPlaceFindings(table, n, read, folder, gameFont, joined);
    }
    // Each entry's findings together, the place rules' after the others.
    std::stable_sort(joined.begin(), joined.end(),
                     [](const TFinding& a, const TFinding& b) { return a.Entry < b.Entry; });
    return joined;
}

std::string DescribeGameFinding(const TFinding& finding, const TGameFolder& folder) {
    if (finding.Kind != TFindingKind::MissingKey) return DescribeFinding(finding);
    const std::string key = MissingKeyOf(finding);
    const auto found = folder.KeyUses.find(key);
    if (found == folder.KeyUses.end()) return DescribeFinding(finding);
    std::string places;
    for (const TTextPlace place : PlacesOfKey(key, &folder)) {
        places += (places.empty() ? "" : ", ") + std::string(PlaceName(place));
    }
    std::string scripts;
    for (const int32_t script : found->second.Scripts) {
        scripts +=
            (scripts.empty() ? "" : ", ") + folder.Scripts[static_cast<std::size_t>(script)].Name;
    }
    const bool one = found->second.Scripts.size() == 1;
    return "Fehler: der Schlüssel „" + key + "“ fehlt, " + (one ? "das Skript " : "die Skripte ") +
           scripts + (one ? " zeigt" : " zeigen") + " ihn als " + places +
           "; das Spiel zeigt hier einen leeren Text";
}

}  // namespace skrivolt
