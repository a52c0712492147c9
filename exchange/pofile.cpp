#include "exchange/pofile.h"

#include "exchange/gettextpo.h"

#ifdef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#endif

#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>

#include "exchange/quote.h"
#include "platform/bytefile.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/tempfiles.h"
#include "platform/utf8path.h"

namespace skrivolt::exchange {

namespace {

// The library reports through callbacks and must not get control back after a
// fatal error. The problems of the call in progress are collected here; the
// library keeps global state itself, so calls are one at a time anyway.
std::vector<TPoProblem>* gProblems = nullptr;
std::jmp_buf gFatalExit;

// The library, once ReadPo or WritePo has made sure it is there.
const TGettextPo& Po() {
    std::string why;
    const TGettextPo* library = GettextPo(why);
    if (!library) throw Error(why);
    return *library;
}

struct TKnownMessage {
    std::string_view English;
    std::string_view German;
};

// The library's messages are English; the common ones in German, the rest quoted.
constexpr TKnownMessage kKnownMessages[] = {
    {"end-of-line within string", "Zeilenende mitten in einer Zeichenkette (fehlt ein „\"“?)"},
    {"end-of-file within string", "Dateiende mitten in einer Zeichenkette (fehlt ein „\"“?)"},
    {"syntax error", "Syntaxfehler"},
    {"invalid multibyte sequence", "kein gültiges UTF-8"},
    {"duplicate message definition",
     "doppelter Eintrag: „msgctxt“ und „msgid“ wie bei einem früheren Eintrag"},
    {"invalid control sequence", "ungültige Folge nach „\\“ in einer Zeichenkette"},
    {"missing 'msgstr' section", "es fehlt „msgstr“"},
    {"missing 'msgid_plural' section", "es fehlt „msgid_plural“"},
    {"missing 'msgstr[]' section", "es fehlt „msgstr[0]“"},
};

std::string GermanMessage(std::string_view english) {
    std::string text(english);
    // A multi-line message goes on one line; it may quote bytes of the file.
    for (char& ch : text) {
        if (ch == '\n') ch = ' ';
    }
    text = EscapeControls(text);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    for (const TKnownMessage& known : kKnownMessages) {
        if (text == known.English) return std::string(known.German);
    }
    if (text.starts_with("keyword \"") && text.ends_with("\" unknown")) {
        return "unbekanntes Schlüsselwort „" + text.substr(9, text.size() - 9 - 9) + "“";
    }
    return "Fehler im PO-Format (gettext meldet: „" + text + "“)";
}

void Collect(int severity, std::size_t line, const char* text) {
    if (severity == PO_SEVERITY_WARNING || !gProblems) return;
    const std::string_view english = text ? text : "";
    int shownLine = line == static_cast<std::size_t>(-1) ? 0 : static_cast<int>(line);
    // The library has read the line end when it notices it, and counts the next line.
    if (english == "end-of-line within string" && shownLine > 1) --shownLine;
    std::string message = GermanMessage(english);
    // The library tells each bad byte or escape of a line: one line, one message.
    if (!gProblems->empty() && gProblems->back().Line == shownLine &&
        gProblems->back().Message == message)
        return;
    gProblems->push_back({shownLine, std::move(message)});
}

extern "C" void OnProblem(int severity, po_message_t, const char*, size_t line, size_t, int,
                          const char* text) {
    Collect(severity, line, text);
    if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(gFatalExit, 1);
}

extern "C" void OnTwoPlaceProblem(int severity, po_message_t, const char*, size_t line, size_t, int,
                                  const char* text, po_message_t, const char*, size_t, size_t, int,
                                  const char*) {
    Collect(severity, line, text);
    if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(gFatalExit, 1);
}

constexpr po_xerror_handler kHandler = {OnProblem, OnTwoPlaceProblem};

// Kept free of anything with a destructor, since a fatal error jumps back here.
po_file_t ReadGuarded(const char* path) {
    if (setjmp(gFatalExit) != 0) return nullptr;
    return Po().po_file_read(path, &kHandler);
}

bool WriteGuarded(po_file_t file, const char* path) {
    if (setjmp(gFatalExit) != 0) return false;
    return Po().po_file_write(file, path, &kHandler) != nullptr;
}

// Sets the collector for the time of one library call. On Windows the C
// library opens files in text mode unless told otherwise, and the library
// reads with fopen(..., "r"): line ends would change and a Ctrl-Z would end
// the file. In binary mode it reads and writes the bytes the Linux build does.
class TCollecting {
  public:
    explicit TCollecting(std::vector<TPoProblem>& problems) {
        gProblems = &problems;
#ifdef _WIN32
        previousMode_ = _fmode;
        _fmode = _O_BINARY;
#endif
    }
    ~TCollecting() {
        gProblems = nullptr;
#ifdef _WIN32
        _fmode = previousMode_;
#endif
    }
    TCollecting(const TCollecting&) = delete;
    TCollecting& operator=(const TCollecting&) = delete;

#ifdef _WIN32
  private:
    int previousMode_ = _O_TEXT;
#endif
};

struct TPoFileDeleter {
    void operator()(po_file_t file) const { Po().po_file_free(file); }
};
using TPoFilePtr = std::unique_ptr<std::remove_pointer_t<po_file_t>, TPoFileDeleter>;

// Lines after "#" other than "#~" are comments; "#~" keeps an obsolete entry.
std::string_view Keyword(std::string_view line) {
    auto skipBlanks = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        return s;
    };
    line = skipBlanks(line);
    if (line.starts_with("#~")) {
        line = skipBlanks(line.substr(2));
    } else if (line.starts_with('#')) {
        return {};
    }
    return line;
}

bool StartsWithWord(std::string_view line, std::string_view word) {
    return line.starts_with(word) && line.size() > word.size() &&
           (line[word.size()] == ' ' || line[word.size()] == '\t' || line[word.size()] == '"');
}

// The line each entry starts on, in the order of the file: its "msgctxt" or, without
// one, its "msgid". Every entry has exactly one "msgid", so the n-th of these lines
// belongs to the library's n-th message.
std::vector<int> EntryLines(std::string_view content) {
    std::vector<int> lines;
    int contextLine = 0;
    int number = 0;
    for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        ++number;
        const std::string_view word = Keyword(content.substr(start, end - start));
        if (StartsWithWord(word, "msgctxt")) {
            contextLine = number;
        } else if (StartsWithWord(word, "msgid")) {
            lines.push_back(contextLine != 0 ? contextLine : number);
            contextLine = 0;
        }
        start = end + 1;
    }
    return lines;
}

