// An allocator that fails one chosen allocation, and counts the bytes allocated and not yet
// freed: the program's operator new and delete (replaced here), the malloc, calloc, realloc and
// free calls of the library and of this program (through the linker's --wrap), and a shared
// library's calls of operator new and delete.
#pragma once

#include <cstddef>

namespace failing_allocator {

// Makes the n-th allocation from now fail (1: the next one); those after it succeed again.
void failAllocation(std::size_t n);

// Stops failing; whether the allocation chosen was reached, and so failed.
bool disarm();

// The bytes allocated through these and not freed, as the C library's allocator sizes them.
std::size_t liveBytes();

// The allocations asked for after the chosen one failed, up to disarm (0 if it has not failed).
std::size_t allocationsAfterFailure();

}  // namespace failing_allocator
