// A program that loads a shared build of corvane with dlopen, parses on a thread of its own and
// on the thread that unloads it, unloads the library while the other thread lives, and then
// lets that thread end. A thread's documents are given back by a destructor the thread library
// calls when the thread ends, which must not be called once the library is gone; the unloading
// thread's are given back as the library is unloaded, and those of a thread alive then stay.
// scripts/unload builds and runs it:
//   host <path of libcorvane.so> <the mangled name of corvane::json::parse> [mode]
// with the mode one of
//   plain  as above
//   held   a third thread is held for good inside its first making's use of the library's key
//          (reading it, in pthread_getspecific, which this program interposes) as the library
//          is unloaded: it is lost with the library's code, but the key must go all the same
//   fork   the same thread held, the process forks; in the child a new thread parses, the child
//          unloads the library and lets the thread end, and ends as a child that forked at any
//          other moment would (the parent checks its exit status)
//   fork-ending       a thread that parsed is held for good inside the library's key destructor
//                     as it ends (in its first free there, which this program interposes: a free
//                     with that destructor on its stack), and the process forks; the child's copy
//                     of the destructor's count never falls, so its unload waits the closing's
//                     second for it, then goes as in `fork`
//   fork-ending-exit  the same, but the child exits: as the program exits the library's code
//                     stays, so the exit does not wait for the count, and ends within 0.4 s
// In each of these but the last the key the program makes after the unload must take the number
// the library's key had (the lowest free one, where the library's went), and the child's unload
// (in `fork` and `fork-ending`) must take the closing's second, and less than two. Two more
// modes unload the library as the program exits, after its own objects went, with the third
// thread held as in `held`:
//   atexit      from an atexit handler the program registered before it loaded the library
//   destructor  from the destructor of an object at namespace scope
// There the key stays for the held thread, and so must the code its destructor runs: the
// worker, let go after the unload, must end cleanly, and a key made then must not take the
// library's key's number.
// Four more modes race threads against the unload, one race a run; [delay] is in microseconds:
//   ending [delay]          eight threads parse a 41 KB array each, then end as main unloads the
//                           library after the delay: a thread may be ending, in the library's
//                           code that gives its documents back, as the library goes
//   ending-atexit [delay]   four threads parse so, main lets them end, and after the delay calls
//                           exit, from whose atexit handler (registered before the library was
//                           loaded) the library is unloaded
//   decoding-atexit         four threads parse in a loop as main calls exit and that handler
//                           unloads the library, then go on parsing a while
//   writing-atexit          the same with threads that only write JSON (json::write of a null
//                           value), so that no thread makes a document and the library no key
// Each thread must end cleanly, or be parsing still when the process ends. As the program exits
// the library stays mapped.
#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unwind.h>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <condition_variable>
#include <thread>
#include <string>
#include <string_view>
#include <variant>
#include <vector>
#include "Language/LSP/Protocol/Json/Parse.hpp"
using Result = std::variant<corvane::json::Value, corvane::json::ParseError>;
using Parse = Result (*)(std::string_view);
using Write = std::string (*)(const corvane::json::Value&);

// Set on a thread before its first parse: its first read of a key is the library's.
thread_local bool nextKeyReadIsTheLibrarys = false;
thread_local bool holdAtNextKeyRead = false;
std::atomic<bool> librarysKeyKnown{false};
pthread_key_t librarysKey;
std::atomic<bool> held{false};
pthread_key_t heldReading;

// The library's reads of its key come here (the program exports this definition, and the
// loader binds the library's calls to the program's symbols first).
extern "C" void* pthread_getspecific(pthread_key_t key) {
    static const auto real = reinterpret_cast<void* (*)(pthread_key_t)>(dlsym(RTLD_NEXT, "pthread_getspecific"));
    if (nextKeyReadIsTheLibrarys) {
        nextKeyReadIsTheLibrarys = false;
        librarysKey = key;
        librarysKeyKnown = true;
    }
    if (holdAtNextKeyRead) {
        // Inside the library's use of its key: after the unload its caller's code is gone, so
        // the thread never goes on.
        heldReading = key;
        held = true;
        for (;;) pause();
    }
    return real(key);
}

