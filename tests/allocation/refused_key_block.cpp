/*
 * Defines calloc, outside sanitizer builds, so that one armed request of the key block's size gets
 * null and other requests go on to __libc_calloc.
 */
#include "refused_key_block.hpp"

#include <atomic>
#include <cstddef>

#include <stdlib.h>

namespace refused_key_block {
namespace {

std::atomic<bool> armed{false}, done{false};

}  // namespace

void refuseNext() {
    done = false;
    armed = true;
}

bool refused() { return done; }

}  // namespace refused_key_block

#ifndef CORVANE_TEST_SANITIZED_ALLOCATOR
extern "C" {
void* __libc_calloc(std::size_t count, std::size_t size);

// glibc's pthread_setspecific: calloc(PTHREAD_KEY_2NDLEVEL_SIZE, sizeof(struct pthread_key_data)).
void* calloc(std::size_t count, std::size_t size) noexcept {
    // The sizes are tested first, so an unrelated calloc does not use up the refusal.
    if (count == 32 && size == 16 && refused_key_block::armed.exchange(false)) {
        refused_key_block::done = true;
        return nullptr;
    }
    return __libc_calloc(count, size);
}
}
#endif
