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
// In every mode the destructor also writes strings around each UTF-8 boundary, each of which
// must come out as it is exactly where simdjson's validator, asked in main, found it valid. In
// the first two the exit, from main's return to the destructor, must not wait for the library.
#include <pthread.h>
#include <simdjson.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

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

// A string to write as the program exits, and whether simdjson's validator found it valid UTF-8,
// asked in main while its objects are there. The string is the first `length` bytes; those
// after it (the rest of a sequence it cuts short) are there to be read past the string's end
// by a writer that should not.
struct Utf8Case {
    std::string bytes;
    std::size_t length;
    bool valid;
    std::string_view text() const { return std::string_view(bytes).substr(0, length); }
};
std::vector<Utf8Case> utf8Cases;  // made before the library's objects, so still here at exit

// A sequence, or what is there of one: at the string's end, followed by ASCII, and cut short
// after each of its bytes with the rest of it past the string's end.
void addUtf8Cases(const std::string& sequence) {
    const auto add = [](const std::string& bytes, std::size_t length) {
        utf8Cases.push_back({bytes, length, simdjson::validate_utf8(bytes.data(), length)});
    };
    add(sequence, sequence.size());
    add(sequence + "a", sequence.size() + 1);
    for (std::size_t cut = 1; cut < sequence.size(); ++cut) add(sequence, cut);
}

// Every byte that is not ASCII as a lead, and some ASCII, followed by the edges of each range a
// second byte may have to be in (80-bf, a0-bf after e0, 80-9f after ed, 90-bf after f0, 80-8f
// after f4) and of a third and a fourth byte's (80-bf), stopping after each byte. None of the
// bytes needs escaping in JSON, so a string comes out as it is or with U+FFFD in it.
void makeUtf8Cases() {
    const char secondEdges[] = {'\x7f', '\x80', '\x8f', '\x90', '\x9f', '\xa0', '\xbf', '\xc0'};
    const char laterEdges[] = {'\x7f', '\x80', '\xbf', '\xc0'};
    std::string leads = " a\x7f";
    for (int lead = 0x80; lead <= 0xff; ++lead) leads += static_cast<char>(lead);
    for (const char lead : leads) {
        const std::string one(1, lead);
        addUtf8Cases(one);
        for (const char second : secondEdges) {
            const std::string two = one + second;
            addUtf8Cases(two);
            for (const char third : laterEdges) {
                const std::string three = two + third;
                addUtf8Cases(three);
                for (const char fourth : laterEdges) addUtf8Cases(three + fourth);
            }
        }
    }
}

std::string hex(std::string_view s) {
    std::string h;
    for (const char c : s) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%s%02x", h.empty() ? "" : " ", static_cast<unsigned char>(c));
        h += byte;
    }
    return h;
}

// Writes each case with the library, which is closing, so that its own validator judges it: the
// string comes out between quotes as it is exactly where simdjson found it valid.
bool utf8WrittenAsSimdjsonJudged() {
    std::size_t wrong = 0;
    std::string out;
    for (const Utf8Case& c : utf8Cases) {
        out.clear();
        corvane::json::writeString(out, c.text());
        const bool asItIs = out.size() == c.length + 2 && out.front() == '"' && out.back() == '"' &&
                            std::string_view(out).substr(1, c.length) == c.text();
        if (asItIs == c.valid) continue;
        if (++wrong <= 5)
            std::printf("  %s%s%s (%s to simdjson) written as %s\n", hex(c.text()).c_str(), c.length < c.bytes.size() ? ", then past it " : "",
                        hex(std::string_view(c.bytes).substr(c.length)).c_str(), c.valid ? "valid" : "not valid", hex(out).c_str());
    }
    std::printf("strings around UTF-8's boundaries written as simdjson judged them: %zu of %zu\n", utf8Cases.size() - wrong,
                utf8Cases.size());
    std::fflush(stdout);
    return wrong == 0;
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
            const bool written = utf8WrittenAsSimdjsonJudged();
            if (!(called && written && exitTook < exitBound)) std::_Exit(1);
            return;
        }
        // The library's objects and simdjson's are gone: they waited for the held threads.
        const int resumedFirst = resumed;
        // Then the racing threads go on calling, past the library's objects and simdjson's. They
        // run on, so the exit goes no further.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const bool called = callAndSay("as the program exits");
        const bool written = utf8WrittenAsSimdjsonJudged();
        const int ended = firstCallsEnded;
        const bool tookTheNumber = programsKeyMade && programsKey == librarysKey;
        std::printf("racing threads let go before the library's key went: %d of %d, and before its objects went: %d; "
                    "whose first call ended: %d; the program's key, made in the library's number (%s), set by their "
                    "makings: %d; every call gave its value or out of memory: %s\n",
                    resumedAtProgramsKey.load(), racingThreads, resumedFirst, ended, tookTheNumber ? "yes" : "no",
                    programsKeySetBy.load(), someCallWentWrong ? "no" : "yes");
        std::fflush(stdout);
        const bool fine = called && written && resumedAtProgramsKey == racingThreads && resumedFirst == racingThreads &&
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
    makeUtf8Cases();  // simdjson's, not the library's: the first mode's first calls stay the destructor's
    if (racing) {
        static const MakesTheProgramsKey makesTheProgramsKey;
        if (!librarysKeyKnown) return 1;
    }
    if ((racing || std::strcmp(mode, "again") == 0) && !callAndSay("in main")) {  // makes the library's key
        mainReturned = Clock::now();
        return 1;
    }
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