// The destructor each key was made with, by the key's number: the library makes its key through
// this definition (the program exports it, as it does pthread_getspecific), which passes the
// destructor on unchanged.
using KeyDestructor = void (*)(void*);
std::atomic<KeyDestructor> keyDestructors[PTHREAD_KEYS_MAX];
extern "C" int pthread_key_create(pthread_key_t* key, KeyDestructor destructor) {
    static const auto real = reinterpret_cast<int (*)(pthread_key_t*, KeyDestructor)>(dlsym(RTLD_NEXT, "pthread_key_create"));
    const int made = real(key, destructor);
    if (made == 0 && *key < PTHREAD_KEYS_MAX) keyDestructors[*key] = destructor;
    return made;
}

// Whether a frame of the calling thread's stack belongs to `function`: the unwinder gives each
// frame's function by where its unwind table entry starts, so the frame found is that function's,
// not merely one in the same object. (Not by free's return address, which names only its nearest
// caller: the key destructor's frees come from the library's code and from simdjson's library,
// and a tail call, as the C++ runtime's operator delete makes to free, leaves no frame of its
// own. The destructor's own frame stays on the stack throughout: it counts itself out after its
// calls.)
bool onTheStack(KeyDestructor function) {
    struct Search {
        std::uintptr_t start;
        bool found;
    } search{reinterpret_cast<std::uintptr_t>(function), false};
    _Unwind_Backtrace(
        [](_Unwind_Context* frame, void* s) {
            auto& search = *static_cast<Search*>(s);
            search.found = _Unwind_GetRegionStart(frame) == search.start;
            return search.found ? _URC_END_OF_STACK : _URC_NO_REASON;
        },
        &search);
    return search.found;
}

// Set on a thread as its own function returns: from then on the first of its frees made inside
// the library's key destructor, which gives the thread's documents back, holds the thread there
// for good. Its frees before that (the C library's own, say, as the thread's thread-local objects
// go before the key destructors run) go on, counted; a thread that ends without one is never
// held, and its mode fails.
thread_local bool holdInKeyDestructor = false;
thread_local bool searching = false;  // the unwinder's own frees, while it looks
std::atomic<bool> heldEnding{false};
std::atomic<int> freesBeforeTheHold{0};

// Every free of the process comes here (the program exports this definition), and goes to the C
// library's: the library's, the C++ library's, and the C library's own too, which it makes
// through the same symbol, as it does as a thread ends (the record of each of the thread's
// thread-local objects with a destructor, the thread's block for the keys past the first 32).
extern "C" void __libc_free(void*);
extern "C" void free(void* p) {
    if (holdInKeyDestructor && !searching && librarysKeyKnown) {
        searching = true;
        const bool inside = onTheStack(keyDestructors[librarysKey]);
        searching = false;
        if (inside) {
            heldEnding = true;
            for (;;) pause();
        }
        freesBeforeTheHold.fetch_add(1);
    }
    __libc_free(p);
}

using Clock = std::chrono::steady_clock;

// Milliseconds since `start`.
long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Waits up to 5 s for a thread to be held `where`; ends the process with 1 where none is.
void waitUntilHeld(const std::atomic<bool>& flag, const char* where) {
    const auto giveUp = Clock::now() + std::chrono::seconds(5);
    while (!flag) {
        if (Clock::now() > giveUp) {
            std::printf("the thread was not held %s\n", where);
            std::fflush(stdout);
            std::_Exit(1);
        }
        std::this_thread::yield();
    }
}

// The bytes the C library's allocator has handed out and not had back, in every arena and
// mapped block (a document's buffers are large enough to be mapped blocks of their own).
long long heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}
// A number: owns nothing, and is never destroyed (its destructor may be the library's code).
// Every such parse comes before the library closes, so it must give the value (index 0).
void parseNumber(Parse parse, const char* who) {
    alignas(Result) unsigned char room[sizeof(Result)];
    auto* r = new (room) Result(parse("1"));
    std::printf("%s parsed: %zu\n", who, r->index());
    if (r->index() != 0) {
        std::fflush(stdout);
        std::_Exit(1);
    }
}