// The line of the first "domain" directive, 0 when there is none.
int DomainLine(std::string_view content) {
    int number = 0;
    for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        ++number;
        if (StartsWithWord(Keyword(content.substr(start, end - start)), "domain")) return number;
        start = end + 1;
    }
    return 0;
}

std::string Charset(const std::string& header) {
    std::unique_ptr<char, decltype(&std::free)> type(
        Po().po_header_field(header.c_str(), "Content-Type"), &std::free);
    if (!type) return {};
    const std::string_view value(type.get());
    const std::size_t at = value.find("charset=");
    if (at == std::string_view::npos) return {};
    std::string_view name = value.substr(at + 8);
    name = name.substr(0, name.find_first_of(" ;\t"));
    return std::string(name);
}

bool IsUtf8(std::string name) {
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // "CHARSET" is what an unfilled template says; the texts are then plain ASCII.
    return name.empty() || name == "UTF-8" || name == "CHARSET";
}

TPoMessage MessageOf(po_message_t message) {
    TPoMessage entry;
    if (const char* context = Po().po_message_msgctxt(message)) entry.Context = context;
    entry.Id = Po().po_message_msgid(message);
    entry.Text = Po().po_message_msgstr(message);
    entry.Fuzzy = Po().po_message_is_fuzzy(message) != 0;
    entry.Obsolete = Po().po_message_is_obsolete(message) != 0;
    entry.Plural = Po().po_message_msgid_plural(message) != nullptr;
    // A key as the only reference, as "#: KEY" without a line number.
    po_filepos_t first = Po().po_message_filepos(message, 0);
    if (first && !Po().po_message_filepos(message, 1) &&
        Po().po_filepos_start_line(first) == static_cast<size_t>(-1))
        entry.Reference = Po().po_filepos_file(first);
    return entry;
}

void TakeMessages(po_file_t file, std::string_view content, TPoFile& result) {
    const std::vector<int> lines = EntryLines(content);
    po_message_iterator_t iterator = Po().po_message_iterator(file, nullptr);
    std::size_t index = 0;
    int headerLine = 0;
    for (po_message_t message; (message = Po().po_next_message(iterator)) != nullptr; ++index) {
        TPoMessage entry = MessageOf(message);
        entry.Line = index < lines.size() ? lines[index] : 0;
        if (!entry.Context && entry.Id.empty() && !entry.Obsolete && result.Header.empty()) {
            result.Header = entry.Text;
            headerLine = entry.Line;
        } else {
            result.Messages.push_back(std::move(entry));
        }
    }
    Po().po_message_iterator_free(iterator);
    const std::string charset = Charset(result.Header);
    if (!IsUtf8(charset)) {
        result.Problems.push_back({headerLine, "die PO-Datei ist im Zeichensatz „" + charset +
                                                   "“ geschrieben; gelesen wird nur UTF-8"});
    }
}

