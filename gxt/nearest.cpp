/*
 * Rewrites UTF-8 text towards what a table can store, putting plain characters in place of
 * typographic ones. Each character is decoded and kept if the table holds it; the replacement list
 * is asked only for the others. So U+2026 stays under Windows-1252 but becomes three full stops
 * under the game's table. What has no fitting replacement stays in the text and sets Complete to
 * false.
 */
#include "gxt/nearest.h"

#include <algorithm>
#include <optional>

#include "platform/cp1252.h"

namespace skrivolt {

namespace {

struct TNearChar {
    char32_t Char;
    std::string_view Near;
};

// What other programs put where a plain character was meant.
constexpr TNearChar kNearChars[] = {
    {U'\u201C', "\""}, {U'\u201D', "\""}, {U'\u201E', "\""}, {U'\u201F', "\""},  {U'\u00AB', "\""},
    {U'\u00BB', "\""}, {U'\u2033', "\""}, {U'\u2018', "'"},  {U'\u2019', "'"},   {U'\u201A', "'"},
    {U'\u201B', "'"},  {U'\u2039', "'"},  {U'\u203A', "'"},  {U'\u2032', "'"},   {U'\u00B4', "'"},
    {U'\u2010', "-"},  {U'\u2011', "-"},  {U'\u2012', "-"},  {U'\u2013', "-"},   {U'\u2014', "-"},
    {U'\u2015', "-"},  {U'\u2212', "-"},  {U'\u00AD', ""},   {U'\u2026', "..."}, {U'\u00A0', " "},
    {U'\u202F', " "},  {U'\u2009', " "},  {U'\u2007', " "},  {U'\u2002', " "},   {U'\u2003', " "},
    {U'\u2022', "*"},
};

// An empty result text is still a match: U+00AD maps to nothing and is dropped, while nullopt
// means the list has no entry.
std::optional<std::string_view> NearOf(char32_t ch) {
    for (const TNearChar& near : kNearChars) {
        if (near.Char == ch) return near.Near;
    }
    return std::nullopt;
}

bool Storable(char32_t ch, TCharTable table) {
    // CharToStored passes zero through as ASCII, so it has to be refused here.
    return ch != 0 && CharToStored(ch, table).has_value();
}

}  // namespace

TNearestText WithNearestCharacters(std::string_view utf8, TCharTable table) {
    TNearestText result;
    result.Utf8.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const std::optional<char32_t> ch = DecodeUtf8(utf8, pos);
        if (!ch) {
            result.Complete = false;
            // After malformed UTF-8 the rest is copied unconverted, from the start of the bad
            // sequence.
            result.Utf8.append(utf8.substr(start));
            break;
        }
        if (Storable(*ch, table)) {
            result.Utf8.append(utf8.substr(start, pos - start));
            continue;
        }
        const std::optional<std::string_view> near = NearOf(*ch);
        // Holds for an empty replacement too, as all_of is true for an empty range.
        const bool nearFits = near && std::all_of(near->begin(), near->end(), [&](char c) {
                                  return Storable(static_cast<unsigned char>(c), table);
                              });
        if (!nearFits) {
            result.Complete = false;
            result.Utf8.append(utf8.substr(start, pos - start));
            continue;
        }
        result.Utf8.append(*near);
        const bool known = std::any_of(result.Replaced.begin(), result.Replaced.end(),
                                       [&](const auto& replaced) { return replaced.first == *ch; });
        // Listed once per character, in order of first appearance, however often it was replaced.
        if (!known) result.Replaced.emplace_back(*ch, std::string(*near));
    }
    return result;
}

}  // namespace skrivolt
