/*
 * Makes the unusual file-system objects the tests need, plays the other end of a FIFO, and
 * redirects the temporary folder for as long as an object lives. The makers throw when the system
 * call fails, but a device node refused with EPERM comes back as false, so that a test can skip.
 * FifoReader holds its end open without blocking, while FifoNudger opens and closes an end from a
 * thread of its own. ScopedTempFolder changes a variable of the whole process, so two of them must
 * end in the reverse order of their creation.
 */
#include "tests/support/specialfiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/utf8path.h"

namespace skrivolt::test {

#ifndef _WIN32

namespace {

// The umask still takes its bits from 0666. EPERM alone gives false; a path that already exists,
// for example, fails with EEXIST and throws.
bool MakeNode(const std::string& path, mode_t type, dev_t device) {
    if (::mknod(path.c_str(), type | 0666, device) == 0) return true;
    if (errno == EPERM) return false;
    throw std::runtime_error("mknod " + path + ": " + std::strerror(errno));
}

}  // namespace

bool MakeNullDevice(const std::string& path) {
    return MakeNode(path, S_IFCHR, makedev(1, 3));
}

bool MakeBlockDevice(const std::string& path) {
    // 240 to 254 are for local use; no driver on a test machine takes them.
    return MakeNode(path, S_IFBLK, makedev(240, 77));
}

void MakeFifo(const std::string& path) {
    if (::mkfifo(path.c_str(), 0666) != 0) {
        throw std::runtime_error("mkfifo " + path + ": " + std::strerror(errno));
    }
}

void MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy below brings the terminating null along, so the path must be shorter than the
    // array: with Linux's 108 bytes, 107 is the longest that passes.
    if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    if (!bound) throw std::runtime_error("bind " + path + ": " + std::strerror(errno));
}

FifoReader::FifoReader(const std::string& path) {
    // Without O_NONBLOCK this open would wait for a writer. The flag stays on the descriptor, so
    // the reads in Take return at once, too.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd_ < 0) throw std::runtime_error("open " + path + ": " + std::strerror(errno));
}

FifoReader::~FifoReader() {
    if (fd_ >= 0) ::close(fd_);
}

// May return more than `count`, as a read takes whatever is there up to the size of the block, and
// returns less once the deadline has passed. The caller has to check the size.
Bytes FifoReader::Take(std::size_t count) {
    Bytes received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    unsigned char block[65536];
    while (received.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd_, POLLIN, 0};
        ::poll(&ready, 1, 50);
        // 0 means that no writer has the FIFO open, a negative result that nothing could be read
        // now. Both lead to another round, so a writer may come late.
        const ssize_t n = ::read(fd_, block, sizeof block);
        if (n > 0) received.insert(received.end(), block, block + n);
    }
    return received;
}

int FifoReader::Queued() const {
    int count = 0;
    // FIONREAD counts the waiting bytes without taking them out; -1 tells a failed query from an
    // empty pipe.
    return ::ioctl(fd_, FIONREAD, &count) == 0 ? count : -1;
}

FifoNudger::FifoNudger(std::string path, bool forReading, std::chrono::milliseconds firstAfter)
    : path_(std::move(path)) {
    // Started in the body, when path_ and stop_, which the thread uses, are already constructed.
    thread_ = std::thread([this, forReading, firstAfter] {
        const auto start = std::chrono::steady_clock::now();
        // Sleeps in short steps, so that a long `firstAfter` does not hold up the destructor.
        while (!stop_ && std::chrono::steady_clock::now() - start < firstAfter) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        while (!stop_) {
            // With O_NONBLOCK, opening for writing fails at once when nobody reads, so the thread
            // cannot hang here itself and gets back to checking stop_.
            const int fd = ::open(path_.c_str(), (forReading ? O_RDONLY : O_WRONLY) | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
}

FifoNudger::~FifoNudger() {
    // Must come before the join, which would otherwise wait for a loop that does not end.
    stop_ = true;
    thread_.join();
}

#endif

namespace {

// `dir` itself, or a new folder `subfolder` inside it.
std::string FolderIn(const TempDir& dir, const std::string& subfolder) {
    if (subfolder.empty()) return dir.Path();
    const std::filesystem::path path = PathFromUtf8(dir.Path()) / PathFromUtf8(subfolder);
    std::filesystem::create_directory(path);
    return Utf8FromPath(path);
}

}  // namespace

#ifdef _WIN32

namespace {

// TMP is the first place GetTempPathW looks.
constexpr const wchar_t* kTempVariable = L"TMP";

std::wstring Wide(const std::string& utf8) {
    std::wstring wide;
    if (!WideFromUtf8(utf8, wide)) throw std::runtime_error("no UTF-8: " + utf8);
    return wide;
}

}  // namespace

ScopedTempFolder::ScopedTempFolder(const std::string& subfolder)
    : path_(FolderIn(dir_, subfolder)) {
    wchar_t previous[MAX_PATH + 1];
    const DWORD length = GetEnvironmentVariableW(kTempVariable, previous, MAX_PATH + 1);
    // The call returns the length without the null, 0 when there is no value, and the size needed
    // when the buffer is too small. Only a length in this range means that `previous` holds the
    // text.
    if (length > 0 && length <= MAX_PATH) {
        previous_ = Utf8FromWide(std::wstring_view(previous, length));
        hadPrevious_ = true;
    }
    SetEnvironmentVariableW(kTempVariable, Wide(path_).c_str());
}

ScopedTempFolder::~ScopedTempFolder() {
    // A null pointer deletes the variable. This runs before dir_ is destroyed, so the variable no
    // longer names the folder when that is removed.
    SetEnvironmentVariableW(kTempVariable, hadPrevious_ ? Wide(previous_).c_str() : nullptr);
}

#else

ScopedTempFolder::ScopedTempFolder(const std::string& subfolder)
    : path_(FolderIn(dir_, subfolder)) {
    if (const char* previous = std::getenv("TMPDIR")) {
        // Copied, because the setenv below may invalidate the string that getenv points to.
        previous_ = previous;
        hadPrevious_ = true;
    }
    ::setenv("TMPDIR", path_.c_str(), 1);
}

ScopedTempFolder::~ScopedTempFolder() {
    // The flag keeps a variable that was set but empty apart from one that was not set.
    if (hadPrevious_) {
        ::setenv("TMPDIR", previous_.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

#endif

}  // namespace skrivolt::test
