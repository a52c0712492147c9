#include "ui/document/recovery.h"

#include <QUuid>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "gxt/reader.h"
#include "gxt/writer.h"
#include "platform/bytefile.h"
#include "platform/errors.h"
#include "platform/utf8path.h"
#include "ui/document/bytestrings.h"

namespace skrivolt {

namespace {

namespace fs = std::filesystem;

const std::string kTablePrefix = "wiederherstellung-";
const std::string kTableExtension = ".gxt";
const std::string kNoteExtension = ".datei";
const std::string kLockExtension = ".lock";
const std::string kTempExtension = ".tmp";
const std::string kNoteHeader = "Skrivolt-Wiederherstellung 1\n";

std::string Hex(uint64_t value) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

// The note: a header line, the original's fingerprint on one line, then the
// original's path to the end, its bytes as they are (a path may hold newlines).
std::string NoteBytes(const TGXTDocument& document, const std::string& absolutePath) {
    const TFileFingerprint& print = document.Fingerprint;
    std::ostringstream note;
    note << kNoteHeader << (print.Taken ? 1 : 0) << ' ' << print.Size << ' ' << print.ModifiedNs
         << ' ' << print.Hash << '\n'
         << absolutePath;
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

// The window whose file this is: the id after the prefix, up to the next
// "-" or ".". Files of earlier versions have no id; their one name stands for
// a window long ended.
std::string OwnerOf(const std::string& fileName) {
    const std::string rest = fileName.substr(kTablePrefix.size());
    return rest.substr(0, rest.find_first_of("-."));
}

// The window whose write a crash cut short left the temporary file `fileName`:
// the writer's name is the table's or the note's with a dot before it (and
// once was without) and a number and ".tmp" after it. None for other files.
std::optional<std::string> OwnerOfLeftover(const std::string& fileName) {
    const std::string name = fileName.starts_with('.') ? fileName.substr(1) : fileName;
    if (!name.starts_with(kTablePrefix) || !name.ends_with(kTempExtension) ||
        name.size() <= kTablePrefix.size() + kTempExtension.size()) {
        return std::nullopt;
    }
    return OwnerOf(name);
}

void WriteSmallFile(const std::string& path, const std::string& bytes) {
    ReplacementFile file(path);
    if (file.File().BlockWrite(bytes.data(), bytes.size()) != bytes.size()) {
        throw Error("nach " + path + " kann nicht geschrieben werden");
    }
    file.Commit();
}

}  // namespace

TRecoveryStore::TRecoveryStore(std::string folder)
    : folder_(std::move(folder)),
      owner_(QUuid::createUuid().toString(QUuid::Id128).toStdString()) {}

TRecoveryStore::~TRecoveryStore() = default;

std::string TRecoveryStore::FilePath(const std::string& absolutePath,
                                     const std::string& extension) const {
    TFnvHasher hasher;
    hasher.Add(absolutePath.data(), absolutePath.size());
    return Utf8FromPath(PathFromUtf8(folder_) / PathFromUtf8(kTablePrefix + owner_ + '-' +
                                                             Hex(hasher.Value()) + extension));
}

std::string TRecoveryStore::LockPath(const std::string& owner) const {
    return Utf8FromPath(PathFromUtf8(folder_) /
                        PathFromUtf8(kTablePrefix + owner + kLockExtension));
}

void TRecoveryStore::Write(const TGXTDocument& document, const std::string& absolutePath) const {
    std::error_code error;
    fs::create_directories(PathFromUtf8(folder_), error);
    if (error) throw Error("der Ordner " + folder_ + " kann nicht angelegt werden");
    {
        // The lock before the first file: edits are never there unguarded.
        const std::lock_guard guard(mutex_);
        if (!lock_) {
            auto lock = std::make_unique<QLockFile>(PathFromNative(LockPath(owner_)));
            // A window may run for days; only its process ending frees the lock.
            lock->setStaleLockTime(0);
            if (!lock->tryLock(0)) {
                throw Error("die Sperrdatei " + LockPath(owner_) + " kann nicht angelegt werden");
            }
            lock_ = std::move(lock);
        }
    }
    const TFileResult result = SaveGXTDocument(document, FilePath(absolutePath, kTableExtension));
    if (!result) throw Error(result.Message);
    // The note last: a table without its note is never offered.
    WriteSmallFile(FilePath(absolutePath, kNoteExtension), NoteBytes(document, absolutePath));
}

void TRecoveryStore::Write(const TGXTDocument& document) const {
    Write(document, AbsoluteFilePath(document.GXTFileName));
}

void TRecoveryStore::Remove(const std::string& absolutePath) const {
    std::error_code ignored;
    fs::remove(PathFromUtf8(FilePath(absolutePath, kNoteExtension)), ignored);
    fs::remove(PathFromUtf8(FilePath(absolutePath, kTableExtension)), ignored);
}

bool TRecoveryStore::MayRemove(const std::string& owner) const {
    const std::lock_guard guard(mutex_);
    return owner == owner_ || claims_.count(owner) != 0;
}

void TRecoveryStore::Remove(const TRecoveredEdits& edits) const {
    if (!MayRemove(edits.owner)) return;
    std::error_code ignored;
    fs::remove(PathFromUtf8(edits.notePath), ignored);
    fs::remove(PathFromUtf8(edits.tablePath), ignored);
}

bool TRecoveryStore::Claim(const std::string& owner) const {
    const std::lock_guard guard(mutex_);
    if (owner == owner_) return false;
    if (claims_.count(owner) != 0) return true;
    auto lock = std::make_unique<QLockFile>(PathFromNative(LockPath(owner)));
    lock->setStaleLockTime(0);
    // Taken only when no running process holds it; a lock left by a process
    // that ended is removed and taken.
    if (!lock->tryLock(0)) return false;
    claims_.emplace(owner, std::move(lock));
    return true;
}

void TRecoveryStore::Release() const {
    const std::lock_guard guard(mutex_);
    claims_.clear();
}

void TRecoveryStore::Release(const std::string& owner) const {
    const std::lock_guard guard(mutex_);
    claims_.erase(owner);
}

std::vector<TRecoveredEdits> TRecoveryStore::Kept() const {
    std::vector<TRecoveredEdits> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(PathFromUtf8(folder_), error)) {
        const fs::path& note = entry.path();
        if (note.extension() != kNoteExtension || !entry.is_regular_file(error)) continue;
        try {
            std::optional<TRecoveredEdits> edits = ParseNote(ReadSmallFile(Utf8FromPath(note)));
            const fs::path table = fs::path(note).replace_extension(kTableExtension);
            if (!edits || !fs::is_regular_file(table, error)) continue;
            edits->notePath = Utf8FromPath(note);
            edits->tablePath = Utf8FromPath(table);
            edits->owner = OwnerOf(Utf8FromPath(note.filename()));
            found.push_back(std::move(*edits));
        } catch (const Error&) {
            // A note that can't be read offers nothing.
        }
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.notePath < b.notePath; });
    return found;
}

