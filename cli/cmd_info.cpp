/*
 * Prints a short summary of one GXT file, one labelled line per fact. RunInfo loads the file into
 * a TLoadedGxt, passes parts of it to small helpers that compute or format a value, and lets
 * PrintLine align the results. kInfoCommand ties RunInfo to its name, help and file count.
 */
#include <algorithm>
#include <map>
#include <ostream>
#include <string>

#include "cli/command.h"
#include "cli/files.h"
#include "exchange/quote.h"

namespace skrivolt::cli {

namespace {

std::string LanguageByte(uint8_t language) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", language);
    // Only printable ASCII above the space is also shown as a character: 0x47 gives 0x47 („G“),
    // 0x00 stays plain 0x00.
    if (language < 0x21 || language > 0x7E) return hex;
    return std::string(hex) + " („" + static_cast<char>(language) + "“)";
}

// The text section runs from its start to the end of the file, whatever its size field says.
std::string TextSectionSize(const TReadDetails& details) {
    std::string size = std::to_string(details.TextSectionSize) + " Bytes";
    if (details.TextSectionSize != details.StoredTextSize) {
        size += " (laut Kopf " + std::to_string(details.StoredTextSize) + ")";
    }
    return size;
}

// Order is read from index 1, so the first comparison is entry 2 with entry 1. Equal neighbours
// still count as ordered, and with no text or one text the answer is yes.
bool TextsInKeyOrder(const TLoadedGxt& loaded) {
    for (int32_t k = 2; k <= loaded.Details.TextCount; ++k) {
        if ((*loaded.Order)[k] < (*loaded.Order)[k - 1]) return false;
    }
    return true;
}

// Counts keys, not shared texts: offsets 0, 0, 0, 12, 20, 20 give groups of 3, 1 and 2, so the
// result is 3 + 2 = 5.
int32_t KeysSharingText(const TLoadedGxt& loaded) {
    std::map<int32_t, int32_t> keysPerOffset;
    for (int32_t offset : loaded.Details.TextOffsets) ++keysPerOffset[offset];
    int32_t sharing = 0;
    for (const auto& [offset, keys] : keysPerOffset) {
        if (keys > 1) sharing += keys;
    }
    return sharing;
}

void PrintLine(std::ostream& out, std::string_view label, const std::string& value) {
    // Pads by characters, not bytes, so that umlauts keep the column.
    constexpr std::size_t kColumn = 33;
    const auto characters = static_cast<std::size_t>(
        std::count_if(label.begin(), label.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
    // Capping the count at 32 keeps the unsigned subtraction from wrapping and leaves at least one
    // space after a long label. „Schlüssel:“ has 10 characters in 11 bytes and gets 23 spaces.
    out << label << std::string(kColumn - std::min(kColumn - 1, characters), ' ') << value << '\n';
}

int RunInfo(const TCommandLine& line, std::ostream& out, std::ostream& err) {
    const std::string& path = line.Files.front();
    TLoadedGxt loaded;
    // Loading comes before the first line, so a refused file leaves `out` empty.
    if (!LoadGxt(path, loaded, err, line.StandardInput)) return kExitRefused;
    PrintLine(out, "Datei:", exchange::EscapeControls(path));
    PrintLine(out, "Sprachbyte:", LanguageByte(loaded.Table->Language));
    PrintLine(out, "Schlüssel:", std::to_string(loaded.Table->Count));
    PrintLine(out, "Texte:", std::to_string(loaded.Details.TextCount));
    PrintLine(out, "Textteil:", TextSectionSize(loaded.Details));
    PrintLine(out, "Texte in Schlüsselreihenfolge:", TextsInKeyOrder(loaded) ? "ja" : "nein");
    PrintLine(out, "Schlüssel mit gemeinsamem Text:", std::to_string(KeysSharingText(loaded)));
    return kExitOk;
}

}  // namespace

const TCommand kInfoCommand = {
    .Name = "info",
    .Synopsis = "info DATEI.gxt",
    .Summary = "zeigt Sprachbyte, Schlüssel und Textteil einer Datei",
    .Description =
        "Lädt DATEI.gxt und zeigt das Sprachbyte, die Zahl der Schlüssel und der Texte,\n"
        "die Größe des Textteils (und die Angabe im Dateikopf, wenn sie abweicht), ob die\n"
        "Texte in der Reihenfolge der Schlüssel liegen und wie viele Schlüssel sich einen\n"
        "Text teilen.\n",
    .MinFiles = 1,
    .MaxFiles = 1,
    .Run = RunInfo,
};

}  // namespace skrivolt::cli
