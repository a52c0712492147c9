#include "ui/document/recovery.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "gxt/reader.h"
#include "gxt/writer.h"
#include "platform/bytefile.h"
#include "platform/errors.h"
#include "ui/document/bytestrings.h"

namespace skrivolt {

namespace {

namespace fs = std::filesystem;

const std::string kTablePrefix = "wiederherstellung-";
const std::string kTableExtension = ".gxt";
const std::string kNoteExtension = ".datei";
const std::string kNoteHeader = "Skrivolt-Wiederherstellung 1\n";

std::string Hex(uint64_t value) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

// The note: a header line, the original's fingerprint on one line, then the
// original's path to the end, its bytes as they are (a path may hold newlines).
std::string NoteBytes(const TGXTDocument& document) {
    const TFileFingerprint& print = document.Fingerprint;
    std::ostringstream note;
    note << kNoteHeader << (print.Taken ? 1 : 0) << ' ' << print.Size << ' ' << print.ModifiedNs
         << ' ' << print.Hash << '\n'
         << document.GXTFileName;
    return note.str();
}

std::string ReadSmallFile(const std::string& path) {
    ByteFile file;
    file.OpenRead(path);
    std::string bytes(static_cast<std::size_t>(std::min<int64_t>(file.Size(), 1 << 16)), '\0');
    bytes.resize(file.BlockRead(bytes.data(), bytes.size()));
    file.Close();
    return bytes;
}

std::optional<TRecoveredEdits> ParseNote(const std::string& bytes) {
    if (bytes.rfind(kNoteHeader, 0) != 0) return std::nullopt;
    const std::size_t lineEnd = bytes.find('\n', kNoteHeader.size());
    if (lineEnd == std::string::npos) return std::nullopt;
    std::istringstream line(bytes.substr(kNoteHeader.size(), lineEnd - kNoteHeader.size()));
    int taken = 0;
    TRecoveredEdits edits;
    TFileFingerprint& print = edits.originalFingerprint;
    if (!(line >> taken >> print.Size >> print.ModifiedNs >> print.Hash)) return std::nullopt;
    print.Taken = taken == 1;
    edits.originalPath = bytes.substr(lineEnd + 1);
    if (edits.originalPath.empty()) return std::nullopt;
    return edits;
}

void WriteSmallFile(const std::string& path, const std::string& bytes) {
    ReplacementFile file(path);
    if (file.File().BlockWrite(bytes.data(), bytes.size()) != bytes.size()) {
        throw Error("nach " + path + " kann nicht geschrieben werden");
    }
    file.Commit();
}

}  // namespace

std::string TRecoveryStore::TablePath(const std::string& originalPath) const {
    TFnvHasher hasher;
    hasher.Add(originalPath.data(), originalPath.size());
    return (fs::path(folder_) / (kTablePrefix + Hex(hasher.Value()) + kTableExtension)).string();
}

std::string TRecoveryStore::NotePath(const std::string& originalPath) const {
    return fs::path(TablePath(originalPath)).replace_extension(kNoteExtension).string();
}

void TRecoveryStore::Write(const TGXTDocument& document) const {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) throw Error("der Ordner " + folder_ + " kann nicht angelegt werden");
    const TFileResult result = SaveGXTDocument(document, TablePath(document.GXTFileName));
    if (!result) throw Error(result.Message);
    // The note last: a table without its note is never offered.
    WriteSmallFile(NotePath(document.GXTFileName), NoteBytes(document));
}

void TRecoveryStore::Remove(const std::string& originalPath) const {
    std::error_code ignored;
    fs::remove(NotePath(originalPath), ignored);
    fs::remove(TablePath(originalPath), ignored);
}

void TRecoveryStore::Remove(const TRecoveredEdits& edits) const {
    std::error_code ignored;
    fs::remove(edits.notePath, ignored);
    fs::remove(edits.tablePath, ignored);
}

std::vector<TRecoveredEdits> TRecoveryStore::Find() const {
    std::vector<TRecoveredEdits> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        const fs::path& note = entry.path();
        if (note.extension() != kNoteExtension || !entry.is_regular_file(error)) continue;
        try {
            std::optional<TRecoveredEdits> edits = ParseNote(ReadSmallFile(note.string()));
            const std::string table = fs::path(note).replace_extension(kTableExtension).string();
            if (!edits || !fs::is_regular_file(table, error)) continue;
            edits->notePath = note.string();
            edits->tablePath = table;
            found.push_back(std::move(*edits));
        } catch (const Error&) {
            // A note that can't be read offers nothing.
        }
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.notePath < b.notePath; });
    return found;
}

std::string RestoreEdits(TGXTDocument& document, const TRecoveredEdits& edits) {
    const TFileResult result = LoadGXTDocument(document, edits.tablePath);
    if (!result) return result.Message;
    document.GXTFileName = edits.originalPath;
    document.Fingerprint = edits.originalFingerprint;
    return {};
}

TRecoveryKeeper::TRecoveryKeeper(const TRecoveryStore& store, const TGXTDocument& document,
                                 std::function<bool()> unsaved, int delayMs, QObject* parent)
    : QObject(parent), store_(store), document_(document), unsaved_(std::move(unsaved)) {
    timer_.setSingleShot(true);
    timer_.setInterval(delayMs);
    connect(&timer_, &QTimer::timeout, this, &TRecoveryKeeper::WriteNow);
    // One thread, so that a removal never overtakes the write before it.
    worker_.setMaxThreadCount(1);
}

TRecoveryKeeper::~TRecoveryKeeper() {
    worker_.waitForDone();
}

void TRecoveryKeeper::Follow(bool unsaved) {
    if (!unsaved) {
        Discard();
    } else if (!timer_.isActive()) {
        timer_.start();
    }
}

void TRecoveryKeeper::WriteNow() {
    timer_.stop();
    if (!unsaved_() || document_.GXTFileName.empty()) return;
    // Edits of another file than the one kept before replace its recovery.
    if (!keptFor_.empty() && keptFor_ != document_.GXTFileName) Discard();
    keptFor_ = document_.GXTFileName;
    auto copy = std::make_shared<const TGXTDocument>(document_);
    worker_.start([this, copy] {
        try {
            store_.Write(*copy);
        } catch (const Error& error) {
            const QString message = MessageFromUtf8(error.what());
            QMetaObject::invokeMethod(
                this, [this, message] { ReportFailure(message); }, Qt::QueuedConnection);
        }
    });
}

void TRecoveryKeeper::ReportFailure(const QString& message) {
    if (failureShown_ || !onFailure) return;
    failureShown_ = true;
    onFailure(QStringLiteral("Die Sicherung der ungespeicherten Änderungen ist "
                             "fehlgeschlagen: ") +
              message);
}

void TRecoveryKeeper::Discard() {
    timer_.stop();
    if (keptFor_.empty()) return;
    worker_.start([this, path = keptFor_] { store_.Remove(path); });
    keptFor_.clear();
}

}  // namespace skrivolt
