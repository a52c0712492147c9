#include "game/gamefolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/utf8path.h"

namespace skrivolt {

namespace {

namespace fs = std::filesystem;

constexpr int kScriptDepth = 3;

std::string Lower(std::string text) {
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return text;
}

// The entry of `dir` called `name` in any case, or an empty path.
fs::path FindEntry(const fs::path& dir, std::string_view name) {
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        if (Lower(Utf8FromPath(it->path().filename())) == name) return it->path();
    }
    return {};
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The scripts under `dir`, as paths relative to it with "/" between folders, sorted.
std::vector<std::string> FindScripts(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, error);
    for (fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        // The game keeps its scripts in its data folder and one level below; a
        // folder chosen too high up is not searched to its last corner.
        if (it.depth() >= kScriptDepth) it.disable_recursion_pending();
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (Lower(Utf8FromPath(it->path().extension())) != ".scr") continue;
        std::string name = Utf8FromPath(it->path().lexically_relative(dir));
#ifdef _WIN32
        std::replace(name.begin(), name.end(), '\\', '/');
#endif
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void LoadStyle(const fs::path& dir, std::string_view name, std::optional<TStyleFonts>& fonts,
               std::vector<std::pair<std::string, std::string>>& refused) {
    const fs::path path = FindEntry(dir, name);
    if (path.empty()) return;
    TStyleFonts read;
    const TFileResult result = ReadStyleFile(Utf8FromPath(path), read);
    if (result) {
        fonts = std::move(read);
    } else {
        refused.emplace_back(Utf8FromPath(path.filename()), result.Message);
    }
}

}  // namespace

void IndexScriptKeys(TGameFolder& folder) {
    folder.KeyUses.clear();
    for (std::size_t s = 0; s < folder.Scripts.size(); ++s) {
        for (const TKeyUse& use : folder.Scripts[s].Uses) {
            TScriptedKey& key = folder.KeyUses[use.Key];
            key.Places = static_cast<uint8_t>(key.Places | 1u << static_cast<int>(use.Place));
            const auto script = static_cast<int32_t>(s);
            if (key.Scripts.empty() || key.Scripts.back() != script) key.Scripts.push_back(script);
        }
    }
}

TFileResult LoadGameFolder(const std::string& dir, TGameFolder& folder, std::string_view level) {
    fs::path data = PathFromUtf8(dir);
    if (!IsFolder(data)) return TFileResult::Failed("„" + dir + "“ ist kein Ordner");
    // The game's own folder holds its files in "data".
    if (FindEntry(data, "fstyle.sty").empty()) {
        const fs::path inner = FindEntry(data, "data");
        if (!inner.empty() && IsFolder(inner)) data = inner;
    }
    TGameFolder read;
    read.DataDir = Utf8FromPath(data);
    LoadStyle(data, "fstyle.sty", read.FrontEnd, read.Refused);
    for (const std::string_view name : kLevelStyles) {
        if (!FindEntry(data, std::string(name) + ".sty").empty())
            read.LevelStyles.emplace_back(name);
    }
    LoadStyle(data, std::string(level) + ".sty", read.Level, read.Refused);
    if (read.Level) read.LevelName = std::string(level);
    for (const std::string& name : FindScripts(data)) {
        TScriptKeys script{name, {}};
        const TFileResult result =
            ReadScriptFile(Utf8FromPath(data / PathFromUtf8(name)), script.Uses);
        if (result) {
            read.Scripts.push_back(std::move(script));
        } else {
            read.Refused.emplace_back(name, result.Message);
        }
    }
    if (!read.FrontEnd && !read.Level && read.Scripts.empty() && read.Refused.empty()) {
        return TFileResult::Failed("im Ordner „" + dir +
                                   "“ liegen weder Stildateien noch Skripte des Spiels");
    }
    IndexScriptKeys(read);
    folder = std::move(read);
    return {};
}

TFileResult LoadLevelStyle(TGameFolder& folder, std::string_view level) {
    folder.Level.reset();
    folder.LevelName.clear();
    const std::string name = std::string(level) + ".sty";
    const fs::path path = FindEntry(PathFromUtf8(folder.DataDir), name);
    if (path.empty()) return TFileResult::Failed("im Datenordner fehlt " + name);
    TStyleFonts read;
    const TFileResult result = ReadStyleFile(Utf8FromPath(path), read);
    if (!result) return result;
    folder.Level = std::move(read);
    folder.LevelName = std::string(level);
    return {};
}

}  // namespace skrivolt