// A thread that parses, then waits to be let go after the unload and ends.
class ParsingThread {
public:
    ParsingThread(Parse parse, const char* who) : thread_([=, this] {
        nextKeyReadIsTheLibrarys = true;
        parseNumber(parse, who);
        std::unique_lock l(m_); parsed_ = true; cv_.notify_all(); cv_.wait(l, [&] { return letGo_; });
    }) {
        std::unique_lock l(m_); cv_.wait(l, [&] { return parsed_; });
    }
    void end() {
        { std::lock_guard l(m_); letGo_ = true; cv_.notify_all(); }
        thread_.join();
    }

private:
    std::mutex m_; std::condition_variable cv_; bool parsed_ = false, letGo_ = false;
    std::thread thread_;  // last: starts once the rest is made
};

// After a dlclose: whether the library is still mapped, and whether a key made now takes the
// library's number; both printed.
struct AfterUnload {
    bool mapped;
    bool tookTheNumber;
};
AfterUnload afterUnload(const char* path) {
    const bool mapped = dlopen(path, RTLD_NOW | RTLD_NOLOAD) != nullptr;
    pthread_key_t next;
    const bool made = pthread_key_create(&next, nullptr) == 0;
    const bool tookTheNumber = made && librarysKeyKnown && next == librarysKey;
    std::printf("still mapped after dlclose: %s\n", mapped ? "yes" : "no");
    std::printf("the next key took the library's number: %s\n", tookTheNumber ? "yes" : "no");
    std::fflush(stdout);
    return {mapped, tookTheNumber};
}

// Whether the library is gone, and a key made now takes the library's number.
bool libraryGone(const char* path) {
    const AfterUnload after = afterUnload(path);
    return !after.mapped && after.tookTheNumber;
}

// In the child of a fork made while a thread of the parent was held inside the library's use of
// its key, or inside its key destructor: that count, copied, never falls here, and the unload
// waits for it until the closing's deadline, about a second.
int unloadInTheChild(void* lib, Parse parse, const char* path) {
    ParsingThread child(parse, "child's thread");
    const auto unloadStarts = Clock::now();
    dlclose(lib);
    const long long waited = msSince(unloadStarts);
    const bool gone = libraryGone(path);
    child.end();
    std::printf("child's thread ended; the child's unload took %lld ms\n", waited);
    return gone && waited >= 900 && waited < 2000 ? 0 : 1;
}

// Forks, the child unloading the library (unloadInTheChild) or exiting at once, and ends the
// process with 0 where the child ended cleanly within `limit` of the fork. A child still running
// then is killed, and counts as lost. Not through exit: a held thread is inside the library here.
[[noreturn]] void forkAndWait(void* lib, Parse parse, const char* path, bool childUnloads, long long limit) {
    std::fflush(stdout);
    const auto forked = Clock::now();
    const pid_t child = fork();
    if (child == -1) std::_Exit(1);
    if (child == 0) std::exit(childUnloads ? unloadInTheChild(lib, parse, path) : 0);
    int status = 0;
    pid_t ended;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && msSince(forked) < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        std::printf("the child was still running after %lld ms\n", msSince(forked));
        std::fflush(stdout);
        std::_Exit(1);
    }
    const bool clean = ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("the child %s, %lld ms after the fork\n",
                ended != child ? "was lost" : WIFEXITED(status) ? (clean ? "ended cleanly" : "exited with 1") : strsignal(WTERMSIG(status)),
                msSince(forked));
    std::fflush(stdout);
    std::_Exit(clean ? 0 : 1);
}

// A thread that parses and ends, held inside the library's key destructor as it does.
void* parseThenEndHeld(void* parse) {
    nextKeyReadIsTheLibrarys = true;
    parseNumber(reinterpret_cast<Parse>(parse), "ending thread");
    holdInKeyDestructor = true;
    return nullptr;  // the C library destroys the thread's thread-local objects, then calls the key destructors
}

