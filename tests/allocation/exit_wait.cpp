// A thread held for good inside its first call's making of its parser (in its first
// allocation, its document's), as a debugger may hold one: the program's exit waits for it about
// a second in all, not a second for each of the library's objects that goes, and so does the
// exit of a child forked while it is held, in which the making never ends:
//   corvane_exit_wait exit   main returns while the thread is held
//   corvane_exit_wait fork   main forks while the thread is held, and the child returns from main
// This file's object is made before the library's, so it is destroyed after them: it ends the
// process with 0 where the exit from main's return to it took about a second.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Language/LSP/Protocol/Types.hpp"

// The program links with --wrap=malloc: this file's calls and the library's come here.
extern "C" void* __real_malloc(std::size_t size);

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The wait ends a second after the closing starts. Twice that, a wait for each of the two
// objects that go, is what the upper bound rules out, with room for a loaded machine and a
// sanitizer; the lower one, that the exit did not wait at all.
constexpr milliseconds waitsAtLeast{900};
constexpr milliseconds waitsUnder{1700};

thread_local bool holdNextAllocation = false;
std::atomic<bool> held{false};
const char* whoExits = "the program";
Clock::time_point mainReturned;

struct ChecksTheExit {
    ~ChecksTheExit() {
        const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - mainReturned);
        std::printf("%s: the exit from main's return to here took %lld ms (at least %lld, under %lld)\n", whoExits,
                    static_cast<long long>(took.count()), static_cast<long long>(waitsAtLeast.count()),
                    static_cast<long long>(waitsUnder.count()));
        std::fflush(stdout);
        std::_Exit(took >= waitsAtLeast && took < waitsUnder ? 0 : 1);
    }
} checksTheExit;

const char* position = R"({"character":2,"line":1})";

}  // namespace

extern "C" void* __wrap_malloc(std::size_t size) {
    if (holdNextAllocation) {
        held = true;
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    return __real_malloc(size);
}

int main(int argc, char** argv) {
    const bool forking = argc > 1 && std::strcmp(argv[1], "fork") == 0;
    // The library's key and objects, made by the first call.
    if (!corvane::decode<corvane::Position>(position)) std::_Exit(1);
    std::thread([] {
        holdNextAllocation = true;
        (void)corvane::decode<corvane::Position>(position);
    }).detach();
    const auto giveUp = Clock::now() + std::chrono::seconds(5);
    while (!held) {
        if (Clock::now() > giveUp) {
            std::printf("the thread reached no allocation\n");
            std::_Exit(1);
        }
        std::this_thread::yield();
    }
    if (forking) {
        const pid_t child = fork();
        if (child == -1) std::_Exit(1);
        if (child > 0) {
            // The child says how its exit went; the parent's own would wait as long again.
            int status = 0;
            if (waitpid(child, &status, 0) != child) std::_Exit(1);
            std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
        }
        whoExits = "the forked child";
    }
    mainReturned = Clock::now();
    return 0;
}
