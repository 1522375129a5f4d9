// What a process's first calls, and its threads' documents, cost when memory or the thread
// library's keys run short. Each case runs in a child process forked from this program, which
// itself never parses: so the child's set-up comes before the process's first parse (no
// thread's document, no key for them yet), and the child's allocations are counted from there.
// The child writes what it saw to a pipe; the case compares it with what is expected.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "Language/LSP/Protocol/Types.hpp"
#include "described.hpp"
#include "failing_allocator.hpp"
#include "refused_key_block.hpp"

using namespace corvane;

namespace {

int toParent = -1;  // in a child, where it writes what it saw

// Ends the child, having told the parent what it saw.
[[noreturn]] void endChild(const std::string& said) {
    const bool written = write(toParent, said.data(), said.size()) == static_cast<ssize_t>(said.size());
    _exit(written ? 0 : 1);  // nothing of the parent's runs again
}

// Runs `child` in a child process; what it returned (or gave endChild), or how the process
// ended when it ended otherwise (a signal: std::terminate aborts).
std::string inChild(const std::function<std::string()>& child) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        toParent = pipeEnds[1];
        try {
            endChild(child());
        } catch (...) {
            endChild("[threw]");  // and never goes on with the parent's tests
        }
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return "not waited for";
    if (WIFSIGNALED(status)) return said + "[ended by signal " + std::to_string(WTERMSIG(status)) + "]";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return said + "[exit status " + std::to_string(status) + "]";
    return said;
}

using described::describe;

// What a thread tells the one that made it, held where it allocates nothing: the bytes of a
// string would count as kept.
struct Told {
    char text[200] = {};
    Told& operator=(const std::string& s) {
        text[s.copy(text, sizeof text - 1)] = '\0';
        return *this;
    }
};

std::string keptSince(std::size_t before) {
    const auto kept = static_cast<long long>(failing_allocator::liveBytes()) - static_cast<long long>(before);
    return "kept " + std::to_string(kept) + " bytes";
}

// Runs `body(argument)` on a thread of its own, made with the thread library itself (a
// standard thread would need a key of its own in some runtimes), and waits for it to end.
bool onThread(void* (*body)(void*), void* argument) {
    pthread_t thread;
    return pthread_create(&thread, nullptr, body, argument) == 0 && pthread_join(thread, nullptr) == 0;
}

// Runs `call` with its n-th allocation failing, and describes what it gave.
template <class F>
std::string failing(std::size_t n, F&& call) {
    failing_allocator::failAllocation(n);
    const auto result = call();
    const bool reached = failing_allocator::disarm();
    return std::string(reached ? "reached|" : "not reached|") + describe(result);
}

struct FirstCall {
    std::string_view what;
    std::string (*run)(std::size_t n);  // fails the n-th allocation (none where n is 0)
    std::string_view value;             // what it gives when nothing fails
    std::string_view failure;           // what it gives when memory runs out
};

const FirstCall firstCalls[] = {
    {"json::parse", [](std::size_t n) { return failing(n, [] { return json::parse("[1]"); }); }, "[1]", "out of memory"},
    {"decode", [](std::size_t n) { return failing(n, [] { return decode<Position>(R"({"line":1,"character":2})"); }); },
     R"({"character":2,"line":1})", "Error in $: out of memory"},
};

// A process's first call, whichever of its allocations fails, gives its value or says that
// memory ran out, and the same call works next. (Where the parser picks its implementation
// for the processor on first use, inside functions that must not throw, the process ends.)
TEST(FirstCall, GivesItsValueOrSaysMemoryRanOutWhicheverAllocationFails) {
    for (const FirstCall& c : firstCalls) {
        SCOPED_TRACE(c.what);
        bool reached = true;
        for (std::size_t n = 1; reached; ++n) {
            const std::string said = inChild([&] { return c.run(n) + "|" + c.run(0); });
            reached = said.starts_with("reached|");
            const std::string rest = said.substr(said.find('|') + 1), value(c.value), failure(c.failure);
            if (rest != value + "|not reached|" + value) EXPECT_EQ(rest, failure + "|not reached|" + value) << "allocation " << n << " failing: " << said;
            ASSERT_LT(n, 1000u) << "the call makes too many allocations to be tried one by one";
        }
    }
}

void* decodeAndParse(void* said) {
    *static_cast<Told*>(said) = describe(decode<Position>(R"({"line":1,"character":2})")) + " " + describe(json::parse("[1]"));
    return nullptr;
}

