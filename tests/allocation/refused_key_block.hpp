// Refuses the block the C library allocates, in pthread_setspecific, for a thread's values of
// the keys past its first 32 (those live in the thread's descriptor). That is calloc(32, 16)
// inside the C library, which the linker's --wrap does not reach: a definition of calloc in the
// program takes the C library's own calls too, and hands them to the C library's allocator.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_TEST_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_TEST_SANITIZED_ALLOCATOR 1
#endif
#endif

namespace refused_key_block {

// Whether this build can refuse it: not where the sanitizer's allocator replaces the C
// library's, since what the C library's allocator gave would then be freed by the sanitizer's.
#ifdef CORVANE_TEST_SANITIZED_ALLOCATOR
constexpr bool available = false;
#else
constexpr bool available = true;
#endif

// Refuses the next key block, on whichever thread asks for it.
void refuseNext();

// Whether one was refused since refuseNext.
bool refused();

}  // namespace refused_key_block
