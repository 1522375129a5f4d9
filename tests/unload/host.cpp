// A program that loads a shared build of corvane with dlopen, parses on a thread of its own and
// on the thread that unloads it, unloads the library while the other thread lives, and then
// lets that thread end. A thread's documents are given back by a destructor the thread library
// calls when the thread ends, which must not be called once the library is gone; the unloading
// thread's are given back as the library is unloaded, and those of a thread alive then stay.
// scripts/unload builds and runs it:
//   host <path of libcorvane.so> <the mangled name of corvane::json::parse>
#include <dlfcn.h>
#include <malloc.h>
#include <new>
#include <cstdio>
#include <mutex>
#include <condition_variable>
#include <thread>
#include <string_view>
#include <variant>
#include "Language/LSP/Protocol/Json/Parse.hpp"
using Result = std::variant<corvane::json::Value, corvane::json::ParseError>;
using Parse = Result (*)(std::string_view);
// The bytes the C library's allocator has handed out and not had back, in every arena and
// mapped block (a document's buffers are large enough to be mapped blocks of their own).
long long heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}
// A number: owns nothing, and is never destroyed (its destructor may be the library's code).
void parseNumber(Parse parse, const char* who) {
    alignas(Result) unsigned char room[sizeof(Result)];
    auto* r = new (room) Result(parse("1"));
    std::printf("%s parsed: %zu\n", who, r->index());
}
int main(int, char** argv) {
    void* lib = dlopen(argv[1], RTLD_NOW);
    if (!lib) { std::printf("dlopen: %s\n", dlerror()); return 1; }
    auto parse = reinterpret_cast<Parse>(dlsym(lib, argv[2]));
    if (!parse) { std::printf("dlsym: %s\n", dlerror()); return 1; }
    std::printf("loaded\n");  // stdout's buffer is allocated before the heap is first measured
    std::mutex m; std::condition_variable cv; int stage = 0;
    const long long beforeWorker = heapInUse();
    std::thread worker([&] {
        parseNumber(parse, "worker");
        std::unique_lock l(m); stage = 1; cv.notify_all(); cv.wait(l, [&] { return stage == 2; });
    });
    { std::unique_lock l(m); cv.wait(l, [&] { return stage == 1; }); }
    const long long beforeParse = heapInUse();
    parseNumber(parse, "unloading thread");
    const long long parsed = heapInUse();
    dlclose(lib);
    const long long unloaded = heapInUse();
    std::printf("still mapped after dlclose: %s\n", dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD) ? "yes" : "no");
    { std::lock_guard l(m); stage = 2; cv.notify_all(); }
    worker.join();
    const long long ended = heapInUse();
    std::printf("worker ended\n");
    // What the unloading thread's parse took (its documents, about 270 KB) stays only where they
    // were not freed as the library went. Beside them stay the library's thread-local block for
    // this thread and small freed blocks in the allocator's per-thread cache, which mallinfo2
    // counts as in use: under 2 KB.
    const long long kept = unloaded - beforeParse, allowed = 16 * 1024;
    std::printf("heap: worker's parse %lld bytes; unloading thread's parse %lld, of which %lld stay after dlclose; "
                "after the worker ended %lld more than before it started\n",
                beforeParse - beforeWorker, parsed - beforeParse, kept, ended - beforeWorker);
    std::printf("unloading thread's documents freed: %s\n", kept < allowed ? "yes" : "no");
}
