#include "game/script.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <utility>

#include "game/chunkedfile.h"
#include "platform/errors.h"
#include "platform/utf8path.h"
#include "platform/wholefile.h"

namespace skrivolt {

namespace {

// A level's main script: pointers, a fixed command area, a string table.
constexpr std::size_t kMainPointers = 6000;
constexpr std::size_t kMainCommandBytes = 65536;
constexpr std::size_t kMainFixedBytes = 2 * kMainPointers + kMainCommandBytes + 2;
// A mission: first pointer index, a second number, the commands' size, pointers.
constexpr std::size_t kMissionPointers = 1536;
constexpr std::size_t kMissionHeaderBytes = 8 + 2 * kMissionPointers;
// The largest script either kind can be: a main script with a full string
// table; a mission's commands share the level's 64 KiB command area.
constexpr std::size_t kLargestScript = kMainFixedBytes + 0xFFFF;
static_assert(kLargestScript > kMissionHeaderBytes + kMainCommandBytes);
// Every command starts with its own index, its type, the next and the return index.
constexpr std::size_t kCommandHeaderBytes = 8;

enum TCommandType : uint16_t {
    kDisplayMessage = 117,
    kDisplayBrief = 118,
    kPhoneTemplate = 263,
    kDisplayBriefNow = 279,
    kDisplayBriefSoon = 321,
    kDoEasyPhone = 329,
    kStartBasicKillFrenzy = 422,
    kDeathBase1 = 435,
    kDeathBase3 = 437,
};

// The keys a phone template's number stands for.
constexpr int kPhoneOffsets[] = {-7, -6, -5, -4, -2, -1, 0, 1};
constexpr int kDeathBaseKeys = 10;

class ScriptError : public Error {
  public:
    using Error::Error;
};

// The script's commands and where its pointers lead into them.
struct TLayout {
    std::span<const uint8_t> Commands;
    std::vector<std::pair<std::size_t, uint16_t>> Pointers;  // (own index, pointer)
    // What a pointer counts from: 0 in a main script; a mission's commands are
    // loaded behind its level's, and its pointers count from there.
    std::size_t Base = 0;
    std::size_t FirstIndex = 0;
};

bool IsMission(std::span<const uint8_t> bytes) {
    return bytes.size() >= kMissionHeaderBytes &&
           LittleU32(bytes, 4) == bytes.size() - kMissionHeaderBytes;
}

bool IsMain(std::span<const uint8_t> bytes) {
    // The string table's stored size counts what it uses; the game's own files pad it.
    return bytes.size() >= kMainFixedBytes &&
           LittleU16(bytes, kMainFixedBytes - 2) <= bytes.size() - kMainFixedBytes;
}

TLayout LayoutOf(std::span<const uint8_t> bytes) {
    TLayout layout;
    std::size_t pointerStart = 0;
    std::size_t pointerCount = 0;
    if (IsMission(bytes)) {
        layout.FirstIndex = LittleU16(bytes, 0);
        pointerStart = 8;
        pointerCount = kMissionPointers;
        layout.Commands = bytes.subspan(kMissionHeaderBytes);
    } else if (IsMain(bytes)) {
        pointerCount = kMainPointers;
        layout.Commands = bytes.subspan(2 * kMainPointers, kMainCommandBytes);
    } else {
        throw ScriptError(
            "keine Skriptdatei des Spiels (weder Hauptskript noch Mission: die Größenangaben "
            "passen nicht zur Dateigröße)");
    }
    uint16_t lowest = 0xFFFF;
    for (std::size_t i = 0; i < pointerCount; ++i) {
        const uint16_t pointer = LittleU16(bytes, pointerStart + 2 * i);
        // 0 marks an unused index: no command starts there.
        if (pointer == 0) continue;
        layout.Pointers.emplace_back(i, pointer);
        lowest = std::min(lowest, pointer);
    }
    if (IsMission(bytes) && !layout.Pointers.empty()) layout.Base = lowest;
    return layout;
}

// The command a pointer leads to, with at least `need` bytes of it readable.
std::span<const uint8_t> CommandAt(const TLayout& layout, std::size_t index, uint16_t pointer,
                                   std::size_t need) {
    const std::size_t at = pointer - layout.Base;
    if (at > layout.Commands.size() || layout.Commands.size() - at < need) {
        throw ScriptError("der Befehl " + std::to_string(layout.FirstIndex + index) +
                          " liegt außerhalb der Befehle des Skripts");
    }
    return layout.Commands.subspan(at);
}

void Use(std::vector<TKeyUse>& uses, std::set<std::pair<std::string, TTextPlace>>& seen, int number,
         TTextPlace place) {
    // The game makes keys with "%d".
    std::string key = std::to_string(number);
    if (seen.emplace(key, place).second) uses.push_back({std::move(key), place});
}

std::vector<TKeyUse> KeysOf(std::span<const uint8_t> bytes) {
    const TLayout layout = LayoutOf(bytes);
    std::vector<TKeyUse> uses;
    std::set<std::pair<std::string, TTextPlace>> seen;
    for (const auto& [index, pointer] : layout.Pointers) {
        const auto header = CommandAt(layout, index, pointer, kCommandHeaderBytes);
        const auto own = static_cast<int16_t>(LittleU16(header, 0));
        if (own != static_cast<int64_t>(layout.FirstIndex + index)) {
            throw ScriptError("der Zeiger " + std::to_string(layout.FirstIndex + index) +
                              " führt zum Befehl " + std::to_string(own));
        }
        const uint16_t type = LittleU16(header, 2);
        switch (type) {
            case kDisplayMessage:
                Use(uses, seen, LittleU16(CommandAt(layout, index, pointer, 10), 8),
                    TTextPlace::Message);
                break;
            case kDisplayBrief:
            case kDisplayBriefNow:
            case kDisplayBriefSoon:
                Use(uses, seen, LittleU16(CommandAt(layout, index, pointer, 10), 8),
                    TTextPlace::Brief);
                break;
            case kPhoneTemplate:
            case kDoEasyPhone: {
                const int number = LittleU16(CommandAt(layout, index, pointer, 10), 8);
                for (int offset : kPhoneOffsets)
                    Use(uses, seen, number + offset, TTextPlace::Brief);
                break;
            }
            case kStartBasicKillFrenzy:
                Use(uses, seen, LittleU16(CommandAt(layout, index, pointer, 12), 10),
                    TTextPlace::Brief);
                break;
            default:
                if (type >= kDeathBase1 && type <= kDeathBase3) {
                    const int base = LittleU16(CommandAt(layout, index, pointer, 14), 12);
                    for (int k = 0; k < kDeathBaseKeys; ++k)
                        Use(uses, seen, base + k, TTextPlace::Brief);
                }
                break;
        }
    }
    return uses;
}

}  // namespace

TFileResult ReadScriptBytes(std::span<const uint8_t> bytes, std::vector<TKeyUse>& uses) {
    try {
        uses = KeysOf(bytes);
        return {};
    } catch (const std::exception& error) {
        return TFileResult::Failed(ErrorMessage(error));
    }
}

TFileResult ReadScriptFile(const std::string& path, std::vector<TKeyUse>& uses) {
    std::string content;
    try {
        // Larger than any script can be: not read at all.
        std::error_code error;
        const auto size = std::filesystem::file_size(PathFromUtf8(path), error);
        if (!error && size > kLargestScript) {
            return TFileResult::Failed("keine Skriptdatei des Spiels (" + std::to_string(size) +
                                       " Bytes, Skripte haben höchstens " +
                                       std::to_string(kLargestScript) + ")");
        }
        content = ReadWholeFile(path);
    } catch (const std::exception& error) {
        return TFileResult::Failed(ErrorMessage(error));
    }
    return ReadScriptBytes({reinterpret_cast<const uint8_t*>(content.data()), content.size()},
                           uses);
}

}  // namespace skrivolt