// The modes fork-ending and fork-ending-exit: the fork made while a thread is held inside the key
// destructor, the child unloading the library or exiting.
[[noreturn]] void forkWhileEnding(void* lib, Parse parse, const char* path, bool childUnloads) {
    pthread_t ending;  // not a std::thread, whose end frees its state before the key destructors run
    if (pthread_create(&ending, nullptr, parseThenEndHeld, reinterpret_cast<void*>(parse)) != 0) std::_Exit(1);
    waitUntilHeld(heldEnding, "inside the library's key destructor");
    // The function the hold found on the stack is the library's key's destructor, and the
    // library's own code: it lies in the object that holds parse.
    Dl_info destructor{}, library{};
    const bool theLibrarys = dladdr(reinterpret_cast<void*>(keyDestructors[librarysKey].load()), &destructor) != 0 &&
                             dladdr(reinterpret_cast<void*>(parse), &library) != 0 && destructor.dli_fbase == library.dli_fbase;
    std::printf("a thread held inside the library's key destructor: %s (%d of its frees before it, outside it)\n",
                theLibrarys ? "yes" : "no", freesBeforeTheHold.load());
    if (!theLibrarys) std::_Exit(1);
    forkAndWait(lib, parse, path, childUnloads, childUnloads ? 5000 : 400);
}

// Threads that each parse a JSON array of 41 KB, as a message of some size would, so that each
// has a document with buffers of its own to give back as it ends; then either wait to be let go
// and end, or parse a short array again and again until they are stopped.
class RacingThreads {
public:
    // With `write`, the threads write a null value instead of parsing, again and again.
    RacingThreads(Parse parse, int count, bool loop, Write write = nullptr) : text_(arrayText()) {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this, parse, loop, write] {
                // A result is never destroyed (its destructor is the library's code, which this
                // program does not link); the loop's are small. A null value owns nothing.
                const corvane::json::Value& null = *new corvane::json::Value();
                if (write != nullptr) (void)write(null);
                else new Result(parse(text_));
                parsed_.fetch_add(1);
                while (loop && !stop_.load()) {
                    if (write != nullptr) (void)write(null);
                    else new Result(parse("[1,2,3]"));
                }
                while (!loop && !go_.load()) std::this_thread::yield();
            });
        while (parsed_.load() < count) std::this_thread::yield();
    }
    void letGo() { go_ = true; }
    void stop() { stop_ = true; }
    void join() {
        for (std::thread& t : threads_) t.join();
    }

private:
    static std::string arrayText() {
        std::string text = "[";
        while (text.size() < 41 * 1000) text += "12345,";
        return text + "0]";
    }
    const std::string text_;
    std::atomic<int> parsed_{0};
    std::atomic<bool> go_{false}, stop_{false};
    std::vector<std::thread> threads_;  // last: start once the rest is made
};

// What an unload as the program exits needs, set before main calls exit.
struct UnloadAtExit {
    void* lib = nullptr;
    const char* path = nullptr;
    ParsingThread* worker = nullptr;
    RacingThreads* racing = nullptr;
} atExit;

// The library is unloaded as the program exits, after the library's own objects are gone (they
// were made after this was registered, so they go before it runs); then the worker is let go,
// or the racing threads let parse a while longer and stopped.
void unloadAtExit() {
    if (atExit.lib == nullptr) return;
    dlclose(atExit.lib);
    const AfterUnload after = afterUnload(atExit.path);
    if (atExit.racing != nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        atExit.racing->stop();
        atExit.racing->join();
        std::printf("racing threads ended\n");
        std::fflush(stdout);
        return;
    }
    atExit.worker->end();
    std::printf("worker ended\n");
    std::fflush(stdout);
    if (after.tookTheNumber) std::_Exit(1);
}

// Made before main, so destroyed after every object the library makes.
struct UnloadAtExitObject {
    bool armed = false;
    ~UnloadAtExitObject() {
        if (armed) unloadAtExit();
    }
} unloadAtExitObject;

