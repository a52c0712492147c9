/*
 * Reads, writes and compares files for the commands and turns failures into one printed line and a
 * result the command can act on. The name „-“ leads to the standard streams: input is collected in
 * memory, and a GXT file for output takes a detour through a temporary file in GxtBytes. Helpers
 * inside the unnamed namespace throw or return a TFileResult, while the public functions catch or
 * translate this and print through PrintFailure. A command that writes should compare its paths
 * with SameFile first and save the states after the GXT file.
 */
#include "cli/files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <istream>
#include <iterator>
#include <ostream>
#include <random>

#include "cli/command.h"
#include "exchange/quote.h"
#include "gxt/writer.h"
#include "platform/bytefile.h"
#include "platform/errors.h"
#include "platform/tempfiles.h"
#include "platform/utf8path.h"
#include "platform/wholefile.h"

namespace skrivolt::cli {

namespace {

// Path and message are both escaped, since either can carry control characters from a file name
// that would disturb the terminal.
void PrintFailure(std::ostream& err, const std::string& path, const std::string& message) {
    err << exchange::EscapeControls(path) << ": Fehler: " << exchange::EscapeControls(message)
        << '\n';
}

// Everything standard input holds, refused once it passes `limit`; throws
// Error when reading it fails.
std::string ReadStandardInput(std::istream* in, const TSizeLimit& limit) {
    // No stream counts as empty input, not as an error.
    if (!in) return {};
    std::string content;
    char block[4096];
    // The last block is usually short, which makes read() fail although bytes arrived; gcount()
    // keeps them. 5000 bytes come as 4096, then 904, then 0, which ends the loop.
    while (in->read(block, sizeof block) || in->gcount() > 0) {
        content.append(block, static_cast<std::size_t>(in->gcount()));
        // Checked after each block, so endless input is refused at most one block past the limit
        // instead of filling the memory.
        CheckSizeSoFar(static_cast<int64_t>(content.size()), limit);
    }
    // The loop ends the same way at the end of input and on a read error; only bad() tells them
    // apart.
    if (in->bad()) throw Error("Lesefehler auf der Standardeingabe");
    return content;
}

TFileResult ReadGxtFrom(const std::string& path, TLoadedGxt& loaded, std::istream* in) {
    if (path != kStandardStream) {
        return ReadGXTFile(path, *loaded.Table, *loaded.Order, &loaded.Details);
    }
    // ReadStandardInput reports by exception, the file route by TFileResult. Catching here gives
    // callers one form of failure for both.
    try {
        const std::string content = ReadStandardInput(in, kGxtFileLimit);
        return ReadGXTBytes(
            std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()),
            *loaded.Table, *loaded.Order, &loaded.Details);
    } catch (const std::exception& error) {
        return TFileResult::Failed(ErrorMessage(error));
    }
}

// The writer goes back to fill in the key table once the texts are written, so
// a file for standard output is put together in a temporary file first.
std::string GxtBytes(const TLoadedGxt& loaded) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    std::random_device random;
    // Only a name that is already taken leads to another attempt; any other error ends the search
    // at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path =
            (folder / ("skrivolt-gxt-" + std::to_string(random()) + ".gxt")).string();
        ByteFile file;
        int error = 0;
        // The file is created inside the callback, so creating and remembering it happen in one
        // call. The slot returned is needed later for ForgetTempFile.
        const int slot = CreateRememberedTempFile(path, [&] {
            // Exclusive creation fails if the name exists, so a foreign file is never overwritten;
            // 0600 lets only the owner read it.
            error = file.TryCreateExclusive(path, 0600);
            return error == 0;
        });
        if (error == EEXIST) continue;
        if (error != 0) throw IOError::FromErrno(error, path);
        // The handle served only to claim the name. WriteGXTFile works with the path, so the file
        // is closed first.
        file.Close();
        std::string bytes;
        const TFileResult written = WriteGXTFile(path, *loaded.Table, *loaded.Order);
        // A failure is kept here instead of thrown at once, so that the removal below runs after a
        // failed write or read as well.
        std::string failure = written.Message;
        if (written) {
            try {
                bytes = skrivolt::ReadWholeFile(path);
            } catch (const std::exception& readError) {
                failure = ErrorMessage(readError);
            }
        }
        std::error_code ignored;
        std::filesystem::remove(PathFromUtf8(path), ignored);
        // Forgotten only after the removal, so the file stays remembered for as long as it may
        // exist. An error while removing it is ignored and does not spoil the result.
        ForgetTempFile(slot);
        if (!failure.empty()) throw Error(failure);
        return bytes;
    }
    throw Error("im temporären Ordner lässt sich keine Datei anlegen");
}

}  // namespace

