#include "platform/fingerprint.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/bytefile.h"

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

}  // namespace

void TFnvHasher::Mix(uint64_t word) {
    state_ = (state_ ^ word) * kFnvPrime;
    // The multiplication carries bits only upwards; fold the high ones back down.
    state_ ^= state_ >> 29;
}

void TFnvHasher::Add(const void* bytes, std::size_t count) {
    auto* at = static_cast<const unsigned char*>(bytes);
    count_ += static_cast<int64_t>(count);
    while (count > 0 && pendingBytes_ != 0) {
        pending_ |= uint64_t{*at++} << (8 * pendingBytes_);
        --count;
        if (++pendingBytes_ == 8) {
            Mix(pending_);
            pending_ = 0;
            pendingBytes_ = 0;
        }
    }
    for (; count >= 8; at += 8, count -= 8) {
        uint64_t word = 0;
        for (int i = 0; i < 8; ++i) word |= uint64_t{at[i]} << (8 * i);
        Mix(word);
    }
    for (; count > 0; --count) pending_ |= uint64_t{*at++} << (8 * pendingBytes_++);
}

uint64_t TFnvHasher::Value() const {
    TFnvHasher last = *this;
    if (last.pendingBytes_ != 0) last.Mix(last.pending_);
    last.Mix(static_cast<uint64_t>(count_));
    return Avalanche(last.state_);
}

int64_t ModificationTimeNs(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return 0;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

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

TDiskState CompareWithDisk(const TFileFingerprint& loaded, const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return TDiskState::Missing;
    if (error || !loaded.Taken || !std::filesystem::is_regular_file(status))
        return TDiskState::Changed;
    const auto size = std::filesystem::file_size(path, error);
    if (error || static_cast<int64_t>(size) != loaded.Size) return TDiskState::Changed;
    if (ModificationTimeNs(path) == loaded.ModifiedNs) return TDiskState::Unchanged;
    try {
        const TFileFingerprint now = TakeFingerprint(path);
        return now.Size == loaded.Size && now.Hash == loaded.Hash ? TDiskState::Unchanged
                                                                  : TDiskState::Changed;
    } catch (const std::exception&) {
        return TDiskState::Changed;
    }
}

}  // namespace skrivolt
