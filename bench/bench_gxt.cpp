// The reader and the writer against their floors: one read() of the whole file
// into memory, and one write() of the same bytes to a new file in the same folder.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "bench/ratioreporter.h"
#include "bench/samples.h"
#include "gxt/reader.h"
#include "gxt/writer.h"
#include "platform/fingerprint.h"

using namespace skrivolt;
using namespace skrivolt::bench;

namespace {

// Main reads each sample file back through this once, so that the write floors put down exactly
// the bytes WriteGXTFile produced. A file that cannot be opened gives an empty vector, not an
// error.
std::vector<char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every pass reads into the same table and order, so making a TSample is not part of the time. The
// size is used only for the throughput.
void ReadGXT(benchmark::State& state, const std::string& path, std::size_t size) {
    TSample loaded;
    for (auto _ : state) {
        if (!ReadGXTFile(path, *loaded.table, *loaded.order)) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void ReadFloor(benchmark::State& state, const std::string& path, std::size_t size) {
    // Allocated once before the loop, so that the floor times only open, read and close. The size
    // is that of the file as main read it, so any other count from the single read() is reported
    // as an error.
    std::vector<char> buffer(size);
    for (auto _ : state) {
        int fd = open(path.c_str(), O_RDONLY);
        ssize_t got = read(fd, buffer.data(), size);
        close(fd);
        if (got != static_cast<ssize_t>(size)) state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// Reading a file whole and hashing it, as a check for a change on disk does.
void Fingerprint(benchmark::State& state, const std::string& path, std::size_t size) {
    for (auto _ : state) benchmark::DoNotOptimize(TakeFingerprint(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// Every pass saves to the same path: where no file exists yet, the first creates it and the later
// ones replace it. For the linked file the target is there from the start.
void WriteGXT(benchmark::State& state, const TSample& sample, const std::string& path,
              std::size_t size) {
    for (auto _ : state) {
        if (!WriteGXTFile(path, *sample.table, *sample.order)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// One write() to a new file; with `sync`, also the fsync() that a save needs
// before its rename to be safe against a crash; with `target`, also the rename
// of the new file over an existing target, as every replacing save does.
void WriteFloor(benchmark::State& state, const std::vector<char>& bytes, const std::string& path,
                bool sync, const std::string& target) {
    // Made before the timed loop, so that the very first rename already replaces an existing file.
    if (!target.empty()) {
        const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("no target");
        close(fd);
    }
    for (auto _ : state) {
        // O_EXCL refuses a path that exists, so every pass has to leave the name free again,
        // either by the rename or by the unlink below.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ssize_t put = write(fd, bytes.data(), bytes.size());
        if (sync) fsync(fd);
        close(fd);
        if (put != static_cast<ssize_t>(bytes.size())) state.SkipWithError("short write");
        // The rename belongs to the measured time. It also takes the file away from its path, so
        // the unlink below is not needed.
        if (!target.empty()) {
            if (rename(path.c_str(), target.c_str()) != 0) state.SkipWithError("rename failed");
            continue;
        }
        // Removing the file only prepares the next pass, so the clock stands still for it.
        state.PauseTiming();
        unlink(path.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// The registered benchmarks keep references to the sample and the bytes, so a case must stay where
// it is until they have run.
struct TCase {
    std::string name;
    TSample sample;
    std::string file;
    std::vector<char> bytes;
};

}  // namespace

int main(int argc, char** argv) {
    TBenchDir dir;
    std::vector<TCase> cases;
    // Both cases are added before the loop below registers anything: a push_back after that could
    // move them and leave the references dangling.
    cases.push_back({"realistic", RealisticSample(), dir.File("realistic.gxt"), {}});
    cases.push_back({"3000x2000", LongTextSample(2000), dir.File("long.gxt"), {}});

    std::vector<TFloorPair> pairs;
    for (TCase& c : cases) {
        const TFileResult written = WriteGXTFile(c.file, *c.sample.table, *c.sample.order);
        if (!written) throw std::runtime_error(written.Message);
        c.bytes = FileBytes(c.file);
        const std::size_t size = c.bytes.size();
        // Joins the operation and the case, as in "ReadGXTFile/realistic". The pairs below find
        // their benchmarks by these names, so both places must spell them alike.
        const auto name = [&](const char* what) { return std::string(what) + "/" + c.name; };
        benchmark::RegisterBenchmark(name("ReadGXTFile").c_str(), ReadGXT, c.file, size);
        benchmark::RegisterBenchmark(name("read()").c_str(), ReadFloor, c.file, size);
        benchmark::RegisterBenchmark(name("TakeFingerprint").c_str(), Fingerprint, c.file, size);
        benchmark::RegisterBenchmark(name("WriteGXTFile").c_str(), WriteGXT, std::cref(c.sample),
                                     dir.File("saved-" + c.name + ".gxt"), size);
        // A file with a second link is written in place: into a temporary file
        // first, then copied over the target.
        const std::string linked = dir.File("linked-" + c.name + ".gxt");
        if (!WriteGXTFile(linked, *c.sample.table, *c.sample.order)) {
            throw std::runtime_error("no file to link");
        }
        link(linked.c_str(), dir.File("second-link-" + c.name + ".gxt").c_str());
        benchmark::RegisterBenchmark(name("WriteGXTFile in place").c_str(), WriteGXT,
                                     std::cref(c.sample), linked, size);
        // The empty target turns the rename off and `false` the fsync, which leaves the plain
        // write.
        benchmark::RegisterBenchmark(name("write()").c_str(), WriteFloor, std::cref(c.bytes),
                                     dir.File("floor-" + c.name + ".bin"), false, std::string());
        benchmark::RegisterBenchmark(name("write()+fsync()").c_str(), WriteFloor,
                                     std::cref(c.bytes), dir.File("synced-" + c.name + ".bin"),
                                     true, std::string());
        // The new file and its target lie in the same folder, since rename() cannot cross file
        // systems.
        benchmark::RegisterBenchmark(name("write()+fsync()+rename()").c_str(), WriteFloor,
                                     std::cref(c.bytes), dir.File("renamed-" + c.name + ".new"),
                                     true, dir.File("renamed-" + c.name + ".gxt"));
        // Each pair names a benchmark first and then what it is measured against. The last pair
        // sets the save in place against the ordinary save instead of a system call.
        pairs.push_back({name("ReadGXTFile"), name("read()")});
        pairs.push_back({name("TakeFingerprint"), name("read()")});
        pairs.push_back({name("WriteGXTFile"), name("write()")});
        pairs.push_back({name("WriteGXTFile"), name("write()+fsync()")});
        pairs.push_back({name("WriteGXTFile"), name("write()+fsync()+rename()")});
        pairs.push_back({name("WriteGXTFile in place"), name("WriteGXTFile")});
    }
    // The registered benchmarks run only here, while the cases they refer to are still alive.
    return RunWithRatios(argc, argv, pairs);
}
