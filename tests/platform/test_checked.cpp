/*
 * Checks the range-checked helpers at the edges of what they accept. CheckedArray is indexed from
 * 1 to N and raises RangeError elsewhere; the arithmetic works on 32-bit signed integers and
 * raises OverflowError where the true result does not fit. The exact German messages are compared
 * too.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/checked.h"

namespace skrivolt {
namespace {

TEST(CheckedArray, AcceptsIndicesOneToN) {
    CheckedArray<int, 3> array;
    array[1] = 10;
    array[3] = 30;
    EXPECT_EQ(array[1], 10);
    // Never assigned, so this also checks that elements start at zero.
    EXPECT_EQ(array[2], 0);
    EXPECT_EQ(array[3], 30);
}

TEST(CheckedArray, RefusesIndicesOutsideOneToN) {
    CheckedArray<int, 3> array;
    // For N = 3, 0 and 4 lie just outside the two ends. 2^40 does not fit in 32 bits, so the index
    // has to be checked at its full width.
    for (int64_t index : {int64_t{0}, int64_t{-1}, int64_t{4}, int64_t{1} << 40}) {
        try {
            array[index] = 1;
            FAIL() << "index " << index << " was accepted";
        } catch (const RangeError& error) {
            EXPECT_STREQ(error.what(), "Fehler bei Bereichsprüfung");
        }
    }
}

TEST(CheckedArithmetic, ComputesInRange) {
    EXPECT_EQ(CheckedAdd(2147483600, 47), 2147483647);
    EXPECT_EQ(CheckedAdd(-5, -7), -12);
    EXPECT_EQ(CheckedSub(-2147483647, 1), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(CheckedMul(-3000, 12), -36000);
}

TEST(CheckedArithmetic, RaisesOverflowInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    EXPECT_THROW(CheckedAdd(kMax, 1), OverflowError);
    EXPECT_THROW(CheckedAdd(kMin, -1), OverflowError);
    EXPECT_THROW(CheckedSub(kMin, 1), OverflowError);
    // 2147483647 / 12 is 178956970; one more, times 12, is 2147483652, just 5 above the maximum.
    EXPECT_THROW(CheckedMul(kMax / 12 + 1, 12), OverflowError);
    // The edges where only one sign overflows.
    EXPECT_THROW(CheckedSub(0, kMin), OverflowError);
    EXPECT_THROW(CheckedMul(kMin, -1), OverflowError);
    EXPECT_THROW(CheckedMul(kMax, kMax), OverflowError);
    EXPECT_EQ(CheckedMul(kMin, 1), kMin);
    // The counterpart of 0 - kMin above: -1 + 2147483648 is exactly kMax and must pass.
    EXPECT_EQ(CheckedSub(-1, kMin), kMax);
    try {
        CheckedAdd(kMax, 22);
    } catch (const OverflowError& error) {
        EXPECT_STREQ(error.what(), "Integerüberlauf");
    }
}

}  // namespace
}  // namespace skrivolt
