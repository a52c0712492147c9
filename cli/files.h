#pragma once

#include <exception>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/gxtdata.h"
#include "exchange/entrystate.h"
#include "gxt/charset.h"
#include "gxt/reader.h"
#include "platform/filelock.h"
#include "platform/wholefile.h"

namespace skrivolt::cli {

// A loaded GXT file. The table is large, so it lives on the heap.
struct TLoadedGxt {
    std::unique_ptr<TGXTFile> Table = std::make_unique<TGXTFile>();
    std::unique_ptr<TTextOrder> Order = std::make_unique<TTextOrder>();
    TReadDetails Details;
};

// The names "--charset" takes, as the usage message lists them.
inline constexpr std::string_view kCharsetNames = "game|windows-1252|legacy";

// The character table `name` (one of kCharsetNames) stands for; nothing for another name.
std::optional<TCharTable> CharTableNamed(std::string_view name);

// The character table of the file `table` read from `path`: the one
// "--charset" names, else the one its name, keys and language choose.
TCharTable CharTableOf(const std::optional<std::string>& charset, std::string_view path,
                       const TGXTFile& table);

// Loads `path` with ReadGXTFile, or "-" from `standardInput`; on failure
// "<path>: Fehler: <message>" goes to `err`.
bool LoadGxt(const std::string& path, TLoadedGxt& loaded, std::ostream& err,
             std::istream* standardInput);
// The same for a reference file; the message says it is the reference.
bool LoadReference(const std::string& path, TLoadedGxt& loaded, std::ostream& err,
                   std::istream* standardInput);

// Reads the translator's records beside the translation `gxtPath` (none for
// "-" or where there is no state file); a state file that cannot be read or is
// refused prints "<state file>: Fehler: <message>" to `err` and gives false.
bool LoadStates(const std::string& gxtPath, exchange::TEntryStates& states, std::ostream& err);

// Whether SaveStates would write `states` beside `gxtPath`.
bool WritesStates(const std::string& gxtPath, const exchange::TEntryStates& states);

// Whether the state file beside `gxtPath` can be written, asked before the
// translation is written, so that what can be known to fail fails before
// anything is written; a refusal is printed to `err` and gives false.
bool CanSaveStates(const std::string& gxtPath, std::ostream& err);

// Writes `states` beside the translation `gxtPath` when any has something to
// say (nothing for "-"). A failure says that the translation, written before,
// is saved and the state file is not, and gives false.
bool SaveStates(const std::string& gxtPath, const exchange::TEntryStates& states,
                std::ostream& err);

// Takes the lock of `target` (TFileLock) into `lock`, which holds it until it
// goes, so that no other writer (another import, the editor's save) writes the
// file between this one's read and write; none for "-". When another writer
// holds it, says so and gives false.
bool LockTarget(const std::string& target, std::optional<TFileLock>& lock, std::ostream& err);

// Writes `loaded` with WriteGXTFile, its texts in the loaded order, to `path`,
// or to `out` where `path` is "-"; on failure "<path>: Fehler: <message>" goes
// to `err`.
bool SaveGxt(const std::string& path, const TLoadedGxt& loaded, std::ostream& out,
             std::ostream& err);

// Reads a whole file, or "-" from `standardInput`, into `content`, refusing one
// of more than `limit`; a failure is printed to `err` in the file layer's form
// and gives false.
bool ReadWholeFile(const std::string& path, TFileContent& content, std::ostream& err,
                   std::istream* standardInput, const TSizeLimit& limit);

// Whether writing to `output` would replace the file `input`: both exist and name
// the same file once links are followed ("-" names none). A check may then refuse
// before anything is written.
bool SameFile(const std::string& input, const std::string& output);

// Whether what is written to `output` reaches this process's standard output:
// "-", or on POSIX systems a name of the same file (/dev/stdout, the file the
// output is redirected to).
bool IsStandardOutput(const std::string& output);

// Prints that `output` would replace the input, in the file layer's form.
void PrintOutputIsInput(std::ostream& err, const std::string& output);

// Replaces `path` with `content` through a temporary file, so a failure leaves
// an existing file as it was; a failure is printed to `err` and gives false.
bool WriteWholeFile(const std::string& path, std::string_view content, std::ostream& err);
// The same for a content handed over in pieces.
bool WriteWholeFile(const std::string& path, const TPieceWriter& write, std::ostream& err);

}  // namespace skrivolt::cli
