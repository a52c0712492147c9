/*
 * Finds the game's styles, scripts and maps on disk and gathers what they say into one
 * TGameFolder. LoadGameFolder settles the data folder, loads the styles, lets the walker list
 * scripts and maps, reads those one by one and then indexes the keys they use. A file its reader
 * rejects ends up in the refused list with a message, and loading goes on. Paths travel as UTF-8
 * strings outside and as filesystem paths inside, so each crossing goes through the two conversion
 * helpers. LoadLevelStyle later swaps the level's fonts and leaves the rest as it is.
 */
#include "game/gamefolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/utf8path.h"

namespace skrivolt {

namespace {

namespace fs = std::filesystem;

// Folders below the data folder that are searched: the levels' sub-folders and
// one more.
constexpr int kScriptDepth = 3;

// Changes ASCII letters only; the bytes of other UTF-8 characters lie outside A to Z and pass
// unchanged.
std::string Lower(std::string text) {
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return text;
}

// The entry of `dir` called `name` in any case, or an empty path.
fs::path FindEntry(const fs::path& dir, std::string_view name) {
    // Only the entry's name is lowered, so `name` must come in lower case already. An unreadable
    // folder counts as one without the entry.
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

// The scripts and maps under `dir`, as paths relative to it with "/" between
// folders, sorted; folders behind symbolic links are walked too, but a folder
// that leads back to one above it is refused, and a folder reached twice is
// walked once.
struct TFoundFiles {
    std::vector<std::string> Scripts;
    std::vector<std::string> Maps;
};

// Walks the tree once for one Run, which moves the lists out. `visited_` holds every folder
// entered so far, `above_` only the chain from the root to the current one; both hold canonical
// paths, so two routes to one folder compare equal. `refused_` is the caller's list and must
// outlive the walk.
class TGameFileWalk {
  public:
    TGameFileWalk(const fs::path& root, std::vector<std::pair<std::string, std::string>>& refused)
        : root_(root), refused_(refused) {}

    TFoundFiles Run() {
        std::error_code error;
        const fs::path canonical = fs::canonical(root_, error);
        if (!error) {
            // With the root in both lists, a link back to it is refused like a link to any other
            // folder above.
            visited_.push_back(canonical);
            above_.push_back(canonical);
        }
        Walk(root_, 0);
        std::sort(found_.Scripts.begin(), found_.Scripts.end());
        std::sort(found_.Maps.begin(), found_.Maps.end());
        return std::move(found_);
    }

  private:
    std::string Relative(const fs::path& path) const {
        std::string name = Utf8FromPath(path.lexically_relative(root_));
#ifdef _WIN32
        std::replace(name.begin(), name.end(), '\\', '/');
#endif
        return name;
    }

    // `depth` is 0 for the root, and folders are entered up to depth 3: "a/b/c/x.scr" is found,
    // "a/b/c/d/x.scr" is not.
    void Walk(const fs::path& dir, int depth) {
        std::error_code error;
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, error),
             end;
             !error && it != end; it.increment(error)) {
            entries.push_back(it->path());
        }
        // Directory order is unspecified. Sorting decides which of two routes to the same folder
        // is walked, and so which relative names its files get, the same way on each run.
        std::sort(entries.begin(), entries.end());
        for (const fs::path& path : entries) {
            std::error_code typeError;
            // Follows symbolic links: a linked folder or file counts as what it points to.
            const fs::file_status status = fs::status(path, typeError);
            if (typeError) continue;
            if (fs::is_directory(status)) {
                // The game keeps its scripts in its data folder and one level below; a
                // folder chosen too high up is not searched to its last corner.
                if (depth < kScriptDepth) Enter(path, depth + 1);
                continue;
            }
            if (!fs::is_regular_file(status)) continue;
            const std::string extension = Lower(Utf8FromPath(path.extension()));
            if (extension == ".scr") found_.Scripts.push_back(Relative(path));
            if (extension == ".gmp") found_.Maps.push_back(Relative(path));
        }
    }

    void Enter(const fs::path& dir, int depth) {
        std::error_code error;
        const fs::path canonical = fs::canonical(dir, error);
        if (error) return;
        // This test has to come before the one on `visited_`: folders above are in that list too,
        // and a loop would otherwise be skipped without a message.
        if (std::find(above_.begin(), above_.end(), canonical) != above_.end()) {
            refused_.emplace_back(Relative(dir),
                                  "der Ordner führt über eine symbolische Verknüpfung zurück in "
                                  "einen Ordner darüber und wird nicht gelesen");
            return;
        }
        if (std::find(visited_.begin(), visited_.end(), canonical) != visited_.end()) return;
        visited_.push_back(canonical);
        above_.push_back(canonical);
        Walk(dir, depth);
        // Taking the folder off again keeps the chain exact, so a sibling's link to it counts as a
        // second route and not as a loop.
        above_.pop_back();
    }

