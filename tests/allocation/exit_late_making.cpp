// A thread's first making of its parser held past the closing's deadline as the program exits,
// as a debugger or a swapping machine may hold one:
//   corvane_exit_late_making document   held in its first allocation, its document's
//   corvane_exit_late_making key        held in setting the library's key, in the block the C
//                                       library allocates for a thread's keys past its first 32
// At the deadline the library deletes its key, unless a making is setting it right then. The
// program then makes a key of its own, which takes the lowest free number: the library's, where
// that key went. Let go only then, the making must leave the program's key alone: the thread
// finds no value under it after its call, and the key's destructor is not called as the thread
// ends. Held in its document, the making fails as out of memory, as the key is gone, and gives
// the document back; held in setting the key, the key stayed for it, and the call gives its value.
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "described.hpp"
#include "refused_key_block.hpp"  // whether the C library's own allocations can be reached

// The program links with --wrap=malloc and --wrap=free: this file's calls and the library's come
// here.
extern "C" void* __real_malloc(std::size_t size);
extern "C" void __real_free(void* p);

namespace {

using Clock = std::chrono::steady_clock;

const char* position = R"({"character":2,"line":1})";

bool heldInTheKey = false;  // the mode
thread_local bool holdNextAllocation = false;
thread_local bool holdNextKeyBlock = false;
std::atomic<bool> held{false};
std::atomic<bool> letGo{false};
std::atomic<void*> heldAllocation{nullptr};  // what the held malloc gave: the document's room
std::atomic<bool> heldAllocationFreed{false};

void hold() {
    held = true;
    while (!letGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

pthread_key_t librarysKey;  // its number
bool librarysKeyKnown = false;
pthread_key_t programsKey;
bool programsKeyMade = false;
std::atomic<int> programsKeyDestructorCalls{0};
void countCall(void*) { ++programsKeyDestructorCalls; }

pthread_t thread;
bool threadMade = false;
std::string gave;                  // what the thread's call gave
void* underProgramsKey = nullptr;  // what the thread found under the program's key after it

void* callOnce(void*) {
    (heldInTheKey ? holdNextKeyBlock : holdNextAllocation) = true;
    gave = described::describe(corvane::decode<corvane::Position>(position));
    if (programsKeyMade) underProgramsKey = pthread_getspecific(programsKey);
    return nullptr;
}

// Made in main just before the library's first call, so destroyed once the library's key (made
// then) is deleted, and before the library's other objects and simdjson's go: it makes the
// program's key, lets the making go, waits for the thread to end, and ends the process with what
// it saw.
struct MakesTheProgramsKey {
    // The library's key will take the lowest free number: this one's.
    MakesTheProgramsKey() { librarysKeyKnown = pthread_key_create(&librarysKey, nullptr) == 0 && pthread_key_delete(librarysKey) == 0; }
    ~MakesTheProgramsKey() {
        if (!threadMade) return;
        programsKeyMade = pthread_key_create(&programsKey, countCall) == 0;
        letGo = true;
        pthread_join(thread, nullptr);  // after the thread's key destructors ran
        const bool tookTheNumber = programsKeyMade && programsKey == librarysKey;
        std::printf("the making, held in %s and let go once the program's key was made (in the library's key's number: %s): "
                    "decode gave %s; the thread found %s under the program's key, whose destructor was called %d times; "
                    "the document's room was %s\n",
                    heldInTheKey ? "setting the key" : "its document", tookTheNumber ? "yes" : "no", gave.c_str(),
                    underProgramsKey == nullptr ? "nothing" : "a value", programsKeyDestructorCalls.load(),
                    heldInTheKey ? "not held" : heldAllocationFreed ? "given back" : "kept");
        std::fflush(stdout);
        const bool callAsDue = heldInTheKey ? gave == position : gave == "Error in $: out of memory";
        const bool fine = programsKeyMade && tookTheNumber != heldInTheKey && callAsDue && underProgramsKey == nullptr &&
                          programsKeyDestructorCalls == 0 && (heldInTheKey || heldAllocationFreed);
        std::_Exit(fine ? 0 : 1);
    }
};

}  // namespace

extern "C" void* __wrap_malloc(std::size_t size) {
    if (holdNextAllocation) {
        holdNextAllocation = false;
        hold();
        void* room = __real_malloc(size);
        heldAllocation = room;
        return room;
    }
    return __real_malloc(size);
}

extern "C" void __wrap_free(void* p) {
    if (p != nullptr && p == heldAllocation.load()) heldAllocationFreed = true;
    __real_free(p);
}

#ifndef CORVANE_TEST_SANITIZED_ALLOCATOR
extern "C" {
void* __libc_calloc(std::size_t count, std::size_t size);

// glibc's pthread_setspecific: calloc(PTHREAD_KEY_2NDLEVEL_SIZE, sizeof(struct pthread_key_data)).
void* calloc(std::size_t count, std::size_t size) noexcept {
    if (count == 32 && size == 16 && holdNextKeyBlock) {
        holdNextKeyBlock = false;
        hold();
    }
    return __libc_calloc(count, size);
}
}
#endif

int main(int argc, char** argv) {
    heldInTheKey = argc > 1 && std::strcmp(argv[1], "key") == 0;
    if (heldInTheKey) {
        if (!refused_key_block::available) {
            std::printf("skipped: the key block is allocated inside the C library, which the sanitizer's allocator serves\n");
            return 77;
        }
        // So that the library's key is past the thread library's first 32, whose values need a
        // block of their own.
        for (int i = 0; i < 40; ++i) {
            pthread_key_t unused;
            if (pthread_key_create(&unused, nullptr) != 0) return 1;
        }
    }
    static const MakesTheProgramsKey makesTheProgramsKey;
    if (!librarysKeyKnown) return 1;
    // The library's key and objects, made by the first call.
    if (!corvane::decode<corvane::Position>(position)) return 1;
    threadMade = pthread_create(&thread, nullptr, callOnce, nullptr) == 0;
    if (!threadMade) return 1;
    const auto giveUp = Clock::now() + std::chrono::seconds(5);
    while (!held) {
        if (Clock::now() > giveUp) {
            std::printf("the thread was not held\n");
            std::_Exit(1);
        }
        std::this_thread::yield();
    }
}
