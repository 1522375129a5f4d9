// A program that loads a shared build of corvane with dlopen, parses on a thread of its own,
// unloads the library while that thread lives, and then lets the thread end: a thread's parsers
// are given back by a destructor the thread library calls when the thread ends, which must not
// be called once the library is gone. scripts/unload builds and runs it:
//   host <path of libcorvane.so> <the mangled name of corvane::json::parse>
#include <dlfcn.h>
#include <new>
#include <cstdio>
#include <mutex>
#include <condition_variable>
#include <thread>
#include <string_view>
#include <variant>
#include "Language/LSP/Protocol/Json/Parse.hpp"
using Parse = std::variant<corvane::json::Value, corvane::json::ParseError> (*)(std::string_view);
int main(int, char** argv) {
    void* lib = dlopen(argv[1], RTLD_NOW);
    if (!lib) { std::printf("dlopen: %s\n", dlerror()); return 1; }
    auto parse = reinterpret_cast<Parse>(dlsym(lib, argv[2]));
    if (!parse) { std::printf("dlsym: %s\n", dlerror()); return 1; }
    std::mutex m; std::condition_variable cv; int stage = 0;
    std::thread worker([&] {
        alignas(std::variant<corvane::json::Value, corvane::json::ParseError>) unsigned char room[sizeof(std::variant<corvane::json::Value, corvane::json::ParseError>)];
        auto* r = new (room) std::variant<corvane::json::Value, corvane::json::ParseError>(parse("1"));  // a number: owns nothing, never destroyed
        std::printf("parsed: %zu\n", r->index());
        std::unique_lock l(m); stage = 1; cv.notify_all(); cv.wait(l, [&] { return stage == 2; });
    });
    { std::unique_lock l(m); cv.wait(l, [&] { return stage == 1; }); }
    dlclose(lib);
    std::printf("still mapped after dlclose: %s\n", dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD) ? "yes" : "no");
    { std::lock_guard l(m); stage = 2; cv.notify_all(); }
    worker.join();
    std::printf("worker ended\n");
}
