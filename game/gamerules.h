#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/gxtdata.h"
#include "game/gamefolder.h"
#include "gxt/reader.h"
#include "gxt/rules.h"

namespace skrivolt {

// The findings of FindProblems, joined by what the game's own files tell:
// every key held to the places it is shown in (its buffer there, the glyphs of
// that place's font, no lower case in a menu, no portrait code in a big
// message, a big message no taller than the screen, credits line by line),
// and every key a script uses that the file lacks. Files the game does not
// draw itself (bob_*.gxt) get FindProblems' findings only. Same order as
// FindProblems: the file's findings (the missing keys last among them), then
// each entry's. `chars` as for FindProblems.
std::vector<TFinding> FindGameProblems(const TGXTFile& table, std::string_view path,
                                       const TReadDetails* read, const TGameFolder& folder,
                                       std::optional<TCharTable> chars = std::nullopt);

// DescribeFinding, with a missing key's scripts and places named.
std::string DescribeGameFinding(const TFinding& finding, const TGameFolder& folder);

// The key packed into a MissingKey finding.
std::string MissingKeyOf(const TFinding& finding);

}  // namespace skrivolt
