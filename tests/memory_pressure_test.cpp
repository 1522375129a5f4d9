// When memory runs out: decoding and json::parse give a failure that says so, throw nothing,
// give back the buffers they sized for the text, and work again once memory is back. Each test
// runs again in a process of its own that limits its address space (setrlimit), with this
// program's other tests left out, so that its thread's parsers are made under the limit. The
// sanitizers reserve far more address space than any limit would leave: there they are skipped.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <malloc.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "test_support.hpp"


// The library's seams for this test, in no public header: the largest text this thread's
// parser buffers and text copies are sized for, and the bytes those buffers take.
namespace corvane::json {
std::size_t keptTextCapacity();
std::size_t keptBufferBytes();
}

using namespace corvane_test;

namespace {

constexpr std::size_t megabyte = std::size_t(1) << 20;
constexpr const char* childVariable = "CORVANE_MEMORY_PRESSURE_TEST";

// Whether this is the process of its own that the running test is to run in. Otherwise runs
// the test there (this program again, with only this test) and fails if it failed there (its
// output comes before this test's).
bool inProcessOfItsOwn() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    if (const char* running = std::getenv(childVariable); running != nullptr && name == running) return true;
    const std::string filter = "--gtest_filter=" + name;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv(childVariable, name.c_str(), 1);
        execl("/proc/self/exe", "corvane_tests", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "failed in a process of its own, status " << status;
    return false;
}

// The bytes of address space this process takes now.
std::size_t addressSpace() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    const bool read = statm != nullptr && std::fscanf(statm, "%lu", &pages) == 1;
    if (statm != nullptr) std::fclose(statm);
    EXPECT_TRUE(read);
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Limits the process's address space to what it takes now and `spare` bytes more, while it
// lives or until lift().
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::size_t spare) {
        getrlimit(RLIMIT_AS, &before_);
        rlimit limited = before_;
        limited.rlim_cur = addressSpace() + spare;
        EXPECT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    }
    ~AddressSpaceLimit() { lift(); }
    void lift() { setrlimit(RLIMIT_AS, &before_); }

private:
    rlimit before_{};
};

// The semantic tokens of `integers` small numbers: about 2 bytes each.
std::string tokensText(std::size_t integers) {
    std::string t = R"({"data":[)";
    for (std::size_t i = 0; i < integers; ++i) t += i % 2 == 0 ? "7," : "0,";
    t += "1]}";
    return t;
}


// What a failure says when memory runs out, at the root: no byte of the text, which is not at fault.
constexpr std::string_view outOfMemory = "Error in $: out of memory";

// A thread whose first parse finds too little memory for its parser's first buffers (a
// quarter of a megabyte of structural index) parses short texts in what it finds or fails,
// and fails a longer one, for as long as memory stays short; once memory is back, it parses
// every text again.
TEST(MemoryPressure, AThreadParsesAgainOnceMemoryIsBack) {
#ifdef CORVANE_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than a limit leaves";
#endif
    if (!inProcessOfItsOwn()) return;
    const std::string position = R"({"character":3,"line":1})", tokens = tokensText(500000);  // 1 MB
    const auto decodesPosition = [&] {
        const Result<Position> r = decode<Position>(position);
        if (r) EXPECT_EQ(r.value(), (Position{._line = 1, ._character = 3}));
        return r ? std::string() : r.failure().describe();
    };
    const auto parsesShortText = [] {
        const auto parsed = json::parse("[1]");
        const auto* error = std::get_if<json::ParseError>(&parsed);
        if (error == nullptr) return std::string();
        EXPECT_EQ(error->offset, 3u);
        return "Error in $: " + error->message;
    };
    {
        AddressSpaceLimit limit(megabyte / 5);
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            if (const std::string failure = decodesPosition(); !failure.empty()) EXPECT_EQ(failure, outOfMemory);
            if (const std::string failure = parsesShortText(); !failure.empty()) EXPECT_EQ(failure, outOfMemory);
            const Result<SemanticTokens> r = decode<SemanticTokens>(tokens);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.failure().describe(), outOfMemory);
        }
    }
    EXPECT_EQ(decodesPosition(), "");
    EXPECT_EQ(parsesShortText(), "");
    const Result<SemanticTokens> r = decode<SemanticTokens>(tokens);
    ASSERT_TRUE(r) << r.failure().describe();
    EXPECT_EQ(r.value()._data_.size(), 500001u);
}

