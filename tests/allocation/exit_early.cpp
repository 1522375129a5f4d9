// The process's first call made before main, from the constructor of an object at namespace
// scope (made before the library's own objects, which a program's files precede), and the exit
// meeting threads in every state: one that parsed and ended before it, threads that end just as
// main returns, and threads still parsing then. Every call gives its value or says that memory
// ran out, and the program ends cleanly, with 0:
//   corvane_exit_early exit   main returns
//   corvane_exit_early fork   main forks while the threads parse, and the child exits so
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <variant>

#include "Language/LSP/Protocol/Json/Parse.hpp"

namespace {

using namespace corvane;

// A value, or the refusal that memory ran out (the library closing as the program exits); any
// other outcome ends the process with 1.
void parseOrOutOfMemory(const char* text) {
    auto r = json::parse(text);
    if (auto* e = std::get_if<json::ParseError>(&r); e != nullptr && e->message != json::outOfMemoryMessage) {
        std::printf("parse of %s gave: %s\n", text, e->message.c_str());
        std::fflush(stdout);
        std::_Exit(1);
    }
}

std::atomic<bool> earlyGaveAValue{false};

struct FirstCallBeforeMain {
    FirstCallBeforeMain() { earlyGaveAValue = std::holds_alternative<json::Value>(json::parse("[1,2,3]")); }
} firstCallBeforeMain;

std::atomic<int> started{0};

// Threads that parse once and end a few hundred microseconds later, and threads that parse on
// until the process ends: both around main's return.
void startThreads() {
    for (int i = 0; i < 4; ++i) {
        std::thread([i] {
            parseOrOutOfMemory("{\"a\":[1,2,3]}");
            started.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(100 * i));
        }).detach();
        std::thread([] {
            parseOrOutOfMemory("[true]");
            started.fetch_add(1);
            for (;;) parseOrOutOfMemory("[1,{\"b\":null}]");
        }).detach();
    }
    while (started.load() < 8) std::this_thread::yield();
}

}  // namespace

int main(int argc, char** argv) {
    const bool forking = argc > 1 && std::strcmp(argv[1], "fork") == 0;
    if (!earlyGaveAValue) {
        std::printf("the call before main gave no value\n");
        return 1;
    }
    std::thread([] { parseOrOutOfMemory("[\"ended before\"]"); }).join();
    startThreads();
    if (forking) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == -1) return 1;
        if (child == 0) {
            parseOrOutOfMemory("[\"the child\"]");
            return 0;  // the child exits with the parent's threads' copies inside the library
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("the child did not end cleanly (status %d)\n", status);
            return 1;
        }
    }
    std::printf("main returns\n");
    return 0;
}
