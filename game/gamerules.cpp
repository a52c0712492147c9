/*
 * Checks a text table against what the game does with each text in the places that show it.
 * FindGameProblems takes the general findings, drops those that the places' own rules replace,
 * adds the keys that scripts and maps use but the table lacks, and then runs the place rules over
 * each entry. Those rules cover lengths, glyphs, letter case, the height of big messages and the
 * lines of the credits. Glyphs and heights need a loaded style; the other rules work without one.
 * DescribeGameFinding turns a missing key back into its users and places, and so needs the folder
 * the findings were made with.
 */
#include "game/gamerules.h"

#include <algorithm>

#include "game/credits.h"
#include "game/frontend.h"
#include "game/places.h"
#include "game/textlayout.h"
#include "gxt/charset.h"

namespace skrivolt {

namespace {

constexpr uint8_t kLineBreak = 0x0A;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kMessageWrapWidth = 580;

// The fonts by role: in a level's style, and the front end's menu item.
constexpr std::size_t kLevelMessageFont = 0;
constexpr std::size_t kLevelBriefFont = 1;
constexpr std::size_t kLevelCarFont = 2;
constexpr std::size_t kLevelZoneFont = 5;
constexpr std::size_t kLevelPauseTitleFont = 6;
// These two index the front end's style, not a level's.
constexpr std::size_t kCreditsWhiteFont = 4;
constexpr std::size_t kCreditsRedFont = 5;

// Puts a key of up to eight bytes into a finding's number, the first byte lowest: "AB" becomes
// 0x4241. MissingKeyOf undoes it. Going through uint8_t keeps a byte above 0x7F from setting the
// higher bits as a negative number would.
int64_t PackKey(std::string_view key) {
    int64_t packed = 0;
    for (std::size_t i = 0; i < key.size() && i < 8; ++i) {
        packed |= int64_t{static_cast<uint8_t>(key[i])} << (8 * i);
    }
    return packed;
}

// Gives nullptr when the style is not loaded or has too few fonts. The pointer leads into the
// folder's own fonts and is good only until that style is replaced.
const TFont* FontOf(const std::optional<TStyleFonts>& style, std::size_t index) {
    if (!style || index >= style->Fonts.size()) return nullptr;
    return &style->Fonts[index];
}

// The font the game draws `key` with in `place`, where Skrivolt has it; the
// credits pick theirs line by line.
const TFont* PlaceFont(TTextPlace place, std::string_view key, const TGameFolder& folder) {
    switch (place) {
        case TTextPlace::Brief:
        case TTextPlace::Pickup:
        case TTextPlace::PauseStats:
        case TTextPlace::QuitQuestion:
            return FontOf(folder.Level, kLevelBriefFont);
        case TTextPlace::Message:
            return FontOf(folder.Level, kLevelMessageFont);
        case TTextPlace::CarName:
            return FontOf(folder.Level, kLevelCarFont);
        case TTextPlace::Zone:
            return FontOf(folder.Level, kLevelZoneFont);
        case TTextPlace::PauseTitle:
            return FontOf(folder.Level, kLevelPauseTitleFont);
        case TTextPlace::Menu: {
            const TFrontEndSpot* spot = FrontEndSpotOf(key);
            return FontOf(folder.FrontEnd, spot ? spot->Font : kFrontEndItem.Font);
        }
        case TTextPlace::Credits:
            // Without a font here the general glyph check passes the credits by;
            // AddCreditsFindings has checked them by then.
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
    // The portrait code takes two bytes, which must go before upper-casing and the glyph check, or
    // they would be treated as letters of the text.
    std::string shown(marked && text.size() >= 2 ? text.substr(2) : text);
    if (UpperCasedIn(place)) {
        for (char& ch : shown)
            ch = static_cast<char>(GameUpperCase(static_cast<uint8_t>(ch), language));
    }
    return shown;
}

// Whether `code` is drawn from a glyph: blanks, line breaks and "#" are not,
// and bytes past the game's letters are NoLetter's.
bool NeedsGlyph(uint8_t code) {
    return code != ' ' && code != '#' && code != kLineBreak && code != '\t' &&
           code < kFirstGameByteWithoutLetter;
}

// Stops at the first code without a glyph, so a text gets at most one such finding per call. The
// result tells the credits check to stop as well.
bool AddGlyphFinding(std::string_view shown, const TFont& font, int32_t n, TTextPlace place,
                     std::vector<TFinding>& found) {
    for (char ch : shown) {
        const auto code = static_cast<uint8_t>(ch);
        if (NeedsGlyph(code) && !font.GlyphFor(code)) {
            found.push_back({n, TFindingKind::NoGlyph, 0, code, static_cast<int64_t>(place)});
            return true;
        }
    }
    return false;
}

void AddCreditsFindings(std::string_view text, int32_t n, const TGameFolder& folder, bool gameFont,
                        std::vector<TFinding>& found) {
    const TCredits credits = ReadCredits(text);
    if (credits.Unterminated) found.push_back({n, TFindingKind::CreditsUnterminated, 0, 0});
    for (std::size_t line = 0; line < credits.Lines.size(); ++line) {
        const int32_t units = credits.Lines[line].Units;
        if (units > kCreditsLineUnits) {
            // Lines are counted from 1 in the finding.
            found.push_back(
                {n, TFindingKind::CreditsLineTooLong, 0, static_cast<int64_t>(line + 1), units});
        }
    }
    const auto lines = static_cast<int64_t>(credits.Lines.size());
    if (lines > kCreditsLines) found.push_back({n, TFindingKind::CreditsTooManyLines, 0, lines});
    // The length rules above hold for any font; only the glyph check below needs the game's.
    if (!gameFont) return;
    // Each line in its style's font: "#W" and none the white one, others the red one.
    for (const TCreditsLine& line : credits.Lines) {
        const TFont* font =
            FontOf(folder.FrontEnd, line.Style == 0 ? kCreditsWhiteFont : kCreditsRedFont);
        // The slice still holds the style's line breaks and tabs, which NeedsGlyph lets through.
        // After the first missing glyph the other lines are not checked, so the credits yield one
        // such finding.
        if (font && AddGlyphFinding(text.substr(line.Begin, line.End - line.Begin), *font, n,
                                    TTextPlace::Credits, found)) {
            return;
        }
    }
}

// Runs the rules of each place that shows entry `n`, so one text can give several findings of a
// kind, told apart by the place they carry. `gameFont` is false when the game draws the key with
// other letters; then only the rules that need no font apply.
void AddPlaceFindings(const TGXTFile& table, int32_t n, const TReadDetails* read,
                      const TGameFolder& folder, bool gameFont, std::vector<TFinding>& found) {
    const std::string& key = table.Data[n].Key.str();
    const std::string_view text = table.Data[n].Text.str();
    const bool marked = HasPortraitMark(text, n, read);
    // The two bytes of a portrait code count as one unit: a marked text of 12 bytes has 11.
    const auto units = static_cast<int64_t>(text.size()) - (marked ? 1 : 0);
    if (IsFormatWithoutArguments(key) && text.find('%') != std::string_view::npos) {
        found.push_back({n, TFindingKind::PercentWithoutArgument, 0, 0});
    }
    for (const TTextPlace place : PlacesOfKey(key, &folder)) {
        const int32_t limit = PlaceLimit(place);
        // For this one key the excess is reported as overwriting the page, and the else keeps it
        // from being reported as too long as well. Briefs are left out below because the general
        // TooLong finding, which StillHolds keeps for them, covers them. A limit of 0 means the
        // place has none of its own.
        if (place == TTextPlace::Menu && key == kUnboundedFrontEndKey && units > limit) {
            found.push_back({n, TFindingKind::OverwritesPage, 0, units});
        } else if (place != TTextPlace::Brief && limit > 0 && units > limit) {
            found.push_back({n, TFindingKind::PlaceTooLong, 0, units, static_cast<int64_t>(place)});
        }
        if (place == TTextPlace::Credits) AddCreditsFindings(text, n, folder, gameFont, found);
        if (place == TTextPlace::Menu) {
            // One finding with the first small letter stands for the whole text.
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
        const TFont* font = PlaceFont(place, key, folder);
        // The style is not loaded or lacks this font, so neither glyphs nor height can be judged.
        if (!font) continue;
        // A face's code draws no glyph of its own: a brief shows the face, a big
        // message one unit without a glyph, which PortraitInMessage reports.
        const std::string shown = ShownText(text, marked, place, table.Language);
        AddGlyphFinding(shown, *font, n, place, found);
        if (place == TTextPlace::Message) {
            // Wrapped from the shown text, since capitals can be wider than the small letters
            // stored. With a line height of 40, 12 lines make 480 and pass, while 13 make 520 and
            // are reported.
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
    // Credits are kept out of the general limit even if PlaceLimit gives 0 for them, because their
    // length is judged line by line. A key that is also shown in a brief keeps its TooLong finding
    // whatever its other places allow. With no places at all, TooLong is dropped.
    const bool credits =
        std::find(places.begin(), places.end(), TTextPlace::Credits) != places.end();
    // The general limit is the brief's and that of the places without one of
    // their own; the places' own limits replace it.
    const bool generalLimit = std::any_of(places.begin(), places.end(), [](TTextPlace place) {
        return place != TTextPlace::Credits && PlaceLimit(place) == 0;
    });
    if (kind == TFindingKind::TooLong)
        return generalLimit ||
               std::find(places.begin(), places.end(), TTextPlace::Brief) != places.end();
    // In the credits "#" picks a line's colour: one a line.
    if (kind == TFindingKind::OddHashes) return !credits;
    return true;
}

}  // namespace

std::string MissingKeyOf(const TFinding& finding) {
    std::string key;
    for (int i = 0; i < 8; ++i) {
        // The unsigned cast makes the shift bring in zeros. A shorter key ends at its first zero
        // byte; one of eight bytes has none and ends with the loop.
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
    // Chosen the same way for the whole table; single keys can still differ, which TableForKey
    // settles below.
    const TCharTable fileTable = chars.value_or(TableForFile(path, table));
    // The Manager's files are drawn by Windows, not by the game.
    if (fileTable == TCharTable::Windows1252) return findings;
    std::vector<TFinding> joined;
    joined.reserve(findings.size());
    for (const TFinding& finding : findings) {
        // Entry 0 stands for no single text, so there is no key to look places up by and the
        // finding stays.
        if (finding.Entry == 0 ||
            StillHolds(finding.Kind, PlacesOfKey(table.Data[finding.Entry].Key.str(), &folder))) {
            joined.push_back(finding);
        }
    }
    for (const auto& [key, uses] : folder.KeyUses) {
        if (GameLookup(table, key) == 0) {
            // Missing keys have no entry either and carry 0, so the sort puts them ahead of the
            // entries' findings; being stable, it keeps them in the order of the key index.
            joined.push_back({0, TFindingKind::MissingKey, 0, PackKey(key), 0});
        }
    }
    for (int32_t n = 1; n <= table.Count; ++n) {
        // Only texts the game draws with its fonts are bound to their glyphs.
        const bool gameFont = TableForKey(fileTable, table.Data[n].Key.str()) == TCharTable::Game;
        // Keys drawn by Windows get no place rules at all, unlike those that merely lack the
        // game's font.
        if (TableForKey(fileTable, table.Data[n].Key.str()) == TCharTable::Windows1252) continue;
        AddPlaceFindings(table, n, read, folder, gameFont, joined);
    }
    // Each entry's findings together, the place rules' after the others.
    std::stable_sort(joined.begin(), joined.end(),
                     [](const TFinding& a, const TFinding& b) { return a.Entry < b.Entry; });
    return joined;
}

// Only missing keys need the folder. A key its index does not hold falls back to the general
// wording, so a finding made with another folder does not lead to a wrong index.
std::string DescribeGameFinding(const TFinding& finding, const TGameFolder& folder) {
    if (finding.Kind != TFindingKind::MissingKey) return DescribeFinding(finding);
    const std::string key = MissingKeyOf(finding);
    const auto found = folder.KeyUses.find(key);
    if (found == folder.KeyUses.end()) return DescribeFinding(finding);
    std::string places;
    for (const TTextPlace place : PlacesOfKey(key, &folder)) {
        places += (places.empty() ? "" : ", ") + std::string(PlaceName(place));
    }
    std::string users;
    for (const int32_t script : found->second.Scripts) {
        users +=
            (users.empty() ? "" : ", ") + folder.Scripts[static_cast<std::size_t>(script)].Name;
    }
    for (const int32_t map : found->second.Maps) {
        users += (users.empty() ? "" : ", ") + folder.Maps[static_cast<std::size_t>(map)].Name;
    }
    // Scripts and maps count together, as article and verb must agree with the whole list: one
    // script gives "das Skript … zeigt", two maps give "die Karten … zeigen".
    const bool one = found->second.Scripts.size() + found->second.Maps.size() == 1;
    const bool maps = found->second.Scripts.empty();
    const std::string kind =
        maps ? (one ? "die Karte " : "die Karten ") : (one ? "das Skript " : "die Skripte ");
    return "Fehler: der Schlüssel „" + key + "“ fehlt, " + kind + users +
           (one ? " zeigt" : " zeigen") + " ihn als " + places +
           "; das Spiel zeigt hier einen leeren Text";
}

}  // namespace skrivolt
