#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/gxtdata.h"
#include "gxt/charset.h"
#include "gxt/reader.h"

namespace skrivolt {

// What the game cannot use (errors) or shows other than meant (warnings). The
// file's own findings come first, then those of entries; the order here is the
// order within each. Every error is listed before the first warning.
enum class TFindingKind {
    // The file as a whole (entry 0).
    WrongSignature,       // the first three bytes are not "GBL"
    WrongVersion,         // the format version is not 100
    LanguageNotFileName,  // e.gxt, f.gxt, ... whose language byte is not that letter upper-cased
    UnknownLanguage,      // a language byte that is none of the game's letters
    WrongKeyTag,          // the key section's tag is not "TKEY"
    WrongTextTag,         // the text section's tag is not "TDAT"
    TextSizeMismatch,     // the text-section size field is not the size of what follows
    LastTextOpen,         // the file ends inside its last text
    // One entry.
    OutOfOrder,     // the game's binary search does not find it: keys not in ascending order
    DuplicateKey,   // a key an earlier entry already has
    EmptyKey,       // no name at all
    BlankEdgedKey,  // a blank first or last character: the game never asks for such a name
    // One entry in the place where the game shows it, known from the game's
    // own files (gxt/textplace.h).
    OverwritesPage,          // a front-end text copied without a limit is longer than its field
    PercentWithoutArgument,  // "%" in a text the game uses as a format with no arguments
    CreditsUnterminated,     // the credits' last line has no "*": the game reads on past the text
    // (the file) a key a script of the game uses is missing: the game shows an empty text
    MissingKey,
    NoKeys,           // (the file) no keys at all: the game finds none of its texts
    FullLengthKey,    // 8 characters leave no room for a closing zero
    UnprintableKey,   // a key byte outside printable ASCII
    InsideOtherText,  // the text starts inside another key's text (as read; a save separates them)
    OddHashes,        // an odd number of "#" leaves colour markup open
    UnknownPortrait,  // "!" in the first unit's high byte after a byte that names no portrait
    NoLetter,         // a byte the game's fonts have no letter for
    TooLong,          // more units than the game's text buffers hold
    // One entry in the place where the game shows it (gxt/textplace.h), known
    // from the game's own files.
    PlaceTooLong,         // more units than that place's buffer holds
    NoGlyph,              // a unit the font of that place has no glyph for
    LowerCaseInMenu,      // a lower-case letter in a menu text: the menu fonts draw it blank
    PortraitInMessage,    // a portrait code in a big message: one unit without a glyph
    MessageTooTall,       // a big message whose wrapped lines are taller than the screen
    CreditsLineTooLong,   // a credits line longer than the game's line buffer
    CreditsTooManyLines,  // more credits lines than the game holds
    // One entry against the same key in a reference file (gxt/translation.h).
    ReferenceHashes,      // another number of "#" than the reference's text
    ReferencePortrait,    // another portrait code, or one where the reference has none
    ReferenceDirectives,  // other "%" directives than the reference's text
    ReferenceLineBreaks,  // another number of line breaks than the reference's text
};

struct TFinding {
    // 0 for a finding about the file as a whole.
    int32_t Entry = 0;
    TFindingKind Kind = TFindingKind::OutOfOrder;
    // The first entry with the same key (DuplicateKey), the first entry of the
    // text it starts in (InsideOtherText); 0 otherwise.
    int32_t OtherEntry = 0;
    // What the rule found: the version, the language byte, the first unfit key
    // byte, the other entry's key (InsideOtherText, packed as the tags are),
    // the portrait byte as stored, the first byte without a letter or glyph, the
    // text's length in units, the missing key (packed as the tags are), the
    // message's height in pixels, the credits line's number or count, the stored
    // text size; the signature's or a tag's bytes, the first in the lowest 8 bits.
    int64_t Detail = 0;
    // What the game needs instead where that varies: the language letter the
    // file name asks for, the real size of the text section. For the findings
    // by place, the place (TTextPlace); for a credits line, its units.
    int64_t Wanted = 0;

    bool operator==(const TFinding&) const = default;
};

// Errors make the file or the key unusable for the game; warnings only may.
bool IsError(TFindingKind kind);

// Whether `a` comes before `b` when their bytes are compared as unsigned values.
bool KeyBefore(std::string_view a, std::string_view b);

// A key of at most 8 bytes as a number that sorts as KeyBefore does: its bytes
// from the most significant down, zero-filled, and then its length, which orders
// keys that differ only in trailing zero bytes. Checks that compare keys many
// thousand times compare these, as a number compares faster than memcmp.
struct TKeyCode {
    uint64_t Bytes = 0;
    std::size_t Length = 0;

    auto operator<=>(const TKeyCode&) const = default;
};
TKeyCode KeyCodeOf(std::string_view key);
// The same, kept with the key.
TKeyCode KeyCodeOf(const TKeyName& key);

// The entry where the game's lookup of `key` ends: a binary search over entries
// 1..Count by KeyBefore, as if the keys were sorted; 0 when it finds nothing.
int32_t GameLookup(const TGXTFile& table, std::string_view key);

// Whether the low byte `code` names a face when the first unit's high byte is "!".
bool IsPortraitCode(uint8_t code);

// Whether entry `n`'s first unit carries "!" in its high byte (a portrait
// code): as the file held it when the reader's details are at hand, else as
// the writer would store `text`, the entry's text.
bool HasPortraitMark(std::string_view text, int32_t n, const TReadDetails* read);

// The most units a text may have: the game's buffers hold 640 with the terminator.
inline constexpr int32_t kMaxTextUnits = 639;

// The units the game stores for `text` (bytes as kept in the table): one a
// byte, the face and its "!" sharing one.
int64_t TextUnits(std::string_view text);

// Every finding for `table`, as listed in TFindingKind. Cheap enough to run after
// every edit (well under a millisecond for 3000 keys).
// `path`: where the table is loaded from or saved to; a name like "e.gxt" asks for
// that language, and with the language byte it decides which texts the game draws
// with its fonts (see TableForFile). Empty when there is none yet.
// `read`: what the reader saw in the file, for the file's own findings; pass it
// only for the table exactly as that read filled it. Without it, the table is
// checked as the writer would store it.
// `chars`, where given, is the file's character table instead of the one its name
// and language choose.
std::vector<TFinding> FindProblems(const TGXTFile& table, std::string_view path = {},
                                   const TReadDetails* read = nullptr,
                                   std::optional<TCharTable> chars = std::nullopt);

// The finding in German, starting with "Fehler: " or "Warnung: ".
std::string DescribeFinding(const TFinding& finding);

}  // namespace skrivolt
