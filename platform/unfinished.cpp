/*
 * Keeps a record of a running save in the user's state folder and turns records left behind into
 * messages. WriteUnfinishedNote stores the target, the staged copy and the writer's process id in
 * a randomly named file and returns its path, which the caller keeps for RemoveUnfinishedNote.
 * UnfinishedSaveMessages goes through the same folder, parses what it finds, passes over notes of
 * other live processes, drops those whose staged copy is gone and reports the rest. Trouble with
 * the notes shows as an empty path or a shorter list, so a save does not depend on them.
 */
#include "platform/unfinished.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <vector>

#include "platform/utf8path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace skrivolt {

namespace fs = std::filesystem;

namespace {

// Writer and reader share this: UnfinishedSaveMessages passes over files with another extension,
// so changing it hides the notes already on disk.
const char* const kNoteExtension = ".unterbrochen";

// An empty path means that no folder could be determined; writer and reader then both do nothing.
fs::path NoteFolder() {
#ifdef _WIN32
    // The wide call keeps a user name that the narrow code page cannot spell.
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || *local == 0) return {};
    return fs::path(local) / L"Skrivolt";
#else
    const char* state = std::getenv("XDG_STATE_HOME");
    // Relative values are not used here or for HOME below, as the folder would then depend on the
    // current directory.
    if (state != nullptr && state[0] == '/') return fs::path(state) / "skrivolt";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    return fs::path(home) / ".local" / "state" / "skrivolt";
#endif
}

// A later process with another current directory reads the note, so a relative path would lead it
// astray. If the path cannot be made absolute, it goes in as given.
std::string Absolute(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(PathFromUtf8(path), error);
    return error ? path : Utf8FromPath(absolute);
}

std::string Quoted(const std::string& text) {
    return "„" + text + "“";
}

unsigned long OwnProcess() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

// Whether another process `id` runs: its save may still be copying.
bool IsOtherProcessRunning(unsigned long id) {
    // Id 0 stands for a note without an id. The own id counts as not another process, so a note is
    // still reported when the system has given its dead writer's id to this process.
    if (id == 0 || id == OwnProcess()) return false;
#ifdef _WIN32
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return false;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    // Signal 0 delivers nothing and just tests for the process; EPERM means it exists but belongs
    // to someone else.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
#endif
}

struct TNote {
    std::string Target;
    std::string Staged;
    unsigned long Writer = 0;  // 0 in notes written before they named their process
};

// The note's fields, each ending in a NUL: target, staged copy, and the
// writing process's id.
std::optional<TNote> ParseNote(const std::string& content) {
    // The loop below relies on the closing NUL: without it `find` would give npos, `end + 1` would
    // wrap to 0 and the loop would start over without end.
    if (content.empty() || content.back() != '\0') return std::nullopt;
    std::vector<std::string> fields;
    for (std::size_t start = 0; start < content.size();) {
        const std::size_t end = content.find('\0', start);
        fields.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    // Two fields are a note without an id; Writer then stays 0.
    if (fields.size() < 2 || fields.size() > 3) return std::nullopt;
    TNote note{fields[0], fields[1]};
    if (fields.size() == 3) {
        char* end = nullptr;
        note.Writer = std::strtoul(fields[2].c_str(), &end, 10);
        // The whole field has to be a number: "42" passes, while "42x" or an empty field voids the
        // note.
        if (end == fields[2].c_str() || *end != 0) return std::nullopt;
    }
    return note;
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
        content += std::to_string(OwnProcess());
        content.push_back('\0');
        static std::mt19937 random{std::random_device{}()};
        // The number drawn may belong to an existing note, so the name is drawn again, up to 20
        // times; after that the save gets no note.
        for (int attempt = 0; attempt < 20; ++attempt) {
            const fs::path note =
                folder / ("speichern-" + std::to_string(random() % 100000000) + kNoteExtension);
            if (fs::exists(note, error)) continue;
            // Past the byte file's system-call seam: the note is no part of the save
            // that tests make fail call by call.
            std::ofstream out(note, std::ios::binary);
            out.write(content.data(), static_cast<std::streamsize>(content.size()));
            // The stream buffers, so a full disk may show only when closing flushes it. The state
            // is therefore tested after `close`, and a partly written note is removed.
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
    // A note that is already gone is no error, and other failures are dropped.
    fs::remove(PathFromUtf8(note), error);
}

std::vector<std::string> UnfinishedSaveMessages() {
    std::vector<std::string> messages;
    try {
        const fs::path folder = NoteFolder();
        std::error_code error;
        if (folder.empty() || !fs::is_directory(folder, error)) return messages;
        // A failure to open the folder lands in `error` and gives an empty range. Stepping on to
        // the next entry can throw instead; the catch below then returns the messages collected so
        // far.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().extension() != kNoteExtension) continue;
            const std::string note = Utf8FromPath(entry.path());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string content(std::istreambuf_iterator<char>(in), {});
            const std::optional<TNote> parsed = ParseNote(content);
            // A save of another running process is still copying, not cut short.
            if (!parsed || IsOtherProcessRunning(parsed->Writer)) continue;
            std::error_code missing;
            if (!fs::exists(PathFromUtf8(parsed->Staged), missing)) {
                RemoveUnfinishedNote(note);
                continue;
            }
            // The note stays in place, so the message comes again with each call until the staged
            // copy has gone.
            messages.push_back("Das Speichern von " + Quoted(parsed->Target) +
                               " wurde unterbrochen; die neuen Daten stehen vollständig in " +
                               Quoted(parsed->Staged));
        }
    } catch (...) {
    }
    return messages;
}

}  // namespace skrivolt
