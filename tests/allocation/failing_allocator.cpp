/*
 * Passes allocations through one gate, failsNow, which fails the chosen one, and keeps a total of
 * live bytes that frees reduce. The plain operator new forms call std::malloc, which the linker
 * turns into __wrap_malloc, so gate and count are applied there, once. The aligned forms call
 * posix_memalign, which is not wrapped, and apply both themselves. The countdown is shared by the
 * whole process, so other threads' allocations between failAllocation and disarm use it up too.
 */
#include "failing_allocator.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* p, std::size_t size);
void __real_free(void* p);
}

namespace failing_allocator {
namespace {

std::atomic<std::size_t> countdown{0};  // allocations up to the one that fails; 0: none fails
std::atomic<bool> reached{false};
std::atomic<std::size_t> live{0};
std::atomic<bool> counting{false};  // from the chosen allocation's failure until disarm
std::atomic<std::size_t> madeAfter{0};

// Takes the usable size, not the one asked for, because a free has just the pointer to go by; both
// then use the same measure.
void* counted(void* p) {
    if (p != nullptr) live += malloc_usable_size(p);
    return p;
}

bool failsNow() {
    std::size_t left = countdown.load(std::memory_order_relaxed);
    // With countdown at 3, successive calls get left as 3, 2 and 1, and the third fails. The loop
    // stops at 0, where a plain decrement would wrap round, and lets one thread alone take the 1.
    while (left != 0 && !countdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
    }
    if (left != 1) {
        // A 0 means nothing was armed or the failure is past; counting tells them apart.
        if (left == 0 && counting.load(std::memory_order_relaxed)) madeAfter.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    reached = true;
    madeAfter = 0;
    counting = true;
    return true;
}

// malloc(0) may return null, which orThrow would report as out of memory.
void* allocate(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (failsNow()) return nullptr;
    void* p = nullptr;
    const auto bytes = static_cast<std::size_t>(alignment);
    // posix_memalign refuses an alignment below a pointer's size, so 4 becomes 8 on a 64-bit
    // platform.
    return posix_memalign(&p, bytes < sizeof(void*) ? sizeof(void*) : bytes, size == 0 ? 1 : size) == 0 ? counted(p) : nullptr;
}

template <class P>
P orThrow(P p) {
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

void failAllocation(std::size_t n) {
    reached = false;
    counting = false;
    madeAfter = 0;
    // Set last, so that the resets above cannot wipe a failure on another thread.
    countdown = n;
}

bool disarm() {
    countdown = 0;
    counting = false;
    return reached;
}

std::size_t liveBytes() { return live; }

std::size_t allocationsAfterFailure() { return madeAfter; }

}  // namespace failing_allocator

using failing_allocator::allocate, failing_allocator::allocateAligned, failing_allocator::counted, failing_allocator::failsNow,
    failing_allocator::live, failing_allocator::orThrow;

extern "C" {
void* __wrap_malloc(std::size_t size) { return failsNow() ? nullptr : counted(__real_malloc(size)); }
void* __wrap_calloc(std::size_t count, std::size_t size) { return failsNow() ? nullptr : counted(__real_calloc(count, size)); }
void* __wrap_realloc(void* p, std::size_t size) {
    if (failsNow()) return nullptr;
    // Read before the call, which may free p. Going from 24 usable bytes to 40 adds 16 to live.
    const std::size_t before = p != nullptr ? malloc_usable_size(p) : 0;
    void* moved = __real_realloc(p, size);
    if (moved == nullptr) return nullptr;  // p is as it was
    live -= before;
    return counted(moved);
}
void __wrap_free(void* p) {
    if (p != nullptr) live -= malloc_usable_size(p);
    __real_free(p);
}
}

void* operator new(std::size_t size) { return orThrow(allocate(size)); }
void* operator new[](std::size_t size) { return orThrow(allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return orThrow(allocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return orThrow(allocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned(size, a); }

// Memory from posix_memalign also goes back through free, so the aligned forms below need nothing
// different.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
