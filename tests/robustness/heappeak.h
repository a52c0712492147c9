#pragma once

#include <cstddef>

namespace skrivolt::test {

// The most heap bytes held at once through operator new since this object was
// made, above the level of that moment. Counts the usable size of each block.
// One at a time; the test executable that links heappeak.cpp replaces the
// global operator new and delete to keep the count.
class HeapPeak {
  public:
    HeapPeak();
    std::size_t Bytes() const;

  private:
    std::size_t base_;
};

}  // namespace skrivolt::test
