/*
 * Gives the fuzz targets a scratch folder, file reading and checks that abort the process when
 * they fail. ScratchPath creates the folder on its first call and shares it for the rest of the
 * run. CheckReadOutcome states its expectations through Require, so the first one broken ends the
 * run.
 */
#include "fuzz/fuzzsupport.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/robustness/readermessages.h"

namespace skrivolt::fuzz {

namespace fs = std::filesystem;

namespace {

class ScratchDir {
  public:
    ScratchDir() {
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "skrivolt-fuzz-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer.
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            abort();
        }
        path_ = pattern;
    }
    // Runs at normal exit only: abort() skips destructors, so a failed check leaves the folder
    // behind. The error code keeps remove_all from throwing here.
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

std::string ScratchPath(const std::string& name) {
    static ScratchDir dir;
    return (dir.Path() / name).string();
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Require(in.good(), "cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Require(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    abort();
}

void CheckReadOutcome(const TFileResult& result, const TGXTFile& table, const TTextOrder& order,
                      int32_t textCount) {
    if (!result) {
        Require(test::IsReaderMessage(result.Message), "unexpected message: " + result.Message);
        return;
    }
    Require(result.Message.empty(), "an accepted file must carry no message");
    // A file without keys is an empty table; every key has a text.
    Require(table.Count >= 0 && table.Count <= kMaxEntries, "accepted Count out of range");
    Require(textCount <= table.Count, "more texts than keys");
    Require((textCount >= 1) == (table.Count >= 1), "keys without texts");
    std::set<int32_t> seen;
    // Goes on to kMaxEntries to cover the unused tail too. With 3 keys and 2 texts, 3, 1, 0 and
    // zeros onwards passes, while 3, 3 fails as a repeat.
    for (int32_t k = 1; k <= kMaxEntries; ++k) {
        if (k > textCount) {
            Require(order[k] == 0, "an order element beyond the texts is set");
            continue;
        }
        Require(order[k] >= 1 && order[k] <= table.Count, "order names no entry");
        Require(seen.insert(order[k]).second, "order names an entry twice");
    }
}

}  // namespace skrivolt::fuzz