// A text too large for its buffers to be kept, decoded or parsed with less memory to spare
// than that takes, for several amounts: the parser's buffers, the copy of the text, the record
// of its numbers or the decoded value is the first that finds no room. Each gives the value or
// a failure that says memory ran out, throws nothing, and leaves the thread holding no buffer
// sized for the text; once memory is back, the text decodes and parses.
TEST(MemoryPressure, ATextThatFindsNoRoomFailsAndGivesItsBuffersBack) {
#ifdef CORVANE_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than a limit leaves";
#endif
    if (!inProcessOfItsOwn()) return;
    struct Path {
        std::string_view what;
        std::string text;
        // The failure's description, or nothing where it decoded or parsed.
        std::string (*outcome)(const std::string&);
    };
    const Path paths[] = {
        {"decode<SemanticTokens>", tokensText(5000000),
         [](const std::string& text) {
             const Result<SemanticTokens> r = decode<SemanticTokens>(text);
             return r ? std::string() : r.failure().describe();
         }},
        {"decode<ProgressParams> of zeros and a -0", zerosText(5000000),
         [](const std::string& text) {
             const Result<ProgressParams> r = decode<ProgressParams>(text);
             return r ? std::string() : r.failure().describe();
         }},
        {"json::parse", tokensText(5000000),
         [](const std::string& text) {
             const auto parsed = json::parse(text);
             const auto* error = std::get_if<json::ParseError>(&parsed);
             if (error == nullptr) return std::string();
             EXPECT_EQ(error->offset, text.size());
             return "Error in $: " + error->message;
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        for (const std::size_t spare : {8, 30, 60, 100, 140, 200}) {
            SCOPED_TRACE(std::to_string(spare) + " MB to spare");
            {
                AddressSpaceLimit limit(spare * megabyte);
                const std::string failure = path.outcome(path.text);
                if (!failure.empty()) EXPECT_EQ(failure, outOfMemory);
            }
            EXPECT_LT(json::keptTextCapacity(), path.text.size());
            EXPECT_LE(json::keptBufferBytes(), 2 * megabyte);  // two parsers' first buffers, under 1 MB each
        }
        EXPECT_EQ(path.outcome(path.text), "");
    }
}

// Threads that wait at a gate until it opens.
class Gate {
public:
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// What a call gave, told without allocating (memory may be short): its value, a failure that
// says memory ran out, another failure or an exception.
enum class Outcome { Value, OutOfMemory, OtherFailure, Threw };

template <class T>
Outcome outcomeOf(const Result<T>& r, std::size_t integers) {
    if (r) return r.value()._data_.size() == integers ? Outcome::Value : Outcome::OtherFailure;
    return r.failure().message == json::outOfMemoryMessage && r.failure().path == "$" ? Outcome::OutOfMemory : Outcome::OtherFailure;
}
Outcome outcomeOf(const std::variant<json::Value, json::ParseError>& r, std::size_t integers) {
    if (const auto* e = std::get_if<json::ParseError>(&r)) return e->message == json::outOfMemoryMessage ? Outcome::OutOfMemory : Outcome::OtherFailure;
    return std::get<json::Value>(r).asObject().find("data")->asArray().size() == integers ? Outcome::Value : Outcome::OtherFailure;
}

// Decodes, parses and parseJSONs each text (the semantic tokens of so many integers), into
// room made beforehand.
void callOn(const std::vector<std::pair<std::string, std::size_t>>& texts, std::vector<Outcome>& outcomes) {
    outcomes.clear();
    for (const auto& [text, integers] : texts) {
        try {
            outcomes.push_back(outcomeOf(decode<SemanticTokens>(text), integers));
            const auto parsed = json::parse(text);
            outcomes.push_back(outcomeOf(parsed, integers));
            if (const auto* v = std::get_if<json::Value>(&parsed)) outcomes.push_back(outcomeOf(parseJSON<SemanticTokens>(*v), integers));
        } catch (...) {
            outcomes.push_back(Outcome::Threw);
        }
    }
}

// Threads made before memory runs short make their parsers on their first call: whether that
// finds a few kilobytes to spare or some megabytes, each call gives its value or says that
// memory ran out, the process goes on, and once memory is back every call on every thread works.
TEST(MemoryPressure, ThreadsWhoseFirstCallFindsLittleMemoryWorkOnceItIsBack) {
#ifdef CORVANE_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than a limit leaves";
#endif
#ifdef _LIBCPP_VERSION
    // Its runtime ends the process where exceptions thrown on several threads at once find no
    // memory (it has 512 bytes of its own for them), whatever the code that throws them.
    GTEST_SKIP() << "libc++'s runtime cannot throw on several threads once memory runs out";
#endif
    if (!inProcessOfItsOwn()) return;
    const std::vector<std::pair<std::string, std::size_t>> small = {{tokensText(4), 5}};
    std::vector<std::pair<std::string, std::size_t>> texts = small;
    for (const std::size_t integers : {500, 50000, 5000000}) texts.emplace_back(tokensText(integers), integers + 1);  // 1 KB to 10 MB
    struct Room {
        std::size_t kilobytes;
        const std::vector<std::pair<std::string, std::size_t>>& texts;
    };
    const Room rooms[] = {{50, small}, {300, small}, {20 << 10, texts}, {80 << 10, texts}, {200 << 10, texts}};
    constexpr std::size_t threads = 8;
    for (const Room& room : rooms) {
        SCOPED_TRACE(std::to_string(room.kilobytes) + " KB to spare");
        Gate limited, lifted;
        std::vector<std::vector<Outcome>> limitedOutcomes(threads), liftedOutcomes(threads);
        for (auto& o : limitedOutcomes) o.reserve(3 * room.texts.size());
        std::vector<std::thread> running;
        std::mutex doneMutex;
        std::condition_variable doneChanged;
        int done = 0;
        for (std::size_t t = 0; t < threads; ++t)
            running.emplace_back([&, t] {
                limited.wait();
                callOn(room.texts, limitedOutcomes[t]);
                {
                    std::lock_guard lock(doneMutex);
                    ++done;
                }
                doneChanged.notify_one();
                lifted.wait();
                callOn(room.texts, liftedOutcomes[t]);
            });
        {
            AddressSpaceLimit limit(room.kilobytes << 10);
            limited.open();
            std::unique_lock lock(doneMutex);
            doneChanged.wait(lock, [&] { return done == threads; });
        }
        lifted.open();
        for (std::thread& t : running) t.join();
        for (std::size_t t = 0; t < threads; ++t) {
            for (const Outcome o : limitedOutcomes[t]) EXPECT_TRUE(o == Outcome::Value || o == Outcome::OutOfMemory) << static_cast<int>(o);
            EXPECT_EQ(liftedOutcomes[t], std::vector<Outcome>(3 * room.texts.size(), Outcome::Value));
        }
    }
}

// Bytes the allocator holds for the program, from the allocator's own count.
std::size_t allocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A call that runs out of memory while it builds a large value, on a thread of its own, keeps
// nothing once the thread has ended: not the numbers beyond a double it had read, each of which
// owns a decimal. (Copies that fail part-way are in tests/allocation/, one allocation at a time.)
TEST(MemoryPressure, ACallThatRunsOutOfMemoryKeepsNothingOnceItsThreadEnds) {
#ifdef CORVANE_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than a limit leaves";
#endif
    if (!inProcessOfItsOwn()) return;
    std::string bigNumbers = "[1e400";
    for (int i = 1; i < 1000000; ++i) bigNumbers += ",1e400";
    bigNumbers += ']';
    const std::string progress = R"({"token":1,"value":)" + bigNumbers + "}";
    struct Path {
        std::string_view what;
        std::function<std::string()> call;  // the failure's description, or nothing
        std::vector<std::size_t> spares;    // megabytes to spare, where the call fails part-way
    };
    const Path paths[] = {
        {"json::parse of a million 1e400",
         [&] {
             const auto r = json::parse(bigNumbers);
             const auto* e = std::get_if<json::ParseError>(&r);
             return e != nullptr ? "Error in $: " + e->message : std::string();
         },
         {40, 80, 120, 160, 200}},
        {"decode<ProgressParams> of a million 1e400",
         [&] {
             const Result<ProgressParams> r = decode<ProgressParams>(progress);
             return r ? std::string() : r.failure().describe();
         },
         {40, 80, 120, 160}},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        int failed = 0;
        for (const std::size_t spare : path.spares) {
            SCOPED_TRACE(std::to_string(spare) + " MB to spare");
            const std::size_t before = allocatedBytes();
            std::thread([&] {
                AddressSpaceLimit limit(spare * megabyte);
                const std::string failure = path.call();
                limit.lift();
                if (failure.empty()) return;
                EXPECT_EQ(failure, outOfMemory);
                ++failed;
            }).join();
            EXPECT_LE(allocatedBytes(), before + megabyte);
        }
        EXPECT_GT(failed, 0) << "memory ran out at none of the amounts to spare";
    }
}

}  // namespace