// The names must match the choices of kCharsetOption in cli/command.h; a choice added only there
// would end in nullopt here.
std::optional<TCharTable> CharTableNamed(std::string_view name) {
    if (name == "game") return TCharTable::Game;
    if (name == "windows-1252") return TCharTable::Windows1252;
    if (name == "legacy") return TCharTable::Legacy;
    return std::nullopt;
}

TCharTable CharTableOf(const std::optional<std::string>& charset, std::string_view path,
                       const TGXTFile& table) {
    // A charset given by the user wins over the one derived from the file. A name CharTableNamed
    // does not know falls through to TableForFile.
    if (charset) {
        if (std::optional<TCharTable> named = CharTableNamed(*charset)) return *named;
    }
    return TableForFile(path, table);
}

bool LoadGxt(const std::string& path, TLoadedGxt& loaded, std::ostream& err,
             std::istream* standardInput) {
    const TFileResult result = ReadGxtFrom(path, loaded, standardInput);
    if (!result) PrintFailure(err, path, result.Message);
    return result.Ok;
}

bool LoadReference(const std::string& path, TLoadedGxt& loaded, std::ostream& err,
                   std::istream* standardInput) {
    const TFileResult result = ReadGxtFrom(path, loaded, standardInput);
    if (!result) PrintFailure(err, path, "die Referenz lässt sich nicht laden: " + result.Message);
    return result.Ok;
}

bool LoadStates(const std::string& gxtPath, exchange::TEntryStates& states, std::ostream& err) {
    // Standard input has no path that a state file could belong to, so this succeeds and leaves
    // `states` as it was.
    if (gxtPath == kStandardStream) return true;
    exchange::TStateRead read = exchange::ReadStateFile(gxtPath);
    if (!read.Ok()) {
        PrintFailure(err, exchange::StateFilePath(gxtPath), read.Problem);
        return false;
    }
    // Reached only after a good read, so a failed one does not change the caller's states.
    states = std::move(read.States);
    return true;
}

bool WritesStates(const std::string& gxtPath, const exchange::TEntryStates& states) {
    // Records that are all empty need no state file, and neither does output that goes to standard
    // output, even under another name.
    return !IsStandardOutput(gxtPath) &&
           std::any_of(states.begin(), states.end(),
                       [](const auto& record) { return !record.second.IsEmpty(); });
}

bool CanSaveStates(const std::string& gxtPath, std::ostream& err) {
    // An empty string means no problem. This writes no states, so a command can ask before it
    // saves the GXT file.
    const std::string problem = exchange::StateFileWriteProblem(gxtPath);
    if (!problem.empty()) PrintFailure(err, exchange::StateFilePath(gxtPath), problem);
    return problem.empty();
}

bool SaveStates(const std::string& gxtPath, const exchange::TEntryStates& states,
                std::ostream& err) {
    // Nothing to write counts as success. The failure message below says that the GXT file is
    // already saved, so call this only after SaveGxt has succeeded.
    if (!WritesStates(gxtPath, states)) return true;
    const std::string problem = exchange::WriteStateFile(gxtPath, states);
    if (problem.empty()) return true;
    PrintFailure(err, gxtPath,
                 "Die Datei ist gespeichert, die Zustandsdatei " +
                     exchange::StateFilePath(gxtPath) + " aber nicht: " + problem);
    return false;
}

