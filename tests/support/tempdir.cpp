/*
 * Gives each test a folder of its own and moves whole files in and out of it as bytes. Paths are
 * kept as UTF-8 strings and converted at each call into the file system.
 */
#include "tests/support/tempdir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/utf8path.h"

namespace skrivolt::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::mt19937_64 random{std::random_device{}()};
    fs::path base = fs::temp_directory_path();
    for (;;) {
        fs::path candidate = base / ("skrivolt-test-" + std::to_string(random()));
        // False means that the folder exists already, perhaps from another test process, so
        // another number is tried. Other errors throw and end the loop.
        if (fs::create_directory(candidate)) {
            path_ = Utf8FromPath(candidate);
            return;
        }
    }
}

TempDir::~TempDir() {
    // With an error code remove_all does not report failure by throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(PathFromUtf8(path_), ec);
}

std::vector<std::string> TempDir::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PathFromUtf8(path_)))
        names.push_back(Utf8FromPath(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open shows here as well, since writing leaves the stream in its failed state.
    if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace skrivolt::test