// A thread's documents go when it ends: the process holds as many bytes after it as before.
TEST(ThreadDocuments, GoWhenTheThreadEnds) {
    EXPECT_EQ(inChild([] {
                  Told said;
                  const std::size_t before = failing_allocator::liveBytes();
                  if (!onThread(decodeAndParse, &said)) return std::string("no thread");
                  const std::string kept = keptSince(before);
                  return said.text + (", " + kept);
              }),
              R"({"character":2,"line":1} [1], kept 0 bytes)");
}

void* parseTwiceWithKeyBlockRefused(void* said) {
    refused_key_block::refuseNext();
    const std::string first = describe(json::parse("[1]"));
    const std::string second = describe(json::parse("[1]"));
    *static_cast<Told*>(said) = (refused_key_block::refused() ? "refused: " : "not refused: ") + first + ", then " + second;
    return nullptr;
}

// Where setting the thread's key needs memory (the key is past the thread library's first 32)
// and there is none, the thread's first call says memory ran out, the next works, and the
// thread keeps nothing when it ends.
TEST(ThreadDocuments, ThreadWhoseKeyCannotBeSetFailsOnceAndKeepsNothing) {
    if (!refused_key_block::available)
        GTEST_SKIP() << "the key block is allocated inside the C library, which the sanitizer's allocator serves";
    EXPECT_EQ(inChild([] {
                  // So that the library's key, made by the first parse, is past the first 32.
                  for (int i = 0; i < 40; ++i) {
                      pthread_key_t unused;
                      if (pthread_key_create(&unused, nullptr) != 0) return std::string("no key");
                  }
                  Told said;
                  const std::size_t before = failing_allocator::liveBytes();
                  if (!onThread(parseTwiceWithKeyBlockRefused, &said)) return std::string("no thread");
                  const std::string kept = keptSince(before);
                  return said.text + (", " + kept);
              }),
              "refused: out of memory, then [1], kept 0 bytes");
}

void* parseOnce(void* said) {
    *static_cast<Told*>(said) = describe(json::parse("[1]"));
    return nullptr;
}

// Where the process has used up its keys before the first parse, threads' documents still go
// when the threads end.
TEST(ThreadDocuments, GoWhenTheThreadEndsInAProcessWithoutKeysLeft) {
    EXPECT_EQ(inChild([] {
                  pthread_key_t unused;
                  int made = 0;
                  while (pthread_key_create(&unused, nullptr) == 0) ++made;
                  if (made == 0) return std::string("no key was left to use up");
                  Told parsed[10];
                  const std::size_t before = failing_allocator::liveBytes();
                  for (Told& told : parsed)
                      if (!onThread(parseOnce, &told)) return std::string("no thread");
                  std::string said = keptSince(before);
                  for (const Told& told : parsed) said = told.text + (" " + said);
                  return said;
              }),
              "[1] [1] [1] [1] [1] [1] [1] [1] [1] [1] kept 0 bytes");
}

std::atomic<void*> foreignKeyValue{nullptr};  // what the thread library gave the other key's destructor
pthread_key_t keyAfterExit;

// As the program exits, after the library's key is gone: another key is made, which takes the
// place the library's had, and this thread and a new one each parse.
void parseAfterTheLibrarysKeyIsGone() {
    const pthread_key_t libraryKey = keyAfterExit;
    if (pthread_key_create(&keyAfterExit, [](void* value) { foreignKeyValue = value; }) != 0) endChild("no key");
    Told here, onNewThread;
    const std::size_t before = failing_allocator::liveBytes();
    parseOnce(&here);
    if (!onThread(parseOnce, &onNewThread)) endChild("no thread");
    const std::string kept = keptSince(before);
    endChild(std::string(keyAfterExit == libraryKey ? "" : "(the library's key was not taken) ") + here.text + ", on a new thread: " +
             onNewThread.text + (foreignKeyValue != nullptr ? ", the other key given a value" : "") + ", " + kept);
}

// Calls made as the program exits, once the library's key is gone, say that memory ran out and
// keep nothing; the thread library's keys are left alone.
TEST(ThreadDocuments, CallsAfterTheLibrarysKeyIsGoneFailAndKeepNothing) {
    EXPECT_EQ(inChild([] {
                  // The library's key will be the one this was, the first free one.
                  if (pthread_key_create(&keyAfterExit, nullptr) != 0 || pthread_key_delete(keyAfterExit) != 0) return std::string("no key");
                  std::atexit(parseAfterTheLibrarysKeyIsGone);  // runs after what the first parse registers
                  const std::string first = describe(json::parse("[1]"));
                  if (first != "[1]") return first;
                  std::exit(0);
              }),
              "out of memory, on a new thread: out of memory, kept 0 bytes");
}

}  // namespace
