#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "platform/errors.h"

namespace skrivolt {

// A fixed array indexed 1..N; every index is checked and a stray one raises RangeError.
template <typename T, int N>
class CheckedArray {
  public:
    static constexpr int kSize = N;

    T& operator[](int64_t index) { return items_[Slot(index)]; }
    const T& operator[](int64_t index) const { return items_[Slot(index)]; }

    bool operator==(const CheckedArray&) const = default;

  private:
    static std::size_t Slot(int64_t index) {
        if (index < 1 || index > N) throw RangeError();
        return static_cast<std::size_t>(index - 1);
    }

    std::array<T, N> items_{};
};

// Signed 32-bit arithmetic that raises OverflowError instead of wrapping. The
// exact result is computed in 64 bits, where no sum, difference or product of
// two 32-bit values can overflow, and then checked against the 32-bit range.
inline int32_t CheckedNarrow(int64_t exact) {
    if (exact < std::numeric_limits<int32_t>::min() || exact > std::numeric_limits<int32_t>::max())
        throw OverflowError();
    return static_cast<int32_t>(exact);
}

inline int32_t CheckedAdd(int32_t a, int32_t b) {
    return CheckedNarrow(int64_t{a} + b);
}

inline int32_t CheckedSub(int32_t a, int32_t b) {
    return CheckedNarrow(int64_t{a} - b);
}

inline int32_t CheckedMul(int32_t a, int32_t b) {
    return CheckedNarrow(int64_t{a} * b);
}

}  // namespace skrivolt
