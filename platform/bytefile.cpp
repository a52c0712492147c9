#include "platform/bytefile.h"

#include <filesystem>
#include <random>
#include <vector>

#include "platform/errors.h"
#include "platform/oscalls.h"
#include "platform/tempfiles.h"
#include "platform/unfinished.h"
#include "platform/utf8path.h"

namespace skrivolt {

namespace {

std::string Quoted(const std::string& text) {
    return "„" + text + "“";
}

std::string FolderOf(const std::string& path) {
    const std::filesystem::path folder = PathFromUtf8(path).parent_path();
    return folder.empty() ? std::string(".") : Utf8FromPath(folder);
}

std::string FileNameOf(const std::string& path) {
    return Utf8FromPath(PathFromUtf8(path).filename());
}

std::string TempName(const std::string& folder, const std::string& name) {
    static std::mt19937 random{std::random_device{}()};
    const std::string suffix = std::to_string(random() % 1000000);
    return Utf8FromPath(PathFromUtf8(folder) / PathFromUtf8(name + "." + suffix + ".tmp"));
}

constexpr std::size_t kCopyBlock = 1 << 16;

}  // namespace

ByteFile::~ByteFile() {
    CloseQuietly();
}

void ByteFile::Fail() const {
    throw sys::ErrorFor(sys::LastError(), path_);
}

void ByteFile::OpenRead(const std::string& path) {
    path_ = path;
    fd_ = sys::OpenForReading(path);
}

int ByteFile::TryCreateExclusive(const std::string& path, unsigned mode) {
    path_ = path;
    fd_ = sys::CreateNew(path, mode);
    return fd_ == kNoFile ? sys::LastError() : 0;
}

std::size_t ByteFile::BlockRead(void* buffer, std::size_t count) {
    std::size_t done = 0;
    if (!sys::Read(fd_, buffer, count, done)) Fail();
    return done;
}

std::size_t ByteFile::BlockWrite(const void* buffer, std::size_t count) {
    std::size_t done = 0;
    if (!sys::Write(fd_, buffer, count, done)) Fail();
    return done;
}

void ByteFile::Seek(int64_t position) {
    if (!sys::Seek(fd_, position)) Fail();
}

int64_t ByteFile::Size() {
    int64_t size = 0;
    if (!sys::Size(fd_, size)) Fail();
    return size;
}

void ByteFile::Sync() {
    if (!sys::Sync(fd_)) Fail();
}

void ByteFile::Close() {
    const TFileHandle file = fd_;
    fd_ = kNoFile;
    if (!sys::Close(file)) Fail();
}

void ByteFile::CloseQuietly() noexcept {
    if (fd_ == kNoFile) return;
    sys::CloseQuietly(fd_);
    fd_ = kNoFile;
}

ReplacementFile::ReplacementFile(const std::string& target)
    : given_(target), target_(ResolveSymlinks(target)) {
    const sys::TTarget found = OpenTarget();
    try {
        if (found.Exists && (!found.Regular || found.Links > 1)) {
            StartInPlace(found.Regular, found.Regular);
        } else {
            StartReplacement(found);
        }
    } catch (...) {
        // A throwing constructor runs no destructor: clean up here.
        Discard();
        throw;
    }
}

sys::TTarget ReplacementFile::OpenTarget() {
    const sys::TTarget found = sys::OpenTarget(given_, target_);
    inPlaceTarget_.fd_ = found.Handle;
    inPlaceTarget_.path_ = target_;
    return found;
}

int ReplacementFile::CreateTemp(const std::string& folder, const std::string& name, unsigned mode) {
    for (int attempt = 0;; ++attempt) {
        const std::string candidate = TempName(folder, name);
        int err = 0;
        tempSlot_ = CreateRememberedTempFile(candidate, [&] {
            err = file_.TryCreateExclusive(candidate, mode);
            return err == 0;
        });
        if (err == 0) {
            tempPath_ = candidate;
            return 0;
        }
        // The folder and its rights, not the temporary name, decide the outcome.
        if (!sys::IsAlreadyThere(err) || attempt >= 100) {
            return sys::IsAlreadyThere(err) ? sys::AccessDeniedCode() : err;
        }
    }
}

void ReplacementFile::StartReplacement(const sys::TTarget& target) {
    const int err = CreateTemp(FolderOf(target_), "." + FileNameOf(target_), target.Mode);
    if (err != 0) {
        // The folder refuses a new file, the file itself can be written: in place.
        if (target.Exists && sys::IsAccessDenied(err)) return StartInPlace(true, false);
        inPlaceTarget_.CloseQuietly();
        if (sys::IsWriteRefusal(err)) {
            throw sys::ErrorFor(
                err, target_,
                "im Ordner " + Quoted(FolderOf(target_)) + " darf keine Datei angelegt werden");
        }
        throw sys::ErrorFor(err, target_);
    }
    targetExists_ = target.Exists;
    if (!target.Exists) return;
    // The new file must not change hands or lose what the old one carried;
    // where it would, the old file is written in place instead.
    if (!sys::KeepAttributes(target, file_.fd_, file_.path_)) return WriteInPlaceAfterAll();
    // Windows' ReplaceFileW needs the target free of our own handle.
    inPlaceTarget_.Close();
}

void ReplacementFile::WriteInPlaceAfterAll() {
    file_.CloseQuietly();
    sys::RemoveQuietly(tempPath_);
    ForgetTempFile(tempSlot_);
    tempSlot_ = -1;
    tempPath_.clear();
    StartInPlace(true, true);
}

void ReplacementFile::StartInPlace(bool regular, bool besideFirst) {
    inPlace_ = true;
    inPlaceRegular_ = regular;
    if (!sys::ReadyForInPlace(inPlaceTarget_.fd_, target_, regular)) inPlaceTarget_.Fail();
    const std::string name = FileNameOf(target_);
    // Beside the target the bytes wait on the target's own disk, and a failed
    // copy leaves them in plain sight; devices and refusing folders use the
    // system's temporary folder.
    if (besideFirst && CreateTemp(FolderOf(target_), "." + name, 0600) == 0) return;
    const std::string folder = sys::TempFolder();
    const int err = CreateTemp(folder, "skrivolt-" + name, 0600);
    if (err != 0) {
        throw sys::ErrorFor(err, folder + "/",
                            "keine Zwischendatei im Ordner " + Quoted(folder) + " möglich");
    }
}

void ReplacementFile::Discard() noexcept {
    file_.CloseQuietly();
    inPlaceTarget_.CloseQuietly();
    if (!tempPath_.empty()) sys::RemoveQuietly(tempPath_);
    ForgetTempFile(tempSlot_);
    tempSlot_ = -1;
    tempPath_.clear();
}

void ReplacementFile::Commit() {
    if (inPlace_) {
        CommitInPlace();
    } else {
        file_.Sync();
        file_.Close();
        if (!sys::MoveOver(tempPath_, target_, targetExists_)) {
            throw sys::ErrorFor(sys::LastError(), target_);
        }
        ForgetTempFile(tempSlot_);
        tempSlot_ = -1;
    }
    committed_ = true;
}

void ReplacementFile::CommitInPlace() {
    if (!inPlaceRegular_) {
        // A device or a pipe: a stream half written is no worse than one cut
        // short, and a reader that stops must not make the process unkillable.
        file_.Close();
        bool touched = false;
        CopyStagedIntoTarget(touched);
        Discard();
        return;
    }
    // The staged copy is complete and on the disk before the target is touched.
    file_.Sync();
    file_.Close();
    // From the first byte copied to the last, a signal waits; killed outright,
    // the process leaves the staged copy and a note that names it.
    const TSignalHold hold;
    const std::string note = WriteUnfinishedNote(target_, tempPath_);
    bool touched = false;
    try {
        CopyStagedIntoTarget(touched);
    } catch (const std::exception& error) {
        RemoveUnfinishedNote(note);
        if (!touched) throw;
        // The target is half written; the temporary file holds all of the new content.
        const std::string kept = tempPath_;
        ForgetTempFile(tempSlot_);
        tempSlot_ = -1;
        tempPath_.clear();
        throw Error(ErrorMessage(error) + "; die neuen Daten stehen vollständig in " +
                    Quoted(kept));
    }
    Discard();
    RemoveUnfinishedNote(note);
}

void ReplacementFile::CopyStagedIntoTarget(bool& touched) {
    ByteFile staged;
    staged.OpenRead(tempPath_);
    std::vector<unsigned char> block(kCopyBlock);
    int64_t copied = 0;
    while (std::size_t count = staged.BlockRead(block.data(), block.size())) {
        touched = true;
        for (std::size_t done = 0; done < count;) {
            const std::size_t written =
                inPlaceTarget_.BlockWrite(block.data() + done, count - done);
            if (written == 0) throw Error("Schreibfehler!");
            done += written;
        }
        copied += static_cast<int64_t>(count);
    }
    staged.Close();
    if (inPlaceRegular_) {
        touched = true;
        // Written over from the start; what the old content had beyond goes now.
        if (!sys::Truncate(inPlaceTarget_.fd_, copied)) inPlaceTarget_.Fail();
        inPlaceTarget_.Sync();
    }
    inPlaceTarget_.Close();
}

ReplacementFile::~ReplacementFile() {
    if (!committed_) Discard();
}

}  // namespace skrivolt
