#pragma once

#include <array>
#include <cstdint>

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

// Signed 32-bit arithmetic that raises OverflowError instead of wrapping.
inline int32_t CheckedAdd(int32_t a, int32_t b) {
    int32_t result;
    if (__builtin_add_overflow(a, b, &result)) throw OverflowError();
    return result;
}

inline int32_t CheckedSub(int32_t a, int32_t b) {
    int32_t result;
    if (__builtin_sub_overflow(a, b, &result)) throw OverflowError();
    return result;
}

inline int32_t CheckedMul(int32_t a, int32_t b) {
    int32_t result;
    if (__builtin_mul_overflow(a, b, &result)) throw OverflowError();
    return result;
}

}  // namespace skrivolt