std::vector<TRecoveredEdits> TRecoveryStore::Find() const {
    // Leftovers first: temporary files of a write a crash cut short, and the
    // locks of windows that ended without edits kept.
    std::vector<std::pair<fs::path, std::string>> leftovers;
    std::vector<std::string> locks;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(PathFromUtf8(folder_), error)) {
        const std::string name = Utf8FromPath(entry.path().filename());
        if (const std::optional<std::string> owner = OwnerOfLeftover(name)) {
            leftovers.emplace_back(entry.path(), *owner);
        } else if (name.rfind(kTablePrefix, 0) == 0 && entry.path().extension() == kLockExtension) {
            locks.push_back(OwnerOf(name));
        }
    }
    for (const auto& [leftover, owner] : leftovers) {
        if (Claim(owner)) fs::remove(leftover, error);
    }
    std::vector<TRecoveredEdits> found;
    for (TRecoveredEdits& edits : Kept()) {
        if (Claim(edits.owner)) found.push_back(std::move(edits));
    }
    for (const std::string& owner : locks) {
        const bool kept = std::any_of(found.begin(), found.end(),
                                      [&](const auto& edits) { return edits.owner == owner; });
        // Claiming an ended window's lock and letting go of it removes the file.
        if (!kept && Claim(owner)) Release(owner);
    }
    return found;
}

QString RecoveryQuestion(const QString& originalPath) {
    using namespace Qt::Literals::StringLiterals;
    return u"Skrivolt wurde beendet, ohne die Änderungen an "_s + originalPath +
           u" zu speichern. Eine Sicherung dieser Änderungen ist vorhanden.\n\n"
           u"„Wiederherstellen“ öffnet sie als ungespeicherte Änderungen der Datei. "
           u"„Später“ lässt die Sicherung liegen; beim nächsten Start wird wieder gefragt. "
           u"„Verwerfen“ löscht sie endgültig."_s;
}

std::string AbsoluteFilePath(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(PathFromUtf8(path), error);
    if (error) return path;
    // "." parts go; ".." stays, since after a link it does not undo the folder before it.
    fs::path cleaned;
    for (const fs::path& part : absolute) {
        if (part == "." || part.empty()) continue;
        cleaned /= part;
    }
    return Utf8FromPath(cleaned);
}

TDiskState RecoveredFileState(const TRecoveredEdits& edits) {
    return CompareWithDisk(edits.originalFingerprint, edits.originalPath, TDiskCheck::Bytes);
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
    Write(std::nullopt);
}

void TRecoveryKeeper::Adopt(const TRecoveredEdits& restored) {
    Write(restored);
}

void TRecoveryKeeper::Write(std::optional<TRecoveredEdits> replaced) {
    timer_.stop();
    if (!unsaved_() || document_.GXTFileName.empty()) return;
    const std::string path = AbsoluteFilePath(document_.GXTFileName);
    // Edits of another file than the one kept before replace its recovery.
    if (!keptFor_.empty() && keptFor_ != path) Discard();
    keptFor_ = path;
    auto copy = std::make_shared<const TGXTDocument>(document_);
    worker_.start([this, copy, path, replaced = std::move(replaced)] {
        try {
            store_.Write(*copy, path);
        } catch (const Error& error) {
            const QString message = MessageFromUtf8(error.what());
            QMetaObject::invokeMethod(
                this, [this, message] { ReportFailure(message); }, Qt::QueuedConnection);
            // The restored edits stay where they were until they are kept anew.
            if (replaced) store_.Release(replaced->owner);
            return;
        }
        if (replaced) {
            store_.Remove(*replaced);
            store_.Release(replaced->owner);
        }
    });
}

void TRecoveryKeeper::ReleaseClaims() {
    // Behind a restore's write, which removes the edits it came from first.
    worker_.start([this] { store_.Release(); });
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
