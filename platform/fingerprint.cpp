#include "platform/fingerprint.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/bytefile.h"
#include "platform/utf8path.h"

namespace skrivolt {

namespace {

constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr std::size_t kReadBlock = 1 << 16;

// The last steps of a well-known 64-bit mixer, so that every input bit reaches
// every output bit.
uint64_t Avalanche(uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdull;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ull;
    return value ^ (value >> 33);
}

uint64_t LoadWord(const unsigned char* at) {
    uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The multiplication carries bits only upwards; the rotation brings the high
// ones back down for the next word.
uint64_t Mix(uint64_t lane, uint64_t word) {
    return std::rotl((lane ^ word) * kFnvPrime, 29);
}

}  // namespace

void TFnvHasher::MixBlocks(const unsigned char* blocks, std::size_t count) {
    // Four named lanes stay in registers, each its own chain of multiplications.
    uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
    for (const unsigned char* block = blocks; count > 0; block += kBlock, --count) {
        a = Mix(a, LoadWord(block));
        b = Mix(b, LoadWord(block + 8));
        c = Mix(c, LoadWord(block + 16));
        d = Mix(d, LoadWord(block + 24));
    }
    lanes_ = {a, b, c, d};
}

void TFnvHasher::Add(const void* bytes, std::size_t count) {
    // An empty run may come with no buffer at all, which memcpy must not see.
    if (count == 0) return;
    auto* at = static_cast<const unsigned char*>(bytes);
    count_ += static_cast<int64_t>(count);
    if (pendingBytes_ != 0) {
        const std::size_t taken = std::min(count, kBlock - pendingBytes_);
        std::memcpy(pending_.data() + pendingBytes_, at, taken);
        pendingBytes_ += taken;
        at += taken;
        count -= taken;
        if (pendingBytes_ < kBlock) return;
        MixBlocks(pending_.data(), 1);
        pendingBytes_ = 0;
    }
    const std::size_t whole = count / kBlock;
    MixBlocks(at, whole);
    at += whole * kBlock;
    count -= whole * kBlock;
    std::memcpy(pending_.data(), at, count);
    pendingBytes_ = count;
}

uint64_t TFnvHasher::Value() const {
    TFnvHasher last = *this;
    if (last.pendingBytes_ != 0) {
        // Zeros fill the last block; the length mixed in below tells them from real ones.
        std::fill(last.pending_.begin() + static_cast<std::ptrdiff_t>(last.pendingBytes_),
                  last.pending_.end(), 0);
        last.MixBlocks(last.pending_.data(), 1);
    }
    uint64_t hash = static_cast<uint64_t>(count_);
    for (uint64_t lane : last.lanes_) hash = Avalanche(hash ^ lane) * kFnvPrime;
    return Avalanche(hash);
}

#ifdef _WIN32

// The run-time library's file times on Windows count whole seconds; the
// system's own count steps of 100 ns since 1601.
int64_t ModificationTimeNs(const std::string& path) {
    constexpr uint64_t kTicksFrom1601To1970 = 116444736000000000ull;
    std::wstring wide;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!WideFromUtf8(path, wide) ||
        !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
        return 0;
    }
    const uint64_t ticks =
        (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
    return (static_cast<int64_t>(ticks - kTicksFrom1601To1970)) * 100;
}

#else

int64_t ModificationTimeNs(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(PathFromUtf8(path), error);
    if (error) return 0;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

#endif

TFileFingerprint TakeFingerprint(const std::string& path) {
    TFileFingerprint fingerprint;
    fingerprint.ModifiedNs = ModificationTimeNs(path);
    ByteFile file;
    file.OpenRead(path);
    TFnvHasher hasher;
    std::vector<unsigned char> block(kReadBlock);
    while (std::size_t count = file.BlockRead(block.data(), block.size()))
        hasher.Add(block.data(), count);
    file.Close();
    fingerprint.Taken = true;
    fingerprint.Size = hasher.Count();
    fingerprint.Hash = hasher.Value();
    return fingerprint;
}

TDiskState CompareWithDisk(const TFileFingerprint& loaded, const std::string& path,
                           TDiskCheck check) {
    std::error_code error;
    const auto status = std::filesystem::status(PathFromUtf8(path), error);
    if (status.type() == std::filesystem::file_type::not_found) return TDiskState::Missing;
    if (error || !loaded.Taken || !std::filesystem::is_regular_file(status))
        return TDiskState::Changed;
    const auto size = std::filesystem::file_size(PathFromUtf8(path), error);
    if (error || static_cast<int64_t>(size) != loaded.Size) return TDiskState::Changed;
    if (check == TDiskCheck::SizeAndTime && ModificationTimeNs(path) == loaded.ModifiedNs) {
        return TDiskState::Unchanged;
    }
    try {
        const TFileFingerprint now = TakeFingerprint(path);
        return now.Size == loaded.Size && now.Hash == loaded.Hash ? TDiskState::Unchanged
                                                                  : TDiskState::Changed;
    } catch (const std::exception&) {
        return TDiskState::Changed;
    }
}

}  // namespace skrivolt
