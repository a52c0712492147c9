#include "platform/unfinished.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/utf8path.h"

namespace skrivolt {

namespace fs = std::filesystem;

namespace {

const char* const kNoteExtension = ".unterbrochen";

fs::path NoteFolder() {
#ifdef _WIN32
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || *local == 0) return {};
    return fs::path(local) / L"Skrivolt";
#else
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return fs::path(state) / "skrivolt";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    return fs::path(home) / ".local" / "state" / "skrivolt";
#endif
}

std::string Absolute(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(PathFromUtf8(path), error);
    return error ? path : Utf8FromPath(absolute);
}

std::string Quoted(const std::string& text) {
    return "„" + text + "“";
}

}  // namespace

std::string WriteUnfinishedNote(const std::string& target, const std::string& staged) {
    try {
        const fs::path folder = NoteFolder();
        if (folder.empty()) return {};
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) return {};
        // The two paths, each ending in a NUL, which no path holds.
        std::string content = Absolute(target);
        content.push_back('\0');
        content += Absolute(staged);
        content.push_back('\0');
        static std::mt19937 random{std::random_device{}()};
        for (int attempt = 0; attempt < 20; ++attempt) {
            const fs::path note =
                folder / ("speichern-" + std::to_string(random() % 100000000) + kNoteExtension);
            if (fs::exists(note, error)) continue;
            // Past the byte file's system-call seam: the note is no part of the save
            // that tests make fail call by call.
            std::ofstream out(note, std::ios::binary);
            out.write(content.data(), static_cast<std::streamsize>(content.size()));
            out.close();
            if (!out) {
                fs::remove(note, error);
                return {};
            }
            return Utf8FromPath(note);
        }
    } catch (...) {
    }
    return {};
}

void RemoveUnfinishedNote(const std::string& note) noexcept {
    if (note.empty()) return;
    std::error_code error;
    fs::remove(PathFromUtf8(note), error);
}

std::vector<std::string> UnfinishedSaveMessages() {
    std::vector<std::string> messages;
    try {
        const fs::path folder = NoteFolder();
        std::error_code error;
        if (folder.empty() || !fs::is_directory(folder, error)) return messages;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().extension() != kNoteExtension) continue;
            const std::string note = Utf8FromPath(entry.path());
            std::ifstream in(entry.path(), std::ios::binary);
            std::string content(std::istreambuf_iterator<char>(in), {});
            const std::size_t end = content.find('\0');
            if (end == std::string::npos || content.empty() || content.back() != '\0') continue;
            const std::string target = content.substr(0, end);
            const std::string staged = content.substr(end + 1, content.size() - end - 2);
            std::error_code missing;
            if (!fs::exists(PathFromUtf8(staged), missing)) {
                RemoveUnfinishedNote(note);
                continue;
            }
            messages.push_back("Das Speichern von " + Quoted(target) +
                               " wurde unterbrochen; die neuen Daten stehen vollständig in " +
                               Quoted(staged));
        }
    } catch (...) {
    }
    return messages;
}

}  // namespace skrivolt