// `path` as the library opens it: on Windows by narrow name, in the system's
// code page. Empty when it cannot be named so.
std::string LibraryPathOf(const std::string& path) {
#ifdef _WIN32
    return NarrowPathFromUtf8(path);
#else
    return path;
#endif
}

// A new file in the system's temporary folder for the library to read or
// write, removed again with this object.
class TTempFile {
  public:
    // Creates the file and fills it with `content`. Throws Error with `failure`
    // when no file can be created there, the file layer's error when writing fails.
    TTempFile(const char* failure, std::string_view content) {
        const std::filesystem::path folder = std::filesystem::temp_directory_path();
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = Utf8FromPath(folder / ("skrivolt-po-" + std::to_string(random()) + ".po"));
            int error = 0;
            slot_ = CreateRememberedTempFile(path_, [&] {
                error = file_.TryCreateExclusive(path_, 0600);
                return error == 0;
            });
            if (error == 0) break;
            if (error != EEXIST || attempt == 99) throw Error(failure);
        }
        try {
            Fill(content);
            libraryPath_ = LibraryPathOf(path_);
            if (libraryPath_.empty()) throw Error(failure);
        } catch (...) {
            Remove();
            throw;
        }
    }
    ~TTempFile() { Remove(); }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    const std::string& Path() const { return path_; }
    // The path as the library opens it.
    const std::string& LibraryPath() const { return libraryPath_; }

  private:
    // A block the system takes only in part is a failure, as in every writer here.
    void Fill(std::string_view content) {
        constexpr std::size_t kBlockSize = 4096;
        for (std::size_t start = 0; start < content.size(); start += kBlockSize) {
            const std::string_view block = content.substr(start, kBlockSize);
            if (file_.BlockWrite(block.data(), block.size()) != block.size()) {
                throw Error("Schreibfehler!");
            }
        }
        file_.Close();
    }

    void Remove() noexcept {
        file_.CloseQuietly();
        std::error_code ignored;
        std::filesystem::remove(PathFromUtf8(path_), ignored);
        ForgetTempFile(slot_);
    }

    ByteFile file_;
    std::string path_;
    std::string libraryPath_;
    int slot_ = -1;
};

void AddMessage(po_message_iterator_t iterator, const TPoMessage& entry) {
    po_message_t message = Po().po_message_create();
    if (entry.Context) Po().po_message_set_msgctxt(message, entry.Context->c_str());
    Po().po_message_set_msgid(message, entry.Id.c_str());
    Po().po_message_set_msgstr(message, entry.Text.c_str());
    // A reference without a line number, as gettext writes "#: FILE".
    if (!entry.Reference.empty())
        Po().po_message_add_filepos(message, entry.Reference.c_str(), static_cast<size_t>(-1));
    if (!entry.Notes.empty()) Po().po_message_set_extracted_comments(message, entry.Notes.c_str());
    if (entry.Fuzzy) Po().po_message_set_fuzzy(message, 1);
    if (entry.PreviousId) Po().po_message_set_prev_msgid(message, entry.PreviousId->c_str());
    if (entry.CFormat) Po().po_message_set_format(message, "c-format", 1);
    Po().po_message_insert(iterator, message);
}

std::string ReadBack(const std::string& path) {
    ByteFile file;
    file.OpenRead(path);
    std::string content;
    char block[4096];
    while (std::size_t count = file.BlockRead(block, sizeof block)) content.append(block, count);
    file.Close();
    return content;
}

}  // namespace

// Whether the quoted strings of a line hold a NUL, as a byte or as an escape
// (\0, \00, \000, \x0, \x00): the library would end the string there.
bool HoldsNul(std::string_view line) {
    if (line.find('\0') != line.npos) return true;
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '"') quoted = !quoted;
        if (!quoted || line[at] != '\\' || at + 1 >= line.size()) continue;
        std::size_t digits = at + 1;
        const bool hex = line[digits] == 'x';
        if (hex) ++digits;
        const std::size_t first = digits;
        bool zero = true;
        while (digits < line.size() && (hex || digits - first < 3) &&
               (hex ? std::isxdigit(static_cast<unsigned char>(line[digits])) != 0
                    : line[digits] >= '0' && line[digits] <= '7')) {
            zero = zero && line[digits] == '0';
            ++digits;
        }
        if (digits > first && zero) return true;
        // The escaped character itself, a backslash or a quote among them.
        at = digits > first ? digits - 1 : at + 1;
    }
    return false;
}

