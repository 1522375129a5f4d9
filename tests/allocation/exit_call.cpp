// Calls made as the program exits, from the destructor of an object at namespace scope: this
// file's objects are made before the library's, so they are destroyed after the library's own
// objects and simdjson's are gone. Each call must give its value or say that memory ran out
// (a text beyond ASCII written as ever, though simdjson's validator is gone); none may end the
// process. The program prints what each call gave, and ends with 1 where one
// gave anything else:
//   corvane_exit_call first   the destructor makes the process's first calls
//   corvane_exit_call again   main calls first, the destructor calls again
//   corvane_exit_call racing  main calls first, then returns while threads of its own are in
//                             their first calls, each held for 50 ms in its first allocation
//                             (its document's, as the library makes it): the library's key,
//                             its objects and simdjson's go only once the threads are let go,
//                             and the threads call on after them while the destructor waits
// In the first two the exit, from main's return to the destructor, must not wait for the library.
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <variant>

#include "described.hpp"

// The program links with --wrap=malloc: this file's calls and the library's come here.
extern "C" void* __real_malloc(std::size_t size);

namespace {

using Clock = std::chrono::steady_clock;

constexpr int racingThreads = 4;
constexpr auto heldFor = std::chrono::milliseconds(50);

bool racing = false;
thread_local bool holdNextAllocation = false;  // set by a racing thread before its first call
std::atomic<int> held{0};                      // racing threads held so far
std::atomic<int> resumed{0};                   // and let go
std::atomic<int> firstCallsEnded{0};
std::atomic<bool> someCallWentWrong{false};

// How long the exit may take from main's return to the destructor, where no thread is in the
// library: under a millisecond, under ASan too, while a section the library's closing waits for
// (one whose count never fell) holds it for the closing's whole wait, a second. Half of that
// tells the two apart on a loaded two-core machine, far from both.
constexpr auto exitBound = std::chrono::milliseconds(500);
Clock::time_point mainReturned;  // in the first two modes

// Texts beyond ASCII, written out: "é😀" as it is, and a surrogate's three bytes, U+110000's four
// and an overlong '/' in three, each byte of them written as U+FFFD.
const std::string replaced = "\xef\xbf\xbd";
const std::string writtenAs = "[\"\xc3\xa9\xf0\x9f\x98\x80\",\"" + replaced + replaced + replaced + " " + replaced + replaced +
                              replaced + replaced + " " + replaced + replaced + replaced + "\"]";

struct Gave {
    std::string decode, parse, write;
    // Whether the calls gave their value or said that memory ran out (writing asks for no more
    // than a text's room).
    bool fine() const {
        return (decode == R"({"character":2,"line":1})" || decode == "Error in $: out of memory") &&
               (parse == "[1]" || parse == "out of memory") && write == writtenAs;
    }
};

// The decode first: a racing thread's first allocation is its document's.
Gave call() {
    Gave gave;
    gave.decode = described::describe(corvane::decode<corvane::Position>(R"({"character":2,"line":1})"));
    gave.parse = described::describe(corvane::json::parse("[1]"));
    gave.write = corvane::json::write(corvane::json::Array{"\xc3\xa9\xf0\x9f\x98\x80", "\xed\xa0\x80 \xf4\x90\x80\x80 \xe0\x80\xaf"});
    return gave;
}

bool callAndSay(const char* when) {
    const Gave gave = call();
    std::printf("%s: decode: %s; json::parse: %s; json::write %s\n", when, gave.decode.c_str(), gave.parse.c_str(),
                gave.write == writtenAs ? "as due" : gave.write.c_str());
    std::fflush(stdout);
    return gave.fine();
}

// The program's own key, made once the library's is deleted, in the number the library's had
// (the lowest free one): a making that went on past the deletion would set it. Each racing
// thread, after its first call, finds no value under it; a value the library set under its
// own key before deleting it is not this key's (the thread library gives it back as null).
pthread_key_t librarysKey;  // its number
bool librarysKeyKnown = false;
pthread_key_t programsKey;
std::atomic<bool> programsKeyTried{false};
bool programsKeyMade = false;
std::atomic<int> resumedAtProgramsKey{-1};  // racing threads let go by the time it was made
std::atomic<int> programsKeySetBy{0};       // racing threads that found a value under it

// Made in main just before the library's first call, so destroyed after the library's key
// (made then) is deleted, and before its other objects go.
struct MakesTheProgramsKey {
    // The library's key will take the lowest free number: this one's.
    MakesTheProgramsKey() { librarysKeyKnown = pthread_key_create(&librarysKey, nullptr) == 0 && pthread_key_delete(librarysKey) == 0; }
    ~MakesTheProgramsKey() {
        resumedAtProgramsKey = resumed.load();
        programsKeyMade = pthread_key_create(&programsKey, nullptr) == 0;
        programsKeyTried = true;
    }
};

void checkProgramsKey() {
    while (!programsKeyTried) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (programsKeyMade && pthread_getspecific(programsKey) != nullptr) ++programsKeySetBy;
}

// Calls until the process ends, quietly: the destructor says how they went.
void callOnAndOn() {
    holdNextAllocation = true;
    for (bool first = true;; first = false) {
        if (!call().fine()) someCallWentWrong = true;
        if (first) {
            checkProgramsKey();
            ++firstCallsEnded;
        }
    }
}

struct CallsAsTheProgramExits {
    ~CallsAsTheProgramExits() {
        if (!racing) {
            const auto exitTook = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - mainReturned);
            std::printf("the exit from main's return to here took %lld ms (at most %lld)\n", static_cast<long long>(exitTook.count()),
                        static_cast<long long>(exitBound.count()));
            const bool called = callAndSay("as the program exits");
            if (!(called && exitTook < exitBound)) std::_Exit(1);
            return;
        }
        // The library's objects and simdjson's are gone: they waited for the held threads.
        const int resumedFirst = resumed;
        // Then the racing threads go on calling, past the library's objects and simdjson's. They
        // run on, so the exit goes no further.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const bool called = callAndSay("as the program exits");
        const int ended = firstCallsEnded;
        const bool tookTheNumber = programsKeyMade && programsKey == librarysKey;
        std::printf("racing threads let go before the library's key went: %d of %d, and before its objects went: %d; "
                    "whose first call ended: %d; the program's key, made in the library's number (%s), set by their "
                    "makings: %d; every call gave its value or out of memory: %s\n",
                    resumedAtProgramsKey.load(), racingThreads, resumedFirst, ended, tookTheNumber ? "yes" : "no",
                    programsKeySetBy.load(), someCallWentWrong ? "no" : "yes");
        std::fflush(stdout);
        const bool fine = called && resumedAtProgramsKey == racingThreads && resumedFirst == racingThreads &&
                          ended == racingThreads && tookTheNumber && programsKeySetBy == 0 && !someCallWentWrong;
        std::_Exit(fine ? 0 : 1);
    }
} callsAsTheProgramExits;

}  // namespace

extern "C" void* __wrap_malloc(std::size_t size) {
    if (holdNextAllocation) {
        holdNextAllocation = false;
        ++held;
        std::this_thread::sleep_for(heldFor);
        ++resumed;
    }
    return __real_malloc(size);
}

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "first";
    racing = std::strcmp(mode, "racing") == 0;
    if (racing) {
        static const MakesTheProgramsKey makesTheProgramsKey;
        if (!librarysKeyKnown) return 1;
    }
    if ((racing || std::strcmp(mode, "again") == 0) && !callAndSay("in main")) return 1;  // makes the library's key
    if (!racing) {
        mainReturned = Clock::now();
        return 0;
    }
    for (int i = 0; i < racingThreads; ++i) std::thread(callOnAndOn).detach();
    // Returns as soon as every thread is held, well within heldFor.
    const auto giveUp = Clock::now() + std::chrono::seconds(5);
    while (held < racingThreads) {
        if (Clock::now() > giveUp) {
            std::printf("only %d of %d racing threads reached an allocation\n", held.load(), racingThreads);
            std::_Exit(1);
        }
        std::this_thread::yield();
    }
}