// The racing modes: one race between threads ending (or parsing) and the unload.
int race(void* lib, Parse parse, const char* path, std::string_view mode, std::chrono::microseconds delay) {
    if (mode == "ending") {
        RacingThreads threads(parse, 8, false);
        threads.letGo();
        std::this_thread::sleep_for(delay);
        const auto unloadStarts = Clock::now();
        dlclose(lib);
        // The unload waits only for threads inside the key's destructor, which frees a few
        // blocks: a wait of the closing's whole second would be a count that never fell.
        const long long waited = msSince(unloadStarts);
        const AfterUnload after = afterUnload(path);
        threads.join();
        std::printf("racing threads ended; the unload took %lld ms\n", waited);
        return after.mapped || waited > 500 ? 1 : 0;
    }
    Write write = nullptr;
    if (mode == "writing-atexit") {
        write = reinterpret_cast<Write>(dlsym(lib, "_ZN7corvane4json5writeERKNS0_5ValueE"));
        if (write == nullptr) { std::printf("dlsym: %s\n", dlerror()); return 1; }
    }
    auto* threads = new RacingThreads(parse, 4, mode == "decoding-atexit" || write != nullptr, write);
    atExit = {lib, path, nullptr, threads};
    if (mode == "ending-atexit") {
        threads->letGo();
        std::this_thread::sleep_for(delay);
    }
    std::fflush(stdout);
    std::exit(0);
}

int main(int argc, char** argv) {
    const char* path = argv[1];
    const std::string_view mode = argc > 3 ? argv[3] : "plain";
    const std::chrono::microseconds delay(argc > 4 ? std::atoi(argv[4]) : 0);
    const bool racing = mode == "ending" || mode == "ending-atexit" || mode == "decoding-atexit" || mode == "writing-atexit";
    const bool atTheExit = mode == "atexit" || mode == "destructor";
    const bool holding = mode == "held" || mode == "fork" || atTheExit;
    if (mode == "atexit" || mode == "ending-atexit" || mode == "decoding-atexit" || mode == "writing-atexit")
        std::atexit(unloadAtExit);
    if (mode == "destructor") unloadAtExitObject.armed = true;
    void* lib = dlopen(path, RTLD_NOW);
    if (!lib) { std::printf("dlopen: %s\n", dlerror()); return 1; }
    auto parse = reinterpret_cast<Parse>(dlsym(lib, argv[2]));
    if (!parse) { std::printf("dlsym: %s\n", dlerror()); return 1; }
    std::printf("loaded (%.*s)\n", static_cast<int>(mode.size()), mode.data());  // stdout's buffer is allocated before the heap is first measured
    if (racing) return race(lib, parse, path, mode, delay);
    if (mode == "fork-ending" || mode == "fork-ending-exit") forkWhileEnding(lib, parse, path, mode == "fork-ending");
    const long long beforeWorker = heapInUse();
    auto worker = std::make_unique<ParsingThread>(parse, "worker");
    if (holding) {
        std::thread([parse] {
            holdAtNextKeyRead = true;
            parseNumber(parse, "held thread");
        }).detach();
        waitUntilHeld(held, "reading the library's key");
        std::printf("a thread held reading the library's key: %s\n", heldReading == librarysKey ? "yes" : "no");
        if (heldReading != librarysKey) std::_Exit(1);
    }
    if (atTheExit) {
        // The worker lives on; the library goes as the program exits, and the worker after it.
        atExit = {lib, path, worker.release()};
        std::fflush(stdout);
        std::exit(0);
    }
    if (mode == "fork") forkAndWait(lib, parse, path, true, 5000);
    const long long beforeParse = heapInUse();
    parseNumber(parse, "unloading thread");
    const long long parsed = heapInUse();
    dlclose(lib);
    const long long unloaded = heapInUse();
    const bool gone = libraryGone(path);
    worker->end();
    const long long ended = heapInUse();
    std::printf("worker ended\n");
    // What the unloading thread's parse took (its documents, about 270 KB) stays only where they
    // were not freed as the library went. Beside them stay the library's thread-local block for
    // this thread and small freed blocks in the allocator's per-thread cache, which mallinfo2
    // counts as in use: under 2 KB.
    const long long kept = unloaded - beforeParse, allowed = 16 * 1024;
    std::printf("heap: %s %lld bytes; unloading thread's parse %lld, of which %lld stay after dlclose; "
                "after the worker ended %lld more than before it started\n",
                holding ? "the worker's parse and the held thread's document" : "worker's parse", beforeParse - beforeWorker, parsed - beforeParse, kept, ended - beforeWorker);
    std::printf("unloading thread's documents freed: %s\n", kept < allowed ? "yes" : "no");
    // The held thread, parked, never runs again: the process ends around it.
    return gone && kept < allowed ? 0 : 1;
}