// The lines, from 1, whose strings hold a NUL; a comment's text is no string.
std::vector<int> NulLines(std::string_view content) {
    std::vector<int> lines;
    int number = 0;
    for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find('\n', start);
        if (end == content.npos) end = content.size();
        ++number;
        const std::string_view line = content.substr(start, end - start);
        const bool comment = !line.empty() && line.front() == '#' && !line.starts_with("#~");
        if (line.find('\0') != line.npos || (!comment && HoldsNul(line))) lines.push_back(number);
        start = end + 1;
    }
    return lines;
}

// The lines, from 1, from `first` on, that are not valid UTF-8; a comment's
// text is no string.
std::vector<int> InvalidUtf8Lines(std::string_view content, int first) {
    std::vector<int> lines;
    int number = 0;
    for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find('\n', start);
        if (end == content.npos) end = content.size();
        ++number;
        const std::string_view line = content.substr(start, end - start);
        const bool comment = !line.empty() && line.front() == '#' && !line.starts_with("#~");
        if (number >= first && !comment) {
            for (std::size_t at = 0; at < line.size();) {
                if (!DecodeUtf8(line, at)) {
                    lines.push_back(number);
                    break;
                }
            }
        }
        start = end + 1;
    }
    return lines;
}

TPoFile ReadPo(std::string_view content) {
    TPoFile result;
    std::string missingLibrary;
    if (!GettextPo(missingLibrary)) {
        result.Problems.push_back({0, missingLibrary});
        return result;
    }
    // The library's strings end at a NUL: a text or key would be cut short there.
    for (int line : NulLines(content)) {
        result.Problems.push_back(
            {line, "hier steht ein Nullzeichen, das eine GXT-Datei nicht speichern kann"});
    }
    if (!result.Problems.empty()) return result;
    std::optional<TTempFile> input;
    try {
        input.emplace("im temporären Ordner lässt sich keine Kopie für GNU gettext anlegen",
                      content);
    } catch (const std::exception& error) {
        result.Problems.push_back(
            {0, "die PO-Datei lässt sich nicht lesen: " + ErrorMessage(error)});
        return result;
    }
    TCollecting collecting(result.Problems);
    TPoFilePtr file(ReadGuarded(input->LibraryPath().c_str()));
    if (!file) {
        if (result.Problems.empty())
            result.Problems.push_back({0, "die PO-Datei lässt sich nicht lesen"});
        return result;
    }
    const char* const* domains = Po().po_file_domains(file.get());
    if (domains[0] && domains[1]) {
        // Keys are one set; a second domain would hold a second text for them.
        result.Problems.push_back({DomainLine(content),
                                   "die PO-Datei teilt ihre Einträge mit „domain“ in mehrere "
                                   "Bereiche; eine GXT-Datei hat nur einen"});
        return result;
    }
    TakeMessages(file.get(), content, result);
    // The library checks the bytes only where a header names UTF-8; a broken
    // byte of an entry is told on its own line, not on the entry's first.
    if (result.Problems.empty() && !result.Messages.empty()) {
        for (int line : InvalidUtf8Lines(content, result.Messages.front().Line)) {
            result.Problems.push_back({line, "kein gültiges UTF-8"});
        }
    }
    return result;
}

std::string WritePo(const std::string& header, const std::vector<TPoMessage>& messages) {
    TPoFilePtr file(Po().po_file_create());
    po_message_iterator_t iterator = Po().po_message_iterator(file.get(), nullptr);
    TPoMessage headerEntry;
    headerEntry.Text = header;
    AddMessage(iterator, headerEntry);
    for (const TPoMessage& entry : messages) AddMessage(iterator, entry);
    Po().po_message_iterator_free(iterator);

    const TTempFile output("im temporären Ordner lässt sich keine Datei für die PO-Ausgabe anlegen",
                           {});
    std::vector<TPoProblem> problems;
    bool written = false;
    {
        TCollecting collecting(problems);
        written = WriteGuarded(file.get(), output.LibraryPath().c_str());
    }
    if (!written) {
        throw Error("die PO-Datei lässt sich nicht erzeugen" +
                    (problems.empty() ? std::string() : ": " + problems.front().Message));
    }
    std::string content = ReadBack(output.Path());
    return content;
}

}  // namespace skrivolt::exchange