bool LockTarget(const std::string& target, std::optional<TFileLock>& lock, std::ostream& err) {
    if (target == kStandardStream) return true;
    try {
        // The lock is built in the caller's optional and so lasts beyond this call, until the
        // caller resets or destroys it. If the constructor throws, the optional stays empty.
        lock.emplace(target);
        return true;
    } catch (const std::exception& error) {
        PrintFailure(err, target, ErrorMessage(error));
        return false;
    }
}

bool SaveGxt(const std::string& path, const TLoadedGxt& loaded, std::ostream& out,
             std::ostream& err) {
    // Only the literal „-“ takes this route; other names, even one that leads to standard output,
    // are written by path.
    if (path == kStandardStream) {
        try {
            const std::string bytes = GxtBytes(loaded);
            // A failed write is reported where every command's output is flushed.
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return true;
        } catch (const std::exception& error) {
            PrintFailure(err, path, ErrorMessage(error));
            return false;
        }
    }
    const TFileResult result = WriteGXTFile(path, *loaded.Table, *loaded.Order);
    if (!result) PrintFailure(err, path, result.Message);
    return result.Ok;
}

bool ReadWholeFile(const std::string& path, TFileContent& content, std::ostream& err,
                   std::istream* standardInput, const TSizeLimit& limit) {
    try {
        // Both branches must yield a TFileContent, hence the explicit conversion of the string.
        // The limit applies to either source.
        content = path == kStandardStream ? TFileContent(ReadStandardInput(standardInput, limit))
                                          : TFileContent::Read(path, limit);
        return true;
    } catch (const std::exception& error) {
        PrintFailure(err, path, ErrorMessage(error));
        return false;
    }
}

bool IsStandardOutput(const std::string& output) {
    if (output == kStandardStream) return true;
#ifdef _WIN32
    return false;
#else
    struct stat target {};
    struct stat standardOutput {};
    // Compares device and inode, so /dev/stdout or the file that the shell redirected output to is
    // recognised too. A path that does not exist yet fails stat() and gives false.
    return ::stat(output.c_str(), &target) == 0 && ::fstat(STDOUT_FILENO, &standardOutput) == 0 &&
           target.st_dev == standardOutput.st_dev && target.st_ino == standardOutput.st_ino;
#endif
}

bool SameFile(const std::string& input, const std::string& output) {
    if (input == kStandardStream || output == kStandardStream) return false;
    // The writer replaces the file a link finally names, so compare those files.
    const std::filesystem::path resolvedInput = PathFromUtf8(ResolveSymlinks(input));
    const std::filesystem::path resolvedOutput = PathFromUtf8(ResolveSymlinks(output));
    std::error_code error;
    // A target that does not exist yet cannot be an input. Errors in these queries also give
    // false, so the paths then count as different files.
    if (!std::filesystem::exists(resolvedInput, error) ||
        !std::filesystem::exists(resolvedOutput, error)) {
        return false;
    }
    // Compares the files and not the spelling: „a.gxt“ and „./a.gxt“ match, and so do two hard
    // links to one file.
    return std::filesystem::equivalent(resolvedInput, resolvedOutput, error);
}

// The text promises that nothing was written, so call this before the first write.
void PrintOutputIsInput(std::ostream& err, const std::string& output) {
    err << exchange::EscapeControls(output)
        << ": Fehler: die Ausgabedatei ist zugleich eine Eingabedatei; nichts geschrieben\n";
}

template <typename TContent>
bool WriteWholeFileOf(const std::string& path, const TContent& content, std::ostream& err) {
    try {
        // The qualification is needed: a plain WriteWholeFile would find the functions of this
        // namespace, which take `err` as well. The type of `content` selects the overload.
        skrivolt::WriteWholeFile(path, content);
        return true;
    } catch (const std::exception& error) {
        PrintFailure(err, path, ErrorMessage(error));
        return false;
    }
}

bool WriteWholeFile(const std::string& path, std::string_view content, std::ostream& err) {
    return WriteWholeFileOf(path, content, err);
}

bool WriteWholeFile(const std::string& path, const TPieceWriter& write, std::ostream& err) {
    return WriteWholeFileOf(path, write, err);
}

}  // namespace skrivolt::cli
