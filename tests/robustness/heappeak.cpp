/*
 * Replaces the global operator new and delete with versions that keep a running count of heap
 * bytes held and the highest value it reached. Each allocation passes through Track, which adds
 * the block's usable size and raises the peak, and each deallocation ends in Release, which
 * subtracts it again. HeapPeak reads these two shared atomics: its constructor notes the current
 * level, and Bytes reports how far the peak rose above it.
 */
#include "tests/robustness/heappeak.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

#ifdef _WIN32
// The Microsoft C run-time calls it _msize.
std::size_t malloc_usable_size(void* block) {
    return _msize(block);
}
#endif

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* Track(void* block) {
    if (block) {
        // The atomic addition returns the new total, so each thread compares the peak with the sum
        // its own block produced.
        std::size_t held = heldBytes += malloc_usable_size(block);
        std::size_t peak = peakBytes.load(std::memory_order_relaxed);
        // A failed exchange reloads peak. With held 500 and peak 300, another thread storing 600
        // first makes the exchange fail, and the loop ends without lowering the 600.
        while (held > peak && !peakBytes.compare_exchange_weak(peak, held)) {
        }
    }
    return block;
}

void Release(void* block) noexcept {
    if (!block) return;
    // The size must be read before free, and with the same function Track used, so that both sides
    // of the count match.
    heldBytes -= malloc_usable_size(block);
    std::free(block);
}

void* Allocate(std::size_t size) {
    // malloc may return null for zero bytes, which would look like a failure, so one byte is
    // requested instead.
    if (void* block = Track(std::malloc(size ? size : 1))) return block;
    throw std::bad_alloc();
}

#ifdef _WIN32
// The Microsoft C run-time has no aligned_alloc whose blocks free() takes: an
// aligned block is carved out of a larger plain one, whose address is kept
// just before it.
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    const auto alignment = static_cast<std::size_t>(align);
    void* plain = Track(std::malloc(size + alignment + sizeof(void*)));
    if (!plain) throw std::bad_alloc();
    std::uintptr_t address = reinterpret_cast<std::uintptr_t>(plain) + sizeof(void*);
    // With 8-byte pointers, a plain block at 1008 and alignment 64, address goes from 1016 up to
    // 1024, leaving 1016 to 1023 for the saved pointer.
    address = (address + alignment - 1) / alignment * alignment;
    reinterpret_cast<void**>(address)[-1] = plain;
    return reinterpret_cast<void*>(address);
}

void ReleaseAligned(void* block) noexcept {
    if (block) Release(static_cast<void**>(block)[-1]);
}
#else
void ReleaseAligned(void* block) noexcept {
    Release(block);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* block = Track(std::aligned_alloc(alignment, rounded ? rounded : alignment))) {
        return block;
    }
    throw std::bad_alloc();
}
#endif

}  // namespace

namespace skrivolt::test {

HeapPeak::HeapPeak() : base_(heldBytes.load()) {
    // Pulling the shared peak down to the present level discards earlier highs. Starting at 5000
    // held, a rise to 8000 and a fall to 4000 give 3000.
    peakBytes = base_;
}

std::size_t HeapPeak::Bytes() const {
    return peakBytes.load() - base_;
}

}  // namespace skrivolt::test

// Every form of the global operator new and delete, so that none of the
// library's own is mixed in.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Track(std::malloc(size ? size : 1));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Track(std::malloc(size ? size : 1));
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so failure becomes null
    // here.
    try {
        return AllocateAligned(size, align);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    // The size argument is not needed, as Release asks the allocator.
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    // Aligned blocks need their own path, because on Windows the pointer is not the one malloc
    // returned.
    ReleaseAligned(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    ReleaseAligned(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    ReleaseAligned(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    ReleaseAligned(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    ReleaseAligned(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    ReleaseAligned(block);
}