    fs::path root_;
    std::vector<std::pair<std::string, std::string>>& refused_;
    TFoundFiles found_;
    std::vector<fs::path> visited_;
    std::vector<fs::path> above_;
};

// A missing style leaves `fonts` as it was and is not reported; only a file that is there but
// fails to read goes into `refused`. The bare file name is enough there, since styles are looked
// for directly in `dir`.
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

// Starts from an empty index, so it can be run again after Scripts or Maps change. It must be,
// since the index holds positions in those two vectors.
void IndexScriptKeys(TGameFolder& folder) {
    folder.KeyUses.clear();
    for (std::size_t s = 0; s < folder.Scripts.size(); ++s) {
        for (const TKeyUse& use : folder.Scripts[s].Uses) {
            TScriptedKey& key = folder.KeyUses[use.Key];
            // The shift binds before the "|": a place of value 3 sets the bit 8. Places has 16
            // bits, so place values must stay below 16.
            key.Places = static_cast<uint16_t>(key.Places | 1u << static_cast<int>(use.Place));
            const auto script = static_cast<int32_t>(s);
            // One script's uses come in a row, so looking at the last index is enough to list a
            // script once, however often it uses the key.
            if (key.Scripts.empty() || key.Scripts.back() != script) key.Scripts.push_back(script);
        }
    }
    for (std::size_t m = 0; m < folder.Maps.size(); ++m) {
        for (const std::string& zone : folder.Maps[m].Zones) {
            TScriptedKey& key = folder.KeyUses[zone];
            key.Places =
                static_cast<uint16_t>(key.Places | 1u << static_cast<int>(TTextPlace::Zone));
            key.Maps.push_back(static_cast<int32_t>(m));
        }
    }
}

// Looks the styles up on disk again, so a level style that is there is listed even when it is not
// the one loaded.
std::vector<std::string> GameFilePaths(const TGameFolder& folder) {
    const fs::path data = PathFromUtf8(folder.DataDir);
    std::vector<std::string> paths;
    std::vector<std::string> names = {"fstyle.sty"};
    for (const std::string_view level : kLevelStyles) names.push_back(std::string(level) + ".sty");
    for (const std::string& name : names) {
        const fs::path found = FindEntry(data, name);
        if (!found.empty()) paths.push_back(Utf8FromPath(found));
    }
    for (const TScriptKeys& script : folder.Scripts)
        paths.push_back(Utf8FromPath(data / PathFromUtf8(script.Name)));
    for (const TMapKeys& map : folder.Maps)
        paths.push_back(Utf8FromPath(data / PathFromUtf8(map.Name)));
    for (const auto& [name, message] : folder.Refused)
        paths.push_back(Utf8FromPath(data / PathFromUtf8(name)));
    return paths;
}

std::optional<std::string> GameDataFolderOf(const std::string& path) {
    const fs::path dir = PathFromUtf8(path).parent_path();
    // A bare file name such as "a.gxt" has an empty parent path, which stands for the current
    // folder.
    const fs::path folder = dir.empty() ? fs::path(".") : dir;
    if (!FindEntry(folder, "fstyle.sty").empty()) return Utf8FromPath(folder);
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (Lower(Utf8FromPath(it->path().extension())) == ".scr" &&
            it->is_regular_file(typeError)) {
            return Utf8FromPath(folder);
        }
    }
    return std::nullopt;
}

// Everything is gathered in `read` and moved to `folder` only at the end, so a failure leaves the
// caller's folder as it was.
TFileResult LoadGameFolder(const std::string& dir, TGameFolder& folder, std::string_view level) {
    fs::path data = PathFromUtf8(dir);
    if (!IsFolder(data)) return TFileResult::Failed("„" + dir + "“ ist kein Ordner");
    // The game's own folder holds its files in "data".
    if (FindEntry(data, "fstyle.sty").empty()) {
        // "data" is tried only when the chosen folder lacks fstyle.sty; without such a sub-folder
        // the chosen one is kept and searched.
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
    // Set only once the style has loaded, so the name never stands without its fonts.
    if (read.Level) read.LevelName = std::string(level);
    const TFoundFiles found = TGameFileWalk(data, read.Refused).Run();
    for (const std::string& name : found.Scripts) {
        TScriptKeys script{name, {}};
        const TFileResult result =
            ReadScriptFile(Utf8FromPath(data / PathFromUtf8(name)), script.Uses);
        if (result) {
            read.Scripts.push_back(std::move(script));
        } else {
            read.Refused.emplace_back(name, result.Message);
        }
    }
    for (const std::string& name : found.Maps) {
        std::vector<TMapZone> zones;
        const TFileResult result = ReadMapFile(Utf8FromPath(data / PathFromUtf8(name)), zones);
        if (result) {
            read.Maps.push_back({name, ZoneNameKeys(zones)});
        } else {
            read.Refused.emplace_back(name, result.Message);
        }
    }
    // Refused files count as a find: a folder with nothing but damaged files loads, and their
    // messages reach the caller.
    if (!read.FrontEnd && !read.Level && read.Scripts.empty() && read.Maps.empty() &&
        read.Refused.empty()) {
        return TFileResult::Failed("im Ordner „" + dir +
                                   "“ liegen weder Stildateien noch Skripte des Spiels");
    }
    IndexScriptKeys(read);
    folder = std::move(read);
    return {};
}

TFileResult LoadLevelStyle(TGameFolder& folder, std::string_view level) {
    // Emptied before anything can fail, so no failure leaves the former level's fonts under a new
    // choice.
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
